/*
 * Runs the UI from start to shut-down: it sets up the toolkit, creates the resource and window
 * managers, passes them frames and events, and loads the texts and package assets they need. Init
 * has to succeed before GameInit can, and UnInit takes down what Init built. Events from the game
 * end up as windows shown or hidden through the window manager, which the methods check for null
 * because it exists only between Init and UnInit. Asset loads run as coroutines and hand their
 * results over once the loader answers.
 */
#include "ui/core/UIManager.h"

#include <algorithm>

#include "core/CoverScreen.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/UIGameHost.h"
#include "core/ZvLog.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Player.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Screen.h"
#include "platform/ui/ContentScale.h"
#include "services/Loader.h"
#include "services/SDK.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

UIManager* UIManager::Inst = nullptr;

namespace {

constexpr int32_t kLobbyMapID = 1;

// Ranking genres whose page cool-downs a return from their activity forgets.
constexpr int32_t kRankRune = 2;
constexpr int32_t kRankLoopPvp = 3;
// Remote genres are numbered apart from the ones above: 2 occurs in both sets, so each must go to
// its own clearing call.
constexpr int32_t kRemoteRankLoopBoss3 = 1;
constexpr int32_t kRemoteRankLoopBoss4 = 2;

// Feature windows reopened after leaving their activity's map.
constexpr UI_WND kTongMain = static_cast<UI_WND>(44);
constexpr UI_WND kActivityRuneWnd = static_cast<UI_WND>(66);
constexpr UI_WND kActivityArenaWnd = static_cast<UI_WND>(81);
// These are window numbers, not map numbers, though some values coincide: window 91 is reopened
// after map 92, while map 91 leads to another window.
constexpr UI_WND kLoopPvPMainPanel = static_cast<UI_WND>(91);

void Warn(const std::string& text) {
    platform::engine::EngineLog::Instance().Write(platform::engine::EngineLog::Severity::Warning,
                                                  text);
}

// The texture as the engine reads its bytes.
std::shared_ptr<platform::engine::Texture2D> DecodeTexture(const std::string& name,
                                                           const platform::assets::Asset& asset) {
    using platform::engine::Texture2D;
    const auto doc =
        platform::engine::Json::parse(asset.m_Bytes.begin(), asset.m_Bytes.end(), nullptr, false);
    platform::engine::ReadContext ctx(name, doc, &asset.m_Bytes);
    std::unique_ptr<Texture2D> read = Texture2D::Read(doc, ctx);
    if (read == nullptr) {
        return nullptr;
    }
    // The name must stay the one the asset was loaded under: the destroy hook set in Init passes
    // it to the loader to release the asset.
    read->SetName(name);
    return std::shared_ptr<Texture2D>(std::move(read));
}

std::shared_ptr<platform::engine::AudioClip> DecodeClip(const std::string& name,
                                                        const platform::assets::Asset& asset) {
    using platform::engine::AudioClip;
    const auto doc =
        platform::engine::Json::parse(asset.m_Bytes.begin(), asset.m_Bytes.end(), nullptr, false);
    platform::engine::ReadContext ctx(name, doc, &asset.m_Bytes);
    std::unique_ptr<AudioClip> read = AudioClip::Read(doc, ctx);
    if (read == nullptr) {
        return nullptr;
    }
    // As with textures, the sound destroy hook releases the asset by this name.
    read->SetName(name);
    return std::shared_ptr<AudioClip>(std::move(read));
}

platform::engine::Task<void> LoadPackageTexture(std::string name,
                                                std::shared_ptr<platform::ui::PackageItem> item) {
    if (item == nullptr || item->Owner() == nullptr) {
        Warn("Download ui async asset texture item is null.");
        co_return;
    }
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = Loader::Ins().LoadUITexture2DAssetAsync(name);
    Loader::AssetPtr asset = co_await load;
    std::shared_ptr<platform::engine::Texture2D> texture;
    if (asset == nullptr) {
        Warn("Download ui async asset texture not found: " + name);
    } else {
        texture = DecodeTexture(name, *asset);
        // A texture with more than one mip level is refused and the item gets null instead; a
        // count of 1 passes.
        if (texture != nullptr && texture->GetMipmapCount() > 1) {
            Warn("Download ui async asset settings for '" + name +
                 "' is wrong! Correct values are: (Generate Mip Maps=unchecked)");
            texture.reset();
        }
    }
    // Also called with null after a failed load, so the item still gets an answer. Custom
    // destruction goes with the destroy hooks that Init installs.
    item->SetAsset(std::move(texture), platform::ui::DestroyMethod::Custom);
}

platform::engine::Task<void> LoadPackageSound(std::string name,
                                              std::shared_ptr<platform::ui::PackageItem> item) {
    auto load = Loader::Ins().LoadUIAudioClipAssetAsync(name);
    Loader::AssetPtr asset = co_await load;
    // A sound item that went away meanwhile has nobody to take the answer.
    if (item == nullptr) {
        co_return;
    }
    item->SetAsset(asset != nullptr ? DecodeClip(name, *asset) : nullptr,
                   platform::ui::DestroyMethod::Custom);
}

}  // namespace

