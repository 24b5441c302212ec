/*
 * Shows three independent kinds of notice: short texts that rise and fade in rotating slots,
 * marquee texts that scroll one after another, and a banner for rank notices. Short texts play at
 * once and take over the slot next in turn. Marquee texts wait in a queue that FrameLoop drains
 * whenever the strip's countdown has run out. Banners are pulled one at a time through a hook, on
 * a sync event or when the previous banner is hidden, and _isShowNotify keeps a second one from
 * starting over the first.
 */
#include "ui/core/UINotifyPanel.h"

#include <algorithm>

#include "core/EventType.h"
#include "core/UIGameHost.h"
#include "core/ZvLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Tweens.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

constexpr int32_t kLobbyMapID = 1;
// Where a marquee text starts beyond the strip's right edge, where it ends beyond its left edge,
// and its speed in UI units a second.
constexpr float kSysMsgStartGap = 300.0f;
constexpr float kSysMsgEndGap = 100.0f;
constexpr float kSysMsgSpeed = 100.0f;
// The strip frees this long before its text has fully left it.
constexpr float kSysMsgEarlyClose = 1.0f;

// Banner sub-types: rank changes below, the season's end; any other shows no text.
constexpr uint8_t kLastRankChangeType = 2;
constexpr uint8_t kSeasonEndType = 3;
constexpr int32_t kLastTopPlace = 3;

platform::ui::Tweens* GetTweens() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    return toolkit != nullptr ? &toolkit->GetTweens() : nullptr;
}

// Without a host the map is 0, which is not the lobby, so no banner is taken.
int32_t ClientMapID() {
    const UIGameHost* host = UIGameHost::Get();
    return host != nullptr ? host->GetClientMapID() : 0;
}

// The banner's text for a rank notice.
std::string RoleNotifyText(const UINotifyPanel::RoleNotifyData& data) {
    // With nParam1 = 5 and nParam2 = 8 the rise text is chosen and formatted with 8 first, then 5.
    if (data.bySubType <= kLastRankChangeType) {
        const char* key = data.nParam1 < data.nParam2 ? "notify_rank_rise" : "notify_rank_reduce";
        return UICommonFun::FormatStr2(LAN_TYPE::UI, key, data.nParam2, data.nParam1);
    }
    if (data.bySubType == kSeasonEndType && data.nParam1 > 0) {
        // Place 3 still takes "notify_rank_end1" and place 4 takes "notify_rank_end2"; a place of
        // 0 or less falls through to the empty text.
        const char* key = data.nParam1 > kLastTopPlace ? "notify_rank_end2" : "notify_rank_end1";
        return UICommonFun::FormatStr2(LAN_TYPE::UI, key, data.nParam1);
    }
    return {};
}

// A slot is on screen from its show until its fade-out has ended.
bool IsSlotShown(const platform::ui::Component& com) {
    // Alpha alone is not enough: a notice just started has alpha 0 and counts as shown only
    // because its tweens are running.
    const platform::ui::Tweens* tweens = GetTweens();
    return com.visible() && (com.alpha() > 0 || (tweens != nullptr && tweens->IsTweening(&com)));
}

}  // namespace

void UINotifyPanel::Init() {
    UIBasePanel::Init();
    // A window without a row has a bare view and no layout to bind.
    if (GetSetting() == nullptr || m_View == nullptr) {
        return;
    }
    BindSlots("msg", _msgList, _msgBeginY);
    BindSlots("money", _moneyList, _moneyBeginY);
    _sysMsg = UIBind::Child<platform::ui::Component>(m_View, "sysMsg");
    if (_sysMsg != nullptr) {
        _sysMsg->SetVisible(false);
        m_SysMsgText = UIBind::Child<platform::ui::TextField>(_sysMsg, "msg");
        m_SysMsgBegin = UIBind::Trans(_sysMsg, "begin");
    }
    _curMsgIndex = 0;
    _curMoneyIndex = 0;
    _topNotify = UIBind::Child<platform::ui::Component>(m_View, "topNotify");
    if (_topNotify != nullptr) {
        m_TopTitle = UIBind::Ctrl(_topNotify, "title");
        m_TopContent = UIBind::Child<platform::ui::TextField>(_topNotify, "content");
        if (auto* close = UIBind::Child<platform::ui::Button>(_topNotify, "closeBtn")) {
            close->onClick.Add([this] { HideRoleNotify(); });
        }
    }
    m_TopShowIn = UIBind::Trans(m_View, "topNotifyShowIn");
}

// Looks up the children prefix1, prefix2 and so on up to kSlotCount. A missing one is skipped, so
// the list can be shorter than kSlotCount or empty. beginY ends up as the height of the last slot
// found, and every notice of that list starts from it.
void UINotifyPanel::BindSlots(const char* prefix, std::vector<NoticeSlot>& slots, float& beginY) {
    for (int32_t i = 1; i <= kSlotCount; ++i) {
        auto* com = UIBind::Child<platform::ui::Component>(m_View, prefix + std::to_string(i));
        if (com == nullptr) {
            continue;
        }
        com->SetVisible(false);
        beginY = com->y();
        slots.push_back({com, UIBind::Child<platform::ui::TextField>(com, "msg")});
    }
}

