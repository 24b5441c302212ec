/*
 * Carries the client from the first log line to the shut-down and drives its two loops in between.
 * Init runs straight through to the connection to the version server and returns; the rest waits
 * for that server's answer, when CheckProductInfoSuccess starts a coroutine that loads the UI,
 * then opens the gateway, the game-server client and the world. Activate must be called during
 * that wait, since it polls the version client. m_InitSuccess is the gate both loops share: until
 * StartInit has succeeded they leave the world alone. Flags and null pointers record what a
 * partial start really opened.
 */
#include "app/App.h"

#include <string>

#include "app/AppSdkHost.h"
#include "app/BundledPlayer.h"
#include "app/EventLogListener.h"
#include "app/LoginFlow.h"
#include "app/UIRootHooks.h"
#include "app/WindowTable.h"
#include "core/Config.h"
#include "core/CoverScreen.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "msg/NetClientMsgGroups.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetGateway.h"
#include "net/NetUpdate.h"
#include "net/UtilManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Font.h"
#include "platform/ui/Toolkit.h"
#include "services/AddressableResURLUtil.h"
#include "services/DataAnalytics.h"
#include "services/Loader.h"
#include "services/SDK.h"
#include "services/WebRequestManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIFirstPanel.h"
#include "world/World.h"

