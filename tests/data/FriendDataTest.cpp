// The friend store's timed requests: 120 s cool-downs, let through early by the server's change
// flags, over a scripted game-server session.
#include "data/FriendData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "platform/engine/Clock.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;

namespace {

// The base fixture supplies the client that records what is sent. GoogleTest builds a new fixture
// for each test, so each one starts with its own friend store.
class FriendDataTest : public zvtest::SenderTest {
protected:
    // Only the clock moves and no frame is run: the cool-downs are compared with the current time
    // when a request is made.
    static void Advance(int seconds) {
        platform::engine::Clock::Instance().AdvanceMs(seconds * 1000LL);
    }
    std::size_t SentCount() { return m_Client.Conn().m_Sent.size(); }
    FriendData m_Friend;
};

// Traced from the first request at 0 s: the one at 100 s is held, then the flag lets one through
// and starts a new wait until 220 s. At exactly 220 s the request is still held, and at 221 s it
// goes out.
TEST_F(FriendDataTest, EachListWaitsItsCoolDownUnlessTheServerReportedAChange) {
    struct Case {
        const char* name;
        void (*request)(FriendData&);
        bool FriendData::*flag;
        uint16_t id;
    };
    const Case cases[] = {
        {"friends", [](FriendData& f) { f.RequestFriendData(); }, &FriendData::m_HaveNewFriend,
         c2s_request_friend_data},
        {"applications", [](FriendData& f) { f.RequestApplyData(); }, &FriendData::m_HaveNewApply,
         c2s_request_friend_be_apply_data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is not rewound between the cases, so clearing the store and the message list
        // is what gives each case a fresh start.
        m_Friend.ClearData();
        m_Client.Conn().m_Sent.clear();
        c.request(m_Friend);
        Advance(100);
        c.request(m_Friend);
        EXPECT_EQ(m_Client.SentIds(), (std::vector<uint16_t>{c.id})) << "100 s later: held";
        m_Friend.*c.flag = true;
        c.request(m_Friend);
        EXPECT_EQ(SentCount(), 2u) << "a change lets one through";
        EXPECT_FALSE(m_Friend.*c.flag);
        Advance(120);
        c.request(m_Friend);
        EXPECT_EQ(SentCount(), 2u) << "the change re-armed the wait";
        Advance(1);
        c.request(m_Friend);
        EXPECT_EQ(SentCount(), 3u) << "once its second lies before now";
    }
}

// Emptying and sending go together: a request held by its wait leaves the list alone, so known
// entries are not lost when no answer is coming. Passing true skips the wait.
TEST_F(FriendDataTest, TheBlacklistIsEmptiedBeforeItIsAskedAgain) {
    m_Friend.m_BlackPlayerIDList = {3, 4};
    m_Friend.RequestBlackData(false);
    EXPECT_TRUE(m_Friend.m_BlackPlayerIDList.empty());
    m_Friend.m_BlackPlayerIDList = {5};
    m_Friend.RequestBlackData(false);
    EXPECT_EQ(m_Friend.m_BlackPlayerIDList, (std::vector<uint32_t>{5})) << "held by its wait";
    m_Friend.RequestBlackData(true);
    EXPECT_TRUE(m_Friend.m_BlackPlayerIDList.empty());
    EXPECT_FALSE(m_Friend.IsBlack(5)) << "until the answer comes";
    ASSERT_EQ(SentCount(), 2u);
    for (const zvtest::Bytes& sent : m_Client.Conn().m_Sent) {
        EXPECT_EQ(zvtest::Bytes(sent.begin() + 6, sent.end()), zvtest::Bytes{0x02});
    }
}

// The clock stands still throughout, so only the clearing can explain why the second round goes
// out in full.
TEST_F(FriendDataTest, ClearingLetsEveryRequestThroughAndKeepsTheFlags) {
    auto requestAll = [this] {
        m_Friend.RequestFriendData();
        m_Friend.RequestApplyData();
        m_Friend.RequestRecommendData();
        m_Friend.RequestBlackData(false);
    };
    requestAll();
    // Four calls make five messages because the recommendation request sends two.
    EXPECT_EQ(SentCount(), 5u);
    m_Friend.UpdateFriendInfo(3, 10);
    m_Friend.AddSearchData(3, 1, 1, 10, 0, 0, 0, "x");
    m_Friend.m_DayReceiveGiftCount = 2;
    m_Friend.m_HaveNewApply = true;
    m_Friend.ClearData();
    EXPECT_TRUE(m_Friend.m_HaveNewApply);
    EXPECT_TRUE(m_Friend.m_FriendInfos.empty());
    EXPECT_TRUE(m_Friend.m_SearchDatas.empty());
    EXPECT_EQ(m_Friend.m_DayReceiveGiftCount, 0);
    // Lowered by hand because clearing keeps it. Left up, it would let the application request
    // through by itself and hide whether the wait was really cleared.
    m_Friend.m_HaveNewApply = false;
    requestAll();
    EXPECT_EQ(SentCount(), 10u);
}

// 100 s lies inside the 120 s wait, so the second request passes only because ProcessErrorCode
// reported a new friend in between.
TEST_F(FriendDataTest, ANewFriendCodeBetweenTwoRequestsLetsTheSecondThrough) {
    m_Friend.RequestFriendData();
    Advance(100);
    m_Friend.ProcessErrorCode(9, 10);
    m_Friend.RequestFriendData();
    EXPECT_EQ(m_Client.SentIds(),
              (std::vector<uint16_t>{c2s_request_friend_data, c2s_request_friend_data}));
}

TEST_F(FriendDataTest, RecommendationsWaitTheirCoolDownButAlwaysClearTheLoginDot) {
    // Created before the first request so that it counts both change events: one from the request
    // that is sent and one from the request that is held.
    zvtest::EventRecorder recorder;
    m_Friend.m_ShowLoginRedHot = true;
    EXPECT_TRUE(m_Friend.IsShowRedHot());
    m_Friend.RequestRecommendData();
    EXPECT_EQ(m_Client.SentIds(),
              (std::vector<uint16_t>{c2s_request_friend_apply_list, c2s_request_cooperate_roles}));
    EXPECT_FALSE(m_Friend.m_ShowLoginRedHot);
    m_Friend.m_ShowLoginRedHot = true;
    Advance(100);
    m_Friend.RequestRecommendData();
    EXPECT_EQ(SentCount(), 2u);
    EXPECT_FALSE(m_Friend.m_ShowLoginRedHot);
    EXPECT_EQ(recorder.Count(EVENT_TYPE_N_OnFriendRedHotChange), 2);
    // 100 + 21 = 121 s after the first pair, just past the wait. The held request at 100 s did not
    // extend it.
    Advance(21);
    m_Friend.RequestRecommendData();
    EXPECT_EQ(SentCount(), 4u);
}

// The request is not dropped when the client is offline: its id is kept in the message cache and
// nothing reaches the connection.
TEST_F(FriendDataTest, WithoutASessionTheRequestWaitsInTheOfflineCache) {
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    m_Friend.RequestFriendData();
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheProtoID, c2s_request_friend_data);
}

}  // namespace
