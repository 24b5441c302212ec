#include "tests/support/WindowHarness.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "app/UIRootHooks.h"
#include "app/WindowTable.h"
#include "core/EventManager.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "net/NetClient.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/IHostBehaviour.h"
#include "services/Loader.h"
#include "testpeer/BundledGameServer.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UINotifyPanel.h"
#include "world/World.h"

namespace zvtest {

// The application's loops, as far as the windows need them: every rendered frame pumps the
// session, runs the logic ticks that are due (16 a second of frame time) and then the world's and
// the UI root's frame step.
class WindowHarness::Loop : public platform::engine::IHostBehaviour {
public:
    explicit Loop(WindowHarness& harness) : m_Harness(harness) {}
    void Update(float dt) override {
        WindowHarness& h = m_Harness;
        if (h.m_Client != nullptr) {
            h.m_Client->Update();
        }
        if (h.m_World == nullptr || h.m_UI == nullptr || !h.m_Started) {
            return;
        }
        constexpr float kTick = 1.0f / 16.0f;
        h.m_LogicTime += dt;
        while (h.m_LogicTime >= kTick) {
            h.m_LogicTime -= kTick;
            h.m_World->Activate();
            h.m_UI->Activate();
        }
        h.m_World->FrameLoop(dt);
        h.m_UI->FrameLoop(dt);
    }

private:
    WindowHarness& m_Harness;
};

WindowHarness::WindowHarness(std::string dataFolder) : m_DataFolder(std::move(dataFolder)) {}

WindowHarness::~WindowHarness() {
    Stop();
}

bool WindowHarness::Fail(std::string step) {
    m_Failure = std::move(step);
    return false;
}

bool WindowHarness::Start() {
    ResetGlobals();
    platform::engine::Clock::Instance().UseManual(1000);
    game::ZvTime::ResetTickOrigin();
    platform::engine::Application::Instance().SetDataPath(m_DataFolder);
    game::ZvPoolManager::Inst().Init();
    game::Loader::Ins().Init();
    game::RegisterWindows();
    game::InstallUIRootHooks();
    m_Host = std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
    m_Host->AddBehaviour(std::make_unique<Loop>(*this));

    m_UI = std::make_unique<game::UIManager>();
    if (!m_UI->Init()) {
        return Fail("UIManager.Init");
    }
    auto descriptions = m_UI->LoadAll();
    if (!Await(descriptions) || !*descriptions.TryResult()) {
        return Fail("UIManager.LoadAll");
    }
    m_World = std::make_unique<game::World>();
    auto world = m_World->Init();
    if (!Await(world) || !*world.TryResult()) {
        return Fail("World.Init");
    }
    if (!m_UI->GameInit()) {
        return Fail("UIManager.GameInit");
    }

    testpeer::BundledGameServer bundled;
    if (!bundled.Load(m_DataFolder)) {
        return Fail("the bundled game server's rules");
    }
    bundled.Apply(m_Server);
    // The scripted drop would end the session in the middle of a test.
    m_Server.ClearDrop();
    if (!m_Server.Start()) {
        return Fail("the game server");
    }
    m_Client = std::make_unique<game::NetClient>();
    if (!m_Client->Init() || !m_Client->StartConnect("127.0.0.1", m_Server.Port(), kRole)) {
        return Fail("NetClient");
    }
    // Logged in once the handshake's syncs have named the client player.
    if (!RunUntil([this] { return m_World->m_ClientPlayerID == kRole; })) {
        return Fail("the account's login");
    }
    m_Driver = std::make_unique<platform::ui::TestDriver>(*m_UI->GetToolkit());
    m_Started = true;
    ClearLog();
    return true;
}

void WindowHarness::Stop() {
    m_Started = false;
    m_Driver.reset();
    if (m_UI != nullptr) {
        m_UI->UnInit();
    }
    if (m_Client != nullptr) {
        m_Client->UnInit();
        m_Client.reset();
    }
    m_Server.Stop();
    if (m_World != nullptr) {
        m_World->UnInit();
        m_World.reset();
    }
    if (m_Host != nullptr) {
        // Loads still under way would finish into the next test's asset system.
        RunUntil([] { return platform::assets::AssetSystem::Instance().PendingOperations() == 0; },
                 std::chrono::seconds(5));
        m_Host->Shutdown();
    }
    m_UI.reset();
    m_Host.reset();
    game::RemoveUIRootHooks();
    game::ZvPoolManager::Inst().UnInit();
    ResetGlobals();
}

game::UIBasePanel* WindowHarness::Open(game::UI_WND wnd, int32_t p1, int32_t p2, int32_t p3,
                                       int32_t p4) {
    return m_UI->m_WndMgr->ShowPanel(wnd, p1, p2, p3, p4);
}

void WindowHarness::Hide(game::UI_WND wnd) {
    m_UI->m_WndMgr->HidePanel(wnd);
}

void WindowHarness::Fire(int32_t evt, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                         const std::string& text) {
    game::EventManager::Inst().FireEvent(evt, a1, a2, a3, a4, a5, text);
}

void WindowHarness::Advance(float seconds) {
    Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}

void WindowHarness::Frames(int count, float dt) {
    m_Host->RunFrames(count, dt);
}

bool WindowHarness::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        m_Host->RunFrames(1, kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<testpeer::GameServerPeer::Request> WindowHarness::Sent() const {
    return m_Server.Requests();
}

std::vector<testpeer::GameServerPeer::Request> WindowHarness::Sent(uint16_t id) const {
    return m_Server.Requests(id);
}

std::vector<std::string> WindowHarness::Log() const {
    return LoggedMessages();
}

void WindowHarness::ClearLog() {
    platform::engine::EngineLog::Instance().ClearRecent();
}

std::vector<game::UI_WND> WindowHarness::ShownWindows() const {
    std::vector<game::UI_WND> shown;
    for (game::UI_WND wnd : m_UI->m_WndMgr->m_AllEventPanels) {
        if (m_UI->m_WndMgr->IsPanelShow(wnd)) {
            shown.push_back(wnd);
        }
    }
    return shown;
}

std::vector<std::string> WindowHarness::Notices() const {
    const auto* notify = Window<game::UINotifyPanel>(game::UI_WND::WT_NotifyPanel);
    return notify != nullptr ? notify->GetShownNotices() : std::vector<std::string>{};
}

}  // namespace zvtest
