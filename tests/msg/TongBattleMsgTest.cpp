// The guild-battle group from literal bytes: the red packet, the player's own guild battle, the
// battle state with the stored watch list, the ranking, the auction and the rooms, the counts
// that run past their message, and the guild-battle operation with the red packet's collection
// sent, parked and replayed.
#include "msg/TongBattleMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TongData.h"
#include "platform/engine/Application.h"
#include "services/SDK.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// The largest gold, 60000, is above 32767 on purpose: read as a signed 16-bit number it would turn
// negative.
Bytes RedPacket(uint32_t id) {
    return Cat({U16(s2c_response_tong_red_packet_info), U32(id), U32(1001), U32(1700000000),
                U16(10), U16(60000)});
}

// The time of the next battle comes first and that of the next step second, here 3000 seconds
// earlier. The differing values would reveal a swap.
Bytes BattleState(uint8_t state) {
    return Cat({U16(s2c_sync_tong_battle_state), {state}, U32(1700003600), U32(1700000600)});
}

// A guild row of the ranking: level, members, guild, master, auto-join cup, total cup.
Bytes Row(uint32_t tongID) {
    // Ids and cups derive from the one argument, so rows are easy to tell apart: Row(9) has master
    // 1009 and a total cup of 90. A row takes 18 bytes.
    return Cat({{3, 20}, U32(tongID), U32(tongID + 1000), U32(0), U32(tongID * 10)});
}

// Messages go in through Receive, and requests are checked by the bytes sent and by what the
// client has parked for a replay.
class TongBattleMsgTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        // The watch list is stored in a folder of this test's own, and starts empty.
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
        m_Data->m_Tong.m_AuctionItemAttentions.clear();
        // Events and log lines from the set-up are dropped, so the counts in the tests begin at
        // zero.
        m_Recorder->m_Events.clear();
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    TongData& Tong() { return m_Data->m_Tong; }
    int Events(int32_t evt) const { return m_Recorder->Count(evt); }
    // Breaks the session by its state alone and moves the next connection time ahead, so that the
    // client does not reconnect by itself during the test.
    void GoOffline() {
        m_Client->m_SocketConnectState = State::Invalid;
        m_Client->m_NextConnectTime = Now() + 100;
    }
    NetClientMsg& Msg() { return *m_Client->m_NetClientMsg; }

    // As a member the folder outlives TearDown, so the path set in SetUp stays valid for the whole
    // test.
    TempDir m_UserData;
};

TEST_F(TongBattleMsgTest, TheRedPacketIsOverwrittenAndAnnounced) {
    m_Client->Receive(RedPacket(5));
    const TongData::RedPacketInfo& p = Tong().m_RedPacketInfo;
    EXPECT_EQ(p.redPacketID, 5u);
    EXPECT_EQ(p.sendPlayerID, 1001u);
    EXPECT_EQ(p.sendTime, 1700000000);
    EXPECT_EQ(p.minGold, 10u);
    EXPECT_EQ(p.maxGold, 60000u) << "the gold is unsigned";
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongRedPacketInfo), 1);
}

TEST_F(TongBattleMsgTest, TheOwnGuildBattleGoesIntoTheActivityStore) {
    m_Client->Receive(Cat({U16(s2c_sync_tong_battle_info), {1, 2}, U16(40000)}));
    EXPECT_TRUE(m_Data->m_Activity.m_TBIsLose);
    EXPECT_EQ(m_Data->m_Activity.m_TBReviveCount, 2);
    // 40000 does not fit a signed 16-bit number, so the cup has to be read as unsigned.
    EXPECT_EQ(m_Data->m_Activity.m_SelfTBCup, 40000);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongBattleInfo), 1);
    // The second message shows that a flag of 0 resets the earlier loss instead of being ignored.
    m_Client->Receive(Cat({U16(s2c_sync_tong_battle_info), {0, 0}, U16(5)}));
    EXPECT_FALSE(m_Data->m_Activity.m_TBIsLose);
}

struct StateCase {
    const char* name;
    uint8_t state;
    // Concerns the stored copy only; the list in memory survives in every case.
    bool keepsStored;
};

