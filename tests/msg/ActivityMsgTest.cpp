// The activity messages from literal bytes: the activity sync, the rune and arena answers, the
// battle-royale finish, the rotating event's counters, and the battle-royale room relayed from
// the center server.
#include "msg/ActivityMsg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "msg/MatchMsg.h"
#include "msg/NetTransferMsg.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// Message 78 from the center server with the sub-id and body.
Bytes Center(uint8_t subID, const Bytes& body) {
    // The two bytes in front of the body name the relaying server and the message within it. They
    // count as part of the variable-length content, so VarMsg wraps them together with the body.
    return VarMsg(s2c_transfer_message, Cat({{NetTransferMsg::Center, subID}, body}));
}

// The tests hand raw bytes to m_Client and then look at the stored activity data, the recorded
// events, the log and the windows.
class ActivityMsgTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        m_Data->m_Activity.ClearData();
        // The ranking and the room tests use role 42 as the player's own.
        m_World->m_ClientPlayerID = 42;
        // The log is emptied so that CountLines sees only lines written by the test itself.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    ActivityData& A() { return m_Data->m_Activity; }
};

// Section 1 of the activity sync: rune list 2, arena seed 1, nothing picked, the rotating
// event's cups 450; 26 reserved bytes at the end.
Bytes Counters() {
    // The pieces add up to 66 bytes: 14 up to the arena seed's two bytes, which follow and make
    // 16, then 3, 10 and 2, the cups' 2, 7 more counters and the 26 reserved ones. The activity
    // sync test states this length in its section header, so the two must change together.
    return Cat({U16(2), Bytes{2, 1, 0, 0, 0, 0}, U16(0), U16(0), U16(0), U16(1), Bytes{5, 3, 2},
                Bytes(10, 0), Bytes{1, 3}, U16(450), Bytes{6, 4, 1, 2, 1, 3, 2}, Bytes(26, 0)});
}

TEST_F(ActivityMsgTest, ActivitySyncReadsItsSectionBehindAnotherAndFires) {
    // After the leading byte, each section is an id, a four-byte length and its content. Section 2
    // comes first with two bytes of content, which must be skipped by its length for section 1 to
    // be read from the right place.
    const Bytes body =
        Cat({Bytes{0}, Bytes{2}, U32(2), Bytes{7, 7}, Bytes{1}, U32(66), Counters()});
    // The sync carries its own two-byte size in front of the body, here 79: 1 for the leading
    // byte, 7 for section 2 and 71 for section 1 with its header.
    m_Client->Receive(
        VarMsg(s2c_sync_activity_all_data, Cat({U16(static_cast<uint16_t>(body.size())), body})));
    EXPECT_EQ(A().m_RuneCardGroupID, 2);
    EXPECT_EQ(A().m_LoopBattleCup, 450);
    EXPECT_EQ(A().m_DayChickenBattleCount, 3);
    // The message brings the seed and not the cards. These three are what seed 1 draws for slot 0,
    // so the line checks both that the seed was read and that the draw followed.
    EXPECT_EQ(A().m_ArenaSelectCards[0], (std::array<int32_t, 3>{5, 39, 26}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncActivityAllData), 1);
}

// One row holds a complete message, the event it must fire and a check of the stored fields. The
// check gets the data as const, so it cannot alter what it looks at.
struct CounterCase {
    const char* name;
    Bytes message;
    int32_t event;
    std::function<void(const ActivityData&)> check;
};

class ActivityCounterMsgTest : public ActivityMsgTest,
                               public ::testing::WithParamInterface<CounterCase> {};

TEST_P(ActivityCounterMsgTest, StoresTheFieldsAndFires) {
    m_Client->Receive(GetParam().message);
    GetParam().check(A());
    // The count must be exactly 1: a message that stores its fields but fires twice fails as well.
    EXPECT_EQ(m_Recorder->Count(GetParam().event), 1);
}