// Starts the load and returns at once; the item receives its asset later, from the detached task.
// Both handled kinds return inside the switch, so the error line is reached only by other kinds.
void UIManager::LOAD_UI_ASYNC_ASSET(const std::string& assetName, const std::string& extension,
                                    platform::ui::AssetKind kind,
                                    const std::shared_ptr<platform::ui::PackageItem>& item) {
    (void)extension;
    switch (kind) {
        case platform::ui::AssetKind::Texture:
            LoadPackageTexture(assetName, item).Detach();
            return;
        case platform::ui::AssetKind::Sound:
            LoadPackageSound(assetName, item).Detach();
            return;
    }
    ZvLog::Error(std::string("UI Async Download Asset Unkown Type:") +
                 platform::ui::AssetKindName(kind));
}

UIManager::UIManager() {
    // The newest manager becomes the current one, which is why the destructor clears the pointer
    // only if it still points to itself.
    Inst = this;
    WindowSink::Register(this);
}

UIManager::~UIManager() {
    WindowSink::Unregister(this);
    if (Inst == this) {
        Inst = nullptr;
    }
}

// Builds the parts in the order they depend on each other: toolkit, resources, windows, then the
// stage and the first layout. A false result means that a manager failed to start, and the later
// steps were not run.
bool UIManager::Init() {
    s_deltaTime = 0;
    // The player owns the toolkit; without one (a bare unit test) the manager keeps its own.
    if (platform::engine::Player* player = platform::engine::Player::Current()) {
        m_UseToolkit = &platform::ui::Toolkit::Of(*player);
    } else {
        // Made once and kept, so a second Init reuses the same toolkit.
        if (m_Toolkit == nullptr) {
            m_Toolkit = std::make_unique<platform::ui::Toolkit>();
        }
        m_UseToolkit = m_Toolkit.get();
    }
    platform::ui::Packages& packages = m_UseToolkit->GetPackages();
    // When a package destroys a texture or a sound, the loader is told by name to let go of the
    // asset behind it.
    packages.SetTextureDestroyHook([](const platform::engine::Texture2D& texture) {
        Loader::Ins().ReleaseUITexture2DAssets(texture.GetName());
    });
    packages.SetSoundDestroyHook([](const platform::engine::AudioClip& clip) {
        Loader::Ins().ReleaseUIAudioClipAssets(clip.GetName());
    });
    m_ResMgr = std::make_unique<UIResManager>();
    if (!m_ResMgr->Init()) {
        m_ResMgr.reset();
        return false;
    }
    m_WndMgr = std::make_unique<UIWndManager>();
    // A plain pointer into the resource manager, so that one has to be created first and destroyed
    // last; UnInit keeps to this.
    m_WndMgr->m_PackageRefs = m_ResMgr.get();
    if (!m_WndMgr->Init()) {
        m_WndMgr.reset();
        return false;
    }
    InitFGUI();
    // Added after InitFGUI, so the scaling done there cannot trigger it. The first layout comes
    // from the direct call below instead of a size event.
    m_SizeChangedToken = m_UseToolkit->GetRoot().onSizeChanged.Add([this] { OnSizeChange(); });
    AdapterScreen();
    if (s_Hooks.lobbyFightInit) {
        s_Hooks.lobbyFightInit();
    }
    return true;
}

