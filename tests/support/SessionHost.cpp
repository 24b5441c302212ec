/*
 * Runs the whole application inside a test, one frame at a time on a manual clock. Start boots a
 * SessionApp, waits until its file loads are done and only then hands the app to a manual Player
 * through SessionDriver. From there each Frame runs the app's loops once through the player and
 * waits for the loads it began. Failures of the start-up and of the waits leave their text in
 * m_Error. The app and the player belong to SessionHost, while the driver only points at the app.
 */
#include "tests/support/SessionHost.h"

#include <chrono>
#include <thread>

#include "app/App.h"
#include "app/BundledPlayer.h"
#include "core/ZvLog.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "net/NetClient.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Player.h"
#include "platform/engine/Task.h"
#include "services/Loader.h"
#include "services/SDK.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServerClock.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

namespace zvtest {

namespace {

using platform::engine::Task;

class SessionWorld : public game::World {
public:
    // The hook runs after the world's own step, so it sees the finished state; the first call gets
    // 1.
    void Activate() override {
        World::Activate();
        ++m_LogicFrames;
        if (m_OnLogicFrame) {
            m_OnLogicFrame(m_LogicFrames);
        }
    }
    uint32_t m_LogicFrames = 0;
    std::function<void(uint32_t)> m_OnLogicFrame;
};

class SessionApp : public game::App {
public:
    explicit SessionApp(game::TcpConnectionFactory transport) : m_Transport(std::move(transport)) {}

    // The application's start-up from the window manager on, without the version server, the
    // publisher login and the gateway: the steps after them are the game's own.
    Task<bool> Boot() {
        game::ZvLog::Init();
        game::ZvPoolManager::Inst().Init();
        game::Loader::Ins().Init();
        game::SDK::Ins().Init();
        m_UIManager = NewUIManager();
        if (!m_UIManager->Init()) {
            co_return false;
        }
        // The task is held in a local, so it lives in the coroutine's frame until the wait is
        // over.
        auto load = m_UIManager->LoadAll();
        const bool loaded = co_await load;
        if (!loaded || !InitNetClient()) {
            co_return false;
        }
        auto world = InitWorld();
        const bool ready = co_await world;
        if (!ready || !m_UIManager->GameInit()) {
            co_return false;
        }
        m_MoveStartTime = game::ZvTime::GetTickCount();
        // Set only when every step has passed; the early returns leave it untouched.
        m_InitSuccess = true;
        co_return true;
    }

