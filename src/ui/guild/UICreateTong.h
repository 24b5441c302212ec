#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// The guild creation: a name of 3 to 7 UTF-16 units and the gold price. The name passes the
// content check before it is sent; the window stays open until the player is in a guild, so a
// creation the server refuses leaves the player here.
class UICreateTong : public UIBasePanel {
public:
    static constexpr int32_t kMinNameUnits = 3;
    static constexpr int32_t kMaxNameUnits = 7;
    static constexpr int32_t kShortNameError = 57;
    static constexpr int32_t kLongNameError = 58;
    // Cost type 2 of the shared cost check: gold.
    static constexpr int32_t kGoldCostType = 2;

    UICreateTong() : UIBasePanel(UI_WND::WT_CreateTong) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void OnSureBtnClick();

    static int32_t GetCostGold();

    // The price and the player's gold.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Button* _sureBtn = nullptr;
    platform::ui::Button* _cancelBtn = nullptr;
    platform::ui::TextInput* _editName = nullptr;
    platform::ui::TextField* _haveGold = nullptr;
    platform::ui::TextField* _costGold = nullptr;
};

}  // namespace game