namespace game {

using platform::engine::Task;

App* App::Inst = nullptr;
App::StartFailedHandler App::s_OnStartFailed;

App::App() {
    if (Inst != nullptr) {
        // Only logged: the newer instance still takes over Inst, so the destructor and UnInit
        // compare Inst with this before clearing it.
        ZvLog::Error("app instance is not null.");
    }
    Inst = this;
    // The stores below the application ask it whether this is a publish build.
    LoginData::SetIsPublish(&App::IsPublish);
    RegisterWindows();
    // The message table below the groups learns them from here.
    NetClientMsg::SetGroupRegistrar(&RegisterNetClientMsgGroups);
    InstallUIRootHooks();
    m_LoginFlow = std::make_unique<LoginFlow>();
    m_SdkHost = std::make_unique<AppSdkHost>();
    m_EventLog = std::make_unique<EventLogListener>();
    if (BundledPlayer::IsEnabled()) {
        m_BundledPlayer = std::make_unique<BundledPlayer>();
    }
}

App::~App() {
    // The pending chain goes first: it must never resume into the parts destroyed below.
    m_InitAfterNetUpdateTask = {};
    if (Inst == this) {
        Inst = nullptr;
        LoginData::SetIsPublish(nullptr);
        RemoveUIRootHooks();
    }
}

std::unique_ptr<UIManager> App::NewUIManager() {
    return std::make_unique<UIManager>();
}
std::unique_ptr<NetUpdate> App::NewNetUpdate() {
    return std::make_unique<NetUpdate>();
}
std::unique_ptr<NetGateway> App::NewNetGateway() {
    return std::make_unique<NetGateway>();
}
std::unique_ptr<NetClient> App::NewNetClient() {
    return std::make_unique<NetClient>();
}
std::unique_ptr<World> App::NewWorld() {
    return std::make_unique<World>();
}

void App::SetStatus(const char* text) {
    CoverScreen::SetStatus(text);
}

void App::StartFailed(const char* step) {
    // Stored before the handler runs, so PendingStartStep already returns an empty string if the
    // handler asks.
    m_StartFailedStep = step;
    ZvLog::Error(std::string("start-up stopped at ") + step);
    if (s_OnStartFailed) {
        s_OnStartFailed(m_StartFailedStep);
    }
}

std::string App::PendingStartStep() const {
    if (m_InitSuccess || !m_StartFailedStep.empty()) {
        return "";
    }
    if (m_NetUpdate == nullptr || !m_NetUpdate->m_CheckVersionSuccess) {
        return "the version server's answer";
    }
    return "the resources and the world";
}

bool App::Init(platform::engine::Ref<platform::engine::Node> transform) {
    // Error lines reach the bus (and the debug console) from the first one on.
    EventManager::Inst();
    ZvLog::Info("App Begin Initial ...");
    m_Transform = transform;
    ZvLog::Init();
    ZvPoolManager::Inst().Init();
    Loader::Ins().Init();
    InitAfterFont();
    return true;
}

void App::InitAfterFont() {
    // Only a failure up to StartConnect ends in the full UnInit, which also clears Inst; a stop
    // after the version check leaves Inst, the UI manager and the version client in place.
    if (!InitAsync()) {
        UnInit();
    }
}

bool App::InitAsync() {
    ZvLog::Info("App Init Async ...");
    SDK::Ins().Init();
    // UnInit keeps the window manager and the first panel, so a repeated start initialises the old
    // objects again instead of replacing them.
    if (m_UIManager == nullptr) {
        m_UIManager = NewUIManager();
    }
    if (!m_UIManager->Init()) {
        ZvLog::Error("init ui manager error.");
        StartFailed("UIManager.Init");
        return false;
    }
    if (m_FirstPanel == nullptr) {
        m_FirstPanel = std::make_unique<UIFirstPanel>();
    }
    m_FirstPanel->Init();
    // The fonts may arrive after the application is gone.
    SDK::Ins().GetFont(false, [](const platform::ui::Font* font, bool isDefault) {
        if (App::Inst != nullptr) {
            App::Inst->LoadFont(font, isDefault);
        }
    });
    m_FirstPanel->Show();
    SetStatus(Config::CS1);
    DataAnalytics::Ins().ReportFlowLogOnceBeforeAccount(0, "check_version");
    if (!InitNetUpdate()) {
        ZvLog::Error("init net update error.");
        SetStatus(Config::CS2);
        StartFailed("InitNetUpdate");
        return false;
    }
    std::string host = Config::GetUPDATE_SERVER_URL();
    int32_t port = Config::GetUPDATE_SERVER_PORT();
    if (host.empty() || port <= 0) {
        SetStatus(Config::CS2);
        StartFailed("the version server's address (UPDATE_SERVER_URL, UPDATE_SERVER_PORT)");
        return false;
    }
    m_NetUpdate->StartConnect(host, port);
    return true;
}

bool App::InitNetUpdate() {
    m_NetUpdate = NewNetUpdate();
    if (m_NetUpdate->Init(Config::GetVERSION(), Config::GetPRODUCT())) {
        m_InitNetUpdate = true;
        m_NetUpdateToUpdate = true;
        return true;
    }
    ZvLog::Error("net update init failed.");
    // Cleaned up on the spot, with the flag left false, so UnInitNetUpdate will not call UnInit a
    // second time. InitNetGateway and InitNetClient follow the same rule.
    m_NetUpdate->UnInit();
    m_InitNetUpdate = false;
    m_NetUpdateToUpdate = false;
    return false;
}

void App::CheckProductInfoSuccess() {
    if (m_NetUpdate == nullptr) {
        return;
    }
    if (!m_NetUpdate->m_Enable) {
        SetStatus(Config::CS5);
        StartFailed("the version check: the product is disabled");
        return;
    }
    // The root comes from the server's answer and has to be set before the coroutine below begins
    // to load.
    AddressableResURLUtil::SetCDN_ROOT_URL(m_NetUpdate->m_BaseURL);
    AddressableResURLUtil::SetInternalIdTransform();
    SetStatus(Config::CS8);
    DataAnalytics::Ins().ReportFlowLogOnceBeforeAccount(1, "init_res");
    // The member must own the task: a discarded one would be destroyed at the end of this
    // statement and the chain with it.
    m_InitAfterNetUpdateTask = InitAfterNetUpdate();
}

void App::CheckProductInfoFailed() {
    StartFailed("the version check: product or version refused");
}

// Leaves the loading priority alone; both callers reset it first. UnInit may later repeat these
// three calls.
void App::UnInitServices() {
    SDK::Ins().UnInit();
    Loader::Ins().UnInit();
    ZvPoolManager::Inst().UnInit();
}

Task<void> App::InitAfterNetUpdate() {
    // Set for the heavy loading and reset at three places: the two failure branches below and
    // StartInit just before the login.
    WebRequestManager::SetApplicationBackgroundLoadingPriority(true);
    // The patches load beside the chain; start-up does not wait for them.
    Loader::Ins().LoadFixPatchGameLogic();
    Loader::Ins().LoadFixPatchGameCorvex();
    bool uiLoaded = co_await m_UIManager->LoadAll();
    if (!uiLoaded) {
        WebRequestManager::SetApplicationBackgroundLoadingPriority(false);
        SetStatus(Config::CSPPRE9);
        UnInitServices();
        StartFailed("UIManager.LoadAll");
        co_return;
    }
    bool started = co_await InitLogic();
    // StartInit has already shown the status line, closed the network and the world and called
    // StartFailed; only the services are left.
    if (!started) {
        WebRequestManager::SetApplicationBackgroundLoadingPriority(false);
        UnInitServices();
    }
}

Task<bool> App::InitLogic() {
    bool success = co_await StartInit();
    m_InitSuccess = success;
    co_return success;
}

Task<bool> App::StartInit() {
    const char* failure = nullptr;
    const char* step = nullptr;
    if (!InitNetGateway()) {
        failure = Config::CS9;
        step = "InitNetGateway";
    } else if (!InitNetClient()) {
        failure = Config::CS10;
        step = "InitNetClient";
    } else {
        bool worldReady = co_await InitWorld();
        if (!worldReady) {
            failure = Config::CS11;
            step = "InitWorld";
        } else if (!m_UIManager->GameInit()) {
            failure = Config::CS12;
            step = "UIManager.GameInit";
        }
    }
    if (failure != nullptr) {
        SetStatus(failure);
        // Reverse order of opening, and calls for parts never opened do nothing. If InitNetClient
        // failed, m_World is null and m_InitNetClient is false, so only the gateway is closed.
        UnInitWorld();
        UnInitNetClient();
        UnInitNetGateway();
        StartFailed(step);
        co_return false;
    }
    SetStatus(Config::CS13);
    DataAnalytics::Ins().ReportFlowLogOnceBeforeAccount(2, "get_account");
    // Player steps are counted from this tick; without it the first Activate would owe a step for
    // every 62.5 ms since tick 0.
    m_MoveStartTime = ZvTime::GetTickCount();
    WebRequestManager::SetApplicationBackgroundLoadingPriority(false);
    SDK::Ins().Login();
    co_return true;
}

bool App::InitNetGateway() {
    m_NetGateway = NewNetGateway();
    if (m_NetGateway->Init()) {
        m_InitNetGateway = true;
        return true;
    }
    ZvLog::Error("netgateway init failed.");
    m_NetGateway->UnInit();
    m_InitNetGateway = false;
    return false;
}

bool App::InitNetClient() {
    m_NetClient = NewNetClient();
    if (m_NetClient->Init()) {
        m_InitNetClient = true;
        return true;
    }
    ZvLog::Error("net client init failed.");
    m_NetClient->UnInit();
    m_InitNetClient = false;
    return false;
}

Task<bool> App::InitWorld() {
    m_World = NewWorld();
    bool ready = co_await m_World->Init();
    if (ready) {
        co_return true;
    }
    ZvLog::Error("World Init Failed.");
    // Destroys the world at once; StartInit calls UnInitWorld again, finds null and does nothing.
    UnInitWorld();
    co_return false;
}

void App::UnInitNetUpdate() {
    if (m_InitNetUpdate && m_NetUpdate != nullptr) {
        m_NetUpdate->UnInit();
    }
    m_InitNetUpdate = false;
    m_NetUpdateToUpdate = false;
}

void App::UnInitNetGateway() {
    if (m_InitNetGateway && m_NetGateway != nullptr) {
        m_NetGateway->UnInit();
    }
    m_InitNetGateway = false;
}

void App::UnInitNetClient() {
    if (m_InitNetClient && m_NetClient != nullptr) {
        m_NetClient->UnInit();
    }
    m_InitNetClient = false;
}

void App::UnInitWorld() {
    // Here the pointer itself is the flag: after the reset both loops see null and skip the world.
    if (m_World != nullptr) {
        m_World->UnInit();
        m_World.reset();
    }
}

void App::UnInit() {
    ZvLog::Info("App UnInit ...");
    m_InitSuccess = false;
    // A chain still suspended in LoadAll or World::Init is dropped before the parts it would
    // resume into are closed.
    m_InitAfterNetUpdateTask = {};
    if (m_UIManager != nullptr) {
        m_UIManager->UnInit();
    }
    UnInitWorld();
    UnInitNetClient();
    UnInitNetGateway();
    UnInitNetUpdate();
    // The session key outlives the gateway and game-server sessions only until the run ends.
    UtilManager::GetInstance()->UnInit();
    SDK::Ins().UnInit();
    ZvPoolManager::Inst().UnInit();
    Loader::Ins().UnInit();
    m_Transform = {};
    if (Inst == this) {
        Inst = nullptr;
    }
}

void App::LoadFont(const platform::ui::Font* font, bool defaultFont) {
    if (font == nullptr) {
        ZvLog::Info("App Load Font Failed ...");
        return;
    }
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        platform::ui::Fonts& fonts = toolkit->GetFonts();
        // A new default replaces the old one: with A as default and B arriving, A is unregistered,
        // B registered and then made default. Other fonts are added beside the existing ones.
        if (defaultFont && !fonts.DefaultName().empty()) {
            fonts.Unregister(fonts.DefaultName());
        }
        fonts.Register(*font, font->m_Name);
        if (defaultFont) {
            fonts.SetDefault(font->m_Name);
        }
    }
    if (UIFirstPanel::Inst != nullptr) {
        UIFirstPanel::Inst->OnFontLoaded();
    }
}

