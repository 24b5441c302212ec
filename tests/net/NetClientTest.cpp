// The game-server session over a scripted transport: the dispatch of a payload's messages, the
// session's own requests, the keep-alive and reconnect timing on a manual clock, and the offline
// request cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/NetClientTestSupport.h"
#include "ui/lobby/UIConnectServerPanel.h"

using namespace game;
using namespace zvtest;
using platform::engine::Clock;
using platform::engine::EngineLog;
using State = NetClient::SOCKET_STATE;

namespace {

// --- Dispatch --------------------------------------------------------------------------------

TEST_F(NetClientTest, ThreeMessagesOfOnePayloadAreThreeCallsInOrderEachAtItsBody) {
    // RecordId puts a recording handler on an id. Each recorded call holds the message size, the
    // reader's position when the handler began and the bytes it read.
    m_Client->RecordId(13);  // fixed, 18 bytes
    m_Client->RecordId(15);  // fixed, 6 bytes
    m_Client->RecordId(12);  // variable
    // Each handler reads two bytes of its body and leaves the rest, so the next message can only
    // be found through the size of the current one.
    m_Client->m_ReadCount = 2;
    Bytes m13 = Cat({U16(13), Bytes(16, 0x13)});
    Bytes m15 = Cat({U16(15), U32(0x15151515)});
    Bytes m12 = Cat({U16(12), U16(9), Bytes(5, 0x12)});
    m_Client->Receive(Cat({m13, m15, m12}));

    ASSERT_EQ(m_Client->m_Calls.size(), 3u);
    // The position shows where the body begins: at 2 behind the id of a fixed message, at 4 behind
    // id and size of a variable one. The variable size counts its own header: 4 + 5 = 9.
    EXPECT_EQ(m_Client->m_Calls[0], (Call{18, 2, {0x13, 0x13}}));
    EXPECT_EQ(m_Client->m_Calls[1], (Call{6, 2, {0x15, 0x15}}));
    EXPECT_EQ(m_Client->m_Calls[2], (Call{9, 4, {0x12, 0x12}}));
}

TEST_F(NetClientTest, AnUnregisteredFirstIdDropsThePayloadAndTheNextOneDispatches) {
    m_Client->RecordId(15);
    // Without a table entry there is no size to step over, so the registered message behind it
    // cannot be found. The log reports all 8 bytes as left, the id included.
    Bytes payload = Cat({U16(176), Cat({U16(15), U32(1)})});
    m_Client->Receive(payload);
    EXPECT_TRUE(m_Client->m_Calls.empty());
    EXPECT_EQ(CountLines("unregister protocol : 176 left length:" + std::to_string(payload.size())),
              1);

    m_Client->Receive(Cat({U16(15), U32(1)}));
    EXPECT_EQ(m_Client->m_Calls.size(), 1u);
}

TEST_F(NetClientTest, AHandlerThatReadsTooMuchFailsAloneAndTheNextMessageStartsAtItsId) {
    m_Client->RecordId(15);
    m_Client->RecordId(13);
    m_Client->m_ReadCount = 40;  // more than either body
    m_Client->Receive(Cat({Cat({U16(15), U32(7)}), Cat({U16(13), Bytes(16, 9)})}));

    ASSERT_EQ(m_Client->m_Calls.size(), 2u);
    EXPECT_EQ(m_Client->m_Calls[0].m_Size, 6);
    EXPECT_EQ(m_Client->m_Calls[1].m_Size, 18);
    // Position 2 is counted from the start of the second message, so the first handler's excess
    // reading has not shifted it.
    EXPECT_EQ(m_Client->m_Calls[1].m_Position, 2);
    EXPECT_EQ(CountLines("past its size:6"), 1);
    EXPECT_EQ(CountLines("past its size:18"), 1);
}

TEST_F(NetClientTest, ATruncatedMessageKeepsWhatCameBeforeAndTheNextPayloadDispatches) {
    Bytes time = Cat({U16(3), U32(10), U32(0), U32(0)});
    // Message 3 takes 2 + 4 + 4 + 4 = 14 bytes, and only 6 are there. Its 99 must not reach the
    // game loop, while the 10 of the complete message before it stays.
    Bytes truncated = Cat({U16(3), U32(99)});
    m_Client->Receive(Cat({time, truncated}));
    EXPECT_EQ(m_World->m_GameLoop, 10);
    EXPECT_EQ(CountLines("protocol : 3 size:14 over left length:6"), 1);

    m_Client->Receive(Cat({U16(3), U32(20), U32(0), U32(0)}));
    EXPECT_EQ(m_World->m_GameLoop, 20);
}

TEST_F(NetClientTest, AVariableSizeBelowItsOwnHeaderEndsThePayload) {
    // The id and the size field alone take 4 bytes, so these are all the impossible values. The
    // message before is delivered, and the one behind is lost because its start cannot be worked
    // out.
    for (uint16_t size : {0, 1, 2, 3}) {
        SCOPED_TRACE(size);
        m_Client->m_Calls.clear();
        EngineLog::Instance().ClearRecent();
        m_Client->RecordId(15);
        m_Client->RecordId(12);
        m_Client->Receive(
            Cat({Cat({U16(15), U32(1)}), U16(12), U16(size), Cat({U16(15), U32(2)})}));
        ASSERT_EQ(m_Client->m_Calls.size(), 1u);
        EXPECT_EQ(m_Client->m_Calls[0].m_Size, 6);
        EXPECT_EQ(CountLines("protocol : 12 invalid size:" + std::to_string(size)), 1);
    }
}

TEST_F(NetClientTest, AVariableMessageOfItsHeaderAloneHasAnEmptyBody) {
    m_Client->RecordId(12);
    m_Client->RecordId(15);
    m_Client->m_ReadCount = 1;
    m_Client->Receive(Cat({U16(12), U16(4), Cat({U16(15), U32(0xEE)})}));
    ASSERT_EQ(m_Client->m_Calls.size(), 2u);
    // Size 4 is the smallest valid one. The handler asks for a byte and gets none; if the body
    // were not bounded, it would read into the message behind it.
    EXPECT_EQ(m_Client->m_Calls[0], (Call{4, 4, {}}));
    EXPECT_EQ(m_Client->m_Calls[1], (Call{6, 2, {0xEE}}));
}

TEST_F(NetClientTest, MessagesOfFeaturesNotReadYetArePassedOverByTheirSizeWithOneDebugLine) {
    // The lines looked for are written at debug level. The level is static and would carry over to
    // other tests, hence the restoring at the end.
    const DebugLevel saved = ZvLog::DEBUG_LEVEL;
    ZvLog::DEBUG_LEVEL = DebugLevel::debug;
    EngineLog::Instance().ClearRecent();
    // The text of each line after its time stamp.
    auto messages = [] {
        std::vector<std::string> texts;
        for (const auto& line : EngineLog::Instance().Recent()) {
            texts.push_back(line.text.substr(line.text.find(": ") + 2));
        }
        return texts;
    };
    // Every message has its reader by now: 35 (8 bytes) and 53 (variable) lose theirs, as a
    // message of a feature not read yet. The server time after them still arrives, and each id
    // is reported once however often it comes.
    auto unread = [this] {
        for (uint16_t id : {35, 53}) {
            // Only the handler is removed. The entry keeps its size, which is what lets the client
            // step over the message.
            m_Client->m_NetClientMsg->m_RecvDataCallback[id].m_RecvDataCallBack = nullptr;
        }
    };
    unread();
    Bytes base = Cat({U16(35), Bytes(6, 0xFF)});
    Bytes buffs = Cat({U16(53), U16(10), Bytes(6, 0xFF)});
    m_Client->Receive(Cat({base, buffs, base, U16(3), U32(77), U32(0), U32(0)}));
    EXPECT_EQ(m_World->m_GameLoop, 77);
    m_Client->Receive(Cat({base, U16(3), U32(78), U32(0), U32(0)}));
    EXPECT_EQ(m_World->m_GameLoop, 78);
    EXPECT_EQ(messages(), (std::vector<std::string>{"no handler yet for protocol : 35",
                                                    "no handler yet for protocol : 53"}));

    // A new session reports them again.
    EngineLog::Instance().ClearRecent();
    m_Client->UnInit();
    // Init fills the table again with all its handlers, so the two must be taken out once more.
    ASSERT_TRUE(m_Client->Init());
    unread();
    m_Client->Receive(Cat({base, base}));
    EXPECT_EQ(messages(), std::vector<std::string>{"no handler yet for protocol : 35"});
    ZvLog::DEBUG_LEVEL = saved;
}

// --- Session requests ------------------------------------------------------------------------

TEST_F(NetClientTest, ThePlainHandshakeCarriesTheRoleAndTheKeyAfterTheKeyFrame) {
    ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", 7000, 42));
    m_World->m_GameLoop = 5;
    m_Client->Update();
    EXPECT_TRUE(Conn().m_Sent.empty());  // no key frame yet; the ping waits for a session
    // Marks the key frame as received without a real one; the next Update answers it with the
    // handshake.
    m_Client->SetHandshakeRequest(true);
    m_Client->Update();
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    // Message 1 is the id, the game loop, the role id and the key, and it does not include the
    // account or the token.
    EXPECT_EQ(Conn().m_Sent[0], Cat({U16(1), U32(5), U32(42), KeyBytes(0xA1)}));
}

TEST_F(NetClientTest, StartConnectRefusesAnEmptyAddressOrAPortBelowOne) {
    EXPECT_FALSE(m_Client->StartConnect("", 7000, 42));
    EXPECT_FALSE(m_Client->StartConnect("127.0.0.1", 0, 42));
    EXPECT_EQ(CountLines("client start connect error"), 2);
    EXPECT_TRUE(Conn().m_Connects.empty());
}

TEST_F(NetClientTest, AReconnectedConnectionSendsTheReconnectHandshakeWithoutLoggingTheToken) {
    m_Gateway->m_Account = "acc";
    m_Gateway->m_Password = "secret-token";
    ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", 7000, 42));
    // From here on the pending handshake goes out as message 2, which also carries the account and
    // the token.
    m_Client->ReConnect();
    m_Client->SetHandshakeRequest(true);
    m_Client->Update();
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    // The two bytes are the text lengths with the closing zero included: "acc" is 3 + 1 = 4 and
    // "secret-token" is 12 + 1 = 13.
    Bytes body = Cat({U32(42), KeyBytes(0xA1), {4, 13}});
    body.insert(body.end(), {'a', 'c', 'c', 0});
    const std::string token = "secret-token";
    body.insert(body.end(), token.begin(), token.end());
    body.push_back(0);
    EXPECT_EQ(Conn().m_Sent[0], Cat({U16(2), U32(0), body}));
    EXPECT_EQ(CountLines("secret-token"), 0);
}

TEST_F(NetClientTest, AnAccountOrTokenOf64BytesIsNotSent) {
    m_Gateway->m_Account = "acc";
    // One past the limit: 63 characters and the closing zero make 64 bytes. The refused attempt
    // only leaves a log line, so the single message counted below is the second attempt's.
    m_Gateway->m_Password = std::string(64, 't');
    m_Client->Open(State::Invalid);
    EXPECT_FALSE(m_Client->DoHandshakeReconnectRequest());
    m_Gateway->m_Password = std::string(63, 't');
    EXPECT_TRUE(m_Client->DoHandshakeReconnectRequest());
    EXPECT_EQ(CountLines("handshake reconnect length error."), 1);
    EXPECT_EQ(Conn().m_Sent.size(), 1u);
}

// --- Keep-alive and reconnect timing ----------------------------------------------------------

TEST_F(NetClientTest, PingsGoOutSevenSecondsApart) {
    m_Client->Open(State::ConnectSuccess);
    const uint32_t t0 = Now();
    std::vector<uint32_t> pingTimes;
    for (int s = 0; s <= 21; ++s) {
        Conn().m_Sent.clear();
        m_Client->Update();
        if (!Conn().m_Sent.empty()) {
            ASSERT_EQ(m_Client->SentIds(), std::vector<uint16_t>{5});
            // The first 6 bytes are the id and the game loop; the rest of the ping is the current
            // clock time.
            EXPECT_EQ(Bytes(Conn().m_Sent[0].begin() + 6, Conn().m_Sent[0].end()), U32(Now()));
            pingTimes.push_back(Now() - t0);
        }
        Advance(1);
    }
    // The 22 rounds cover seconds 0 to 21, so the first ping goes out at once and three more
    // follow.
    EXPECT_EQ(pingTimes, (std::vector<uint32_t>{0, 7, 14, 21}));
}

TEST_F(NetClientTest, APingDueWhileTheSessionIsNotValidIsNotSentButTheNextTimeMoves) {
    m_Client->Open(State::Invalid);
    const uint32_t t0 = Now();
    m_Client->Update();
    EXPECT_TRUE(Conn().m_Sent.empty());
    // The due time is 6 seconds ahead, but a ping goes out only once the clock is past it. That
    // gives nothing at second 6, a ping at second 7, and so the spacing of seven.
    EXPECT_EQ(m_Client->m_NextPingTime, t0 + 6);
    m_Client->m_SocketConnectState = State::ConnectSuccess;
    Advance(6);
    m_Client->Update();
    EXPECT_TRUE(Conn().m_Sent.empty());
    Advance(1);
    m_Client->Update();
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{5});
}

