#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/UIDef.h"
#include "ui/core/UIBasePanel.h"

namespace game {

// The registry of windows: creates a window on its first show, shows and hides it, and hands
// events and frame work to the shown windows, the most recently shown first. Until the window
// table is loaded a window is a bare window of its id. The windows live above this registry: the
// application registers the type of each window id that is built.
class UIWndManager {
public:
    using PanelFactory = std::function<std::unique_ptr<UIBasePanel>()>;

    // The window type of an id; a later registration replaces an earlier one.
    static void RegisterPanelType(UI_WND wnd, PanelFactory factory);
    bool Init();
    // Destroys every window; safe to run twice.
    void UnInit();

    // Creates the window on first show, stores the parameters and shows it; a shown window
    // becomes the most recently shown. A window whose class is not built (or only previewed) logs
    // "window shown: <id>", so a headless run shows where the player would be.
    UIBasePanel* ShowPanel(UI_WND wnd, int32_t param1 = 0, int32_t param2 = 0, int32_t param3 = 0,
                           int32_t param4 = 0);
    // An id without a registered window is ignored.
    void HidePanel(UI_WND wnd);
    // Hides every shown window whose row of the window table marks it a queue window, closing
    // the stack of feature windows in one go.
    void HideAllQueueWnd();
    // The window exists and is shown.
    bool IsPanelShow(UI_WND wnd) const;
    // Never creates a window.
    UIBasePanel* GetPanel(UI_WND wnd) const;
    // The window of an id, created hidden; a bare window for ids whose window is not built.
    static std::unique_ptr<UIBasePanel> CreatePanel(UI_WND wnd);
    // Registers a window created ahead of its first show (hidden).
    UIBasePanel* AddPanel(std::unique_ptr<UIBasePanel> panel);

    void FrameLoop(float dt);
    void OnNotifyUI(int32_t evt);

    std::unordered_map<int32_t, std::unique_ptr<UIBasePanel>> m_AllPanels;
    // Shown windows, the earliest shown first.
    std::vector<UI_WND> m_ShowOrder;
};

}  // namespace game
