// The scene-object messages over loopback: the game-server client against the bundled game
// server's rules and timed pushes, in the lobby built as the scene change builds it (the logic
// map of map 1, the client player added). The three bundled NPCs join and walk, and a player the
// server announces gets its display-data request.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/UtilManager.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/BundledWorldLoopback.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFirstNpc = 0x40000101u;

// The lobby as the scene change leaves it, with a game-server session to the bundled server.
class LobbyNpcLoopbackTest : public zvtest::BundledWorldLoopback {
protected:
    LobbyNpcLoopbackTest() : BundledWorldLoopback(1, false) {}

    int NpcCount() const {
        int n = 0;
        for (uint32_t id = kFirstNpc; id < kFirstNpc + 3; ++id) {
            n += m_World->GetNpc(id) != nullptr;
        }
        return n;
    }
};

TEST_F(LobbyNpcLoopbackTest, TheBundledNpcsJoinTheLobbyAndWalkBetweenTheirWaypoints) {
    ASSERT_TRUE(m_Client->DoRequest(c2s_apply_enter_scene, {}, false));
    ASSERT_TRUE(RunUntil([this] { return NpcCount() == 3; }));
    Npc* first = m_World->GetNpc(kFirstNpc);
    EXPECT_EQ(first->m_TemplateID, 3001);
    EXPECT_EQ(first->m_X, 640);
    EXPECT_EQ(first->m_Y, 640);
    EXPECT_NE(first->m_Region, nullptr);

    // The first move state sends it toward (896, 640); the logic frames carry it on.
    ASSERT_TRUE(RunUntil([first] { return first->m_DestX == 896 && first->m_X > 700; }));
    EXPECT_EQ(first->m_VelocityXY == 8 || first->m_MoveState == LogicDef::MOVE_STATE::OnStand,
              true);
    // And back.
    ASSERT_TRUE(RunUntil([first] { return first->m_DestX == 640 && first->m_X < 850; }));
    EXPECT_EQ(NpcCount(), 3);
}

TEST_F(LobbyNpcLoopbackTest, APushedPlayerIsAskedForItsDisplayData) {
    GameServerPeer::PlayerInfo rival;
    rival.m_ID = 5;
    rival.m_Serial = 4;
    rival.m_X = 1200;
    rival.m_Y = 1300;
    rival.m_DestX = 1200;
    rival.m_DestY = 1300;
    rival.m_NickName = "Rival";
    ASSERT_TRUE(m_Server.SendPayload(0, GameServerPeer::SyncNewPlayer(rival)));
    ASSERT_TRUE(
        RunUntil([this] { return !m_Server.Requests(c2s_apply_player_display_data).empty(); }));
    const auto requests = m_Server.Requests(c2s_apply_player_display_data);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_Body, (Bytes{5, 0, 0, 0}));
    ASSERT_NE(m_World->GetPlayer(5), nullptr);
    EXPECT_EQ(m_World->GetPlayer(5)->m_NickName, "Rival");
    EXPECT_EQ(m_World->m_DataMgr->m_Cache._roleCacheData.count(5), 1u);
}

}  // namespace