TEST_F(NetClientTest, WithoutAClientPlayerTheCheckTouchesNothing) {
    // The session is not valid and would call for a reconnection, but no client player is set. The
    // single connect counted below is the one made by Open.
    m_Client->Open(State::Invalid);
    EXPECT_FALSE(m_Client->CheckSocketConnectState());
    EXPECT_FALSE(ReconnectShown());
    EXPECT_EQ(Conn().m_Connects.size(), 1u);
    EXPECT_TRUE(Conn().m_Closes.empty());
}

TEST_F(NetClientTest, ReconnectStepsAreAtLeastFiveSecondsApart) {
    // The check acts only when there is a client player, so the reconnection tests set an id
    // first.
    m_World->m_ClientPlayerID = 9;
    m_Client->Open(State::ConnectSuccess);
    Conn().m_Connected = false;  // the server went away
    std::vector<uint32_t> steps;
    const uint32_t t0 = Now();
    for (int s = 0; s <= 12; ++s) {
        const std::size_t before = Conn().m_Connects.size();
        EXPECT_FALSE(m_Client->CheckSocketConnectState());
        if (Conn().m_Connects.size() > before) {
            steps.push_back(Now() - t0);
            Conn().m_Connected = false;  // and the new attempt fails too
        }
        Advance(1);
    }
    EXPECT_TRUE(ReconnectShown());
    // The check runs every second, but a step is taken as soon as 5 seconds have passed since the
    // last one; seconds 1 to 4 and 6 to 9 do nothing.
    EXPECT_EQ(steps, (std::vector<uint32_t>{0, 5, 10}));
    EXPECT_FALSE(m_Client->m_StartConn);
}

