// The leaderboard messages over a session with the data stores: local pages overwritten in
// place, pages cut short, the rank rewards' data and state, the relayed cross-server page and
// last season's top three, and the red dot of the season rewards.
#include "msg/RankMsg.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// A page's totals: genre, page, total count 900, own rank 12, own point 3400, own param 6.
Bytes PageHead(uint8_t genre, uint8_t page, uint8_t rows) {
    // The row count goes last as a bare byte and is not checked against what follows, so a caller
    // can announce more rows than it appends.
    return Cat({U16(0), {genre, page}, U16(900), U16(12), U32(3400), U32(6), {rows}});
}

// Local rows: point = base + i, role id = 1000 + i, param = i.
Bytes LocalPage(uint8_t genre, uint8_t page, uint8_t rows, int32_t base) {
    // A row is 12 bytes, three 32-bit values. With base 100, row 30 has point 130, role id 1030
    // and param 30, so a point tells which answer its row came from.
    Bytes b = PageHead(genre, page, rows);
    for (uint8_t i = 0; i < rows; ++i) {
        b = Cat({b, U32(static_cast<uint32_t>(base + i)), U32(1000u + i), U32(i)});
    }
    return VarMsg(s2c_sync_rank_data, b);
}

class RankMsgTest : public StoreMsgTest {
protected:
    // Returns the live store by reference, so a test can plant a value before a message as well as
    // read the result.
    RankData& R() { return m_Data->m_Rank; }
    // The type and sub id lead the relayed body and select its reader: 2 and 2 carry the
    // cross-server page, 1 and 4 the top three.
    static Bytes Relayed(uint8_t type, uint8_t subID, const Bytes& body) {
        return VarMsg(s2c_transfer_message, Cat({{type, subID}, body}));
    }
};

// The second answer writes rows 0 to 29 with points 500 to 529, while rows 30 to 49 keep 130 to
// 149 from the first. The page is not resized to the shorter answer.
TEST_F(RankMsgTest, AShorterAnswerOverwritesThePageFromTheTopAndKeepsItsTail) {
    m_Client->Receive(LocalPage(RankData::rgCup, 1, 50, 100));
    m_Client->Receive(LocalPage(RankData::rgCup, 1, 30, 500));
    const RankData::RankInfo& info = R().GetRankInfo(RankData::rgCup);
    const auto& rows = info.pageDatas.at(1);
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[29].point, 529);
    EXPECT_EQ(rows[30].point, 130) << "from the first answer";
    EXPECT_EQ(rows[49].roleID, 1049u);
    EXPECT_EQ(rows[49].param, 49);
    EXPECT_EQ(info.totalCount, 900);
    EXPECT_EQ(info.selfRank, 12);
    EXPECT_EQ(info.selfPoint, 3400);
    EXPECT_EQ(info.selfParam, 6);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRankData), 2);
    // The argument slot is shared by all events, so this reads what the latest one left there.
    EXPECT_EQ(EventManager::Inst().m_Arg1, RankData::rgCup);
}

TEST_F(RankMsgTest, NoRowsUpdateTheTotalsOnlyAndAPageCutShortChangesNothing) {
    m_Client->Receive(LocalPage(RankData::rgRune, 2, 3, 100));
    // Both messages carry the total 900, so a planted 1 is needed to see whether the next message
    // writes it.
    R().GetRankInfo(RankData::rgRune).totalCount = 1;
    m_Client->Receive(LocalPage(RankData::rgRune, 2, 0, 0));
    EXPECT_EQ(R().GetRankInfo(RankData::rgRune).totalCount, 900);
    EXPECT_EQ(R().GetRankInfo(RankData::rgRune).pageDatas.at(2).size(), 3u);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRankData), 2);

    // Said to hold 3 rows, carrying 2: the page keeps its rows instead of zeros.
    R().GetRankInfo(RankData::rgRune).totalCount = 1;
    // Base 700 differs from the stored 100, so a single row taken from this message would show.
    const Bytes page = LocalPage(RankData::rgRune, 2, 3, 700);
    // Skipping 4 bytes removes the header that VarMsg adds again below, and dropping 12 removes
    // the last row. The count byte still says 3.
    const Bytes cut(page.begin() + 4, page.end() - 12);
    m_Client->Receive(VarMsg(s2c_sync_rank_data, cut));
    // The planted 1 survives, so the rows are measured before even the totals are written.
    EXPECT_EQ(R().GetRankInfo(RankData::rgRune).totalCount, 1);
    EXPECT_EQ(R().GetRankInfo(RankData::rgRune).pageDatas.at(2)[0].point, 100);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRankData), 2);
}

TEST_F(RankMsgTest, AnAnswerForAGenreNeverSeenCreatesItsCache) {
    m_Client->Receive(LocalPage(9, 1, 1, 5));
    // Looking up the genre could itself create an entry, but at(1) throws unless the message
    // stored the page.
    EXPECT_EQ(R().GetRankInfo(static_cast<RankData::RANK_GENRE>(9)).pageDatas.at(1)[0].point, 5);
}

