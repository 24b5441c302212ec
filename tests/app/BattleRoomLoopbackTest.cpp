// The player's battle room and co-operative battles of the whole client against the bundled game
// server and the chat service: a friend room numbered by the relayed battle-room answer, shared
// and then closed with its withdrawal in the social channel, a match join whose relayed queue
// answer closes the room that was open, a guild-chat room registered with the guild and withdrawn
// from it, and co-operative battles, one sent by the test and one pushed by the server with its
// partner to its finish, whose rounds take the bundled table's picks from the server's seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "config/tables/CooperateBattleSetting.h"
#include "core/Config.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/sdk/ChatService.h"
#include "platform/ui/TextField.h"
#include "services/SDK.h"
#include "testpeer/BundledGameServer.h"
#include "tests/support/LoopbackTestSupport.h"
#include "tests/support/ServiceTestSupport.h"
#include "ui/battle/UIBattleRoom.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

using namespace game;
using namespace std::chrono_literals;
using platform::sdk::ChatService;
using testpeer::GameServerPeer;

namespace {

constexpr char kGroup[] = "zv_world_rooms";

class BattleRoomLoopbackTest : public zvtest::LoopbackTest {
protected:
    void ScriptGameServer(GameServerPeer& peer) override {
        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        bundled.Apply(peer);
        peer.ClearDrop();
        ChatService::Instance().Reset();
        ASSERT_TRUE(Config::SetSetting("IM_SDK_APP_ID", "20001"));
        ASSERT_TRUE(Config::SetSetting("IM_SDK_GROUP_SOCIAL_ID", kGroup));
    }
    void TearDown() override {
        LoopbackTest::TearDown();
        ChatService::Instance().Reset();
    }
    static BattleData& Battle() { return DataManager::Inst->m_Battle; }
    static bool InTheGameAndTheGroup() {
        return DataManager::Inst != nullptr && DataManager::Inst->m_IsLoadLoginData &&
               SDK::Ins().m_ChatWrapper.m_IsIMSDKGroupSocialJoin;
    }
    // The texts the client sent to the chat group.
    static std::vector<std::string> GroupTexts() {
        std::vector<std::string> texts;
        for (const auto& message : ChatService::Instance().SentMessages()) {
            for (const auto& element : message.m_Elements) {
                texts.push_back(element.m_Text);
            }
        }
        return texts;
    }
    static bool Sent(const std::string& text) {
        const std::vector<std::string> texts = GroupTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(BattleRoomLoopbackTest, AFriendRoomIsNumberedSharedAndWithdrawnAndAMatchJoinClosesOne) {
    ASSERT_TRUE(RunUntil(InTheGameAndTheGroup, 30s));

    ASSERT_TRUE(Battle().CreateBattleRoom(1, BattleData::smqtCooperate));
    ASSERT_TRUE(RunUntil([] { return Battle().m_CreateRoomID == 4711; }));
    const auto opened = m_GameServer.Requests(c2s_request_operate_battle_room);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].m_Body, (GameServerPeer::Bytes{1, 1, 0, 0}));
    EXPECT_TRUE(m_GameServer.Requests(c2s_request_create_tong_room).empty())
        << "a window's room is no guild room";

    DataManager::Inst->m_Chat.ShareCreateRoom(CHAT_TYPE::Social, 1, 4711, 0);
    ASSERT_TRUE(RunUntil([] { return Sent("01{newRoom='1|4711|0'}"); }));
    Battle().DeleteBattleRoom();
    EXPECT_EQ(Battle().m_CreateRoomType, -1);
    ASSERT_TRUE(RunUntil([] { return Sent("01{delRoom='4711'}"); }));
    ASSERT_TRUE(ServerHolds(c2s_request_operate_battle_room, 2));
    EXPECT_EQ(m_GameServer.Requests(c2s_request_operate_battle_room)[1].m_Body,
              (GameServerPeer::Bytes{2, 1, 0, 0}));