void UINotifyPanel::UnInit() {
    UIBasePanel::UnInit();
    // The slots hold plain pointers into the view; with the lists empty, PlayNotice returns early
    // instead of using them.
    _msgList.clear();
    _moneyList.clear();
}

void UINotifyPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // While the countdown runs no new text is taken. The frame that ends it only hides the strip,
    // so the next text starts in the following frame at the earliest.
    if (_closeSysTime > 0) {
        _closeSysTime -= dt;
        if (_closeSysTime <= 0 && _sysMsg != nullptr) {
            _sysMsg->SetVisible(false);
        }
        return;
    }
    ProcessShowSysNotify();
}

void UINotifyPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRoleNotifyData) {
        TryShowRoleNotify();
    }
}

void UINotifyPanel::ShowMsgNotify(const std::string& text) {
    // Recorded before the slots are tried, so the notice is kept and logged even when the layout
    // has none.
    m_ErrorNotices.push_back(text);
    ZvLog::Info("notice: " + text);
    PlayNotice(_msgList, _curMsgIndex, _msgBeginY, text, kMsgFadeOutDelay, kMsgFadeOutTime);
}

void UINotifyPanel::ShowMoneyNotify(const std::string& text) {
    PlayNotice(_moneyList, _curMoneyIndex, _moneyBeginY, text, kMoneyFadeOutDelay,
               kMoneyFadeOutTime);
}

// Takes the slot at index, restarts it with the new text and moves index on by one. With three
// slots the index runs 1, 2, 3; the 3 is out of range, so the next notice goes back to slot 0 and
// replaces the oldest text.
void UINotifyPanel::PlayNotice(std::vector<NoticeSlot>& slots, int32_t& index, float beginY,
                               const std::string& text, float fadeOutDelay, float fadeOutTime) {
    if (slots.empty()) {
        return;
    }
    const int32_t at = index >= 0 && index < static_cast<int32_t>(slots.size()) ? index : 0;
    NoticeSlot& slot = slots[static_cast<size_t>(at)];
    if (slot.msg != nullptr) {
        slot.msg->SetText(text);
    }
    slot.com->SetAlpha(0);
    slot.com->SetVisible(true);
    slot.com->SetY(beginY);
    if (platform::ui::Tweens* tweens = GetTweens()) {
        using platform::ui::TweenProperty;
        // The slot may still be fading from its previous notice. Its old tweens have to go before
        // the new ones are added, or they would keep changing the same alpha and height.
        tweens->Kill(slot.com);
        tweens->To(slot.com->Weak(), TweenProperty::Alpha, 0.0f, 1.0f, kFadeInTime);
        tweens->To(slot.com->Weak(), TweenProperty::Y, beginY - kNoticeRise, kRiseTime);
        // Waits out fadeOutDelay before it runs, so the fade-in above can finish first only if the
        // delay is at least kFadeInTime.
        tweens->To(slot.com->Weak(), TweenProperty::Alpha, 1.0f, 0.0f, fadeOutTime)
            .SetDelay(fadeOutDelay);
    }
    index = at + 1;
}

void UINotifyPanel::ShowSysNotify(const std::string& text) {
    m_SysNotices.push_back(text);
    ZvLog::Info("marquee: " + text);
    // Each repeat is an entry of its own and scrolls as a separate pass, behind the texts already
    // queued.
    for (int32_t i = 0; i < kSysNotifyRepeat; ++i) {
        _sysMsgList.push_back(text);
    }
}

void UINotifyPanel::ProcessShowSysNotify() {
    if (_sysMsgList.empty()) {
        return;
    }
    // Taken out before the strip is checked, so the queue drains even when the layout has no
    // strip.
    const std::string text = std::move(_sysMsgList.front());
    _sysMsgList.pop_front();
    if (_sysMsg == nullptr || m_SysMsgText == nullptr) {
        return;
    }
    m_SysMsgText->SetText(text);
    _sysMsg->SetVisible(true);
    if (m_SysMsgBegin != nullptr) {
        m_SysMsgBegin->Play();
    }
    const float stripWidth = _sysMsg->width();
    m_SysMsgText->SetX(stripWidth + kSysMsgStartGap);
    // Measured after SetText, since the distance and the duration depend on the new text.
    const float textWidth = m_SysMsgText->width();
    // A strip 600 wide and a text 400 wide give (400 + 600 + 200) / 100 = 12 seconds, and the
    // strip is freed after 11. Even with both widths 0 the duration is 2, so the countdown below
    // starts above zero.
    const float duration = (textWidth + stripWidth + 2 * kSysMsgEndGap) / kSysMsgSpeed;
    if (platform::ui::Tweens* tweens = GetTweens()) {
        tweens->To(m_SysMsgText->Weak(), platform::ui::TweenProperty::X, -kSysMsgEndGap - textWidth,
                   duration);
    }
    _closeSysTime = duration - kSysMsgEarlyClose;
    ZvLog::Info("marquee scroll: " + text);
}