TEST_F(RankMsgTest, TheRewardsDataIsNotReadAndTheirStateGoesToTheRewardStore) {
    // The body is filler that matches no layout; the event still has to fire.
    m_Client->Receive(VarMsg(s2c_sync_rank_present_data, Bytes(9, 0xFF)));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRankPresentData), 1);
    // This message has a fixed size, so it is built without VarMsg: the reward id 301, then its
    // state 2.
    m_Client->Receive(Cat({U16(s2c_sync_rank_present_state), U16(301), {2}}));
    EXPECT_EQ(m_Data->m_Rebate.m_RankPresents.at(301), 2);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRankPresentState), 1);
}

TEST_F(RankMsgTest, TheRelayedRemotePageAndTopThreeFillTheStore) {
    // Remote rows share the page head but are 16 bytes long, in the order point, param, role id,
    // second role id. A local row has its role id in second place.
    Bytes remote = PageHead(RankData::rrgLoopBoss4, 1, 2);
    for (uint32_t i = 0; i < 2; ++i) {
        remote = Cat({remote, U32(80 + i), U32(i), U32(10 + i), U32(20 + i)});
    }
    m_Client->Receive(Relayed(2, 2, remote));
    // The reference is read again after the next message, which must leave this page untouched.
    const auto& rows = R().GetRemoteRankInfo(RankData::rrgLoopBoss4).pageDatas.at(1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].point, 81);
    EXPECT_EQ(rows[1].param, 1);
    EXPECT_EQ(rows[1].roleID, 11u);
    EXPECT_EQ(rows[1].roleID2, 21u);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRemoteRankData), 1);
    EXPECT_EQ(EventManager::Inst().m_Arg1, RankData::rrgLoopBoss4);

    // A remote page cut short is dropped whole.
    m_Client->Receive(Relayed(2, 2, PageHead(RankData::rrgLoopBoss4, 1, 1)));
    EXPECT_EQ(rows[0].point, 80);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRemoteRankData), 1);

    // The three role ids come first and the three cups after them, so the second cup is the fifth
    // value, 800.
    m_Client->Receive(Relayed(1, 4, Cat({U32(7), U32(8), U32(9), U32(900), U32(800), U32(700)})));
    EXPECT_EQ(R().m_TopRoleID1, 7u);
    EXPECT_EQ(R().m_TopRoleID3, 9u);
    EXPECT_EQ(R().m_TopCup2, 800);
    EXPECT_EQ(R().m_TopCup3, 700);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnLastRankTop3Response), 1);
}

// A slot holds a role id, with 0 for an empty one. The collected ids are the rewards already
// taken.
struct TopCase {
    const char* name;
    uint32_t slots[3];
    std::vector<int32_t> collected;
    bool can;
};

class RankTopRebateTest : public RankMsgTest, public ::testing::WithParamInterface<TopCase> {};

// Rewards 55, 56 and 57: once each, free.
constexpr std::string_view kRebates =
    "RebateID\tGroup\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\tLimitCount\tCostType\t"
    "CostParam\tCostCount\tDesc\n"
    "55\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\n"
    "56\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\n"
    "57\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\n";

// Each slot is paired with one reward: the first with 55, the second with 56, the third with 57.
// One filled slot whose own reward is still open is enough.
TEST_P(RankTopRebateTest, NeedsAFilledSlotWithItsClaimableReward) {
    const TopCase& c = GetParam();
    ASSERT_TRUE(m_Config->m_Configs->LoadRebateSetting(
        "RebateSetting.bytes",
        {reinterpret_cast<const uint8_t*>(kRebates.data()), kRebates.size()}));
    R().m_TopRoleID1 = c.slots[0];
    R().m_TopRoleID2 = c.slots[1];
    R().m_TopRoleID3 = c.slots[2];
    for (int32_t id : c.collected) {
        // A count of 1 reaches the LimitCount of 1 in the table, which makes the reward collected.
        m_Data->m_Rebate.m_RebateCounts[id] = 1;
    }
    EXPECT_EQ(R().IsRankTopCanRebate(), c.can);
    // The question is asked for a red dot, so a reward that cannot be claimed must not raise a
    // notice.
    EXPECT_TRUE(Notices().empty());
}

// In the first case 56 is the one reward left, but its slot is empty, so the answer is false.
// Filling that slot with role 2 in the fourth case turns it to true.
const TopCase kTopCases[] = {
    {"SecondEmptyWithItsRewardClaimable", {1, 0, 3}, {55, 57}, false},
    {"FirstWithItsReward", {1, 0, 3}, {57}, true},
    {"ThirdWithItsReward", {1, 0, 3}, {55}, true},
    {"SecondFilled", {1, 2, 3}, {55, 57}, true},
    {"AllCollected", {1, 2, 3}, {55, 56, 57}, false},
};
INSTANTIATE_TEST_SUITE_P(Slots, RankTopRebateTest, ::testing::ValuesIn(kTopCases), CaseName{});

}  // namespace
