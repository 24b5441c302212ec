#pragma once
#include <cstdint>

#include "core/Registered.h"
#include "core/UIDef.h"

namespace game {

// What the layers below the windows ask of the window side: the bus's events for the shown
// windows, and windows opened or closed by id. The window manager registers itself for as long as
// it exists; without one, events and requests go nowhere.
class WindowSink : public Registered<WindowSink> {
public:
    virtual ~WindowSink() = default;

    virtual void OnNotifyUI(int32_t evt) = 0;
    virtual void ShowPanel(UI_WND wnd, int32_t param1, int32_t param2) = 0;
    virtual void HidePanel(UI_WND wnd) = 0;

    // Opens or closes a window when a window side is registered.
    static void Show(UI_WND wnd, int32_t param1 = 0, int32_t param2 = 0) {
        if (Get() != nullptr) {
            Get()->ShowPanel(wnd, param1, param2);
        }
    }
    static void Hide(UI_WND wnd) {
        if (Get() != nullptr) {
            Get()->HidePanel(wnd);
        }
    }
};

}  // namespace game
