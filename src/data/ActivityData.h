#pragma once
#include <array>
#include <cstdint>

namespace game {

struct ActivityCardGroupSetting;
struct LoopCardGroupSetting;

// The activity store: the timed activities and their rooms.
class ActivityData {
public:
    static constexpr int32_t ARENA_CARD_COUNT = 10;

    // Back to the empty state between logins.
    void ClearData();

    // Once per logic frame: the rooms' state timers.
    void Activate();

    // The card list of today's rune battle, or null.
    const ActivityCardGroupSetting* GetRuneDayCardGroup() const;
    // The card list of the rotating event's battle today, or null.
    const LoopCardGroupSetting* GetCurDayLoopCardGroup();
    // The gold the next guild-battle revive costs: 200 more per revive bought, at most 2000.
    int32_t GetTBReviveCostGold() const;

    // The arena cards picked so far, by slot; 0 = not picked.
    std::array<int32_t, ARENA_CARD_COUNT> m_ArenaUseCardIDs{};
    // The progress the reward rows measure: the player's guild-battle cups, arena wins, the
    // rotating event's battle cups and today's rotating-event battles.
    int32_t m_SelfTBCup = 0;
    // The player has lost in the current guild battle, and the revives bought in it.
    bool m_TBIsLose = false;
    int32_t m_TBReviveCount = 0;
    int32_t m_ArenaWinCount = 0;
    int32_t m_LoopBattleCup = 0;
    int32_t m_DayLoopBattleCount = 0;
};

}  // namespace game
