#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/activity/UILoopMainPanelBase.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Component;
class Image;
class TextField;
}  // namespace platform::ui

namespace game {

// The rotating event's PvP window: the event board's top three and the player's own place, the
// day's event card group (which the player may cycle), the matches left today, the period's
// coin and time left, and the ways into the fight and the event's other windows.
class UILoopPvPMainPanel : public UILoopMainPanelBase {
public:
    static constexpr int32_t kBgTexture = 238;
    static constexpr int32_t kRewardGroup = 122;
    static constexpr int32_t kRulePage = 17;
    static constexpr int32_t kRankPrizeType = 2;
    // The reward list window's page of reward group 122.
    static constexpr int32_t kRewardListPage = 2;

    UILoopPvPMainPanel() : UILoopMainPanelBase(UI_WND::WT_LoopPvPMainPanel) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshRank();
    void RefreshList() override;
    void RefreshRed() override;
    void RefreshCurrency() override;
    void OnFightBtnClick() override;

    // The variant, the matches left today and the day's card group.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showLoopIndex = 0;
    std::array<platform::ui::Component*, 3> _rankAvatar{};
    std::array<platform::ui::TextField*, 3> _rankName{};
    std::array<platform::ui::TextField*, 3> _rankPoint{};
    platform::ui::TextField* _selfRank = nullptr;
    platform::ui::TextField* _selfRankPoint = nullptr;
    platform::ui::Image* _red = nullptr;

private:
    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