    // The cast holds because NewWorld makes a SessionWorld; the result is null until the world
    // exists.
    SessionWorld* World() { return static_cast<SessionWorld*>(m_World.get()); }

protected:
    std::unique_ptr<game::NetClient> NewNetClient() override {
        auto client = std::make_unique<game::NetClient>();
        // The factory is copied, not moved, so a client made anew gets the same transport.
        client->m_ConnectionFactory = m_Transport;
        return client;
    }
    std::unique_ptr<game::World> NewWorld() override { return std::make_unique<SessionWorld>(); }

private:
    game::TcpConnectionFactory m_Transport;
};

// Runs the application's two loops as Main does.
class SessionDriver : public platform::engine::IHostBehaviour {
public:
    explicit SessionDriver(game::App* app) : m_App(app) {}
    void Update(float) override { m_App->FrameLoop(); }
    void FixedUpdate() override { m_App->Activate(); }

private:
    game::App* m_App;
};

// The waits are for the start-up's file loads and the loads of a frame, which run on workers;
// the limit only ends a hang.
constexpr auto kWaitLimit = ServerClock::kHangGuard;

}  // namespace

SessionHost::SessionHost(game::TcpConnectionFactory transport)
    : m_Transport(std::move(transport)) {}

// The app is shut down while the player still exists, and both are gone before the globals they
// use are reset. The driver keeps a plain pointer to the app, so no frame may run once this has
// begun.
SessionHost::~SessionHost() {
    if (m_App) {
        m_App->UnInit();
    }
    if (m_Host) {
        m_Host->Shutdown();
    }
    m_App.reset();
    m_Host.reset();
    game::BundledPlayer::SetEnabled(false);
    ResetGlobals();
}

// Checks done() first, so a condition that already holds returns without draining anything. The
// deadline uses the steady clock because the engine's Clock is manual here and would not move
// during the wait. Each turn drains the main-thread queue, where the workers' results arrive;
// without that a start-up waiting for them could not go on.
bool SessionHost::WaitUntil(const std::function<bool()>& done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            m_Error = std::string("timed out waiting for ") + what;
            return false;
        }
        platform::engine::MainThread::Instance().Drain();
        // A worker is still loading; only its end is waited for (kWaitLimit ends a hang).
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

bool SessionHost::Start() {
    ResetGlobals();
    // The clock starts at tick 5000 on every run. ResetGlobals has just gone back to the real
    // clock, so the tick origin is reset again after this switch.
    platform::engine::Clock::Instance().UseManual(5000);
    game::ZvTime::ResetTickOrigin();
    auto& application = platform::engine::Application::Instance();
    application.SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    application.SetPersistentDataPath(m_UserData.Path());
    game::BundledPlayer::SetEnabled(true);

    m_Host = std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
    auto app = std::make_unique<SessionApp>(m_Transport);
    // Boot is not part of App, so the derived pointer is kept; it stays valid after the move
    // because m_App owns the same object.
    SessionApp* session = app.get();
    m_App = std::move(app);
    Task<bool> boot = session->Boot();
    if (!WaitUntil([&boot] { return boot.IsDone(); }, "the start-up")) {
        return false;
    }
    // The result is read only from a task that has not faulted.
    if (boot.IsFaulted() || !boot.Result()) {
        m_Error = "the start-up failed";
        return false;
    }
    if (!WaitForLoads()) {
        return false;
    }
    // Added last, so no frame reaches the app before its start-up and loads are complete.
    m_Host->AddBehaviour(std::make_unique<SessionDriver>(m_App.get()));
    return true;
}

bool SessionHost::Connect(int32_t port) {
    // Gives false, without connecting, when there is no app or it has no client yet.
    return m_App && m_App->m_NetClient &&
           m_App->m_NetClient->StartConnect("127.0.0.1", port, kRole);
}

// Needs a Start that succeeded, since the player is used unchecked.
void SessionHost::Frame() {
    m_Host->RunFrames(1);
    // A file load runs on a worker; waiting for all of them between frames makes each complete
    // right after the frame that asked for it, however long the worker took.
    WaitForLoads();
}

bool SessionHost::WaitForLoads() {
    return WaitUntil(
        [] { return platform::assets::AssetSystem::Instance().PendingOperations() == 0; },
        "the file loads");
}

// Gives 0 until both the app and its world exist.
uint32_t SessionHost::LogicFrames() const {
    auto* app = static_cast<SessionApp*>(m_App.get());
    return app != nullptr && app->World() != nullptr ? app->World()->m_LogicFrames : 0;
}

// Needs a world, so it comes after Start. A new hook replaces the earlier one, and an empty
// function removes it.
void SessionHost::OnLogicFrame(std::function<void(uint32_t)> hook) {
    static_cast<SessionApp*>(m_App.get())->World()->m_OnLogicFrame = std::move(hook);
}

game::App& SessionHost::App() {
    return *m_App;
}

// Parts the app does not have are passed on as null, but the app itself must exist.
StateDigest DigestSession(SessionHost& host) {
    game::App& app = host.App();
    game::World* world = app.m_World.get();
    return DigestState(world != nullptr ? world->m_DataMgr.get() : nullptr, world,
                       app.m_UIManager != nullptr ? app.m_UIManager->m_WndMgr.get() : nullptr);
}

}  // namespace zvtest