void UIManager::InitFGUI() {
    platform::ui::Stage& stage = m_UseToolkit->GetStage();
    const platform::engine::Screen& screen = platform::engine::Screen::Instance();
    stage.SetScreenSize(static_cast<float>(screen.GetWidth()),
                        static_cast<float>(screen.GetHeight()));
    // Scales the toolkit the UI lives in, which need not be the newest one alive.
    stage.GetContentScale().Configure(kDesignWidth, kDesignHeight,
                                      platform::ui::ContentScale::MatchWidthOrHeight);
    // Reads the screen size back from the stage, so SetScreenSize has to come before it.
    stage.GetContentScale().Apply(stage.GetScreenWidth(), stage.GetScreenHeight(),
                                  m_UseToolkit->GetRoot());
    m_TouchDownToken = stage.onTouchBegin.Add([this] { OnStageTouchDown(); });
    // The stage's display node lives under the application's host, so it goes with it.
    platform::engine::Camera* camera = stage.GetCamera();
    platform::engine::Node* host = s_Hooks.hostNode ? s_Hooks.hostNode() : nullptr;
    if (camera != nullptr && host != nullptr) {
        camera->GetNode()->SetParent(host, false);
    }
}

// The listeners and the timer hold this manager's address, so they have to be removed before it is
// destroyed. The timer is found by the same key that OnSizeChange gave it.
void UIManager::UnInitFGUI() {
    if (m_UseToolkit == nullptr) {
        return;
    }
    m_UseToolkit->GetStage().onTouchBegin.Remove(m_TouchDownToken);
    m_UseToolkit->GetRoot().onSizeChanged.Remove(m_SizeChangedToken);
    m_UseToolkit->GetTimers().Remove(this);
    m_TouchDownToken = 0;
    m_SizeChangedToken = 0;
}

void UIManager::AdapterScreen() {
    if (m_UseToolkit == nullptr) {
        return;
    }
    const float factor = m_UseToolkit->GetStage().GetContentScale().factor();
    // Screen pixels divided by the scale factor give UI units, with the fraction cut off: 45
    // pixels at a factor of 2 become 22.
    m_TopArea = static_cast<int32_t>(SDK::Ins().GetScreenSafeAreaTop() / factor);
    const auto platform = platform::engine::Application::Instance().GetPlatform();
    const bool apple = platform == platform::engine::RuntimePlatform::IPhonePlayer ||
                       platform == platform::engine::RuntimePlatform::tvOS;
    m_BottomArea = apple ? static_cast<int32_t>(kAppleBottomInset / factor) : 0;
    if (m_WndMgr != nullptr) {
        // The windows lay themselves out after both areas are up to date.
        m_WndMgr->OnSizeChange();
    }
    if (s_Hooks.fitCamera) {
        s_Hooks.fitCamera(kDesignWidth / m_UseToolkit->GetRoot().GetActualHeight());
    }
}

// Only arms the timer; the new layout is made in DelayOnSizeChange when it fires.
void UIManager::OnSizeChange() {
    // Keyed by this manager: a later change re-arms the same timer, which then repeats for the
    // rest of the run.
    m_UseToolkit->GetTimers().Add(
        kSizeChangeInterval, 0, [this] { DelayOnSizeChange(); }, static_cast<const void*>(this));
}

void UIManager::DelayOnSizeChange() {
    AdapterScreen();
}

void UIManager::OnStageTouchDown() {
    // The touch listener lives until UnInitFGUI, which UnInit calls after the window manager is
    // gone, so a null here is possible.
    if (m_WndMgr != nullptr && m_UseToolkit != nullptr) {
        const platform::engine::Vec2 at = m_UseToolkit->GetStage().TouchPosition();
        m_WndMgr->PlayClickAni(at.x, at.y);
    }
}

platform::engine::Task<bool> UIManager::LoadAll() {
    std::vector<std::string> names(UI_SETTING_NAMES.begin(), UI_SETTING_NAMES.end());
    // The descriptions gather in a list of their own: a shut-down during the load drops this
    // task, and the loader's step must then have nothing of ours to write to.
    auto arrived = std::make_shared<decltype(m_SettingTextAssets)>();
    // Filed under the asset's own name, which must match the requested one for the checks below.
    // Null assets are left out, and a repeated name replaces the earlier entry.
    Loader::LoadCallBack step = [arrived](const Loader::AssetPtr& asset) {
        if (asset != nullptr) {
            (*arrived)[asset->m_Name] = asset;
        }
    };
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = Loader::Ins().LoadTextAssetsAsync(names, std::move(step), false);
    bool loaded = co_await load;
    // Merged into what is already there, so descriptions from an earlier call count towards the
    // total.
    for (auto& [name, asset] : *arrived) {
        m_SettingTextAssets[name] = std::move(asset);
    }
    // A full set is a success whatever the loader reported. With a short set each missing name is
    // logged, and the result is false only if the loader reported failure too.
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
    // Resources come first; if they fail, the windows are not initialised.
    if (m_WndMgr == nullptr || m_ResMgr == nullptr || !m_ResMgr->GameInit()) {
        return false;
    }
    return m_WndMgr->GameInit();
}

