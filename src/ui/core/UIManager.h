#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/WindowSink.h"
#include "platform/assets/Asset.h"
#include "platform/engine/Task.h"
#include "platform/ui/Toolkit.h"

namespace game {

class UIBasePanel;
class UIWndManager;

// The window side of the client: starts the window registry, loads the UI package descriptions,
// opens the resident windows, throttles the windows' frame work and hands every event of the bus
// to the shown windows. The application owns it; tests replace its steps through the virtual
// operations.
class UIManager : public WindowSink {
public:
    // The window manager's frame work runs once more than this many seconds have gathered.
    static constexpr float kFrameInterval = 0.03f;

    // The UI package descriptions, each named after its package with the suffix "_fui".
    static constexpr std::array<const char*, 20> UI_SETTING_NAMES = {
        "avatar_fui", "bg_fui",      "card_fui",   "common_fui",   "Debug_fui",
        "friend_fui", "loading_fui", "login_fui",  "main_fui",     "player_fui",
        "quest_fui",  "rank_fui",    "rebate_fui", "season_fui",   "Tong_fui",
        "chat_fui",   "prize_fui",   "shop_fui",   "Activity_fui", "ActivityLoop_fui"};

    // The current window manager; null until one is created.
    static UIManager* Inst;

    UIManager();
    ~UIManager() override;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Creates the window registry; false when it does not start.
    virtual bool Init();
    // Loads the UI package descriptions into m_SettingTextAssets, keeping their handles until
    // UnInit. Missing descriptions are logged; they only fail the load when the asset loader
    // reports the load as failed too (a package without its description fails when a window of
    // it is created).
    virtual platform::engine::Task<bool> LoadAll();
    // The resident windows, among them the message box.
    virtual bool GameInit();
    // Destroys every window; safe to run twice and before Init.
    virtual void UnInit();

    void FrameLoop(float dt);
    // One logic frame of the window side.
    void Activate();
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
    void ShowLoginPanel();
    // Hides the lobby, battle, reconnect and loading windows.
    void ResetAllPanel();

    // Null before Init and after UnInit.
    std::unique_ptr<UIWndManager> m_WndMgr;
    // The UI toolkit, made by Init.
    std::unique_ptr<platform::ui::Toolkit> m_Toolkit;
    // The loaded package descriptions by asset name ("common_fui"...).
    std::unordered_map<std::string, std::shared_ptr<const platform::assets::Asset>>
        m_SettingTextAssets;

    // The map of the previous scene entry; 0 before the first.
    int32_t m_LastEnterMapID = 0;
    // Heights of the unsafe strips at the top and bottom of the screen, in UI units.
    int32_t m_TopArea = 0;
    int32_t m_BottomArea = 0;

private:
    float m_FrameTime = 0;
};

}  // namespace game
