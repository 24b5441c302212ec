#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UIDef.h"
#include "platform/engine/IndexBits.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Graph;
class MovieClip;
}  // namespace platform::ui

namespace game {

// Package references of the windows' views: one is taken when a window is created and given
// back when it is destroyed. The UI root installs its resource manager; without one, packages
// already added to the toolkit serve and nothing is counted.
class UIPackageRefs {
public:
    virtual ~UIPackageRefs() = default;
    virtual void LoadPackage(const std::string& name) = 0;
    virtual void UnLoadPackage(const std::string& name) = 0;
};

// The registry of windows by id: creates a window on its first show request from its row of
// the window table and the class table, shows, hides, toggles and finds windows, gives each
// shown window its sorting order, delivers every event to the shown windows, runs their frame
// step, destroys windows that stayed hidden past their time, and owns the black screen
// background and the tap effect.
class UIWndManager {
public:
    // Frame steps between two destruction sweeps, after the first.
    static constexpr uint32_t kCheckDestroyFrames = 60;
    // Ids the frame step and the sweep walk: 0 to 103.
    static constexpr int32_t kWndRange = 104;
    static constexpr int32_t kClickAniSortingOrder = 900;

    UIWndManager();
    ~UIWndManager();
    UIWndManager(const UIWndManager&) = delete;
    UIWndManager& operator=(const UIWndManager&) = delete;

    // Empties the registry and builds the screen background.
    bool Init();
    // Creates the tap effect and the always-present windows.
    bool GameInit();
    // Destroys every window and the decorations; safe to run twice.
    void UnInit();

    // The registered window of the id, or a new hidden one (null with an error line when its
    // row, its class or its view is missing); never shows it.
    UIBasePanel* CreatePanel(UI_WND wnd);
    template <class T>
    T* CreatePanel(UI_WND wnd) {
        return dynamic_cast<T*>(CreatePanel(wnd));
    }
    // Creates the window if needed, stores the parameters (always) and shows it.
    UIBasePanel* ShowPanel(UI_WND wnd, int32_t param1 = 0, int32_t param2 = 0, int32_t param3 = 0,
                           int32_t param4 = 0);
    template <class T>
    T* ShowPanel(UI_WND wnd, int32_t param1 = 0, int32_t param2 = 0, int32_t param3 = 0,
                 int32_t param4 = 0) {
        return dynamic_cast<T*>(ShowPanel(wnd, param1, param2, param3, param4));
    }
    // Never creates a window.
    UIBasePanel* GetPanel(UI_WND wnd) const;
    template <class T>
    T* GetPanel(UI_WND wnd) const {
        return dynamic_cast<T*>(GetPanel(wnd));
    }
    // Hides a shown window (one in its hide countdown counts as shown), otherwise shows it with
    // all parameters 0.
    void TogglePanel(UI_WND wnd);
    // The window's virtual Hide; nothing for an id without a window.
    void HidePanel(UI_WND wnd);
    // The window exists and its view is visible.
    bool IsPanelShow(UI_WND wnd) const;
    // Hides every shown queue window, collected first.
    void HideAllQueueWnd();

    // Registers a window made ahead of its first show, hidden, as creation would; a window
    // already registered under its id is dropped without its events. Null when creation fails.
    UIBasePanel* AddPanel(std::unique_ptr<UIBasePanel> panel);

    // The UI frame step with the summed frame time.
    void FrameLoop(float dt);
    // The destruction sweep.
    void CheckDestroyPanel();
    // Keeps the books of the three window events, then delivers the event to the shown windows,
    // the most recently shown first.
    void OnNotifyUI(int32_t evt);
    // Redraws the screen background and places every created window again.
    void OnSizeChange();

    void CreateClickAni();
    // The touch position in screen pixels.
    void PlayClickAni(float x, float y);
    void OnPlayClickAniEnd();

    void OnPanelShow(UI_WND wnd);
    void OnPanelHide(UI_WND wnd);
    void OnPanelDestory(UI_WND wnd);

    std::unordered_map<int32_t, std::unique_ptr<UIBasePanel>> m_AllPanels;
    // Shown windows, the earliest shown first.
    std::vector<UI_WND> m_AllEventPanels;
    platform::ui::MovieClip* m_ClickClip = nullptr;
    platform::ui::Component* m_BgCom = nullptr;
    platform::ui::Graph* m_BgImg = nullptr;
    platform::ui::Graph* m_BgMaskImg = nullptr;
    uint32_t m_NextCheckDestroyFrame = 0;
    std::unordered_map<int32_t, int32_t> m_LayerPanelCounts;

    // Not owned; installed by the UI root.
    UIPackageRefs* m_PackageRefs = nullptr;

    // What the registry reads of the application and the stores, above it: whether this is a
    // publish build (no debug console at start; unset counts as one) and the player's
    // screen-effect setting (the tap effect plays only when it is on; unset counts as off).
    using FlagFn = bool (*)();
    static inline FlagFn s_IsPublish = nullptr;
    static inline FlagFn s_ShowScreenEffect = nullptr;

private:
    UIBasePanel* Register(UI_WND wnd, std::unique_ptr<UIBasePanel> panel, const UIWndSetting* row);
    std::unique_ptr<platform::ui::Component> MakeView(UI_WND wnd, const UIWndSetting* row);
    void TakePackage(const std::string& package);
    void GivePackage(const std::string& package);

    // Windows destroyed while the registry is busy (a delivery, a frame step, a sweep) live until
    // it is done: the destroyed window may be the one whose handler is still running.
    int32_t m_BusyDepth = 0;
    std::vector<std::unique_ptr<UIBasePanel>> m_DestroyedPanels;
    // Views of windows made without a toolkit (bare registries in tests).
    std::vector<std::unique_ptr<platform::ui::Component>> m_UnrootedViews;
    // Ids in the walked range that were ever registered: the frame step and the sweep look only
    // these up, in id order. A bit outlives its window; the lookup then finds none.
    platform::engine::IndexBits m_WalkedIds;
};

}  // namespace game
