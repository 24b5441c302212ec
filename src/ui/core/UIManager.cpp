#include "ui/core/UIManager.h"

#include <algorithm>

#include "core/CoverScreen.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
#include "platform/engine/Player.h"
#include "platform/engine/Screen.h"
#include "platform/ui/ContentScale.h"
#include "services/Loader.h"
#include "ui/core/UIGameHost.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"

namespace game {

UIManager* UIManager::Inst = nullptr;

namespace {

constexpr int32_t kLobbyMapID = 1;

// Ranking genres whose page cool-downs a return from their activity forgets.
constexpr int32_t kRankRune = 2;
constexpr int32_t kRankLoopPvp = 3;
constexpr int32_t kRemoteRankLoopBoss3 = 1;
constexpr int32_t kRemoteRankLoopBoss4 = 2;

// Feature windows reopened after leaving their activity's map.
constexpr UI_WND kTongMain = static_cast<UI_WND>(44);
constexpr UI_WND kActivityRuneWnd = static_cast<UI_WND>(66);
constexpr UI_WND kActivityArenaWnd = static_cast<UI_WND>(81);
constexpr UI_WND kLoopPvPMainPanel = static_cast<UI_WND>(91);

}  // namespace

UIManager::UIManager() {
    Inst = this;
    WindowSink::Register(this);
}

UIManager::~UIManager() {
    WindowSink::Unregister(this);
    if (Inst == this) {
        Inst = nullptr;
    }
}

bool UIManager::Init() {
    m_FrameTime = 0;
    // The player owns the toolkit; without one (a bare unit test) the manager keeps its own.
    platform::ui::Toolkit* toolkit = nullptr;
    if (platform::engine::Player* player = platform::engine::Player::Current()) {
        toolkit = &player->GetToolkit();
    } else {
        if (m_Toolkit == nullptr) {
            m_Toolkit = std::make_unique<platform::ui::Toolkit>();
        }
        toolkit = m_Toolkit.get();
    }
    const platform::engine::Screen& screen = platform::engine::Screen::Instance();
    platform::ui::Stage& stage = toolkit->GetStage();
    stage.GetContentScale().Configure(828, 1470, platform::ui::ContentScale::MatchWidthOrHeight);
    stage.SetScreenSize(static_cast<float>(screen.GetWidth()),
                        static_cast<float>(screen.GetHeight()));
    m_WndMgr = std::make_unique<UIWndManager>();
    if (!m_WndMgr->Init()) {
        m_WndMgr.reset();
        return false;
    }
    return true;
}

platform::engine::Task<bool> UIManager::LoadAll() {
    std::vector<std::string> names(UI_SETTING_NAMES.begin(), UI_SETTING_NAMES.end());
    // The descriptions gather in a list of their own: a shut-down during the load drops this
    // task, and the loader's step must then have nothing of ours to write to.
    auto arrived = std::make_shared<decltype(m_SettingTextAssets)>();
    Loader::LoadCallBack step = [arrived](const Loader::AssetPtr& asset) {
        if (asset != nullptr) {
            (*arrived)[asset->m_Name] = asset;
        }
    };
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = Loader::Ins().LoadTextAssetsAsync(names, std::move(step), false);
    bool loaded = co_await load;
    for (auto& [name, asset] : *arrived) {
        m_SettingTextAssets[name] = std::move(asset);
    }
    if (m_SettingTextAssets.size() == UI_SETTING_NAMES.size()) {
        co_return true;
    }
    ZvLog::Error("Download File Error. File Count Error. UI Download Count:" +
                 std::to_string(m_SettingTextAssets.size()) +
                 "UI Setting Count: " + std::to_string(UI_SETTING_NAMES.size()));
    for (const std::string& name : names) {
        if (!m_SettingTextAssets.contains(name)) {
            ZvLog::Error("Download Failed. File: " + name);
        }
    }
    if (!loaded) {
        ZvLog::Error("Load UI Settings Failed.");
        co_return false;
    }
    co_return true;
}

bool UIManager::GameInit() {
    if (m_WndMgr == nullptr) {
        return false;
    }
    return m_WndMgr->GameInit();
}

void UIManager::UnInit() {
    if (m_WndMgr != nullptr) {
        m_WndMgr->UnInit();
        m_WndMgr.reset();
    }
    m_SettingTextAssets.clear();
    Loader::Ins().ReleaseUnReleaseHandle();
    m_FrameTime = 0;
}

void UIManager::FrameLoop(float dt) {
    m_FrameTime += dt;
    if (m_FrameTime <= kFrameInterval) {
        return;
    }
    if (m_WndMgr != nullptr) {
        m_WndMgr->FrameLoop(m_FrameTime);
    }
    m_FrameTime = 0;
}

void UIManager::Activate() {}

void UIManager::OnNotifyUI(int32_t evt) {
    if (m_WndMgr == nullptr) {
        return;
    }
    if (evt == EVENT_TYPE_N_EnterSceneCompleted) {
        m_WndMgr->HidePanel(UI_WND::WT_Login);
        ShowMainPanel();
        ProcessAutoOpenPanel();
    }
    m_WndMgr->OnNotifyUI(evt);
}

void UIManager::ShowMainPanel() {
    if (m_WndMgr == nullptr) {
        return;
    }
    m_WndMgr->HidePanel(UI_WND::WT_Main);
    m_WndMgr->HidePanel(UI_WND::WT_BattleMain);
    m_WndMgr->HideAllQueueWnd();
    UIGameHost* host = UIGameHost::Get();
    const int32_t mapID = host != nullptr ? host->GetClientMapID() : 0;
    if (mapID == kLobbyMapID) {
        if (!host->IsFirstLogin()) {
            m_WndMgr->ShowPanel(UI_WND::WT_Main);
        }
        host->OnSwitchMap(true);
        m_WndMgr->HidePanel(UI_WND::WT_SceneChatPanel);
        return;
    }
    m_WndMgr->ShowPanel(UI_WND::WT_BattleMain);
    if (host != nullptr) {
        host->OnSwitchMap(false);
    }
}

void UIManager::ProcessAutoOpenPanel() {
    if (m_WndMgr == nullptr) {
        return;
    }
    UIGameHost* host = UIGameHost::Get();
    const int32_t lastMapID = m_LastEnterMapID;
    m_LastEnterMapID = host != nullptr ? host->GetClientMapID() : 0;
    if (host == nullptr) {
        return;
    }
    switch (lastMapID) {
        case 61:
            m_WndMgr->ShowPanel(kTongMain, 1);
            break;
        case 71:
            host->ClearRankCD(kRankRune);
            m_WndMgr->ShowPanel(UI_WND::WT_ActivityMain);
            m_WndMgr->ShowPanel(kActivityRuneWnd);
            break;
        case 81:
            m_WndMgr->ShowPanel(UI_WND::WT_ActivityMain);
            m_WndMgr->ShowPanel(kActivityArenaWnd);
            break;
        case 91:
            m_WndMgr->ShowPanel(UI_WND::WT_ActivityMain);
            m_WndMgr->ShowPanel(UI_WND::WT_ChickenMainPanel);
            break;
        case 92:
            host->ClearRankCD(kRankLoopPvp);
            m_WndMgr->ShowPanel(kLoopPvPMainPanel, host->GetLoopActivityIndex() == 3 ? 1 : 0);
            break;
        case 93:
            host->ClearRemoteRankCD(kRemoteRankLoopBoss3);
            host->ClearRemoteRankCD(kRemoteRankLoopBoss4);
            m_WndMgr->ShowPanel(UI_WND::WT_LoopBossMainPanel,
                                host->GetLoopActivityIndex() == 4 ? 1 : 0);
            break;
        default:
            break;
    }
}

void UIManager::ShowPanel(UI_WND wnd, int32_t param1, int32_t param2) {
    if (m_WndMgr != nullptr) {
        m_WndMgr->ShowPanel(wnd, param1, param2);
    }
}

void UIManager::HidePanel(UI_WND wnd) {
    if (m_WndMgr != nullptr) {
        m_WndMgr->HidePanel(wnd);
    }
}

void UIManager::ShowLoginPanel() {
    if (CoverScreen* cover = CoverScreen::Get()) {
        cover->SetProgressVisible(false);
    }
    if (m_WndMgr != nullptr) {
        m_WndMgr->ShowPanel(UI_WND::WT_Login);
    }
}

void UIManager::ResetAllPanel() {
    if (m_WndMgr == nullptr) {
        return;
    }
    for (UI_WND wnd : {UI_WND::WT_Main, UI_WND::WT_BattleMain, UI_WND::WT_ConnectServerPanel,
                       UI_WND::WT_LoadingPanel}) {
        m_WndMgr->HidePanel(wnd);
    }
}

}  // namespace game