void App::ToggleGMPanel() {
    if (m_UIManager == nullptr || m_UIManager->m_WndMgr == nullptr) {
        return;
    }
    UIWndManager& windows = *m_UIManager->m_WndMgr;
    UIBasePanel* debugView = windows.GetPanel(UI_WND::WT_DebugView);
    // A null view counts as hidden, so the toggle shows it.
    if (debugView != nullptr && debugView->IsShow()) {
        windows.HidePanel(UI_WND::WT_DebugView);
    } else {
        windows.ShowPanel(UI_WND::WT_DebugView, 1);
    }
}

void App::FrameLoop() {
    // Ahead of the gate, because the cover panel has to run while start-up is still going on.
    if (UIFirstPanel::Inst != nullptr) {
        UIFirstPanel::Inst->FrameLoop();
    }
    if (!m_InitSuccess || m_World == nullptr) {
        return;
    }
    float dt = platform::engine::Time::GetDeltaTime();
    m_World->FrameLoop(dt);
    if (m_UIManager != nullptr) {
        m_UIManager->FrameLoop(dt);
    }
    if (m_EventLog != nullptr) {
        m_EventLog->FrameLoop();
    }
    if (m_BundledPlayer != nullptr) {
        m_BundledPlayer->FrameLoop(dt);
    }
}

