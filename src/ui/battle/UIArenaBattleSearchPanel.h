#pragma once
#include <cstdint>
#include <vector>

#include "ui/battle/UICardWaitPanel.h"

namespace game {

// The arena's wait: the cards picked for the arena beside the timer; cancel leaves the arena
// queue.
class UIArenaBattleSearchPanel : public UICardWaitPanel {
public:
    static constexpr int32_t kCenterX = 539;
    static constexpr int32_t kCenterY = 152;

    UIArenaBattleSearchPanel();

protected:
    int32_t CancelQueue() const override;
    int32_t CenterX() const override { return kCenterX; }
    int32_t CenterY() const override { return kCenterY; }
    std::vector<int32_t> UseCards() const override;
};

}  // namespace game
