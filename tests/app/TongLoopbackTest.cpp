// The guild of the whole client against the bundled game server: the guild the server puts the
// player in after the login data, its notice of code 22 and the roster and information that the
// client's requests bring, each as one logged event; then the guild's shared activities pushed
// after the join (the red packet, the battle state with the auction open, a room), a bid followed
// by the auction refresh and its new lots, the room in the merged guild messages after the
// history request, and a battle state 0 deleting the stored watch list.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "services/SDK.h"
#include "tests/support/LoopbackTestSupport.h"
#include "tests/support/NetClientTestSupport.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

class TongLoopbackTest : public zvtest::LoopbackTest {
protected:
    void ScriptGameServer(GameServerPeer& peer) override { zvtest::ApplyBundledGameServer(peer); }
    static TongData* Tong() {
        return DataManager::Inst != nullptr ? &DataManager::Inst->m_Tong : nullptr;
    }
    // What the peer pushes after the guild join has arrived.
    bool GuildActivitiesArrived() {
        return RunUntil(
            [] {
                return Tong() != nullptr && Tong()->m_Rosters.size() == 30 &&
                       Tong()->m_TongBattleState == TongData::kAuctionBidState &&
                       Tong()->m_RedPacketInfo.redPacketID == 5 &&
                       Tong()->m_TongRoomList.contains(1002);
            },
            30s);
    }
};

TEST_F(TongLoopbackTest, TheJoinedGuildItsNoticeTheRosterAndTheInformation) {
    ASSERT_TRUE(RunUntil(
        [] { return Tong() != nullptr && Tong()->m_Rosters.size() == 30 && Tong()->m_Level == 3; },
        30s));
    EXPECT_EQ(Tong()->m_TongID, 7u);
    EXPECT_TRUE(Tong()->m_IsShowWelcome);
    EXPECT_EQ(Tong()->m_Master, 1001u);
    ASSERT_TRUE(RunUntil([] { return zvtest::CountLines("guild roster: 30 members") == 1; }));
    EXPECT_EQ(zvtest::CountLines("guild: 7 (reason 2)"), 1);
    EXPECT_GE(
        zvtest::CountLines("guild information: level 3, 30 members, total cup 10000, announcement "
                           "\"Welcome to the guild!\""),
        1);

    // The notice's refresh carries the versions the push gave, and no member ids yet.
    const auto rosters = m_GameServer.Requests(c2s_update_tong_roster_request);
    ASSERT_EQ(rosters.size(), 1u);
    EXPECT_EQ(rosters[0].m_Body, (GameServerPeer::Bytes{4, 0, 0, 0, 0, 0, 0, 0}));
    const auto infos = m_GameServer.Requests(c2s_apply_tong_info_request);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_Body, (GameServerPeer::Bytes{3, 0, 0, 0}));

    // The viewed guild and the histories come back from their requests.
    Tong()->RequestSearchTong(8);
    Tong()->RequestTongHistory();
    ASSERT_TRUE(RunUntil([] {
        return Tong()->m_FetchTong.members.size() == 3 && Tong()->m_ChatHistorys.size() == 1;
    }));
    EXPECT_EQ(Tong()->m_FetchTong.members[0]->id, 2001u);
    EXPECT_EQ(Tong()->m_FetchTong.announcement, "Guild eight welcomes you");
    EXPECT_EQ(Tong()->m_ChatHistorys[0]->chatMsg, "Hello guild");
    EXPECT_EQ(Tong()->_memberVersion, 3);
    EXPECT_EQ(Tong()->_chatVersion, 4);
}

TEST_F(TongLoopbackTest, TheJoinBringsTheRedPacketTheAuctionAndARoom) {
    ASSERT_TRUE(GuildActivitiesArrived());
    EXPECT_EQ(Tong()->m_RedPacketInfo.maxGold, 100u);
    EXPECT_EQ(Tong()->m_TongRoomList.at(1002)->roomNum, 4321);
    EXPECT_EQ(DataManager::Inst->m_Activity.m_SelfTBCup, 50);
    // Once for the lobby's own request when it shows, once with the guild's activities.
    EXPECT_EQ(zvtest::CountLines("guild battle state: 3 (auction open)"), 2);
    EXPECT_EQ(zvtest::CountLines("guild red packet: 5 from 1001, 10 to 100 gold"), 1);
    EXPECT_GE(zvtest::CountLines("guild rooms: room 4321 of 1002"), 1);
}