// Most neighbouring fields get different values so that swapped reads show. The rune group 513 is
// 2 * 256 + 1: read in the wrong byte order it would be 258, and read as one byte it would be 1.
const CounterCase kCounterCases[] = {
    {"RuneData", Cat({U16(s2c_sync_activity_rune_data), U16(3), U16(7), U16(30), Bytes{2, 1}}),
     EVENT_TYPE_N_OnSyncActivityRuneData,
     [](const ActivityData& a) {
         EXPECT_EQ(a.m_RuneCardGroupID, 3);
         EXPECT_EQ(a.m_DayRuneFinishRound, 7);
         EXPECT_EQ(a.m_wMaxRuneFinishRound, 30);
         EXPECT_EQ(a.m_RuneDayBattleCount, 2);
         EXPECT_EQ(a.m_RuneDayRefreshCount, 1);
     }},
    {"ServerRuneGroup", Cat({U16(s2c_sync_server_rune_card_group_id), U16(513)}),
     EVENT_TYPE_N_OnSyncServerRuneCardGroupID,
     [](const ActivityData& a) { EXPECT_EQ(a.m_ServerRuneCardGroupID, 513); }},
    {"ArenaCounters", Cat({U16(s2c_sync_arena_battle_data), Bytes{5, 3, 2, 1}}),
     EVENT_TYPE_N_OnSyncArenaBattleData,
     [](const ActivityData& a) {
         EXPECT_EQ(a.m_ArenaWinCount, 5);
         EXPECT_EQ(a.m_ArenaLoseCount, 3);
         EXPECT_EQ(a.m_ArenaSuccessiveWinCount, 2);
         EXPECT_EQ(a.m_DayClearArenaLoseCount, 1);
     }},
    {"LoopBattleInfo",
     Cat({U16(s2c_sync_loop_activity_battle_info), U16(450), Bytes{6, 4, 1, 2, 1, 3, 2}}),
     EVENT_TYPE_N_OnSyncLoopActivityBattleInfo,
     [](const ActivityData& a) {
         EXPECT_EQ(a.m_LoopBattleCup, 450);
         EXPECT_EQ(a.m_LoopBattleWinCount, 6);
         EXPECT_EQ(a.m_LoopBattleLoseCount, 4);
         EXPECT_EQ(a.m_LoopBattleSuccessiveWinCount, 1);
         EXPECT_EQ(a.m_DayLoopBattleCount, 2);
         EXPECT_EQ(a.m_LoopCardGroupIndex, 1);
         EXPECT_EQ(a.m_LoopBossDayBattleCount, 3);
         EXPECT_EQ(a.m_LoopBossDifficulty, 2);
     }},
    {"RoomInfo", Center(7, Cat({Bytes{2}, U32(1001), U32(42)})), EVENT_TYPE_N_OnSyncChickenRoomInfo,
     [](const ActivityData& a) {
         // The first byte of the body is the number of role ids that follow, and their order is
         // kept.
         EXPECT_EQ(a.m_ChickenJoinRoleIDs, (std::vector<uint32_t>{1001, 42}));
     }},
    {"RoleBattleInfo", Center(9, Cat({Bytes{3}, U32(1700000100)})),
     EVENT_TYPE_N_OnSyncChickenRoleBattleInfo,
     [](const ActivityData& a) {
         EXPECT_EQ(a.m_ChickenWinCount, 3);
         EXPECT_EQ(a.m_NextChickenMatchTime, 1700000100);
     }},
};
INSTANTIATE_TEST_SUITE_P(Messages, ActivityCounterMsgTest, ::testing::ValuesIn(kCounterCases),
                         CaseName{});

TEST_F(ActivityMsgTest, ArenaPickFillsItsSlotAndTheFirstDrawsTheOffersAgain) {
    // The seed is set by hand and the first draw made directly, which puts the data in the state
    // it has before any pick.
    A().m_ArenaRandomSeed = 1;
    A().GeneralRandomArenaSelectCard();
    ASSERT_EQ(A().m_ArenaSelectCards[3][0], 0) << "only slot 0 before the first pick";
    const struct {
        uint8_t slot;
        bool stored;
        bool redrawn;
    } cases[] = {{1, true, true}, {10, true, false}, {0, false, false}, {11, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slot));
        A().m_ArenaUseCardIDs = {};
        // The entry is set back to 0 before each message, so a 22 found there afterwards can only
        // come from a new draw.
        A().m_ArenaSelectCards[3][0] = 0;
        // The recorder keeps counting through the loop, so each case compares with the count
        // before its own message.
        const int events = m_Recorder->Count(EVENT_TYPE_N_OnResponseSetArenaBattleCard);
        platform::engine::EngineLog::Instance().ClearRecent();
        m_Client->Receive(Cat({U16(s2c_response_set_arena_battle_card), Bytes{c.slot, 26}}));
        std::array<int32_t, 10> picks{};
        if (c.stored) {
            // Slot 1 of the message is index 0 of the array and slot 10 is index 9. A refused slot
            // leaves all ten entries at 0.
            picks[c.slot - 1] = 26;
        }
        EXPECT_EQ(A().m_ArenaUseCardIDs, picks);
        // The empty card table leaves the drawn slots empty but for the core cards of slot 3.
        EXPECT_EQ(A().m_ArenaSelectCards[3][0], c.redrawn ? 22 : 0);
        EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseSetArenaBattleCard) - events,
                  c.stored ? 1 : 0);
        EXPECT_EQ(CountLines("is not one of 1 to 10; ignored"), c.stored ? 0 : 1);
    }
}