    // A new room, then a match join: the relayed queue answer closes the room.
    ASSERT_TRUE(Battle().CreateBattleRoom(1, BattleData::smqt1v1Battle));
    ASSERT_TRUE(RunUntil([] { return Battle().m_CreateRoomID == 4711; }));
    ASSERT_TRUE(NetClient::Ins()->DoRequest(c2s_request_match_battle, {0, 0}, true));
    ASSERT_TRUE(RunUntil([] { return Battle().m_CreateRoomType == -1; }));
    ASSERT_TRUE(ServerHolds(c2s_request_operate_battle_room, 4));
    EXPECT_EQ(m_GameServer.Requests(c2s_request_operate_battle_room)[3].m_Body,
              (GameServerPeer::Bytes{2, 0, 0, 0}));
}

// The friend room window of an event queue: its create button, the server's number in the
// window, the share on the activity channel with the event's card list, and the close that
// deletes the room and withdraws the invitation.
TEST_F(BattleRoomLoopbackTest, TheRoomWindowSharesAnEventRoomOnTheActivityChannelAndClosesIt) {
    ASSERT_TRUE(RunUntil(InTheGameAndTheGroup, 30s));
    UIWndManager& windows = *UIManager::Inst->m_WndMgr;
    DataManager::Inst->m_Activity.m_LoopCardGroupIndex = 2;
    auto* room = windows.ShowPanel<UIBattleRoom>(
        UI_WND::WT_BattleRoom, UIBattleRoom::kViewRepeatEntry, BattleData::smqtActivityLoopBoss2);
    ASSERT_NE(room, nullptr);
    room->OnCreateBtnClick();
    ASSERT_TRUE(RunUntil([room] { return room->_createRoom->text() == "4711"; }));

    room->OnShareBtnClick();
    ASSERT_TRUE(RunUntil([] { return Sent("04{newRoom='9|4711|2'}"); }));
    windows.HidePanel(UI_WND::WT_BattleRoom);
    ASSERT_TRUE(RunUntil([] { return Sent("04{delRoom='4711'}"); }));
    ASSERT_TRUE(ServerHolds(c2s_request_operate_battle_room, 2));
    EXPECT_EQ(m_GameServer.Requests(c2s_request_operate_battle_room)[1].m_Body,
              (GameServerPeer::Bytes{2, 9, 0, 0}));
}

TEST_F(BattleRoomLoopbackTest, AGuildChatRoomIsRegisteredWithTheGuildAndWithdrawnFromIt) {
    ASSERT_TRUE(RunUntil(InTheGameAndTheGroup, 30s));
    // In guild 7, whose rooms list 1002's.
    TongData& tong = DataManager::Inst->m_Tong;
    ASSERT_TRUE(RunUntil([&tong] { return tong.m_TongRoomList.contains(1002); }));
    const std::size_t histories = m_GameServer.Requests(c2s_request_tong_history).size();

    // The guild chat's co-operative invite: the room number from the center registers the room
    // with the guild and refreshes the history. (The guild's answer, which lists the room, and
    // the history's, which does not, may land in one frame: the list in between is not checked.)
    ASSERT_TRUE(Battle().CreateBattleRoom(2, 1));
    ASSERT_TRUE(RunUntil([] { return Battle().m_CreateRoomID == 4711; }));
    ASSERT_TRUE(ServerHolds(c2s_request_create_tong_room, 1));
    EXPECT_EQ(m_GameServer.Requests(c2s_request_create_tong_room)[0].m_Body,
              (GameServerPeer::Bytes{1, 0x67, 0x12, 0, 0}));
    ASSERT_TRUE(ServerHolds(c2s_request_tong_history, histories + 1));
    // The invite shares the room in the social channel.
    DataManager::Inst->m_Chat.ShareCreateRoom(CHAT_TYPE::Social, 1, 4711, 0);
    ASSERT_TRUE(RunUntil([] { return Sent("01{newRoom='1|4711|0'}"); }));

    // Closing it withdraws the share from the social channel and the room from the guild.
    Battle().DeleteBattleRoom();
    EXPECT_EQ(Battle().m_CreateRoomUIType, 0);
    ASSERT_TRUE(RunUntil([] { return Sent("01{delRoom='4711'}"); }));
    ASSERT_TRUE(ServerHolds(c2s_request_delete_tong_room, 1));
    EXPECT_EQ(m_GameServer.Requests(c2s_request_operate_battle_room).back().m_Body,
              (GameServerPeer::Bytes{2, 1, 0, 0}));
    EXPECT_TRUE(ServerHolds(c2s_request_tong_history, histories + 2));
}

TEST_F(BattleRoomLoopbackTest, ACooperativeBattlePicksEachRoundFromTheSeedAndShowsItsBoss) {
    ASSERT_TRUE(RunUntil(InTheGameAndTheGroup, 30s));

    // s2c 92: bottom side, match type 6 (co-operative), no scene buffs, tower 3000, seed 1; then
    // s2c 97: state 1, round 1.
    const GameServerPeer::Bytes start{0x5c, 0x00, 0x01, 0x06, 0x00, 0x00, 0xb8, 0x0b, 0x00,
                                      0x00, 0x01, 0x00, 0x61, 0x00, 0x01, 0x01, 0x00};
    ASSERT_TRUE(m_GameServer.SendPayload(0, start));
    ASSERT_TRUE(RunUntil([] { return Battle().m_MatchType == BattleData::smrtMatchCooperate; }));
    // Rounds 10 and 15 have one battle each; round 1 draws battle 4 of two (b = 203450), round 2
    // battle 5 of three with the next seed 6845 (b = 163617638).
    EXPECT_EQ(Battle().m_CooperateBattleIDs,
              (std::map<int32_t, int32_t>{{1, 4}, {2, 5}, {10, 1}, {15, 2}}));
    ASSERT_TRUE(RunUntil([] { return Battle().m_RoundIndex == 1; }));
    const CooperateBattleSetting* boss = Battle().GetShowCooperateSetting();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->battleid, 4);

