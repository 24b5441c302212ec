#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/WindowSink.h"
#include "platform/assets/Asset.h"
#include "platform/engine/Task.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIRunFlags.h"

namespace platform::ui {
class PackageItem;
enum class AssetKind;
}  // namespace platform::ui

namespace game {

class UIBasePanel;
class UIResManager;
class UIWndManager;

// What the UI root asks of the layers above it: the main camera's fit to the UI's shape (the
// presentation framework) and the drivers of the lobby fight (a window folder). The application
// installs them at start-up; an unset one is skipped.
struct UIRootHooks {
    // Receives 828 divided by the UI root's height, then fits the main camera.
    std::function<void(float uiAspect)> fitCamera;
    std::function<void()> lobbyFightInit;
    std::function<void()> lobbyFightUnInit;
    std::function<void()> lobbyFightActivate;
    std::function<void(float elapsedTime)> lobbyFightFrameMove;
    // The application's persistent host node, which holds the stage's display node.
    std::function<platform::engine::Node*()> hostNode;
};

// The window side of the client: starts the window registry, loads the UI package descriptions,
// opens the resident windows, throttles the windows' frame work and hands every event of the bus
// to the shown windows. The application owns it; tests replace its steps through the virtual
// operations.
class UIManager : public WindowSink {
public:
    // The window manager's frame work runs once more than this many seconds have gathered.
    static constexpr float kFrameInterval = 0.03f;
    // The design size the UI is laid out on.
    static constexpr float kDesignWidth = 828.0f;
    static constexpr float kDesignHeight = 1470.0f;
    // How often the screen is fitted again once its size has changed.
    static constexpr float kSizeChangeInterval = 0.05f;
    // The bottom inset of an iPhone or an Apple TV, in screen pixels.
    static constexpr float kAppleBottomInset = 20.0f;

    // The UI package descriptions, each named after its package with the suffix "_fui".
    static constexpr std::array<const char*, 20> UI_SETTING_NAMES = {
        "avatar_fui", "bg_fui",      "card_fui",   "common_fui",   "Debug_fui",
        "friend_fui", "loading_fui", "login_fui",  "main_fui",     "player_fui",
        "quest_fui",  "rank_fui",    "rebate_fui", "season_fui",   "Tong_fui",
        "chat_fui",   "prize_fui",   "shop_fui",   "Activity_fui", "ActivityLoop_fui"};

    // The current window manager; null until one is created.
    static UIManager* Inst;
    // The window registry of the UI root; null while there is none.
    static UIWndManager* Windows() { return Inst != nullptr ? Inst->m_WndMgr.get() : nullptr; }
    // The windows' flags of this run; null while there is no UI root.
    static UIRunFlags* RunFlags() { return Inst != nullptr ? &Inst->m_RunFlags : nullptr; }
    // One of them; off while there is no UI root, and set only while there is one.
    static bool RunFlag(bool UIRunFlags::*flag) {
        return Inst != nullptr && Inst->m_RunFlags.*flag;
    }
    static void SetRunFlag(bool UIRunFlags::*flag, bool on) {
        if (Inst != nullptr) {
            Inst->m_RunFlags.*flag = on;
        }
    }
    static inline UIRootHooks s_Hooks;
    // Frame time gathered since the last UI frame step.
    static inline float s_deltaTime = 0;

    // The toolkit asks for a texture or sound of a package through this; the answer comes later
    // and is handed to the item, to be given back through the release hooks.
    static void LOAD_UI_ASYNC_ASSET(const std::string& assetName, const std::string& extension,
                                    platform::ui::AssetKind kind,
                                    const std::shared_ptr<platform::ui::PackageItem>& item);

    UIManager();
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Installs the release hooks, starts the package counts and the window registry, sets the
    // toolkit up (content scaling, tap effect, size changes), fits the screen once and starts
    // the lobby fight; false when one of the two managers does not start.
    virtual bool Init();
    // Loads the UI package descriptions into m_SettingTextAssets, keeping their handles until
    // UnInit. Missing descriptions are logged; they only fail the load when the asset loader
    // reports the load as failed too (a package without its description fails when a window of
    // it is created).
    virtual platform::engine::Task<bool> LoadAll();
    // The resident packages, then the resident windows, among them the message box.
    virtual bool GameInit();
    // Destroys every window, removes the packages, textures and default font, stops the lobby
    // fight and the toolkit's handlers; safe to run twice and before Init.
    virtual void UnInit();

