#pragma once
// A client session with the data stores, the windows, the event log and the bundled tables a
// test names against the bundled game-server rules on loopback (the scripted drop left out),
// pumped as the application does. The game server runs on the fixture's clock: each pump moves
// it on once the bytes on their way have arrived (ServerClock).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/EventLogListener.h"
#include "app/WindowTable.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/engine/Clock.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServerClock.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

namespace zvtest {

// The bundled game server for a session whose world builds no scene (no configuration, no
// engine): the scene is entered right after the handshake, as if the client had asked.
inline void ApplyEnteringAtHandshake(const testpeer::BundledGameServer& bundled,
                                     testpeer::GameServerPeer& peer) {
    bundled.Apply(peer);
    std::vector<testpeer::GameServerPeer::Payload> after = bundled.m_AfterHandshake;
    after.emplace_back(testpeer::GameServerPeer::EnterSceneCompleted());
    peer.SetAfterHandshake(std::move(after));
}

// A configuration holding the bundled tables of these file names ("CardSetting.bytes"), its
// multi-key settings parsed; null when one of them does not load.
inline std::unique_ptr<game::ConfigManager> BundledTables(
    std::initializer_list<std::string> files) {
    auto config = std::make_unique<game::ConfigManager>();
    config->m_Configs = std::make_unique<game::ConfigExport>();
    std::vector<std::string> names;
    std::vector<game::LoadSettingCallBack> loaders;
    config->m_Configs->Init(names, loaders);
    for (const std::string& file : files) {
        const auto found = std::find(names.begin(), names.end(), file);
        std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/tables/" + file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        if (found == names.end() ||
            !loaders[static_cast<std::size_t>(found - names.begin())](file, bytes)) {
            ADD_FAILURE() << file << " did not load";
            return nullptr;
        }
    }
    if (!config->ParseMultKeySetting()) {
        ADD_FAILURE() << "the multi-key settings did not parse";
        return nullptr;
    }
    return config;
}

class StoreLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        LoadTables();
        game::RegisterWindows();
        ASSERT_TRUE(m_Bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        SetUpPeer();
        ASSERT_TRUE(m_Peer.Start());
        m_UI = std::make_unique<game::UIManager>();
        ASSERT_TRUE(m_UI->Init());
        ASSERT_TRUE(m_UI->GameInit());
        m_Events = static_cast<ListenerPanel*>(
            m_UI->m_WndMgr->AddPanel(std::make_unique<ListenerPanel>()));
        m_UI->m_WndMgr->ShowPanel(game::UI_WND::WT_GuidePanel);
        m_World = std::make_unique<game::World>();
        m_Data = std::make_unique<game::DataManager>();
        m_Data->Init();
        m_Client = std::make_unique<game::NetClient>();
        ASSERT_TRUE(m_Client->Init());
        m_Log = std::make_unique<game::EventLogListener>();
    }
    void TearDown() override {
        m_Log.reset();
        m_Client->UnInit();
        m_Client.reset();
        m_Peer.Stop();
        m_Data.reset();
        m_World.reset();
        m_UI->UnInit();
        m_UI.reset();
        ResetGlobals();
    }
    // The configuration a test needs before anything starts; none by default.
    virtual void LoadTables() {}
    // The bundled answers, the scene entered at the handshake, the scripted drop left out.
    virtual void SetUpPeer() {
        ApplyEnteringAtHandshake(m_Bundled, m_Peer);
        m_Peer.ClearDrop();
    }
    // Pumps the session until done holds, each pump 20 ms of the game server's clock; with
    // timers each pump also runs the stores' timers and moves the Clock, by 0.12 s. False after
    // 2,500 pumps.
    bool PumpUntil(const std::function<bool()>& done, bool timers = false) {
        for (int pump = 0; pump < 2500; ++pump) {
            Pump(timers);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // One pump of PumpUntil.
    void Pump(bool timers = false) {
        m_ServerClock.Advance(std::chrono::milliseconds(timers ? 120 : 20));
        m_Client->Update();
        if (timers) {
            platform::engine::Clock::Instance().AdvanceMs(120);
            m_Data->FrameLoop(0.12f);
        }
    }
    // Lets in what is on its way: the answers to what was sent, as one pump hands them over,
    // without moving the server's clock.
    void Settle() {
        m_ServerClock.Settle();
        m_Client->Update();
    }

    testpeer::BundledGameServer m_Bundled;
    testpeer::GameServerPeer m_Peer;
    std::unique_ptr<game::UIManager> m_UI;
    std::unique_ptr<game::World> m_World;
    std::unique_ptr<game::DataManager> m_Data;
    std::unique_ptr<game::NetClient> m_Client;
    ServerClock m_ServerClock{m_Peer, [this] { return m_Client.get(); }};
    std::unique_ptr<game::EventLogListener> m_Log;
    // The events as a shown window receives them (the log listener is the bus's one listener).
    ListenerPanel* m_Events = nullptr;
    int Count(int32_t evt) const {
        return static_cast<int>(
            std::count(m_Events->m_Events.begin(), m_Events->m_Events.end(), evt));
    }
};

}  // namespace zvtest