void UINotifyPanel::TryShowRoleNotify() {
    if (!_isShowNotify) {
        ProcessRoleNotifyData();
    }
}

void UINotifyPanel::ProcessRoleNotifyData() {
    RoleNotifyData data;
    // The order of the tests matters: popRoleNotify takes the notice out, so it is called only on
    // the lobby map and once the hook is known to be set. Elsewhere the notice is left for a later
    // attempt.
    if (ClientMapID() != kLobbyMapID || !s_Hooks.popRoleNotify || !s_Hooks.popRoleNotify(data)) {
        return;
    }
    // A type whose page the layout lacks keeps the page shown.
    const int32_t page = static_cast<int32_t>(data.byType) - 1;
    // Types count from 1 and pages from 0: type 1 selects page 0, and type 0 gives -1, which is
    // refused.
    if (m_TopTitle != nullptr && page >= 0 && page < m_TopTitle->pageCount()) {
        m_TopTitle->SetSelectedIndex(page);
    }
    if (m_TopContent != nullptr) {
        m_TopContent->SetText(RoleNotifyText(data));
    }
    PlayRoleNotifyAni();
    _isShowNotify = true;
}

void UINotifyPanel::PlayRoleNotifyAni() {
    // Clears a running transition and a pending reverse, so that neither cuts the new banner
    // short.
    StopRoleNotifyAni();
    if (m_TopShowIn != nullptr) {
        m_TopShowIn->Play([this] { RoleNotifyAniCallback(); });
    }
}

// Runs when the banner has come in. It stays for kRoleNotifyHoldTime, then the same transition
// plays backwards and its end leads to HideRoleNotify.
void UINotifyPanel::RoleNotifyAniCallback() {
    DelayCall(kRoleNotifyHoldTime,
              DelayCallAction::Bind<&UINotifyPanel::PlayRoleNotifyAniReverse>(this));
}

void UINotifyPanel::PlayRoleNotifyAniReverse() {
    if (m_TopShowIn != nullptr) {
        m_TopShowIn->PlayReverse([this] { RoleNotifyAniReverseCallback(); });
    }
}

void UINotifyPanel::RoleNotifyAniReverseCallback() {
    HideRoleNotify();
}

// Reached from the close button and from the end of the reverse transition. The flag is cleared
// before the next notice is tried, because ProcessRoleNotifyData sets it again when it finds one;
// the other order would mark a showing banner as absent. Waiting notices thus follow one another
// without a new event.
void UINotifyPanel::HideRoleNotify() {
    StopRoleNotifyAni();
    if (_topNotify != nullptr) {
        _topNotify->SetVisible(false);
    }
    _isShowNotify = false;
    ProcessRoleNotifyData();
}

void UINotifyPanel::StopRoleNotifyAni() {
    if (m_TopShowIn != nullptr) {
        m_TopShowIn->Stop();
    }
    // Stopping the transition does not cancel a hold that is still waiting. Its delayed call is
    // found by binding the same method and object again and comparing; left in place, it would
    // later reverse the banner that came next.
    const DelayCallAction reverse =
        DelayCallAction::Bind<&UINotifyPanel::PlayRoleNotifyAniReverse>(this);
    std::erase_if(m_DelayCallInfos, [&](const auto& info) { return info->action == reverse; });
}

std::vector<std::string> UINotifyPanel::GetShownNotices() const {
    std::vector<std::string> shown;
    const size_t count = _msgList.size();
    // The slot the next notice takes holds the oldest one.
    for (size_t i = 0; i < count; ++i) {
        // With three slots and _curMsgIndex 1 the order is 1, 2, 0, oldest first. The remainder
        // also covers an index equal to the count, which PlayNotice leaves after using the last
        // slot.
        const NoticeSlot& slot = _msgList[(static_cast<size_t>(_curMsgIndex) + i) % count];
        if (slot.msg != nullptr && IsSlotShown(*slot.com)) {
            shown.push_back(slot.msg->text());
        }
    }
    return shown;
}

// Lists the short notices first, then the marquee text while its strip is visible, then the banner
// text if it is not empty. Money notices are not included.
std::vector<std::string> UINotifyPanel::GetReportTexts() const {
    std::vector<std::string> texts = GetShownNotices();
    if (_sysMsg != nullptr && _sysMsg->visible() && m_SysMsgText != nullptr) {
        texts.push_back(m_SysMsgText->text());
    }
    if (_isShowNotify && _topNotify != nullptr && _topNotify->visible() &&
        m_TopContent != nullptr && !m_TopContent->text().empty()) {
        texts.push_back(m_TopContent->text());
    }
    return texts;
}

}  // namespace game
