#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class BinaryReader;
struct ActivityCardGroupSetting;
struct LoopCardGroupSetting;

// One row of the battle-royale ranking; taken from and returned to its object pool.
struct ChickenRoleInfo {
    uint32_t m_RoleID = 0;
    // 1 is the best.
    int32_t m_Rank = 0;
    int32_t m_KillCount = 0;
};

// The activity store: the rune daily challenge, the guild battle's revives, the arena with its
// ten card picks drawn from the server's seed, the battle-royale room and its ranking, and the
// rotating event's loop battles and boss.
class ActivityData {
public:
    static constexpr int32_t ARENA_CARD_COUNT = 10;
    static constexpr int32_t ARENA_SELECT_COUNT = 3;
    // The best rune round each position of the rune shop's goods needs.
    static constexpr std::array<int32_t, 6> RUNE_SHOP_LOCK_LEVEL = {0, 0, 0, 40, 60, 80};

    ActivityData() = default;
    ~ActivityData();
    ActivityData(const ActivityData&) = delete;
    ActivityData& operator=(const ActivityData&) = delete;

    // Back to the empty state between logins; the rune fields, the day's arena clearing and
    // battle-royale count, the loop boss, the offers and the waiting result stay until the
    // server overwrites them.
    void ClearData();

    // Once per logic frame: the battle-royale room's count-down to its next state.
    void Activate();

    // The activity sync's body of n bytes (from its pad byte); section 1 holds the counters.
    // The arena offers are drawn again afterwards.
    void UpdateAllData(BinaryReader& reader, int32_t n);

    // Draws the arena offers from the server's seed the way the server does; nothing without a
    // seed, slot 0 alone before the first pick.
    void GeneralRandomArenaSelectCard();
    // One draw of the arena generator from the pool (the card is taken out of it); 0, with a
    // warning, from an empty pool, which the generator does not count as a draw.
    int32_t DrawArenaCard(std::vector<int32_t>& pool, int32_t slot, int32_t choice);
    // The card offered in a slot (0 to 9) as a choice (0 to 2); 0 outside them.
    int32_t GetArenaSelectCardID(int32_t slot, int32_t choice) const;

    // The card list of today's rune battle: the one drawn by refreshing, else the server's.
    const ActivityCardGroupSetting* GetRuneDayCardGroup() const;
    int32_t GetRefreshRuneMaxCount() const;
    // Another rune card list: refused (87 no battles left, 88 no refreshes left, 22 too little
    // gold) or sent, for free at once, else after the player confirms the cost.
    void RequestRefreshRuneCard(bool showError);
    // Queues the rune battle; false (error 87) when today's battles are used up.
    bool RequestRuneBattle();

    bool IsRuneOpen() const;
    bool IsArenaOpen() const;
    bool IsChickenOpen() const;
    // The lobby's activity red dot.
    bool IsShowActivityRed() const;

    // The gold the next guild-battle revive costs: 200 more per revive bought, at most 2000.
    int32_t GetTBReviveCostGold() const;
    // The battle-royale equipment dropped on the server's weekday; 0 when none.
    int32_t GetWeekDropEquipID() const;

    // The room, its ranking and the match counters are forgotten; the day's count and the
    // waiting result stay.
    void ClearChickenBattleData();
    void ClearChickenRoleInfo();
    void AddChickenRoleInfo(uint32_t roleID, int32_t rank, int32_t killCount);
    // Best rank first, then most kills; the client player's place becomes m_ChickenTempRank.
    void SortChickenRoleInfo();

    // The rotating event's day, 1 on its first.
    int32_t GetLoopActivityDay() const;
    // The card list of the rotating event's battle today, or null. An index outside the day's
    // lists falls back to the first, and the server is told.
    const LoopCardGroupSetting* GetCurDayLoopCardGroup();
    // The next of today's loop card lists, round to the first.
    void RequestChangeUseLoopCard();

    int32_t m_ServerRuneCardGroupID = 0;
    int32_t m_RuneCardGroupID = 0;
    int32_t m_DayRuneFinishRound = 0;
    int32_t m_wMaxRuneFinishRound = 0;
    int32_t m_RuneDayBattleCount = 0;
    int32_t m_RuneDayRefreshCount = 0;
    // The player has lost in the current guild battle, and the revives bought in it.
    bool m_TBIsLose = false;
    int32_t m_TBReviveCount = 0;
    int32_t m_SelfTBCup = 0;
    uint32_t m_ArenaRandomSeed = 0;
    // The arena generator's running state.
    uint32_t _curArenaRandomSeed = 0;
    int32_t m_ArenaWinCount = 0;
    int32_t m_ArenaLoseCount = 0;
    int32_t m_ArenaSuccessiveWinCount = 0;
    int32_t m_DayClearArenaLoseCount = 0;
    // The arena cards picked so far, by slot; 0 = not picked.
    std::array<int32_t, ARENA_CARD_COUNT> m_ArenaUseCardIDs{};
    // The three cards offered for each slot.
    std::array<std::array<int32_t, ARENA_SELECT_COUNT>, ARENA_CARD_COUNT> m_ArenaSelectCards{};
    int32_t m_DayChickenBattleCount = 0;
    // 0 = no room.
    int32_t m_ChickenRoomState = 0;
    int32_t m_ChickenRoomNextStateLeftFrame = 0;
    int32_t m_NextChickenMatchTime = 0;
    int32_t m_ChickenWinCount = 0;
    // 0 = not finished.
    int32_t m_ChickenFinishRank = 0;
    int32_t m_ChickenTempRank = 0;
    int32_t m_SurviveRoleCount = 0;
    bool m_WaitShowChickenResult = false;
    std::vector<uint32_t> m_ChickenJoinRoleIDs;
    std::vector<std::unique_ptr<ChickenRoleInfo>> m_ChickenRoleInfos;
    int32_t m_LoopBattleCup = 0;
    int32_t m_LoopBattleWinCount = 0;
    int32_t m_LoopBattleLoseCount = 0;
    int32_t m_LoopBattleSuccessiveWinCount = 0;
    int32_t m_DayLoopBattleCount = 0;
    // Which of the day's loop card lists the player uses, from 0.
    int32_t m_LoopCardGroupIndex = 0;
    int32_t m_LoopBossDayBattleCount = 0;
    // 0 to 3.
    int32_t m_LoopBossDifficulty = 0;

private:
    bool ReadCounters(BinaryReader& r);
};

}  // namespace game