TEST_F(NetClientTest, AStepOnAConnectionWithAPendingKeyFrameSendsTheReconnectHandshake) {
    m_World->m_ClientPlayerID = 9;
    m_Client->Open(State::Invalid);
    // With a key frame waiting, the step answers on the existing connection. The connect count
    // stays at 1, as opening another would throw that key frame away.
    m_Client->SetHandshakeRequest(true);
    EXPECT_FALSE(m_Client->CheckSocketConnectState());
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{2});
    EXPECT_EQ(Conn().m_Connects.size(), 1u);
}

TEST_F(NetClientTest, AStepWithoutARoleClosesTheSession) {
    m_World->m_ClientPlayerID = 9;
    // The second argument is the role id. Without a role there is nothing to reconnect with, so
    // the session is closed instead of retried.
    m_Client->Open(State::Invalid, 0);
    EXPECT_FALSE(m_Client->CheckSocketConnectState());
    EXPECT_EQ(CountLines("the roleid is null."), 1);
    EXPECT_FALSE(m_Client->IsConnected());
}

TEST_F(NetClientTest, ACheckAccountAnswerDelaysTheNextStepToEightSeconds) {
    m_World->m_ClientPlayerID = 9;
    m_Client->Open(State::Invalid);
    EXPECT_FALSE(m_Client->CheckSocketConnectState());  // step at t0: reconnects
    ASSERT_EQ(Conn().m_Connects.size(), 2u);
    const uint32_t t0 = Now();
    Advance(1);
    m_Client->Receive(Cat({U16(1), {8}, KeyBytes(0)}));
    // The answer arrives at t0 + 1 and sets the next step 8 seconds from then. This replaces the
    // t0 + 5 that the step before it had set.
    EXPECT_EQ(m_Client->m_NextConnectTime, t0 + 9);
    Advance(7);  // t0 + 8: a step would be due after 5 s, not after the check
    EXPECT_FALSE(m_Client->CheckSocketConnectState());
    EXPECT_EQ(Conn().m_Connects.size(), 2u);
    // At t0 + 9 the clock equals the due time and the step is taken; unlike the ping, it does not
    // wait for the second after.
    Advance(1);
    EXPECT_FALSE(m_Client->CheckSocketConnectState());
    EXPECT_EQ(Conn().m_Connects.size(), 3u);
}

