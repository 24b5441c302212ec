#pragma once
#include <cstdint>
#include <vector>

#include "ui/battle/UICardWaitPanel.h"

namespace game {

// The guild battle's wait: the deck in use beside the timer; cancel leaves the guild-battle
// queue.
class UITongBattleSearchPanel : public UICardWaitPanel {
public:
    static constexpr int32_t kCenterX = 569;
    static constexpr int32_t kCenterY = 154;

    UITongBattleSearchPanel();

protected:
    int32_t CancelQueue() const override;
    int32_t CenterX() const override { return kCenterX; }
    int32_t CenterY() const override { return kCenterY; }
    std::vector<int32_t> UseCards() const override;
};

}  // namespace game
