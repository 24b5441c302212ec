// The battle store's PvE half over small tables: the seeded pick of each round's battle, the boss
// shown from the current round on, the loop boss of each difficulty and boss event, and the
// day's scene buffs from the season clock.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/tables/CooperateBattleSetting.h"
#include "config/tables/LoopBossTipSetting.h"
#include "config/tables/RuneBattleSetting.h"
#include "data/BattleData.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// Returns a view of the string's own bytes, not a copy. A temporary argument therefore lasts just
// long enough for the Load call it is written in.
std::span<const uint8_t> Text(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Rows of a round-by-round table: battle id, round and the boss's life.
struct Row {
    int32_t battle;
    int32_t round;
    int32_t bossLife = 0;
};

// Builds the tab-separated text that both the co-op and the rune loader take. Row order is kept
// because the picks depend on it, and no rows give a header alone, which serves as the empty
// table.
std::string RoundRows(const std::vector<Row>& rows) {
    std::string text = "BattleID\tRound\tBossMaxLife\n";
    for (const Row& r : rows) {
        text += std::to_string(r.battle) + "\t" + std::to_string(r.round) + "\t" +
                std::to_string(r.bossLife) + "\n";
    }
    return text;
}

class BattlePveTest : public StoreMsgTest {
protected:
    BattleData& B() { return m_Data->m_Battle; }
    // NewTables replaces the whole set, so fetch this reference anew after it instead of holding
    // on to one.
    ConfigExport& Tables() { return *m_Config->m_Configs; }
    // A table loads once per set of tables: each case starts a new set.
    void NewTables() { m_Config->m_Configs = std::make_unique<ConfigExport>(); }
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with the
    // table not loaded.
    void Cooperate(const std::vector<Row>& rows) {
        ASSERT_TRUE(Tables().LoadCooperateBattleSetting("CooperateBattleSetting.bytes",
                                                        Text(RoundRows(rows))));
    }
    void Rune(const std::vector<Row>& rows) {
        ASSERT_TRUE(
            Tables().LoadRuneBattleSetting("RuneBattleSetting.bytes", Text(RoundRows(rows))));
    }
};

// Ids a-f of the example: rounds 0, 0, 0, 1, 2, 2.
constexpr int32_t a = 101, b = 102, c = 103, d = 104, e = 105, f = 106;
// Three, one and two entries for rounds 0, 1 and 2: a round with one entry needs no draw, while
// the others are picked by index in the order written here.
const std::vector<Row> kSixRows = {{a, 0}, {b, 0}, {c, 0}, {d, 1}, {e, 2}, {f, 2}};

TEST_F(BattlePveTest, EachRoundTakesTheServersSeededPick) {
    struct Case {
        const char* name;
        int32_t matchType;
        std::vector<Row> cooperate;
        std::vector<Row> rune;
        int32_t seed;
        std::map<int32_t, int32_t> picks;
    };
    // With n entries in a round, the picks work out as (b mod (n × 1000)) div 1000, where b = seed
    // × 23877 + 179573. Seed 1 gives b = 203450; with three entries 203450 mod 3000 = 2450, so
    // index 2, and with two entries 203450 mod 2000 = 1450, so index 1. A round with a single
    // entry leaves the seed as it is, which is why the rune case still draws its round 1 from seed
    // 1.
    const Case cases[] = {
        // Round 0: b = 203450, entry 2; round 1 without a draw; round 2 with seed 6845:
        // b = 163617638, (b mod 2000) div 1000 = 1.
        {"co-op rounds of three, one and two",
         BattleData::smrtMatchCooperate,
         kSixRows,
         {},
         1,
         {{0, c}, {1, d}, {2, f}}},
        {"a loop boss uses the co-op table",
         BattleData::smrtActivityLoopBoss2,
         kSixRows,
         {},
         1,
         {{0, c}, {1, d}, {2, f}}},
        {"a rune battle reads the rune table",
         BattleData::smrtSelfPVE,
         {{7, 0}, {8, 0}},
         {{d, 0}, {e, 1}, {f, 1}},
         1,
         {{0, d}, {1, f}}},
        // Round 0 draws b from seed 1, then its later run e from seed 6845.
        {"a split round's later pick replaces the earlier",
         BattleData::smrtMatchCooperate,
         {{a, 0}, {b, 0}, {c, 1}, {d, 0}, {e, 0}},
         {},
         1,
         {{0, e}, {1, c}}},
        {"a table beginning at round 2 picks nothing for round 0",
         BattleData::smrtMatchCooperate,
         {{e, 2}, {f, 2}},
         {},
         1,
         {{2, f}}},
        // 89938 × 23877 + 179573 wraps to −2147338097: entry −1 of three.
        {"a seed past the server's range picks nothing below the list",
         BattleData::smrtMatchCooperate,
         {{a, 0}, {b, 0}, {c, 0}, {d, 1}},
         {},
         89938,
         {{1, d}}},
        {"an empty table", BattleData::smrtMatchCooperate, {}, {}, 1, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        NewTables();
        Cooperate(t.cooperate);
        // Both tables are loaded in each case, so reading the wrong one shows up as foreign battle
        // ids, such as 7 or 8 in the rune case.
        Rune(t.rune);
        B().m_MatchType = t.matchType;
        B().m_CooperateRandomSeed = t.seed;
        // A leftover pick for round 9, which no table here has, must be gone afterwards, even when
        // the table is empty.
        B().m_CooperateBattleIDs = {{9, 9}};
        B().GeneralCooperateBattle();
        EXPECT_EQ(B().m_CooperateBattleIDs, t.picks);
        EXPECT_TRUE(B().m_TempBattleIDs.empty());
        // Because the stored seed stays, a second call over the same tables would make the same
        // picks.
        EXPECT_EQ(B().m_CooperateRandomSeed, t.seed) << "the stored seed is not consumed";
    }
}

TEST_F(BattlePveTest, APvpBattleKeepsItsPicks) {
    Cooperate(kSixRows);
    B().m_MatchType = BattleData::smrtMatchPlayer;
    B().m_CooperateBattleIDs = {{0, a}};
    // For a player match the call leaves the picks alone, whereas a PvE type clears the old ones
    // even over an empty table.
    B().GeneralCooperateBattle();
    EXPECT_EQ(B().m_CooperateBattleIDs, (std::map<int32_t, int32_t>{{0, a}}));
}

TEST_F(BattlePveTest, TheBossShownIsTheFirstPickWithABossFromTheCurrentRound) {
    // Four rows: rounds 0 … 3 are looked at, whatever the highest round.
    Cooperate({{a, 0, 500}, {b, 1, 0}, {c, 3, 900}, {d, 6, 700}});
    Rune({{e, 0, 300}, {f, 1, 400}});
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> picks;
        int32_t round;
        int32_t coop;  // the shown battle id, 0 for none
        int32_t rune;
    };
    // The picks are keyed by round, and the boss's life is looked up by battle id. In the second
    // case round 1 holds b with life 0, round 2 has no pick, and round 3 gives c. In the third
    // case a is shown from round 2 although its own row says round 0, so the row's round plays no
    // part here.
    const Case cases[] = {
        {"the current round's boss", {{0, a}, {1, b}, {3, c}}, 0, a, 0},
        {"a pick without a boss is skipped", {{0, a}, {1, b}, {3, c}}, 1, c, 0},
        {"a later round without a pick is skipped", {{2, a}}, 1, a, 0},
        {"the row count bounds the rounds", {{6, d}}, 0, 0, 0},
        {"past the last round", {{0, a}, {3, c}}, 4, 0, 0},
        {"a pick the table does not know", {{0, 999}, {1, f}}, 0, 0, f},
        {"a rune boss", {{0, e}, {1, f}}, 0, 0, e},
        {"the rune table's own row count bounds its rounds", {{2, e}}, 0, 0, 0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        B().m_CooperateBattleIDs = t.picks;
        B().m_RoundIndex = t.round;
        // Both getters read the same picks; the two tables share no battle id, so at most one of
        // them finds a boss in a case.
        const CooperateBattleSetting* coop = B().GetShowCooperateSetting();
        EXPECT_EQ(coop != nullptr ? coop->battleid : 0, t.coop);
        const RuneBattleSetting* rune = B().GetShowRuneSetting();
        EXPECT_EQ(rune != nullptr ? rune->battleid : 0, t.rune);
    }
}

TEST_F(BattlePveTest, TheLoopBossRowFollowsTheDifficultyAndTheBossEvent) {
    std::string rows = "Index\tNpcID\tBossMaxLife\n";
    for (int i = 1; i <= 8; ++i) {
        rows += std::to_string(i) + "\t" + std::to_string(500 + i) + "\t100\n";
    }
    ASSERT_TRUE(Tables().LoadLoopBossTipSetting("LoopBossTipSetting.bytes", Text(rows)));
    struct Case {
        int32_t matchType;
        int32_t firstEvent;  // the row in event 1, and in event 4 (the second boss event)
        int32_t secondEvent;
    };
    // Types 17 to 20 and again 21 to 24 stand for slots 1 to 4, and the two other types tried, 5
    // and 16, fall to slot 1. The second boss event adds 4: type 22 is slot 2, so row 2 in event 1
    // and row 6 in event 4.
    const Case cases[] = {
        {17, 1, 5}, {18, 2, 6}, {19, 3, 7}, {20, 4, 8}, {21, 1, 5},
        {22, 2, 6}, {23, 3, 7}, {24, 4, 8}, {5, 1, 5},  {16, 1, 5},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.matchType);
        B().m_MatchType = t.matchType;
        m_World->m_RecurActivityIndex = 1;
        const LoopBossTipSetting* first = B().GetLoopBossSetting();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->index, t.firstEvent);
        m_World->m_RecurActivityIndex = 4;
        const LoopBossTipSetting* second = B().GetLoopBossSetting();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->index, t.secondEvent);
    }
    NewTables();
    ASSERT_TRUE(Tables().LoadLoopBossTipSetting("LoopBossTipSetting.bytes",
                                                Text("Index\tNpcID\n1\t501\n")));
    // The event index is still 4 from the loop, so type 18 asks for row 6, and the new table holds
    // row 1 alone.
    B().m_MatchType = 18;
    EXPECT_EQ(B().GetLoopBossSetting(), nullptr) << "no row for the slot";
}

