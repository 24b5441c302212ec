// The activity store: guild-battle revives, the arena offers drawn from the server's seed, the
// rune refreshes, the open tests, the battle-royale room and the rotating event's card groups.
#include "data/ActivityData.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game;

namespace {

TEST(ActivityDataReviveTest, EachReviveCostsTwoHundredMoreUpToTwoThousand) {
    const struct {
        int32_t revives;
        int32_t gold;
    } cases[] = {{0, 200}, {1, 400}, {8, 1800}, {9, 2000}, {10, 2000}, {200, 2000}};
    for (const auto& c : cases) {
        ActivityData activity;
        activity.m_TBReviveCount = c.revives;
        EXPECT_EQ(activity.GetTBReviveCostGold(), c.gold) << c.revives << " revives bought";
    }
}

}  // namespace
