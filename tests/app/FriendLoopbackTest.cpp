// The friend and rank stores against the bundled game-server rules on loopback: the data
// manager's list requests after the login data and their answers, the refusal of a blacklisted
// applicant once the blacklist is held, the relation notice's renewed blacklist, and a local and
// a relayed cross-server leaderboard page with last season's top three.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreLoopbackTestSupport.h"

using namespace game;
using testpeer::GameServerPeer;

namespace {

class FriendLoopbackTest : public zvtest::StoreLoopbackTest {
protected:
    void SetUp() override {
        StoreLoopbackTest::SetUp();
        platform::engine::Clock::Instance().UseManual(0);
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), 42));
        ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }, false));
    }
    FriendData& F() { return m_Data->m_Friend; }
    std::size_t Asked(uint16_t id) const { return m_Peer.Requests(id).size(); }
};

TEST_F(FriendLoopbackTest, TheListsAfterTheLoginDataAndTheRenewedBlacklist) {
    ASSERT_TRUE(PumpUntil([&] { return F().m_BlackPlayerIDList.size() == 2; }, true));
    std::vector<uint16_t> friendIds;
    for (const auto& request : m_Peer.Requests()) {
        if (request.m_ID == c2s_request_friend_be_apply_data ||
            request.m_ID == c2s_request_friend_data ||
            request.m_ID == c2s_get_relationship_list_request) {
            friendIds.push_back(request.m_ID);
        }
    }
    EXPECT_EQ(friendIds,
              (std::vector<uint16_t>{c2s_request_friend_be_apply_data, c2s_request_friend_data,
                                     c2s_get_relationship_list_request}));
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_TYPE_N_OnResponseFriendData) == 1; }, false));
    std::vector<uint32_t> friends;
    for (const auto& info : F().m_FriendInfos) {
        friends.push_back(info->m_RoleID);
    }
    EXPECT_EQ(friends, (std::vector<uint32_t>{1002, 1003, 1001}));
    // Asked before the blacklist was held: the blacklisted applicant is still listed.
    EXPECT_EQ(F().m_BeApplyDatas, (std::vector<uint32_t>{1004, 3001}));
    EXPECT_EQ(F().m_BlackPlayerIDList, (std::vector<uint32_t>{3001, 3002}));
    EXPECT_EQ(zvtest::CountLines("friends: 3, 1002 (300 cups), 1003 (120 cups), 1001 (50 cups)"),
              1);
    EXPECT_EQ(zvtest::CountLines("friend applications received: 2"), 1);

    // The relation notice asks for the blacklist again, past its cool-down.
    ASSERT_TRUE(PumpUntil([&] { return Asked(c2s_get_relationship_list_request) == 2; }, false));
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_TYPE_N_OnSyncBlackFriendData) == 4; }, false));
    EXPECT_EQ(F().m_BlackPlayerIDList, (std::vector<uint32_t>{3001, 3002}));
    EXPECT_EQ(zvtest::CountLines("blacklist: 2 players"), 2);

    // Asked again now, the blacklisted applicant is refused on the wire and left out.
    F().m_HaveNewApply = true;
    F().RequestApplyData();
    ASSERT_TRUE(PumpUntil([&] { return Asked(c2s_reuqest_process_friend_apply) == 1; }, false));
    EXPECT_EQ(m_Peer.Requests(c2s_reuqest_process_friend_apply)[0].m_Body,
              (GameServerPeer::Bytes{0, 0xB9, 0x0B, 0, 0}));
    ASSERT_TRUE(
        PumpUntil([&] { return Count(EVENT_TYPE_N_OnResponseFriendBeApplyData) == 2; }, false));
    EXPECT_EQ(F().m_BeApplyDatas, (std::vector<uint32_t>{1004}));
}

TEST_F(FriendLoopbackTest, ALocalAndARelayedPageAndTheTopThree) {
    RankData& rank = m_Data->m_Rank;
    rank.RequestRankPage(RankData::rgCup, 1);
    rank.RequestRemoteRankPage(RankData::rrgCooperate, 1);
    rank.RequestTopRank();
    ASSERT_TRUE(PumpUntil(
        [&] {
            return Count(EVENT_TYPE_N_OnSyncRankData) == 1 &&
                   Count(EVENT_TYPE_N_OnSyncRemoteRankData) == 1 &&
                   Count(EVENT_TYPE_N_OnLastRankTop3Response) == 1;
        },
        false));
    EXPECT_EQ(rank.GetRankInfo(RankData::rgCup).pageDatas.at(1).size(), 50u);
    EXPECT_EQ(rank.GetRankInfo(RankData::rgCup).totalCount, 80);
    EXPECT_EQ(rank.GetRemoteRankInfo(RankData::rrgCooperate).pageDatas.at(1).size(), 3u);
    EXPECT_EQ(rank.m_TopRoleID1, 1002u);
    EXPECT_EQ(rank.m_TopCup3, 50);
}

}  // namespace