TEST_F(NetClientTest, TheReconnectWindowChecksOnceASecondThenOffersItsButtons) {
    m_World->m_ClientPlayerID = 9;
    m_Client->Open(State::ConnectSuccess);
    Conn().m_Connected = false;
    // The first check opens the window, and the attempts fail from here on, so the window has to
    // run through its whole series.
    Conn().m_ConnectSucceeds = false;
    m_Client->CheckSocketConnectState();
    auto* panel =
        static_cast<UIConnectServerPanel*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_ConnectServerPanel));
    ASSERT_NE(panel, nullptr);
    std::vector<int32_t> counts;
    for (int s = 0; s < 5; ++s) {
        Advance(1);
        m_UI->m_WndMgr->FrameLoop(0.1f);
        counts.push_back(panel->m_CheckCount);
    }
    // The count stops at 4 although the clock goes on, and the cleared next check time confirms
    // that no further check is planned.
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 4, 4, 4, 4}));
    // The series is over (the buttons it brings back are the window's own test's).
    EXPECT_EQ(panel->m_NextCheckConnectTime, 0);

    // The session comes back: the window goes and the parked request is sent.
    m_Client->m_NetClientMsg->CacheSend(c2s_request_buy_shop_goods, 1, 2, 3, 0, 0, "");
    Conn().m_Connected = true;
    m_Client->m_SocketConnectState = State::ReconnectSuccess;
    // One frame is enough for the window to notice the valid session, hide itself and have the
    // parked request sent.
    m_UI->m_WndMgr->FrameLoop(0.1f);
    EXPECT_FALSE(panel->IsShow());
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{47});
}

