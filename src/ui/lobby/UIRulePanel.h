#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class TextField;
}  // namespace platform::ui

namespace game {

// The rules of a feature, opened with the rule type as the first show parameter: the UI text
// "rule" and the type, the guild passport's and the guild's daily rules filled with today's
// values, in a frame whose height follows the text.
class UIRulePanel : public UIBasePanel {
public:
    // Frame width, the room the frame keeps around the text holder, the holder's offsets.
    static constexpr float kFrameWidth = 700.0f;
    static constexpr float kFrameExtraHeight = 180.0f;
    static constexpr float kDescX = 50.0f;
    static constexpr float kDescBelowFrameTop = 120.0f;

    UIRulePanel() : UIBasePanel(UI_WND::WT_RulePanel) {}

    void Init() override;
    void OnShow() override;
    void RefreshDesc();
    // The text of a rule type, as the window shows it.
    static std::string GetRuleText(int32_t type);
    // The frame "bg" with its close button, which hides the window, the text holder "desc" and
    // its text "desc"; the announcement window binds the same scheme.
    static void BindFrame(UIBasePanel& window, platform::ui::Component*& bg,
                          platform::ui::Component*& descCom, platform::ui::TextField*& desc);
    // Sizes the frame to the text holder, centres it in the window and puts the holder inside.
    static void LayoutFrame(platform::ui::Component* bg, platform::ui::Component* descCom);

    // The text of the rule being shown. Asked while the show runs, before the new text is set,
    // so it reads the show request's type.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Component* _bg = nullptr;
    platform::ui::Component* _descCom = nullptr;
    platform::ui::TextField* _desc = nullptr;
    int32_t _showType = 0;
};

}  // namespace game
