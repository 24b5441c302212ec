// The scene-object messages over loopback: the game-server client against the bundled game
// server's rules and timed pushes, in the lobby built as the scene change builds it (the logic
// map of map 1, the client player added). The three bundled NPCs join and walk, and a player the
// server announces gets its display-data request.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/UtilManager.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/ResetGlobals.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kRole = 77;
constexpr uint32_t kFirstNpc = 0x40000101u;

Bytes SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lobby as the scene change leaves it, with a game-server session to the bundled server.
class LobbyNpcLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        ZvPoolManager::Inst().Init();
        m_World = std::make_unique<World>();
        m_World->m_ConfigMgr = std::make_unique<ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& c = *m_World->m_ConfigMgr->m_Configs;
        ASSERT_TRUE(c.LoadMapList("MapList.bytes", SourceFile("data/tables/MapList.bytes")));
        ASSERT_TRUE(
            c.LoadNpcTemplate("NpcTemplate.bytes", SourceFile("data/tables/NpcTemplate.bytes")));
        m_World->m_DataMgr = std::make_unique<DataManager>();
        m_World->m_DataMgr->Init();
        m_World->m_EffectMgr = std::make_unique<EffectManager>();
        m_World->m_BulletMgr = std::make_unique<BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<SkillRepresent>();

        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        bundled.Apply(m_Server);
        // The lobby is built here, so the player-state messages that follow the handshake stay
        // out; and the scripted drop would end the session mid-test.
        m_Server.SetAfterHandshake({});
        m_Server.ClearDrop();
        ASSERT_TRUE(m_Server.Start());

        m_Client = std::make_unique<NetClient>();
        ASSERT_TRUE(m_Client->Init());
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Server.Port(), kRole));
        ASSERT_TRUE(RunUntil([this] { return m_Client->CheckSocketValid(); }));
        // The client player comes once the session holds: before, a client in the game would
        // take the wait for the handshake's answer for a lost session and reconnect.
        ASSERT_NE(m_World->CreateSceneRaw(1, SourceFile("data/maps/Map_1_Logic.bytes")), nullptr);
        Player* client = m_World->NewPlayer(kRole);
        m_World->m_ClientPlayerID = kRole;
        m_World->AddPlayer(client, m_World->GetScene(), 1024, 1024, 2048);
        m_World->m_CreatePlayer = true;
        ASSERT_EQ(m_Server.LinkCount(), 1u);
    }
    void TearDown() override {
        m_Client->UnInit();
        m_Client.reset();
        m_Server.Stop();
        m_World->UnInit();
        m_World.reset();
        ZvPoolManager::Inst().UnInit();
        zvtest::ResetGlobals();
    }

    // Pumps the session, with a logic frame every 4th pump, until the condition holds; false
    // after 10 s.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (int pump = 0; !done(); ++pump) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            m_Client->Update();
            if (pump % 4 == 0) {
                m_World->Activate();
            }
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    int NpcCount() const {
        int n = 0;
        for (uint32_t id = kFirstNpc; id < kFirstNpc + 3; ++id) {
            n += m_World->GetNpc(id) != nullptr;
        }
        return n;
    }

    GameServerPeer m_Server;
    std::unique_ptr<World> m_World;
    std::unique_ptr<NetClient> m_Client;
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
