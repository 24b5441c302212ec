#include "ui/core/UIManager.h"

#include "core/CoverScreen.h"
#include "core/ZvLog.h"
#include "services/Loader.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"

namespace game {

UIManager* UIManager::Inst = nullptr;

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
    m_Toolkit = std::make_unique<platform::ui::Toolkit>();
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
    m_WndMgr->AddPanel(std::make_unique<UIMessageBox>());
    m_WndMgr->AddPanel(std::make_unique<UINotifyPanel>());
    m_WndMgr->ShowPanel(UI_WND::WT_NotifyPanel);
    return true;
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
    if (m_WndMgr != nullptr) {
        m_WndMgr->OnNotifyUI(evt);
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
