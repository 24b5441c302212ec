#pragma once
// A world with its stores and managers, in a scene built as the map change builds it, with a
// game-server session to the bundled game server's rules and timed pushes. The handshake's extra
// player-state messages stay out (the test builds the scene itself) and so does the scripted
// drop (it would end the session mid-test). The game server runs on the fixture's clock: every
// pump is a 64th of a second of it, after the bytes on their way have arrived (ServerClock).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServerClock.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

namespace zvtest {

class BundledWorldLoopback : public ::testing::Test {
protected:
    using Bytes = std::vector<uint8_t>;
    static constexpr uint32_t kRole = 77;

    // mapId's logic map (data/maps/Map_<mapId>_Logic.bytes) becomes the scene; withUI also sets
    // up the window manager for the stores' windows.
    BundledWorldLoopback(int mapId, bool withUI) : m_MapID(mapId), m_WithUI(withUI) {}

    static Bytes SourceFile(const std::string& relative) {
        std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Tables the test needs beyond the map list and the NPC templates.
    virtual void LoadTables(game::ConfigExport&) {}
    // Runs at every pump of RunUntil, after the session and the logic frame.
    virtual void OnPump() {}

    void SetUp() override {
        ResetGlobals();
        game::ZvPoolManager::Inst().Init();
        if (m_WithUI) {
            m_UI = std::make_unique<game::UIManager>();
            ASSERT_TRUE(m_UI->Init());
        }
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        game::ConfigExport& c = *m_World->m_ConfigMgr->m_Configs;
        ASSERT_TRUE(c.LoadMapList("MapList.bytes", SourceFile("data/tables/MapList.bytes")));
        ASSERT_TRUE(
            c.LoadNpcTemplate("NpcTemplate.bytes", SourceFile("data/tables/NpcTemplate.bytes")));
        LoadTables(c);
        if (HasFatalFailure()) {
            return;
        }
        m_World->m_DataMgr = std::make_unique<game::DataManager>();
        m_World->m_DataMgr->Init();
        m_World->m_EffectMgr = std::make_unique<game::EffectManager>();
        m_World->m_BulletMgr = std::make_unique<game::BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<game::SkillRepresent>();

        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        bundled.Apply(m_Server);
        m_Server.SetAfterHandshake({});
        m_Server.ClearDrop();
        ASSERT_TRUE(m_Server.Start());

        m_Client = std::make_unique<game::NetClient>();
        ASSERT_TRUE(m_Client->Init());
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Server.Port(), kRole));
        ASSERT_TRUE(RunUntil([this] { return m_Client->CheckSocketValid(); }));
        // The client player comes once the session holds: before, a client in the game would
        // take the wait for the handshake's answer for a lost session and reconnect.
        const std::string logic = "data/maps/Map_" + std::to_string(m_MapID) + "_Logic.bytes";
        ASSERT_NE(m_World->CreateSceneRaw(m_MapID, SourceFile(logic)), nullptr);
        game::Player* client = m_World->NewPlayer(kRole);
        m_World->m_ClientPlayerID = kRole;
        m_World->m_ClientMapID = m_MapID;
        m_World->AddPlayer(client, m_World->GetScene(), 1024, 1024, 2048);
        m_World->m_CreatePlayer = true;
        ASSERT_EQ(m_Server.LinkCount(), 1u);
    }
    void TearDown() override {
        if (m_Client) {
            m_Client->UnInit();
            m_Client.reset();
        }
        m_Server.Stop();
        if (m_World) {
            m_World->UnInit();
            m_World.reset();
        }
        if (m_UI) {
            m_UI->UnInit();
            m_UI.reset();
        }
        game::ZvPoolManager::Inst().UnInit();
        ResetGlobals();
    }

    // Pumps the session, a logic frame every 4th pump, then OnPump, each pump a 64th of a
    // second of the game server's clock, until the condition holds; false once the pumps have
    // covered the timeout (the test's time, not real time).
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::seconds timeout = std::chrono::seconds(15)) {
        constexpr int kPumpsPerSecond = 64;
        const int64_t pumps = timeout.count() * kPumpsPerSecond;
        for (int64_t pump = 0; !done(); ++pump) {
            if (pump >= pumps) {
                return false;
            }
            // 15.625 ms a pump, as whole milliseconds that add up.
            m_ServerClock.Advance(std::chrono::milliseconds((pump + 1) * 1000 / kPumpsPerSecond -
                                                            pump * 1000 / kPumpsPerSecond));
            m_Seconds += kPumpSeconds;
            m_Client->Update();
            if (pump % 4 == 0) {
                m_World->Activate();
            }
            OnPump();
        }
        return true;
    }

    // A pump's share of the fixture's clock, and the time the pumps have covered.
    static constexpr float kPumpSeconds = 1.0f / 64.0f;
    double m_Seconds = 0;
    const int m_MapID;
    const bool m_WithUI;
    testpeer::GameServerPeer m_Server;
    std::unique_ptr<game::NetClient> m_Client;
    ServerClock m_ServerClock{m_Server, [this] { return m_Client.get(); }};
    std::unique_ptr<game::UIManager> m_UI;
    std::unique_ptr<game::World> m_World;
};

}  // namespace zvtest