void App::NetActivate() {
    if (m_NetGateway != nullptr) {
        m_NetGateway->Update();
    }
    if (m_NetClient != nullptr) {
        m_NetClient->Update();
    }
}

void App::Activate() {
    // Also ahead of the gate: the version client's answer is what lets start-up continue.
    if (m_NetUpdateToUpdate && m_NetUpdate != nullptr) {
        m_NetUpdate->Update();
    }
    if (!m_InitSuccess || m_World == nullptr) {
        return;
    }
    NetActivate();
    m_World->ProcessLoadResource();

    // One tick and one reading of the clock's origin serve both catch-ups. The tick differences
    // are taken modulo 2^32 on purpose: the tick counter wraps and an origin from before the wrap
    // still gives the right elapsed time.
    const uint32_t t = ZvTime::GetTickCount();
    // Copied after NetActivate and the resource step; the frame catch-up counts against these
    // values even if PlayerMove or a world step changes them.
    const int32_t gameLoop = m_World->m_GameLoop;
    const int32_t startLoop = m_World->m_StartLoop;
    const uint32_t startTime = m_World->m_StartTime;

    // Step n of 16 per second is due while n * 1000 < elapsed ms * 16.
    uint64_t moveDone = static_cast<uint64_t>(m_MoveLoop) * 1000u;
    // Worked case: 100 ms after the start gives 1600 due, so steps 0 and 1 run (0 and 1000 are
    // below 1600) and m_MoveLoop becomes 2. At 125 ms due is 2000 and nothing runs; at 126 ms it
    // is 2016 and the third step runs. The 64-bit product matters, as 32 bits would overflow after
    // 2^28 ms, about three days.
    const uint64_t moveDue = static_cast<uint64_t>(t - m_MoveStartTime) * 16u;
    while (moveDone < moveDue) {
        m_World->PlayerMove();
        ++m_MoveLoop;
        moveDone += 1000u;
    }

    // The frame numbers are the server's: their difference wraps as a 32-bit signed value.
    const auto frames =
        static_cast<int32_t>(static_cast<uint32_t>(gameLoop) - static_cast<uint32_t>(startLoop));
    // Signed, so a world behind its start frame owes extra steps. With frame 10, start frame 2 and
    // 600 ms elapsed, done is 8000 and due is 9600, so two steps run, at 8000 and 9000.
    int64_t done = static_cast<int64_t>(frames) * 1000;
    const int64_t due = static_cast<int64_t>(static_cast<uint32_t>(t - startTime)) * 16;
    while (done < due) {
        m_World->Activate();
        // Messages are handled between steps, so a long catch-up does not hold them all back until
        // its end.
        NetActivate();
        if (m_UIManager != nullptr) {
            m_UIManager->Activate();
        }
        done += 1000;
        // Tested after the step, so at least one due step runs per call; the rest wait for the
        // next Activate, which reads the frame numbers afresh.
        if (m_World->m_FrameLoopUpdate) {
            break;
        }
    }
}

}  // namespace game