// --- Offline request cache -------------------------------------------------------------------

class OfflineCacheTest : public NetClientTest {
protected:
    NetClientMsg& Msg() { return *m_Client->m_NetClientMsg; }
};

TEST_F(OfflineCacheTest, OnlyTheLastOfTwoParkedRequestsIsSentWithItsExactBytes) {
    m_World->m_GameLoop = 300;
    EXPECT_FALSE(m_Client->DoRequest(c2s_up_card_level_request, {5}, true));
    // The cache has a single slot, so this request replaces the card upgrade, which is lost. Both
    // return false because nothing was sent.
    EXPECT_FALSE(m_Client->DoRequest(c2s_request_buy_shop_goods, {2, 3, 4}, true));
    EXPECT_TRUE(Conn().m_Sent.empty());

    m_Client->Open(State::ReconnectSuccess);
    m_World->m_GameLoop = 301;
    m_Client->RetrySendCacheProto();
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    // The game loop is the 301 of the replay, not the 300 of the moment of parking: the message is
    // built anew from the stored parameters.
    EXPECT_EQ(Conn().m_Sent[0], Cat({U16(47), U32(301), {2, 3, 4}}));
    EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
    // The first replay emptied the slot, which client_gs_connection_begin stands for, so a second
    // one sends nothing.
    m_Client->RetrySendCacheProto();
    EXPECT_EQ(Conn().m_Sent.size(), 1u);
}

TEST_F(OfflineCacheTest, ARequestThatIsNotReplayedDisplacesTheParkedOneAndIsDropped) {
    for (auto id : {c2s_zone_chat_check_history_info_request, c2s_request_get_rank_data,
                    c2s_request_get_rank_present, c2s_request_get_rank_present_data,
                    c2s_request_log_ad_action}) {
        SCOPED_TRACE(int(id));
        // The previous round left an open session, and with it the requests would be sent at once
        // instead of being parked.
        m_Client->Reset();
        EXPECT_FALSE(m_Client->DoRequest(c2s_request_buy_shop_goods, {2, 3, 4}, true));
        EXPECT_FALSE(m_Client->DoRequest(id, {1, 2, 3, 4, 5}, true));
        // The new request takes the slot although it will never be replayed, so the purchase
        // parked before it is gone as well.
        EXPECT_EQ(Msg().m_CacheProtoID, id);
        m_Client->Open(State::ConnectSuccess);
        Conn().m_Sent.clear();
        m_Client->RetrySendCacheProto();
        EXPECT_TRUE(Conn().m_Sent.empty());
        EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
    }
}