    const GameServerPeer::Bytes round2{0x61, 0x00, 0x01, 0x02, 0x00};
    ASSERT_TRUE(m_GameServer.SendPayload(0, round2));
    ASSERT_TRUE(RunUntil([] { return Battle().m_RoundIndex == 2; }));
    boss = Battle().GetShowCooperateSetting();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->battleid, 5);
}

TEST_F(BattleRoomLoopbackTest, ACooperativeBattleWithItsPartnerShowsEachRoundsBossToItsFinish) {
    ASSERT_TRUE(RunUntil(InTheGameAndTheGroup, 30s));
    // The server's co-operative battle with player 1001, its steps half a second apart: the
    // player's information (s2c 92: match type 6, seed 1), the partner's (s2c 93), two stage
    // slots and state 0, rounds 1 to 3 and the co-operative finish (s2c 98, finish type 1).
    const char* steps[] = {
        "5c00 01 06 00 00 b80b0000 0100 5d00 0000 00000000 b80b0000 e9030000 5900 02 6100 00 0100",
        "6100 01 0100", "6100 01 0200", "6100 01 0300",
        "6200 7e00 04 03 01 00 01 00 01 00 0300 1e00 1400 0000 0100 0200 0000 0000 0100 0000 0000 "
        "0000 {role} 96000000 b0040000 2c010000 00000000 20030000 00000000 e9030000 64000000 "
        "2c010000 b0040000 00000000 2c010000 00000000 1e000000 ecffffff 010203040500 030708000000 "
        "010201010300 010101000000 00 00"};
    GameServerPeer::Push push;
    push.m_After = c2s_refresh_hand_cards_request;
    push.m_Every = 500ms;
    for (const char* step : steps) {
        GameServerPeer::Payload payload;
        std::string error;
        ASSERT_TRUE(testpeer::BundledGameServer::ParsePayload(step, payload, error)) << error;
        push.m_Answers.push_back({payload});
    }
    m_GameServer.AddPush(push);
    ASSERT_TRUE(NetClient::Ins()->DoRequest(c2s_refresh_hand_cards_request, {}, true));
    // Its partner's information follows the player's.
    ASSERT_TRUE(RunUntil([] {
        return Battle().m_MatchType == BattleData::smrtMatchCooperate &&
               Battle().m_DestPlayerID == 1001u;
    }));
    EXPECT_EQ(Battle().m_CooperateBattleIDs,
              (std::map<int32_t, int32_t>{{1, 4}, {2, 5}, {10, 1}, {15, 2}}));
    EXPECT_TRUE(zvtest::LogMentions(
        "battle: match type 6 on the bottom side, towers 3000 and 3000, opponent 1001; round "
        "picks: round 1 battle 4, round 2 battle 5, round 10 battle 1, round 15 battle 2"));

    // The boss box of each round: rounds 10 and 15 lie beyond the table's row count.
    ASSERT_TRUE(RunUntil([] { return Battle().m_RoundIndex == 1; }));
    std::map<int32_t, int32_t> bosses;
    ASSERT_TRUE(RunUntil([&bosses] {
        const CooperateBattleSetting* boss = Battle().GetShowCooperateSetting();
        bosses[Battle().m_RoundIndex] = boss != nullptr ? boss->battleid : 0;
        return Battle().m_FinishType == 1;
    }));
    EXPECT_EQ(bosses, (std::map<int32_t, int32_t>{{1, 4}, {2, 5}, {3, 0}}));
    EXPECT_TRUE(
        zvtest::LogMentions("battle state: 0, round 1, waiting for the opponent; boss "
                            "shown: battle 4"));
    EXPECT_TRUE(zvtest::LogMentions("battle state: 1, round 2; boss shown: battle 5"));
    EXPECT_TRUE(zvtest::LogMentions("battle state: 1, round 3; boss shown: none"));
}

}  // namespace
