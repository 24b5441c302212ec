#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/UIDef.h"

namespace game {

// The window contract: a window is created by id, shown with four parameters, hidden, and told
// of every event while it is shown.
class UIBasePanel {
public:
    explicit UIBasePanel(UI_WND wndType) : m_WndType(wndType) {}
    virtual ~UIBasePanel() = default;
    UIBasePanel(const UIBasePanel&) = delete;
    UIBasePanel& operator=(const UIBasePanel&) = delete;

    bool IsShow() const { return m_IsShow; }
    // The window manager's side of showing and hiding.
    void Show(int32_t param1, int32_t param2, int32_t param3, int32_t param4);
    void Hide();
    // Hides a shown window at once, without a hide animation, and runs its hide handling.
    // Headless windows have no animations, so this is Hide.
    void HideIgnoreAni() { Hide(); }

    // An event of the bus; the arguments are in EventManager::Inst().
    virtual void OnNotifyUI(int32_t evt) { (void)evt; }
    virtual void FrameLoop(float dt) { (void)dt; }
    // The preview of the newest chat line on the window's chat button. The chat store reaches the
    // windows that have such a button by id through this member; the others ignore it.
    virtual void ShowChatBtnMsg(const std::string& msg) { (void)msg; }
    // The hit flash on an NPC's head bar; only the head-bar window takes it.
    virtual void PlayHeadBarHitAni(uint32_t npcID) { (void)npcID; }
    // A window of which only a few members are built yet: its shows are traced like a bare
    // window's, so a headless run still shows where the player would be.
    virtual bool IsPreview() const { return false; }

    const UI_WND m_WndType;
    std::array<int32_t, 4> m_ShowParams{};

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    bool m_IsShow = false;
};

}  // namespace game
