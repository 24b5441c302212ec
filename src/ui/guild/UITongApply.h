#pragma once
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The players asking to join the guild: one row each with its agree and ignore buttons, and the
// buttons that answer all of them. The list is the guild store's; answering one removes it there
// at once, so the row goes before the server's answer.
class UITongApply : public UIBasePanel {
public:
    UITongApply() : UIBasePanel(UI_WND::WT_TongApply) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshInfo();
    void OnApplyRender(int index, platform::ui::Object* row);

    // The application count and the member count against the limit.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::List* _applyList = nullptr;
    platform::ui::TextField* _memberCount = nullptr;
    platform::ui::TextField* _applyCount = nullptr;
    platform::ui::TextField* _noApply = nullptr;
    platform::ui::Button* _agreeAllBtn = nullptr;
    platform::ui::Button* _ignoreAllBtn = nullptr;

private:
    static std::string MemberCountText();
};

}  // namespace game