// Takes things down in reverse: windows before the resource manager they point to, and the
// toolkit's listeners after both.
void UIManager::UnInit() {
    if (m_WndMgr != nullptr) {
        m_WndMgr->UnInit();
        m_WndMgr.reset();
    }
    if (m_ResMgr != nullptr) {
        m_ResMgr->UnInit();
        m_ResMgr.reset();
    }
    if (s_Hooks.lobbyFightUnInit) {
        s_Hooks.lobbyFightUnInit();
    }
    UnInitFGUI();
    m_SettingTextAssets.clear();
    Loader::Ins().ReleaseUnReleaseHandle();
    if (m_UseToolkit != nullptr) {
        // Cleared this late so that textures and sounds destroyed during the steps above still
        // reach the loader.
        m_UseToolkit->GetPackages().SetTextureDestroyHook({});
        m_UseToolkit->GetPackages().SetSoundDestroyHook({});
    }
    s_deltaTime = 0;
}

void UIManager::FrameLoop(float dt) {
    s_deltaTime += dt;
    // Frames are gathered until their sum exceeds the interval; a sum equal to it still waits.
    // With an interval of 0.05, two frames of 0.03 cause one step of 0.06.
    if (s_deltaTime <= kFrameInterval) {
        return;
    }
    const float elapsed = s_deltaTime;
    // The whole sum is passed on and nothing carried over, so the steps vary in length but no time
    // is lost.
    s_deltaTime = 0;
    if (m_WndMgr != nullptr) {
        m_WndMgr->FrameLoop(elapsed);
    }
    if (s_Hooks.lobbyFightFrameMove) {
        s_Hooks.lobbyFightFrameMove(elapsed);
    }
}

void UIManager::Activate() {
    if (s_Hooks.lobbyFightActivate) {
        s_Hooks.lobbyFightActivate();
    }
}

void UIManager::OnNotifyUI(int32_t evt) {
    if (m_WndMgr == nullptr) {
        return;
    }
    if (evt == EVENT_TYPE_N_EnterSceneCompleted) {
        m_WndMgr->HidePanel(UI_WND::WT_Login);
        // The main window comes before the reopened ones because ShowMainPanel hides all queue
        // windows, which could close them again.
        ShowMainPanel();
        ProcessAutoOpenPanel();
    }
    // Forwarded last, so the windows opened above are already there when the event is passed on.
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
    // Without a host the map ID is 0, so this branch can use the host unchecked and the battle
    // window is shown instead.
    if (mapID == kLobbyMapID) {
        // On a first login the main window stays hidden, though the host is still told of the
        // switch.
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

// Reopens the window of the activity just left, chosen by the map entered before this one. After
// going from map 71 to map 1, the rune window opens over the activity window; the next entry then
// sees 1 and opens nothing.
void UIManager::ProcessAutoOpenPanel() {
    if (m_WndMgr == nullptr) {
        return;
    }
    UIGameHost* host = UIGameHost::Get();
    const int32_t lastMapID = m_LastEnterMapID;
    // Updated before the host check, so an entry without a host stores 0 and the earlier map is
    // forgotten.
    m_LastEnterMapID = host != nullptr ? host->GetClientMapID() : 0;
    if (host == nullptr) {
        return;
    }
    switch (lastMapID) {
        case 61:
            m_WndMgr->ShowPanel(kTongMain, 1);
            break;
        case 71:
            // Cleared before the window opens, so the old cool-down is already gone when it
            // appears.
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
            // Loop activity 3 passes 1 to the window, any other passes 0. The boss window below
            // does the same for activity 4.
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

// Without a window manager the request is dropped, not kept for later.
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
    // The cover's progress is hidden even when there is no window manager to show the login.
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
    // These are hidden one by one; the queue windows are closed separately below.
    for (UI_WND wnd : {UI_WND::WT_Main, UI_WND::WT_BattleMain, UI_WND::WT_ConnectServerPanel,
                       UI_WND::WT_LoadingPanel}) {
        m_WndMgr->HidePanel(wnd);
    }
    // A new login starts in no feature window: the stack the old account had open goes too.
    m_WndMgr->HideAllQueueWnd();
}

}  // namespace game
