// The reading rules of the battle-mode and competition tables, over small tables loaded through
// their loaders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ConfigTestUtil.h"
#include "config/ConfigExport.h"
#include "config/tables/BattleRound.h"

using namespace game;
using game::test::Bytes;

namespace {

TEST(BattleModeTablesTest, RoundRunsOfCooperativeAndRuneBattles) {
    struct Case {
        const char* name;
        const char* rows;  // BattleID and Round per line
        std::vector<BattleRoundRun> runs;
    };
    // A run is a stretch of neighbouring rows with the same round, in file order. In the split
    // case row 22 comes after round 3, so round 2 opens a second run {22} and does not join {20,
    // 21}.
    const Case cases[] = {
        {"empty table", "", {}},
        {"one run per round",
         "10\t0\n11\t0\n20\t1\n30\t2\n31\t2\n32\t2\n",
         {{0, {10, 11}}, {1, {20}}, {2, {30, 31, 32}}}},
        {"a split round gives two runs",
         "20\t2\n21\t2\n30\t3\n22\t2\n",
         {{2, {20, 21}}, {3, {30}}, {2, {22}}}},
        {"first round need not be 0", "5\t4\n", {{4, {5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = std::string("BattleID\tRound\n") + c.rows;
        // The same rows go through both loaders, since the two tables share the columns that form
        // the runs. A new ConfigExport per case keeps earlier rows out.
        ConfigExport configs;
        ASSERT_TRUE(
            configs.LoadCooperateBattleSetting("CooperateBattleSetting.bytes", Bytes(bytes)));
        ASSERT_TRUE(configs.LoadRuneBattleSetting("RuneBattleSetting.bytes", Bytes(bytes)));
        EXPECT_EQ(CollectRoundRuns(configs.m_CooperateBattleSettings), c.runs);
        EXPECT_EQ(CollectRoundRuns(configs.m_RuneBattleSettings), c.runs);
    }
}

TEST(BattleModeTablesTest, CompetitionCycleRemaining) {
    constexpr int64_t F = 1800000000;  // the season's end
    struct Case {
        int64_t left;  // seconds from now to the season's end
        int64_t cycle;
        int64_t remaining;
    };
    // Cycles are counted back from the season's end, so the answer is left modulo cycle, except
    // that an exact multiple gives a whole cycle and not 0. For 10500 that is 10500 - 2 * 4200 =
    // 2100. In the last row 2^40 mod 7 is 2; taking off one cycle at a time would need over 150
    // billion steps.
    const Case cases[] = {
        {4200, 4200, 4200},   // a cycle begins now
        {4199, 4200, 4199},   //
        {1, 4200, 1},         // the cycle's last second
        {4201, 4200, 1},      // the last second of the cycle before
        {8400, 4200, 4200},   // an exact multiple: a whole cycle left
        {10500, 4200, 2100},  // 2.5 cycles
        {0, 4200, 0},         // the season has ended
        {-50, 4200, 0},       //
        {4200, 0, 0},         // no cycle length: no answer, and no endless reduction
        {4200, -10, 0},       //
        {int64_t{1} << 40, 7, (int64_t{1} << 40) % 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + " cycle " + std::to_string(c.cycle));
        EXPECT_EQ(CompeteCycleRemaining(F, F - c.left, c.cycle), c.remaining);
    }
}

TEST(BattleModeTablesTest, CompetitionOpeningRules) {
    constexpr int64_t F = 1800000000;
    constexpr int64_t kMinute = 60;
    struct Case {
        const char* name;
        int32_t rule, param1, param2;
        // The braces in the cases fill the state by position, so the order of CompeteOpenState's
        // first five members matters here.
        CompeteOpenState state;  // dailyCount, dailyLimit, joined, seasonFinishTime, serverTime
        bool open;
    };
    // Under rule 2 a cycle lasts param1 + param2 seconds and is closed for its last param2
    // seconds. With 3600 and 600, 660 seconds left is open, 600 is already closed, and 75 minutes
    // leaves 4500 - 4200 = 300, closed too. Rule 1 compares the daily count with the limit, but
    // having joined overrides a full count. Rules 0 and 3 stay open past both the limit and the
    // season's end.
    const Case cases[] = {
        {"daily, below the limit", 1, 0, 0, {2, 3, false, F, F}, true},
        {"daily, at the limit", 1, 0, 0, {3, 3, false, 0, 0}, false},
        {"daily, at the limit but joined", 1, 0, 0, {3, 3, true, 0, 0}, true},
        {"cycles, first minute of a 70-minute cycle",
         2,
         3600,
         600,
         {0, 0, false, F, F - 70 * kMinute},
         true},
        {"cycles, last minute of the open hour",
         2,
         3600,
         600,
         {0, 0, false, F, F - 11 * kMinute},
         true},
        {"cycles, closed ten minutes begin",
         2,
         3600,
         600,
         {0, 0, false, F, F - 10 * kMinute},
         false},
        {"cycles, last second", 2, 3600, 600, {0, 0, false, F, F - 1}, false},
        {"cycles, an earlier cycle's closed part",
         2,
         3600,
         600,
         {0, 0, false, F, F - 75 * kMinute},
         false},
        {"cycles, an earlier cycle's open part",
         2,
         3600,
         600,
         {0, 0, false, F, F - 140 * kMinute},
         true},
        {"cycles, season over", 2, 3600, 600, {0, 0, true, F, F}, false},
        {"cycles, half open at 2.5 cycles", 2, 50, 50, {0, 0, false, F, F - 250}, false},
        {"cycles, no length", 2, 0, 0, {0, 0, false, F, F - 100}, false},
        {"always open rule 0", 0, 0, 0, {9, 0, false, F, F + 100}, true},
        {"always open rule 3", 3, 0, 0, {9, 0, false, F, F + 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompeteTypeSetting type;
        type.endtimetype = c.rule;
        type.endtimeparam1 = c.param1;
        type.endtimeparam2 = c.param2;
        EXPECT_EQ(IsCompeteOpen(type, c.state), c.open);
    }
}

TEST(BattleModeTablesTest, CompetitionNextChange) {
    constexpr int64_t F = 1800000000;
    constexpr int64_t kTeamEnd = 1799990000;
    constexpr int64_t kNextDay = 1799996400;
    struct Case {
        const char* name;
        int32_t rule, param1, param2;
        int64_t left;  // seconds from now to the season's end
        bool joined;
        int64_t next;  // from now, or 0 for none
    };
    // The daily rule answers with a stored absolute time, even one before the server time:
    // kTeamEnd - (F - 100) is -9900. In an open cycle the closed part is taken off, 4000 - 600 =
    // 3400. In a closed one the whole remainder counts, 4800 - 4200 = 600, and with 250 left in
    // cycles of 100 it is 50.
    const Case cases[] = {
        {"daily, joined: the team's end", 1, 0, 0, 100, true, kTeamEnd - (F - 100)},
        {"daily, not joined: the next day", 1, 0, 0, 100, false, kNextDay - (F - 100)},
        {"cycles, open: the open part's end", 2, 3600, 600, 4000, false, 3400},
        {"cycles, an exact multiple: a whole cycle less the closed part", 2, 3600, 600, 8400, false,
         3600},
        {"cycles, closed: the cycle's end", 2, 3600, 600, 4800, false, 600},
        {"cycles, the last closed second", 2, 3600, 600, 4201, false, 1},
        {"cycles, at 2.5 cycles with halves", 2, 50, 50, 250, false, 50},
        {"cycles, no length", 2, 0, 0, 4200, false, 0},
        {"cycles, season over", 2, 3600, 600, 0, false, 0},
        {"always open", 0, 0, 0, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompeteTypeSetting type;
        type.endtimetype = c.rule;
        type.endtimeparam1 = c.param1;
        type.endtimeparam2 = c.param2;
        CompeteOpenState state;
        state.joined = c.joined;
        state.seasonFinishTime = F;
        state.serverTime = F - c.left;
        state.teamEndTime = kTeamEnd;
        state.nextDayBegin = kNextDay;
        // Zero is the absolute answer for "no change ahead", so it must not be shifted by the
        // server time as the other expectations are.
        EXPECT_EQ(CompeteNextChangeTime(type, state), c.next == 0 ? 0 : state.serverTime + c.next);
    }
}

TEST(BattleModeTablesTest, ShownSceneBuffsByCups) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadBattleSceneBuffSetting(
        "BattleSceneBuffSetting.bytes", Bytes("BuffID\tRequireCup\n7\t0\n8\t500\n9\t200\n")));
    struct Case {
        int32_t cup;
        std::vector<int32_t> buffs;
    };
    // The requirement is inclusive, so exactly 500 cups show buff 8. The result keeps the table's
    // order 7, 8, 9 although the required cups run 0, 500, 200. Below zero cups even buff 7, which
    // requires 0, is left out.
    const Case cases[] = {{-1, {}}, {0, {7}}, {300, {7, 9}}, {500, {7, 8, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cup " + std::to_string(c.cup));
        std::vector<int32_t> shown;
        for (const BattleSceneBuffSetting* buff :
             ShownBattleSceneBuffs(configs.m_BattleSceneBuffSettings, c.cup))
            shown.push_back(buff->buffid);
        EXPECT_EQ(shown, c.buffs);
    }
}

TEST(BattleModeTablesTest, PveSceneBuffsOfTheDay) {
    const std::string header = "Index\tBuffID1\tBuffID2\n";
    std::string fiveDays = header;
    // Row i holds 10 + i and 20 + i, so an expected pair tells which row was picked: {12, 22} can
    // come from row 2 alone.
    for (int i = 0; i < 5; ++i)
        fiveDays += std::to_string(i) + "\t" + std::to_string(10 + i) + "\t" +
                    std::to_string(20 + i) + "\n";
    struct Case {
        const char* name;
        std::string file;
        int32_t day;
        PveDayBuffs buffs;
    };
    // The day is taken modulo the row count and then looked up by Index: 12 % 5 = 2. C++ keeps the
    // sign, so -3 % 5 is -3, finds no row and gives the fallback pair {1, 2}. With two rows
    // indexed 1 and 2, day 4 becomes 0 and falls back, while day 3 becomes 1 and finds {30, 40}.
    // An empty table has no count to divide by and gives the fallback as well.
    const Case cases[] = {
        {"day 12 of five rows", fiveDays, 12, {12, 22}},
        {"day 0", fiveDays, 0, {10, 20}},
        {"day 4", fiveDays, 4, {14, 24}},
        {"day 5 wraps", fiveDays, 5, {10, 20}},
        {"a negative day matches no row", fiveDays, -3, {1, 2}},
        {"empty table", header, 12, {1, 2}},
        {"rows not indexed from 0", header + "1\t30\t40\n2\t31\t41\n", 4, {1, 2}},
        {"rows not indexed from 0, matching", header + "1\t30\t40\n2\t31\t41\n", 3, {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigExport configs;
        ASSERT_TRUE(configs.LoadPveSceneBuffSetting("PveSceneBuffSetting.bytes", Bytes(c.file)));
        EXPECT_EQ(GetPveDayBuffs(configs.m_PveSceneBuffSettings, c.day), c.buffs);
    }
}

}  // namespace
