#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/Registered.h"
#include "core/UIDef.h"

namespace game {

// What the layers below the windows ask of the window side: the bus's events for the shown
// windows, windows opened, closed or looked at by id, the notices, the message box, the
// tooltip, the tutorial and achievement windows, the head-bar hit flash, the login window and
// the UI's sounds. Windows are named by id only, never by their classes. The UI root registers
// itself for as long as it exists; without one, events and requests go nowhere, and a window
// counts as not shown.
class WindowSink : public Registered<WindowSink> {
public:
    using Action = std::function<void()>;

    virtual ~WindowSink() = default;

    virtual void OnNotifyUI(int32_t evt) = 0;
    virtual void ShowPanel(UI_WND wnd, int32_t param1, int32_t param2) = 0;
    virtual void HidePanel(UI_WND wnd) = 0;

    // Whether the window exists and is shown.
    virtual bool IsPanelShown(UI_WND wnd) const {
        (void)wnd;
        return false;
    }
    // Hides the window at once, without its hide animation, when it exists.
    virtual void HidePanelIgnoreAni(UI_WND wnd) { (void)wnd; }
    // The preview of a chat line on the window's chat button, when the window exists.
    virtual void ShowChatPreview(UI_WND wnd, const std::string& preview) {
        (void)wnd;
        (void)preview;
    }
    // A ready text as an error notice, and a text as the system notice.
    virtual void ShowErrorNotice(const std::string& text) { (void)text; }
    virtual void ShowSysNotice(const std::string& text) { (void)text; }
    // The message box with one button of that title, or with an ok and a cancel button.
    virtual void ShowMsgBox(const std::string& msg, const std::string& title, Action action) {
        (void)msg;
        (void)title;
        (void)action;
    }
    virtual void ShowMsgBox(const std::string& msg, const std::string& okTitle, Action okAction,
                            const std::string& cancelTitle, Action cancelAction) {
        (void)msg;
        (void)okTitle;
        (void)okAction;
        (void)cancelTitle;
        (void)cancelAction;
    }
    // The tooltip with the title and the rich text.
    virtual void ShowTip(const std::string& title, const std::string& str) {
        (void)title;
        (void)str;
    }
    // The tutorial window on that step, and the window where an achievement kind is worked on.
    virtual void BeginGuide(int32_t guideID) { (void)guideID; }
    virtual void GotoAchieve(int32_t type) { (void)type; }
    // The hit flash on that NPC's head bar.
    virtual void PlayHeadBarHitAni(uint32_t npcID) { (void)npcID; }
    // The login window, the cover screen's progress hidden.
    virtual void ShowLoginPanel() {}
    // A UI sound of an asset path, played once; and the release of every UI sound played.
    virtual void PlayUISound(const std::string& path) { (void)path; }
    virtual void ReleaseUISounds() {}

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