TEST_F(ActivityMsgTest, BattleRoyaleFinishCountsTheFightShownOrNot) {
    const struct {
        uint8_t show;
        bool windows;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.show));
        // The message carries the rank and the wins but not the number of fights today. That count
        // is raised by one on arrival, from 2 to 3 in both cases.
        A().m_DayChickenBattleCount = 2;
        A().m_WaitShowChickenResult = false;
        m_Client->Receive(Cat({U16(s2c_sync_finish_chicken_battle), Bytes{4, 3, c.show}}));
        EXPECT_EQ(A().m_DayChickenBattleCount, 3);
        EXPECT_EQ(A().m_ChickenFinishRank, 4);
        EXPECT_EQ(A().m_ChickenWinCount, 3);
        // The room window, once it opens, shows the result and takes the wait off.
        EXPECT_EQ(A().m_WaitShowChickenResult, !c.windows);
        EXPECT_EQ(Shown(UI_WND::WT_ActivityMain), c.windows);
        EXPECT_EQ(Shown(UI_WND::WT_ChickenMainPanel), c.windows);
    }
    const std::vector<UI_WND>& order = m_UI->m_WndMgr->m_AllEventPanels;
    // With fewer than two entries, size() - 2 would wrap around, so the test stops here instead of
    // reading outside the list.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[order.size() - 2], UI_WND::WT_ActivityMain);
    EXPECT_EQ(order.back(), UI_WND::WT_ChickenMainPanel) << "the room opens over the hub";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncFinishChickenBattle), 2);
}

TEST_F(ActivityMsgTest, RoomStateCountsDownAndStateZeroForgetsTheRoomBeforeTheEvent) {
    m_Client->Receive(Center(6, {2, 40}));
    EXPECT_EQ(A().m_ChickenRoomState, 2);
    EXPECT_EQ(A().m_ChickenRoomNextStateLeftFrame, 40);
    // Each Activate is one logic frame and takes one from the count: 40 - 16 = 24.
    for (int i = 0; i < 16; ++i) {
        m_Data->Activate();
    }
    EXPECT_EQ(A().m_ChickenRoomNextStateLeftFrame, 24) << "a second of logic frames later";

    A().m_ChickenJoinRoleIDs = {1001, 42};
    A().AddChickenRoleInfo(42, 1, 0);
    // This count belongs to the day and not to the room, so it has to survive the clearing below.
    A().m_DayChickenBattleCount = 2;
    bool clearedFirst = false;
    // The check runs inside the event, because a look after Receive could not tell whether the
    // lists were emptied before or after the listeners were called.
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnSyncChickenRoomState) {
            clearedFirst = A().m_ChickenJoinRoleIDs.empty() && A().m_ChickenRoleInfos.empty();
        }
    };
    // State 0 comes with 9 frames on purpose: with no room there is nothing to wait for, so the
    // count must end at 0 and not at 9.
    m_Client->Receive(Center(6, {0, 9}));
    EXPECT_TRUE(clearedFirst);
    EXPECT_EQ(A().m_ChickenRoomState, 0);
    EXPECT_EQ(A().m_ChickenRoomNextStateLeftFrame, 0);
    EXPECT_EQ(A().m_DayChickenBattleCount, 2);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncChickenRoomState), 2);
}

TEST_F(ActivityMsgTest, RankingIsSortedAndAShortOneChangesNothing) {
    // Role, kills, rank: the player (42) is second by kills among the rank-1 rows.
    m_Client->Receive(Center(8, Cat({Bytes{5, 3}, U32(1001), Bytes{0, 2}, U32(42), Bytes{1, 1},
                                     U32(1002), Bytes{4, 1}})));
    std::vector<uint32_t> order;
    for (const auto& info : A().m_ChickenRoleInfos) {
        order.push_back(info->m_RoleID);
    }
    // Rows go by rank first and then by kills, most first. Roles 1002 and 42 share rank 1 with 4
    // kills and 1 kill, and 1001 has rank 2. The player's own place, 2, follows from this order
    // and not from the rank sent.
    EXPECT_EQ(order, (std::vector<uint32_t>{1002, 42, 1001}));
    EXPECT_EQ(A().m_SurviveRoleCount, 5);
    EXPECT_EQ(A().m_ChickenTempRank, 2);
    EXPECT_EQ(A().m_ChickenRoleInfos[0]->m_KillCount, 4);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseChickenRankInfo), 1);

    // The header announces two rows but only one follows. The whole message is dropped: the one
    // complete row and the survivor count of 1 are not stored either, and no event is fired.
    m_Client->Receive(Center(8, Cat({Bytes{1, 2}, U32(7), Bytes{0, 1}})));
    EXPECT_EQ(A().m_ChickenRoleInfos.size(), 3u);
    EXPECT_EQ(A().m_SurviveRoleCount, 5);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseChickenRankInfo), 1);
}

}  // namespace
