#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/UIDef.h"
#include "platform/ui/Component.h"
#include "platform/ui/Object.h"
#include "ui/core/DelayCallAction.h"

namespace game {

struct UIWndSetting;

// The base of every window: its id, its view, its modal mask, the four parameters of its latest
// show request, its close time, its hide countdown and its delayed calls. It places the view,
// shows and hides it with an optional animation, schedules its destruction and fires the three
// window events through which the registry keeps its books; a window overrides the virtual
// operations for its own behaviour.
class UIBasePanel {
public:
    // Seconds a hide animation runs before the window is really hidden.
    static constexpr float kHideAniTime = 0.25f;
    // The image of the modal mask.
    static constexpr const char* kMaskUrl = "ui://common/i_gj_ty_80di";

    using DelayCallAction = game::DelayCallAction;

    UIBasePanel() = default;
    // A window of a known id, for windows made ahead of the registry (the registry sets the id
    // of the windows it creates anyway).
    explicit UIBasePanel(UI_WND wndType) : m_WndType(wndType) {}
    virtual ~UIBasePanel();
    UIBasePanel(const UIBasePanel&) = delete;
    UIBasePanel& operator=(const UIBasePanel&) = delete;

    // Lays the view out, then clears the delayed calls. Called once, before the view joins the
    // root.
    virtual void Init();
    // Clears the delayed calls and disposes the modal mask.
    virtual void UnInit();
    // Animated rows play the hide animation (the window stays shown for its countdown); others
    // hide at once.
    virtual void Hide();
    // Schedules the destruction when the row has a destroy time, fires UI_OnPanelHide and
    // clears the delayed calls.
    virtual void OnHide();
    // Clears the close time and the hide countdown and fires UI_OnPanelShow; an override reads
    // the show parameters after calling this.
    virtual void OnShow();
    // The hide countdown, then the delayed calls; the registry calls it only while shown.
    virtual void FrameLoop(float dt);
    // UnInit, then the view is disposed and UI_OnPanelDestory fires.
    virtual void Destory();
    virtual void OnNotifyUI(int32_t evt);
    virtual void PlayShowAni();
    virtual void PlayHideAni();

    // Nothing for a visible view; otherwise shows it, runs OnShow and, for an animated row, the
    // show animation.
    void Show();
    bool IsShow() const;
    // Hides a visible view at once and runs OnHide.
    void HideIgnoreAni();
    // A hidden window whose close time has passed (unsigned tick comparison).
    bool IsAutoDestory() const;
    // Places the view and the modal mask on the root.
    void OnSizeChange();
    // Runs the action once after delayTime seconds of shown time; a second request for an
    // equal action only restarts that entry's delay.
    void DelayCall(float delayTime, DelayCallAction action);

    // The window's title and key texts, for a headless run's trace of what the player sees;
    // empty unless a window reports some.
    virtual std::vector<std::string> GetReportTexts() const { return {}; }
    // "<what>: <id> | text | text": a window's line in a headless run's trace.
    static std::string ReportLine(const std::string& what, UI_WND wnd,
                                  const std::vector<std::string>& texts);
    // Logs the window's "window redrawn" line with these texts (by default those it reports),
    // for a redraw that a server answer or a player's tap made.
    void LogRedrawn() const { LogRedrawn(GetReportTexts()); }
    void LogRedrawn(const std::vector<std::string>& texts) const;

    // The preview of the newest chat line on the window's chat button. The chat store reaches the
    // windows that have such a button by id through this member; the others ignore it.
    virtual void ShowChatBtnMsg(const std::string& msg) { (void)msg; }
    // The hit flash on an NPC's head bar; only the head-bar window takes it.
    virtual void PlayHeadBarHitAni(uint32_t npcID) { (void)npcID; }

    UI_WND m_WndType = static_cast<UI_WND>(0);
    // Owned by the UI root once the window joins it; null after Destory.
    platform::ui::Component* m_View = nullptr;
    // Null for windows without a mask.
    platform::ui::Object* m_MaskBg = nullptr;
    int32_t m_ShowParam1 = 0;
    int32_t m_ShowParam2 = 0;
    int32_t m_ShowParam3 = 0;
    int32_t m_ShowParam4 = 0;
    // Tick (ms) at which the hidden window becomes due for destruction; 0 = not scheduled.
    uint32_t m_CloseTime = 0;
    // Seconds left of the hide animation; 0 = no hide in progress.
    float m_HideAniTime = 0;
    // Pending delayed calls in the order they were first requested.
    std::vector<std::unique_ptr<DelayCallInfo>> m_DelayCallInfos;

protected:
    // The window's row of the window table, fetched anew each time; null without one.
    const UIWndSetting* GetSetting() const;

private:
    void ClearDelayCalls();
    void FireWindowEvent(int32_t evt) const;
    void PlaceMask(float viewX, float viewY);
};

}  // namespace game