TEST_F(TongLoopbackTest, ABidIsFollowedByTheRefreshAndItsNewLots) {
    ASSERT_TRUE(GuildActivitiesArrived());
    Tong()->RequestAuctionData();
    ASSERT_TRUE(RunUntil([] { return Tong()->m_AuctionItemList.size() == 5; }));
    const uint32_t role = World::Current()->m_ClientPlayerID;
    // The player may bid: a roster member with guild-battle cups and guild currency.
    auto self = std::make_unique<TongData::TongMemberInfo>();
    self->id = role;
    self->tbCup = 50;
    Tong()->m_Rosters.push_back(std::move(self));
    DataManager::Inst->m_Player.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong),
                                            1000);

    Tong()->RequestBidAuctionItem(1, false);
    ASSERT_TRUE(RunUntil([] { return Tong()->m_AuctionUpdateCount == 3; }));
    const auto bids = m_GameServer.Requests(c2s_request_bid_auction_item);
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_EQ(bids[0].m_Body, (GameServerPeer::Bytes{1, 0, 250, 0, 0, 0}));
    const auto refreshes = m_GameServer.Requests(c2s_request_tong_auction_data);
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[1].m_Body, (GameServerPeer::Bytes{1, 0, 0, 0}))
        << "the refresh carries the version held when the bid went out";
    EXPECT_EQ(Tong()->m_AuctionItemList.at(1).bidderID, role);
    EXPECT_EQ(Tong()->m_AuctionItemList.at(2).price, 60);
    EXPECT_EQ(Tong()->m_AuctionItemList.at(5).price, 120) << "lots not listed stay";
}

TEST_F(TongLoopbackTest, TheHistoryRequestBringsThePeersRoomIntoTheMergedList) {
    ASSERT_TRUE(GuildActivitiesArrived());
    Tong()->RequestTongHistory();
    ASSERT_TRUE(
        RunUntil([] { return Tong()->_chatVersion == 4 && Tong()->m_TongRoomUpdateCount == 2; }));
    Tong()->SortTongHistory();
    const auto& merged = Tong()->m_AllTongChatMsgs;
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0]->type, 2) << "the member event, the earliest";
    EXPECT_EQ(merged[1]->chatMsg, "Hello guild");
    EXPECT_EQ(merged[2]->type, -1);
    EXPECT_EQ(merged[2]->playerID, 1002u);
    EXPECT_EQ(merged[2]->operateID, 5u);
    EXPECT_EQ(merged[2]->chatMsg, "4321");
}

TEST_F(TongLoopbackTest, BattleStateZeroDeletesTheStoredWatchList) {
    ASSERT_TRUE(GuildActivitiesArrived());
    Tong()->SetAuctionItemAttention(3, true);
    auto stored = [] {
        std::string value;
        SDK::Ins().GetCacheString(TongData::kAuctionItemAttentionsKey, "<absent>", value);
        return value;
    };
    EXPECT_EQ(stored(), "3");
    const std::size_t link = m_GameServer.LinkCount() - 1;
    const GameServerPeer::Bytes state1 = {0xa7, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(m_GameServer.SendPayload(link, state1));
    ASSERT_TRUE(RunUntil([] { return Tong()->m_TongBattleState == 1; }));
    EXPECT_EQ(stored(), "3");
    const GameServerPeer::Bytes state0 = {0xa7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(m_GameServer.SendPayload(link, state0));
    ASSERT_TRUE(RunUntil([] { return Tong()->m_TongBattleState == 0; }));
    EXPECT_EQ(stored(), "<absent>");
    EXPECT_TRUE(Tong()->IsAttentionAuctionItem(3));
}

}  // namespace