TEST_F(BattlePveTest, TheDaysSceneBuffsFollowTheSeasonClock) {
    constexpr int32_t kDay = 86400;
    constexpr int32_t kFinish = 1800000000;
    std::string fourRows = "Index\tBuffID1\tBuffID2\n";
    for (int i = 0; i < 4; ++i) {
        // Row i carries buffs 10 + i and 20 + i, so the ids that come back name the row that was
        // chosen.
        fourRows += std::to_string(i) + "\t" + std::to_string(10 + i) + "\t" +
                    std::to_string(20 + i) + "\n";
    }
    struct Case {
        const char* name;
        std::string table;
        int32_t seasonIndex;
        int32_t curTime;
        int32_t buff1;
        int32_t buff2;
    };
    // The day is season index × 15 plus the whole days since the finish time, and the row is the
    // day modulo the row count. Day 15 of four rows is row 3, hence 13 and 23. An empty table or a
    // negative day, here -5, falls back to buffs 1 and 2.
    const Case cases[] = {
        {"an empty table", "Index\tBuffID1\tBuffID2\n", 1, kFinish, 1, 2},
        // 1 × 15 days + 3.5 days: day 18, row 18 mod 4 = 2.
        {"day 18 of four rows", fourRows, 1, kFinish + 3 * kDay + kDay / 2, 12, 22},
        {"day 15", fourRows, 1, kFinish, 13, 23},
        {"a negative day", fourRows, 0, kFinish - 5 * kDay, 1, 2},
        // 2,000,000 seasons overflow 32 bits: 30,000,000 days, a multiple of four.
        {"a season index past 32 bits", fourRows, 2000000, kFinish, 10, 20},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        NewTables();
        ASSERT_TRUE(Tables().LoadPveSceneBuffSetting("PveSceneBuffSetting.bytes", Text(t.table)));
        m_World->m_SeasonIndex = t.seasonIndex;
        m_World->m_SeasonFinishTime = kFinish;
        m_World->m_CurTime = t.curTime;
        // -1 is not an expected result in any case, so an output left unwritten, also on the
        // fallback path, would be noticed.
        int32_t buff1 = -1;
        int32_t buff2 = -1;
        B().GetDaySceneBuffID(buff1, buff2);
        EXPECT_EQ(buff1, t.buff1);
        EXPECT_EQ(buff2, t.buff2);
    }
}

}  // namespace
