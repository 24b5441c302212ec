/*
 * Sets up and tears down one world per test, with helpers that build a map and put players and
 * NPCs on it. SetUp resets the globals, fixes the clock, fills the pools and then creates the
 * world with its configuration and managers. A test normally calls Build first, since the placing
 * helpers use the world's current scene. An EventLog made inside a test records what the event bus
 * sends while that object lives, and CountLog searches the recent engine log, which SetUp clears.
 */
#pragma once
// A world on a manual clock with the bundled map tables, the object pools set, a camera rig and
// an event log; maps are built with the logic-map writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "core/ZvPoolManager.h"
#include "framework/CameraManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/ResetGlobals.h"
#include "tools/logicmap/LogicMapWriter.h"
#include "world/World.h"

namespace zvtest {

using Bytes = std::vector<uint8_t>;

inline Bytes TextBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A file that cannot be opened gives an empty vector and no error, so a wrong path shows up later,
// in whatever consumes the bytes.
inline Bytes ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts matching lines, not matches: a line holding the text twice adds one, and an empty text
// matches each recent line.
inline int CountLog(const std::string& text) {
    int n = 0;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        n += line.text.find(text) != std::string::npos;
    }
    return n;
}

// Every event the bus hands to the window side, with its first integer.
class EventLog : public game::WindowSink {
public:
    EventLog() { Register(this); }
    ~EventLog() override { Unregister(this); }
    void OnNotifyUI(int32_t evt) override {
        // The argument sits in the shared EventManager, so it is copied during the callback to
        // keep the value this event arrived with.
        m_Events.emplace_back(evt, game::EventManager::Inst().m_Arg1);
    }
    void ShowPanel(game::UI_WND, int32_t, int32_t) override {}
    void HidePanel(game::UI_WND) override {}
    int Count(int32_t evt) const {
        int n = 0;
        for (const auto& [e, arg] : m_Events) {
            n += e == evt;
        }
        return n;
    }
    std::vector<std::pair<int32_t, int32_t>> m_Events;
};

// A plain ground tile word.
inline constexpr uint32_t kGround = 0x80000000u;

// A file of plain ground of the given grid.
inline Bytes GroundMap(int32_t width, int32_t height) {
    logicmap::LogicMapWriter writer(width, height);
    // In MakeWord's layout kGround is type 0, blocking flag clear and height 0x800 = 2048.
    writer.Fill(kGround);
    return writer.Write();
}

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        platform::engine::Clock::Instance().UseManual(0, 1767225600000LL);
        platform::engine::EngineLog::Instance().ClearRecent();
        game::ZvPoolManager::Inst().Init();
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        // A failed ASSERT leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(
            Configs().LoadMapList("MapList.bytes", ReadSourceFile("data/tables/MapList.bytes")));
        ASSERT_TRUE(Configs().LoadMapDynamicItem(
            "MapDynamicItem.bytes", ReadSourceFile("data/tables/MapDynamicItem.bytes")));
        m_World->m_EffectMgr = std::make_unique<game::EffectManager>();
        m_World->m_BulletMgr = std::make_unique<game::BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<game::SkillRepresent>();
        m_Camera = std::make_unique<game::CameraManager>();
    }
    void TearDown() override {
        // The world is shut down and destroyed while the camera and the pools still exist, and the
        // globals are reset last.
        m_World->UnInit();
        m_World.reset();
        m_Camera.reset();
        game::ZvPoolManager::Inst().UnInit();
        ResetGlobals();
    }

    game::ConfigExport& Configs() { return *m_World->m_ConfigMgr->m_Configs; }
    game::World& W() { return *m_World; }
    game::Scene* Build(uint32_t mapID, const Bytes& bytes) {
        return m_World->CreateSceneRaw(mapID, bytes);
    }
    // The client player registered under id and standing at (x, y) of the current scene.
    game::Player* ClientPlayerAt(uint32_t id, int32_t x, int32_t y) {
        game::Player* player = m_World->NewPlayer(id);
        // The id is set before AddPlayer, so the player already counts as the client's while it is
        // being added.
        m_World->m_ClientPlayerID = id;
        m_World->AddPlayer(player, m_World->GetScene(), x, y, 2048);
        return player;
    }
    game::Npc* NpcAt(uint32_t id, int32_t x, int32_t y) {
        game::Npc* npc = m_World->NewNpc(id);
        m_World->AddNpc(npc, m_World->GetScene(), x, y, 2048);
        return npc;
    }

    std::unique_ptr<game::World> m_World;
    std::unique_ptr<game::CameraManager> m_Camera;
};

}  // namespace zvtest
