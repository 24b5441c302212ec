#pragma once
#include <cstdint>

namespace game {

// The activity store: the timed activities and their rooms.
class ActivityData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // Once per logic frame: the rooms' state timers.
    void Activate();

    // The progress the reward rows measure: the player's guild-battle cups, arena wins, the
    // rotating event's battle cups and today's rotating-event battles.
    int32_t m_SelfTBCup = 0;
    int32_t m_ArenaWinCount = 0;
    int32_t m_LoopBattleCup = 0;
    int32_t m_DayLoopBattleCount = 0;
};

}  // namespace game
