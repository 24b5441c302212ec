#pragma once
// Parts of the application that record what they are asked into one trace, and an application
// that builds them, so a test can make any start-up step fail and read what was undone, in order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "config/ConfigManager.h"
#include "core/Config.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "net/NetClient.h"
#include "net/NetGateway.h"
#include "net/NetUpdate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"
#include "platform/sdk/PublisherBridge.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

#include "tests/support/ResetGlobals.h"

namespace zvtest {

using Trace = std::vector<std::string>;

// What the recording parts should do; shared by the application and the test.
struct Script {
    Trace trace;
    bool uiInitFails = false;
    bool loadAllFails = false;
    // LoadAll waits for this completion when set.
    std::shared_ptr<platform::engine::Completion<bool>> loadAllWaits;
    bool gameInitFails = false;
    bool netUpdateInitFails = false;
    bool gatewayInitFails = false;
    bool clientInitFails = false;
    bool worldInitFails = false;
    bool configInitFails = false;
    // Runs inside every logic frame, after the frame number moved on.
    std::function<void(game::World&)> onWorldActivate;

    int netUpdatePumps = 0;
    int gatewayPumps = 0;
    int clientPumps = 0;
    int worldFrames = 0;
    int worldRenderedFrames = 0;
    int playerMoves = 0;
    int loadResourceCalls = 0;
    int uiActivates = 0;
};

class RecordingUIManager : public game::UIManager {
public:
    explicit RecordingUIManager(Script* script) : m_Script(script) {}
    bool Init() override { return !m_Script->uiInitFails && UIManager::Init(); }
    platform::engine::Task<bool> LoadAll() override {
        if (m_Script->loadAllWaits) {
            bool loaded = co_await m_Script->loadAllWaits->GetTask();
            co_return loaded;
        }
        co_return !m_Script->loadAllFails;
    }
    bool GameInit() override { return !m_Script->gameInitFails && UIManager::GameInit(); }
    void UnInit() override {
        m_Script->trace.push_back("UIManager.UnInit");
        UIManager::UnInit();
    }

private:
    Script* m_Script;
};

class RecordingNetUpdate : public game::NetUpdate {
public:
    explicit RecordingNetUpdate(Script* script) : m_Script(script) {}
    bool Init(uint32_t version, const std::string& product) override {
        return !m_Script->netUpdateInitFails && NetUpdate::Init(version, product);
    }
    void UnInit() override { m_Script->trace.push_back("NetUpdate.UnInit"); }
    void Update() override { ++m_Script->netUpdatePumps; }

private:
    Script* m_Script;
};

class RecordingNetGateway : public game::NetGateway {
public:
    explicit RecordingNetGateway(Script* script) : m_Script(script) {}
    bool Init() override { return !m_Script->gatewayInitFails && NetGateway::Init(); }
    void UnInit() override {
        m_Script->trace.push_back("NetGateway.UnInit");
        NetGateway::UnInit();
    }
    void Update() override { ++m_Script->gatewayPumps; }
    bool Login(const std::string&, const std::string&) override {
        m_Script->trace.push_back("NetGateway.Login");
        return true;
    }
    bool DoCreateRoleRequest(const std::string& name, int32_t roleType) override {
        m_Script->trace.push_back("NetGateway.DoCreateRoleRequest(" + name + "," +
                                  std::to_string(roleType) + ")");
        return true;
    }
    bool DoLoginGameRequest(uint32_t roleID) override {
        m_Script->trace.push_back("NetGateway.DoLoginGameRequest(" + std::to_string(roleID) + ")");
        return true;
    }
    bool DoGiveupQueueRequest() override {
        m_Script->trace.push_back("NetGateway.DoGiveupQueueRequest");
        return true;
    }

private:
    Script* m_Script;
};

class RecordingNetClient : public game::NetClient {
public:
    explicit RecordingNetClient(Script* script) : m_Script(script) {}
    bool Init() override { return !m_Script->clientInitFails && NetClient::Init(); }
    void UnInit() override {
        m_Script->trace.push_back("NetClient.UnInit");
        NetClient::UnInit();
    }
    void Update() override { ++m_Script->clientPumps; }

private:
    Script* m_Script;
};

// The chain tests script the configuration's result; loading the real files is tested apart.
class ScriptedConfigManager : public game::ConfigManager {
public:
    explicit ScriptedConfigManager(Script* script) : m_Script(script) {}
    platform::engine::Task<bool> Init() override { co_return !m_Script->configInitFails; }

private:
    Script* m_Script;
};

class RecordingWorld : public game::World {
public:
    explicit RecordingWorld(Script* script) : m_Script(script) {}
    platform::engine::Task<bool> Init() override {
        if (m_Script->worldInitFails) {
            co_return false;
        }
        bool ok = co_await World::Init();
        co_return ok;
    }
    void UnInit() override {
        m_Script->trace.push_back("World.UnInit");
        World::UnInit();
    }
    void FrameLoop(float dt) override {
        ++m_Script->worldRenderedFrames;
        World::FrameLoop(dt);
    }
    void Activate() override {
        ++m_Script->worldFrames;
        World::Activate();
        if (m_Script->onWorldActivate) {
            m_Script->onWorldActivate(*this);
        }
    }
    void PlayerMove() override { ++m_Script->playerMoves; }
    bool ProcessLoadResource() override {
        ++m_Script->loadResourceCalls;
        return false;
    }

protected:
    std::unique_ptr<game::ConfigManager> NewConfigManager() override {
        return std::make_unique<ScriptedConfigManager>(m_Script);
    }

private:
    Script* m_Script;
};

class TestApp : public game::App {
public:
    explicit TestApp(Script* script) : m_Script(script) {}

protected:
    std::unique_ptr<game::UIManager> NewUIManager() override {
        return std::make_unique<RecordingUIManager>(m_Script);
    }
    std::unique_ptr<game::NetUpdate> NewNetUpdate() override {
        return std::make_unique<RecordingNetUpdate>(m_Script);
    }
    std::unique_ptr<game::NetGateway> NewNetGateway() override {
        return std::make_unique<RecordingNetGateway>(m_Script);
    }
    std::unique_ptr<game::NetClient> NewNetClient() override {
        return std::make_unique<RecordingNetClient>(m_Script);
    }
    std::unique_ptr<game::World> NewWorld() override {
        return std::make_unique<RecordingWorld>(m_Script);
    }

private:
    Script* m_Script;
};

// The pool entry a test joins to see when the object pools are un-initialised; the name is one
// of the pool table's that no game type joins in these tests.
inline constexpr const char* kWatchedPool = "DelayCallInfo";

// Manual clock, default engine settings, a configured version server, and the pool un-init and
// the background loading priority written to the trace when the pools go.
inline void PrepareEnvironment(Script& script) {
    using platform::engine::Application;
    ResetGlobals();
    platform::engine::Clock::Instance().UseManual(5000);
    game::ZvTime::ResetTickOrigin();
    game::Config::SetSetting("UPDATE_SERVER_URL", "127.0.0.1");
    // The publisher's login screen stays open: the chain ends at the login request.
    platform::sdk::PublisherBridge::Instance().SetAnswer("login", int32_t{0});
    // The delayed calls' code joins this pool as the program starts: the watch takes its place.
    game::ZvPoolManager::RemovePool(kWatchedPool);
    game::ZvPoolManager::AddPool(
        kWatchedPool, [](int32_t) {},
        [&script] {
            bool low = Application::Instance().GetBackgroundLoadingPriority() ==
                       platform::engine::ThreadPriority::BelowNormal;
            script.trace.push_back(low ? "pools" : "pools (loading priority still high)");
        });
}

// Before the script goes: leaving the pool table un-initialises the watched pool once more.
inline void RestoreEnvironment() {
    game::ZvPoolManager::RemovePool(kWatchedPool);
    ResetGlobals();
}

// Log lines written since the last ClearRecent, without their time stamps.
inline std::vector<std::string> LoggedMessages() {
    std::vector<std::string> messages;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        auto colon = line.text.find(": ");
        messages.push_back(colon == std::string::npos ? line.text : line.text.substr(colon + 2));
    }
    return messages;
}

}  // namespace zvtest