    // Gathers frame time; once more than kFrameInterval has gathered, the windows and then the
    // lobby fight step with the whole sum.
    void FrameLoop(float dt);
    // One logic frame of the window side: the lobby fight's tick.
    void Activate();
    // The insets from the safe area and the platform, the windows placed again and the camera
    // fitted to the UI root.
    void AdapterScreen();
    // Arms (or re-arms) the repeating size-change timer.
    void OnSizeChange();
    void DelayOnSizeChange();
    // Every touch-down on the stage plays the tap effect there.
    void OnStageTouchDown();
    // The page of the "platform" controllers of the lobby and the battle room.
    static int32_t GetPlatformIndex() { return 1; }
    // The toolkit the UI lives in: the player's, or the manager's own without a player.
    platform::ui::Toolkit* GetToolkit() const { return m_UseToolkit; }
    // Routes an event: entering a scene puts up the lobby or the battle screen and reopens the
    // feature window of the scene left; the show, hide and destroy notices keep the shown list
    // and the registry. Then the shown windows hear it, the most recently shown first.
    void OnNotifyUI(int32_t evt) override;
    // Hides the lobby, the battle screen and the queue windows, then shows the lobby on the lobby
    // map (unless this is the first login) or the battle screen on any other map.
    void ShowMainPanel();
    // Reopens the feature window of the scene the player left, then remembers the current map.
    void ProcessAutoOpenPanel();
    // Open and close windows of the registry; nothing before Init.
    void ShowPanel(UI_WND wnd, int32_t param1, int32_t param2) override;
    void HidePanel(UI_WND wnd) override;
    // Hides the cover screen's progress and shows the login window.
    void ShowLoginPanel() override;
    // The other requests of the layers below, carried out on the windows of the registry and on
    // the toolkit's sounds; nothing before Init.
    bool IsPanelShown(UI_WND wnd) const override;
    void HidePanelIgnoreAni(UI_WND wnd) override;
    void ShowChatPreview(UI_WND wnd, const std::string& preview) override;
    void ShowErrorNotice(const std::string& text) override;
    void ShowSysNotice(const std::string& text) override;
    void ShowMsgBox(const std::string& msg, const std::string& title, Action action) override;
    void ShowMsgBox(const std::string& msg, const std::string& okTitle, Action okAction,
                    const std::string& cancelTitle, Action cancelAction) override;
    void ShowTip(const std::string& title, const std::string& str) override;
    void BeginGuide(int32_t guideID) override;
    void GotoAchieve(int32_t type) override;
    void PlayHeadBarHitAni(uint32_t npcID) override;
    // Plays through the toolkit of the newest player, whether or not Init has run.
    void PlayUISound(const std::string& path) override;
    void ReleaseUISounds() override;
    // Hides the lobby, battle, reconnect and loading windows, then every queue window.
    void ResetAllPanel();

    // Null before Init and after UnInit.
    std::unique_ptr<UIResManager> m_ResMgr;
    std::unique_ptr<UIWndManager> m_WndMgr;
    // The unsafe strips at the top and bottom of the screen, in UI units.
    int32_t m_TopArea = 0;
    int32_t m_BottomArea = 0;
    // The UI toolkit, made by Init.
    std::unique_ptr<platform::ui::Toolkit> m_Toolkit;
    // The loaded package descriptions by asset name ("common_fui"...).
    std::unordered_map<std::string, std::shared_ptr<const platform::assets::Asset>>
        m_SettingTextAssets;

    // The map of the previous scene entry; 0 before the first.
    int32_t m_LastEnterMapID = 0;
    UIRunFlags m_RunFlags;
    // The UI sounds played so far, each once, in the order of their first play.
    std::vector<std::string> m_LoadedAudioAssistNames;
    // Set by a debug-console command; nothing else reads it.
    bool m_UseSpineModel = false;

private:
    void InitFGUI();
    void UnInitFGUI();

    platform::ui::Toolkit* m_UseToolkit = nullptr;
    uint64_t m_TouchDownToken = 0;
    uint64_t m_SizeChangedToken = 0;
};

}  // namespace game