TEST_F(OfflineCacheTest, TheAdvertisementLogIsParkedByItsIdAlone) {
    EXPECT_FALSE(m_Client->DoRequest(c2s_request_log_ad_action, {1, 2, 3, 4, 5}, true));
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_log_ad_action);
    // Joining the five values with OR gives 0 only if each one is 0. The values 1 to 5 passed in
    // are therefore not stored.
    EXPECT_EQ(Msg().m_CacheParam1 | Msg().m_CacheParam2 | Msg().m_CacheParam3 |
                  Msg().m_CacheParam4 | Msg().m_CacheParam5,
              0);
}

TEST_F(OfflineCacheTest, WithoutTheStateCheckOrForAnUnstoredSenderNothingIsParked) {
    // The last argument asks for the state check, and without it a request that cannot be sent is
    // simply lost. The second request does ask for it, but its row is not a stored one.
    EXPECT_FALSE(m_Client->DoRequest(c2s_up_card_level_request, {5}, false));
    EXPECT_FALSE(m_Client->DoRequest(c2s_apply_player_login_data, {0}, true));
    EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
}

TEST_F(OfflineCacheTest, TheArenaJoinIsNotParkedButTheLeaveIs) {
    // The arena window joins without the state check and leaves with it.
    EXPECT_FALSE(m_Client->DoRequest(c2s_request_match_battle, {6, 1}, false));
    EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
    // The second parameter tells leaving (0) from joining (1). The id is the same for both, so it
    // is the caller's flag that decides about the parking.
    EXPECT_FALSE(m_Client->DoRequest(c2s_request_match_battle, {6, 0}, true));
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_match_battle);
    m_Client->Open(State::ConnectSuccess);
    m_Client->RetrySendCacheProto();
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    EXPECT_EQ(Conn().m_Sent[0], Cat({U16(63), U32(0), {6, 0}}));
}

TEST_F(OfflineCacheTest, AGiftCodeRefusedAtReplayStaysParked) {
    const std::string code(33, 'x');
    EXPECT_FALSE(m_Client->DoRequest(c2s_request_active_code, {}, code, true));
    // Parking does not check the length, so the code of 33 characters is stored whole. The refusal
    // comes only when the sender runs at the replay, and then the slot is not emptied.
    EXPECT_EQ(Msg().m_CacheParamStr, code);
    m_Client->Open(State::ConnectSuccess);
    m_Client->RetrySendCacheProto();
    EXPECT_TRUE(Conn().m_Sent.empty());
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_active_code);

    // Overwrites the stuck code with one of the greatest length allowed, which goes out as 32
    // bytes without a closing zero.
    Msg().CacheSend(c2s_request_active_code, 0, 0, 0, 0, 0, std::string(32, 'y'));
    m_Client->RetrySendCacheProto();
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    EXPECT_EQ(Conn().m_Sent[0], Cat({U16(29), U32(0), Bytes(32, 'y')}));
}

TEST_F(OfflineCacheTest, TheReplayWaitsForAValidSession) {
    Msg().CacheSend(c2s_request_buy_shop_goods, 1, 2, 3, 0, 0, "");
    // A connection whose session is not valid yet is not enough; the request keeps its slot for a
    // later replay.
    m_Client->Open(State::Invalid);
    m_Client->RetrySendCacheProto();
    EXPECT_TRUE(Conn().m_Sent.empty());
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_buy_shop_goods);
}

TEST_F(OfflineCacheTest, ResetAndDisconnectLeaveTheSlotAndResetCacheSendEmptiesIt) {
    Msg().CacheSend(c2s_request_buy_shop_goods, 1, 2, 3, 0, 0, "");
    // Losing the connection must not lose the request, as the slot exists for exactly that time.
    // ResetCacheSend is the explicit way to drop it, parameters included.
    m_Client->Disconnect();
    EXPECT_EQ(Msg().m_CacheProtoID, c2s_request_buy_shop_goods);
    m_Client->ResetCacheSend();
    EXPECT_EQ(Msg().m_CacheProtoID, client_gs_connection_begin);
    EXPECT_EQ(Msg().m_CacheParam1, 0);
}

}  // namespace
