// The rank store's requests over a scripted game-server session: the per-page cool-downs of the
// local and the cross-server pages, the top three's, parking without a session and clearing.
#include "data/RankData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/Clock.h"
#include "tests/support/NetClientTestSupport.h"

using namespace game;

namespace {

// Each test gets a fresh RankData and, through the base fixture, a scripted client whose sent
// packets can be read back. Cool-downs are therefore measured from the first request inside the
// test itself.
class RankDataTest : public zvtest::SenderTest {
protected:
    // Moves the shared engine clock, which the cool-downs follow. The 1000LL makes the product
    // 64-bit before it is passed on as milliseconds.
    static void Advance(int seconds) {
        platform::engine::Clock::Instance().AdvanceMs(seconds * 1000LL);
    }
    // Strips the first six bytes of every recorded packet, so a packet must be at least that long.
    // The record is not emptied, so the sizes checked in a test are running totals.
    std::vector<zvtest::Bytes> Bodies() {
        std::vector<zvtest::Bytes> bodies;
        for (const zvtest::Bytes& sent : m_Client.Conn().m_Sent) {
            bodies.emplace_back(sent.begin() + 6, sent.end());
        }
        return bodies;
    }
    RankData m_Rank;
};

TEST_F(RankDataTest, APageIsAskedOncePerCoolDownAndEachPageOnItsOwn) {
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    // At 299 s the first request still holds the second one back, so a single id has been sent.
    Advance(299);
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_request_get_rank_data});
    EXPECT_EQ(Bodies().back(), (zvtest::Bytes{0, 1}));
    m_Rank.RequestRankPage(RankData::rgCup, 2);
    m_Rank.RequestRankPage(RankData::rgRune, 1);
    EXPECT_EQ(Bodies().size(), 3u) << "another page or genre is not held";
    // The body is the genre byte followed by the page byte, here rgRune and page 1.
    EXPECT_EQ(Bodies().back(), (zvtest::Bytes{2, 1}));
    m_Rank.ClearRankCD(RankData::rgCup);
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    EXPECT_EQ(Bodies().size(), 4u) << "at once after the clearing";
    // Page 2 was last asked at 299 s, so 301 s more takes it past the 300 s hold without any
    // clearing.
    Advance(301);
    m_Rank.RequestRankPage(RankData::rgCup, 2);
    EXPECT_EQ(Bodies().size(), 5u) << "once its time has passed";
}

TEST_F(RankDataTest, APageAskedOfflineIsParkedDroppedAtReplayAndStillHeld) {
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    // Without a session the message id is parked for a later retry, yet the cool-down starts as if
    // the page had been sent.
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheProtoID, c2s_request_get_rank_data);
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::ConnectSuccess;
    m_Client.RetrySendCacheProto();
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty()) << "dropped at replay";
    Advance(300);
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty()) << "blocked for its 300 s";
    // The hold includes its last second: 300 s is still refused and 301 s goes through.
    Advance(1);
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
}

TEST_F(RankDataTest, TheRemotePageAndTheTopThreeAreRelayedAtMostEvery600Seconds) {
    m_Rank.RequestRemoteRankPage(RankData::rrgLoopBoss3, 2);
    m_Rank.RequestTopRank();
    // At exactly 600 s both repeats are refused, which leaves the two bodies of the first round.
    // One more second releases both.
    Advance(600);
    m_Rank.RequestRemoteRankPage(RankData::rrgLoopBoss3, 2);
    m_Rank.RequestTopRank();
    EXPECT_EQ(Bodies(), (std::vector<zvtest::Bytes>{{2, 2, 1, 2}, {1, 1}}));
    Advance(1);
    m_Rank.RequestRemoteRankPage(RankData::rrgLoopBoss3, 2);
    m_Rank.RequestTopRank();
    EXPECT_EQ(Bodies().size(), 4u);
}

TEST_F(RankDataTest, ARemotePageAskedOfflineIsThrownAwayAndStillHeld) {
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    m_Rank.RequestRemoteRankPage(RankData::rrgCooperate, 1);
    // The cached id is still client_gs_connection_begin, so unlike a local page this request is
    // not parked at all.
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::ConnectSuccess;
    // The session is back, but the lost request still counts: at 600 s the page is held, and
    // clearing its cool-down lets it out at once.
    Advance(600);
    m_Rank.RequestRemoteRankPage(RankData::rrgCooperate, 1);
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty());
    m_Rank.ClearRemoteRankCD(RankData::rrgCooperate);
    m_Rank.RequestRemoteRankPage(RankData::rrgCooperate, 1);
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
}

TEST_F(RankDataTest, ClearingEmptiesEverythingAndLetsEveryRequestThrough) {
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    m_Rank.RequestRemoteRankPage(RankData::rrgCooperate, 1);
    m_Rank.RequestTopRank();
    // Non-zero values make the reset of the top three's fields visible below.
    m_Rank.m_TopRoleID2 = 5;
    m_Rank.m_TopCup2 = 7;
    m_Rank.ClearData();
    EXPECT_TRUE(m_Rank.m_RankInfos.empty());
    EXPECT_TRUE(m_Rank.m_RemoteRankInfos.empty());
    EXPECT_EQ(m_Rank.m_TopRoleID2, 0u);
    EXPECT_EQ(m_Rank.m_TopCup2, 0);
    m_Rank.RequestRankPage(RankData::rgCup, 1);
    m_Rank.RequestRemoteRankPage(RankData::rrgCooperate, 1);
    m_Rank.RequestTopRank();
    // Three requests before the clearing and three after it, with no time passed between: without
    // the clearing the total would stay at 3.
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 6u);
}

TEST_F(RankDataTest, AGenreNeverSeenGivesAnEmptyCache) {
    // Asking for an unknown genre is allowed and yields a zero total and no pages, so callers need
    // no check beforehand.
    const RankData::RankInfo& info = m_Rank.GetRankInfo(RankData::rgAchievePoint);
    EXPECT_EQ(info.totalCount, 0);
    EXPECT_TRUE(info.pageDatas.empty());
    EXPECT_TRUE(m_Rank.GetRemoteRankInfo(RankData::rrgLoopBoss4).pageDatas.empty());
}

}  // namespace
