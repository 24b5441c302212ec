#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
}  // namespace platform::ui

namespace game {

// The reward list an activity opens: the arena's reward steps (p1 0) or the rotating event's
// PvP rewards (p1 2), each row with its items and a collect button while claimable, or the
// battle royale's placement prizes (p1 1), shown only. Any other p1 keeps the list as it was.
class UIActivityAwardPanel : public UIBasePanel {
public:
    static constexpr int32_t kArenaList = 0;
    static constexpr int32_t kChickenList = 1;
    static constexpr int32_t kLoopPvpList = 2;
    static constexpr int32_t kArenaGroup = 113;
    static constexpr int32_t kLoopPvpGroup = 122;
    // The row states: collected, claimable, not yet reached, display only.
    static constexpr int kCollected = 0;
    static constexpr int kClaimable = 1;
    static constexpr int kNotReached = 2;
    static constexpr int kDisplayOnly = 3;

    UIActivityAwardPanel() : UIBasePanel(UI_WND::WT_ActivityAwardPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshInfo();
    void OnAwardListRender(int index, platform::ui::Object* row);
    void OnCollectBtnClick(int32_t rebateID);
    // The state page of a reward row.
    static int RebateState(int32_t rebateID);

    // The list shown and each row's title with its state.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showType = 0;
    std::vector<int32_t> _showRebateIDs;
    const std::array<int32_t, 7> _showChickenPresentID = {2301, 2302, 2303, 2304, 2305, 2306, 2307};
    platform::ui::List* _awardList = nullptr;
};

}  // namespace game
