#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// Another guild's card: name, id, level, members and their limit, cups, the cups that admit
// without approval, the approval type, the announcement and the members (master first), with an
// application to join. It shows the guild store's viewed guild only when that is the guild it was
// opened for; until its details arrive, only the id.
class UITongInfo : public UIBasePanel {
public:
    static constexpr float kRefreshDelay = 0.05f;

    UITongInfo() : UIBasePanel(UI_WND::WT_TongInfo) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void ClearAll();
    void RefreshInfo();
    void RefreshJoinState();
    // Names, cups, states and heads of the rows whose profiles are cached now; ranks,
    // donations and badges stay.
    void RefreshRoleCache();

    // The guild shown, with its members.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::TextField* _name = nullptr;
    platform::ui::TextField* _level = nullptr;
    platform::ui::TextField* _level2 = nullptr;
    platform::ui::TextField* _totalCup = nullptr;
    platform::ui::TextField* _tongIDLa = nullptr;
    platform::ui::TextField* _introduction = nullptr;
    platform::ui::TextField* _requireCup = nullptr;
    platform::ui::TextField* _memberCount = nullptr;
    platform::ui::List* _memberList = nullptr;
    platform::ui::Button* _applyBtn = nullptr;
    uint32_t _curTongID = 0;

private:
    void OnMemberRender(int index, platform::ui::Object* item);
    static void FillProfile(platform::ui::Component* row, uint32_t memberID);
    void ShowName();
};

}  // namespace game