const StateCase kStates[] = {
    {"no battle deletes the stored watch list", 0, false},
    {"matching keeps it", 1, true},
    {"the auction keeps it", 3, true},
};

class TongBattleStateTest : public TongBattleMsgTest,
                            public ::testing::WithParamInterface<StateCase> {};

TEST_P(TongBattleStateTest, StoresTheStateAndItsTimes) {
    const StateCase& c = GetParam();
    // Marks item 3 before the message, which gives the handler something to delete.
    Tong().SetAuctionItemAttention(3, true);
    m_Client->Receive(BattleState(c.state));
    EXPECT_EQ(Tong().m_TongBattleState, c.state);
    EXPECT_EQ(Tong().m_NextTongBattleTime, 1700003600);
    EXPECT_EQ(Tong().m_NextProcessTongBattleTime, 1700000600);
    std::string stored;
    // The default "<absent>" tells a deleted key from one stored with an empty text.
    SDK::Ins().GetCacheString(TongData::kAuctionItemAttentionsKey, "<absent>", stored);
    EXPECT_EQ(stored, c.keepsStored ? "3" : "<absent>");
    EXPECT_TRUE(Tong().IsAttentionAuctionItem(3)) << "the list in memory stays";
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongBattleState), 1);
}

INSTANTIATE_TEST_SUITE_P(States, TongBattleStateTest, ::testing::ValuesIn(kStates), CaseName{});

TEST_F(TongBattleMsgTest, TheRankingReplacesItsList) {
    m_Client->Receive(
        VarMsg(s2c_sync_tong_battle_rank, Cat({U16(4), U32(900), {2}, Row(7), Row(8)})));
    // Two rows are followed by one. A handler that appended would leave three, and the rank and
    // the cup have to come from the second message as well.
    m_Client->Receive(VarMsg(s2c_sync_tong_battle_rank, Cat({U16(3), U32(950), {1}, Row(9)})));
    EXPECT_EQ(Tong().m_TBRank, 3);
    EXPECT_EQ(Tong().m_TBTotalCup, 950u);
    ASSERT_EQ(Tong().m_TongBattleRankList.size(), 1u);
    const TongData::TongSimpleInfo& row = *Tong().m_TongBattleRankList[0];
    EXPECT_EQ(row.tongID, 9u);
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.memberCount, 20);
    EXPECT_EQ(row.masterID, 1009u);
    EXPECT_EQ(row.totalCup, 90u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnSyncTongBattleRank), 2);
}

// The overrun shows in the count, not in the message length, so the reader can still find the
// start of the next message.
struct OverrunCase {
    const char* name;
    Bytes message;  // a count one entry beyond what the message holds
    int32_t evt;
};

// The ranking announces two rows and carries one of 18 bytes. The auction announces one item, but
// 21 bytes are too few for it. The rooms announce two and carry 13 bytes, exactly one room.
const OverrunCase kOverruns[] = {
    {"ranking", VarMsg(s2c_sync_tong_battle_rank, Cat({U16(1), U32(5), {2}, Row(1)})),
     EVENT_TYPE_N_OnSyncTongBattleRank},
    {"auction", VarMsg(s2c_response_tong_auction_data, Cat({U32(9), {1}, Bytes(21, 0)})),
     EVENT_TYPE_N_OnResponseTongAuctionData},
    {"rooms", VarMsg(s2c_response_tong_room_data, Cat({U32(9), {2}, Bytes(13, 0)})),
     EVENT_TYPE_N_OnResponseTongRoomData},
};

class TongBattleOverrunTest : public TongBattleMsgTest,
                              public ::testing::WithParamInterface<OverrunCase> {};

