// The client against the game server scripted by the bundled rules (data/testpeer/
// game-server.json): the base snapshot makes the client player, the entered scene asks for the
// login data and renames the role, the data manager's delayed list requests follow, and after
// the scripted drop the session comes back by itself with the reconnect handshake.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "net/NetClient.h"
#include "testpeer/BundledGameServer.h"
#include "tests/support/LoopbackTestSupport.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

class BundledSessionTest : public zvtest::LoopbackTest {
protected:
    void ScriptGameServer(GameServerPeer& peer) override {
        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        bundled.Apply(peer);
        // The bundled drop waits 20 s of real time; the same drop sooner keeps the test short.
        // The client's manual clock runs ahead of real time, so its delayed requests are out
        // by then.
        ASSERT_TRUE(bundled.m_Drop.has_value());
        peer.SetDrop(bundled.m_Drop->m_Request, 4s);
    }

    // Without the pings and the lobby's guild-history poll, which go on at their own pace.
    std::vector<GameServerPeer::Request> RequestsButPings() const {
        std::vector<GameServerPeer::Request> requests;
        for (const auto& request : m_GameServer.Requests()) {
            if (request.m_ID != c2s_ping_signal && request.m_ID != c2s_request_tong_history) {
                requests.push_back(request);
            }
        }
        return requests;
    }
    static bool Reconnected() {
        NetClient* client = NetClient::Ins();
        return client != nullptr && client->CheckSocketValid() &&
               client->m_SocketConnectState == NetClient::SOCKET_STATE::ReconnectSuccess;
    }
};

TEST_F(BundledSessionTest, TheClientPlayerGetsItsLoginDataAndNameAndComesBackAfterTheDrop) {
    ASSERT_TRUE(RunUntil(Reconnected, 30s));

    World* world = World::Current();
    ASSERT_NE(world, nullptr);
    const Player* player = world->GetClientPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->m_Cup, 120);
    EXPECT_EQ(player->m_NickName, "测试玩家");
    ASSERT_NE(DataManager::Inst, nullptr);
    EXPECT_TRUE(DataManager::Inst->m_IsLoadLoginData);
    EXPECT_EQ(DataManager::Inst->m_Player.m_Money, 1000);

    // The handshake, the enter-scene request once the lobby is built, then the rename and the
    // login data on entering the scene come first, and the
    // reconnect handshake on a second connection after the drop comes last. Between them, in an
    // order the server's timed pushes and the machine's load decide: the deck repair of the card
    // sync, the mailbox, the three delayed list requests, the blacklist again after the relation
    // notice, the guild's roster and information after its code-22 notice, and the lobby's: the
    // last season's top three and the guild-battle state when it shows, the teams of both
    // competitions and the role notices once the login data is in.
    const auto requests = RequestsButPings();
    std::vector<uint16_t> ids;
    for (const auto& request : requests) {
        ids.push_back(request.m_ID);
    }
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(std::vector<uint16_t>(ids.begin(), ids.begin() + 4),
              (std::vector<uint16_t>{c2s_handshake_request, c2s_apply_enter_scene,
                                     c2s_request_modify_nick_name, c2s_apply_player_login_data}));
    EXPECT_EQ(requests[3].m_Body, (GameServerPeer::Bytes{0}));
    EXPECT_EQ(ids.back(), c2s_handshake_reconnect_request);
    EXPECT_EQ(requests.back().m_Link, 1u);
    std::vector<uint16_t> between(ids.begin() + 4, ids.end() - 1);
    std::sort(between.begin(), between.end());
    std::vector<uint16_t> expected{c2s_change_battle_group_request,
                                   c2s_get_prize_info_request,
                                   c2s_request_friend_be_apply_data,
                                   c2s_request_friend_data,
                                   c2s_get_relationship_list_request,
                                   c2s_get_relationship_list_request,
                                   c2s_update_tong_roster_request,
                                   c2s_apply_tong_info_request,
                                   c2s_transfer_message,
                                   c2s_request_tong_battle_operate,
                                   c2s_request_role_compete_team_info,
                                   c2s_request_role_compete_team_info,
                                   c2s_request_role_notify_data};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(between, expected);

    // The friend lists 0.9 s and the blacklist 1.5 s after the login-data request, in logic frames
    // of 1/16 s (the frame a request carries may lag its rendered frame by one or two); the
    // blacklist is asked again after the relation notice.
    const auto find = [&](uint16_t id, int nth = 0) -> const GameServerPeer::Request* {
        for (const auto& request : requests) {
            if (request.m_ID == id && nth-- == 0) {
                return &request;
            }
        }
        return nullptr;
    };
    const auto* applications = find(c2s_request_friend_be_apply_data);
    const auto* friends = find(c2s_request_friend_data);
    const auto* blacklist = find(c2s_get_relationship_list_request);
    const auto* again = find(c2s_get_relationship_list_request, 1);
    ASSERT_TRUE(applications && friends && blacklist && again);
    EXPECT_EQ(blacklist->m_Body, (GameServerPeer::Bytes{2}));
    EXPECT_EQ(again->m_Body, (GameServerPeer::Bytes{2})) << "after the relation notice";
    const auto after = [&](const GameServerPeer::Request* request) {
        return static_cast<int64_t>(request->m_Frame) - requests[3].m_Frame;
    };
    EXPECT_GE(after(applications), 12);
    EXPECT_LE(after(applications), 17);
    EXPECT_EQ(after(friends), after(applications));
    EXPECT_GE(after(blacklist), 22);
    EXPECT_LE(after(blacklist), 27);

    EXPECT_TRUE(zvtest::LogMentions("login data: money 1000, gold 100, head boxes 2"));
    EXPECT_TRUE(zvtest::LogMentions("nick name: 测试玩家"));
    EXPECT_TRUE(zvtest::LogMentions("sockect connect state respond code: ReconnectSuccess"));
    EXPECT_TRUE(zvtest::LogMentions("reconnected to the game server"));
    zvtest::ExpectNoErrorInTheSession();
}

}  // namespace
