#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/RoleNotifyData.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Controller;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

// The always-shown notice layer: short notices that fade in, rise and fade out in three rotating
// slots (and three more for money), the marquee that scrolls the server's broadcasts across a
// strip three times each, and the rank banner at the top of the lobby that shows the player
// store's rank notices one at a time. Headless, each notice, broadcast and scroll is also written
// to the log, where the player of a terminal sees it.
class UINotifyPanel : public UIBasePanel {
public:
    using RoleNotifyData = game::RoleNotifyData;
    // What the banner needs of the player store, which lies above the window framework; the
    // application installs it at start-up. Unset, there is no rank notice to show.
    struct Hooks {
        // Takes the oldest rank notice out of the store's queue; false while the queue is empty.
        std::function<bool(RoleNotifyData& out)> popRoleNotify;
    };
    static inline Hooks s_Hooks;

    // The notice layer's numbers.
    static constexpr int32_t kSlotCount = 3;
    static constexpr float kNoticeRise = 50.0f;
    static constexpr float kFadeInTime = 0.1f;
    static constexpr float kRiseTime = 0.3f;
    static constexpr float kMsgFadeOutDelay = 1.0f;
    static constexpr float kMsgFadeOutTime = 2.0f;
    static constexpr float kMoneyFadeOutDelay = 0.3f;
    static constexpr float kMoneyFadeOutTime = 1.2f;
    // Each broadcast crosses the strip this many times in a row.
    static constexpr int32_t kSysNotifyRepeat = 3;
    // Seconds a banner holds once it has come in.
    static constexpr float kRoleNotifyHoldTime = 5.0f;

    UINotifyPanel() : UIBasePanel(UI_WND::WT_NotifyPanel) {}

    void Init() override;
    void UnInit() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    // A floating notice in the next of the three notice slots.
    void ShowMsgNotify(const std::string& text);
    // The same in the money slots, with a shorter fade-out.
    void ShowMoneyNotify(const std::string& text);
    // Queues a broadcast on the marquee, three times.
    void ShowSysNotify(const std::string& text);
    // Shows the next rank notice unless a banner is on screen.
    void TryShowRoleNotify();

    // The texts of the notice slots now on screen (shown and not yet faded out), oldest first.
    std::vector<std::string> GetShownNotices() const;
    // The notices, the marquee text and the banner now on screen.
    std::vector<std::string> GetReportTexts() const override;

    // Every notice shown, the oldest first.
    std::vector<std::string> m_ErrorNotices;
    // Every broadcast queued (once each), the oldest first.
    std::vector<std::string> m_SysNotices;

    // A notice slot of the view and its text.
    struct NoticeSlot {
        platform::ui::Component* com = nullptr;
        platform::ui::TextField* msg = nullptr;
    };
    std::vector<NoticeSlot> _msgList;
    std::vector<NoticeSlot> _moneyList;
    int32_t _curMsgIndex = 0;
    int32_t _curMoneyIndex = 0;
    float _msgBeginY = 0;
    float _moneyBeginY = 0;
    platform::ui::Component* _sysMsg = nullptr;
    // Seconds until the strip hides; 0 or less: the strip is free.
    float _closeSysTime = 0;
    std::deque<std::string> _sysMsgList;
    bool _isShowNotify = false;
    platform::ui::Component* _topNotify = nullptr;

private:
    void BindSlots(const char* prefix, std::vector<NoticeSlot>& slots, float& beginY);
    void PlayNotice(std::vector<NoticeSlot>& slots, int32_t& index, float beginY,
                    const std::string& text, float fadeOutDelay, float fadeOutTime);
    void ProcessShowSysNotify();
    void ProcessRoleNotifyData();
    void PlayRoleNotifyAni();
    void RoleNotifyAniCallback();
    void PlayRoleNotifyAniReverse();
    void RoleNotifyAniReverseCallback();
    void HideRoleNotify();
    // Ends the banner's animation and its pending hold, so that neither reaches a later banner.
    void StopRoleNotifyAni();

    platform::ui::TextField* m_SysMsgText = nullptr;
    platform::ui::Transition* m_SysMsgBegin = nullptr;
    platform::ui::Controller* m_TopTitle = nullptr;
    platform::ui::TextField* m_TopContent = nullptr;
    platform::ui::Transition* m_TopShowIn = nullptr;
};

}  // namespace game