TEST_P(TongBattleOverrunTest, FailsThatHandlerAloneAndKeepsWhatWasHeld) {
    const OverrunCase& c = GetParam();
    // What each store part holds before.
    m_Client->Receive(Cat({VarMsg(s2c_sync_tong_battle_rank, Cat({U16(2), U32(7), {1}, Row(4)})),
                           VarMsg(s2c_response_tong_room_data,
                                  Cat({U32(3), {1}, U32(1002), {1}, U32(4321), U32(100)}))}));
    // The messages that fill the store fire the same events, so those are dropped before the
    // overrun is tested.
    m_Recorder->m_Events.clear();
    // The red packet follows in the same payload, so its arrival proves that the failed handler
    // did not stop the rest.
    m_Client->Receive(Cat({c.message, RedPacket(6)}));
    EXPECT_EQ(Events(c.evt), 0);
    EXPECT_EQ(CountLines("entries do not fit"), 1);
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 6u) << "the next message is read";
    EXPECT_EQ(Tong().m_TBRank, 2);
    EXPECT_EQ(Tong().m_TongBattleRankList.size(), 1u);
    // No auction was received before, so the untouched store still has 0 here and not the 9 of the
    // broken message. The rooms likewise keep 3.
    EXPECT_EQ(Tong().m_AuctionUpdateCount, 0);
    EXPECT_TRUE(Tong().m_AuctionItemList.empty());
    EXPECT_EQ(Tong().m_TongRoomUpdateCount, 3);
    EXPECT_EQ(Tong().m_TongRoomList.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Counts, TongBattleOverrunTest, ::testing::ValuesIn(kOverruns), CaseName{});

// --- the guild-battle operation
// -------------------------------------------------------------------

TEST_F(TongBattleMsgTest, CollectingTheRedPacketOnlineForgetsItAtOnce) {
    m_Client->Receive(RedPacket(5));
    // Receiving the packet fires the same event as collecting it, so the count is cleared to leave
    // only the latter.
    m_Recorder->m_Events.clear();
    // Operation 5 collects the packet. Once the request is sent the client clears the id and fires
    // the event itself, without waiting for an answer.
    EXPECT_TRUE(TongBattleMsg::DoRequestTongBattleOperate(*m_Client, 5, true));
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Cat({U16(c2s_request_tong_battle_operate), {5}})}));
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 0u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongRedPacketInfo), 1);
    EXPECT_TRUE(TongBattleMsg::DoRequestTongBattleOperate(*m_Client, 2, true));
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongRedPacketInfo), 1) << "other operations keep it";
}

TEST_F(TongBattleMsgTest, CollectingOfflineKeepsThePacketUntilTheReplayWentOut) {
    m_Client->Receive(RedPacket(5));
    m_Recorder->m_Events.clear();
    GoOffline();
    // The result is false although the request was parked: it tells whether the message went out,
    // not whether it was kept.
    EXPECT_FALSE(TongBattleMsg::DoRequestTongBattleOperate(*m_Client, 5, true));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 5u);
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_tong_battle_operate);
    EXPECT_EQ(Msg().m_CacheParam1, 5);

    // A replay without a session must leave the parked request in place, or the collection would
    // be lost.
    m_Client->RetrySendCacheProto();
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 5u) << "still no session: nothing replayed";
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_tong_battle_operate);

    m_Client->m_SocketConnectState = State::ConnectSuccess;
    m_Client->RetrySendCacheProto();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Cat({U16(c2s_request_tong_battle_operate), {5}})}));
    // The packet is forgotten only now, so the replay has to do the same follow-up work as a
    // direct send.
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 0u);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongRedPacketInfo), 1);
    // This value marks an empty cache; without the reset, the next replay would send the request
    // again.
    EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
}

TEST_F(TongBattleMsgTest, AnUnparkedOperationOfflineIsDropped) {
    GoOffline();
    // With false as the last argument nothing is parked. The return value is the same as for a
    // parked request, so only the cache shows the difference.
    EXPECT_FALSE(TongBattleMsg::DoRequestTongBattleOperate(*m_Client, 1, false));
    EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
}

TEST_F(TongBattleMsgTest, TheStoreParksItsStateRequestAndTheReplaySendsIt) {
    GoOffline();
    // The store's request is operation 1, and its true asks for parking, so it goes through the
    // same cache and replay as the collection above.
    Tong().RequestTongBattleState(true);
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_tong_battle_operate);
    m_Client->m_SocketConnectState = State::ConnectSuccess;
    m_Client->RetrySendCacheProto();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Cat({U16(c2s_request_tong_battle_operate), {1}})}));
}

}  // namespace
