#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild's approval type and the cups that admit a player without approval, each stepped
// through a fixed list (both ways, wrapping) and saved together. The choices are read from the
// guild store at every show, so steps not saved are lost on closing.
class UITongSetting : public UIBasePanel {
public:
    static constexpr std::array<uint32_t, 10> AUTO_JOIN_CUPS{0,    1000,  2000,  3000,  5000,
                                                             8000, 10000, 12000, 15000, 20000};
    static constexpr int32_t kApproveTypes = 3;

    UITongSetting() : UIBasePanel(UI_WND::WT_TongSetting) {}

    void Init() override;
    void OnShow() override;

    void RefreshInfo();
    // The highest index whose cups are not above the stored value; 0 when none is.
    static int32_t CupIndex(uint32_t autoJoinCup);
    // The text of an approval type; empty outside 0 to 2.
    static std::string ApproveText(int32_t approveType);

    // The approval type and the cups on screen.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::TextField* _approveLa = nullptr;
    platform::ui::TextField* _cupLa = nullptr;
    platform::ui::Button* _appLBtn = nullptr;
    platform::ui::Button* _appRBtn = nullptr;
    platform::ui::Button* _cupLBtn = nullptr;
    platform::ui::Button* _cupRBtn = nullptr;
    platform::ui::Button* _saveBtn = nullptr;
    int32_t _curApprove = 0;
    int32_t _curCupIndex = 0;

private:
    void StepApprove(int32_t step);
    void StepCup(int32_t step);
    void ShowApprove();
    void ShowCup();
};

}  // namespace game
