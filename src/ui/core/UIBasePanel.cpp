/*
 * Runs a window through its life: laid out by Init, shown, ticked while visible, hidden at once or
 * after an animation, and later destroyed. What varies per window, such as animation, modality and
 * destroy time, is read from its table row when needed. Hiding can set a close time, which the
 * next show clears, and IsAutoDestory tells when it has passed. Delayed calls are counted down in
 * FrameLoop and dropped by OnHide.
 */
#include "ui/core/UIBasePanel.h"

#include <cmath>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
#include "core/ZvObjectPool.h"
#include "core/ZvTime.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

constexpr float kDesignWidth = 828.0f;
// The card detail sits this much below the centred position.
constexpr float kCardDetailOffset = 150.0f;

// While a window walks its delayed calls, the records its actions clear wait here until the
// action returns, so that the walk can tell its record from a new one made meanwhile.
const UIBasePanel* s_Walking = nullptr;
std::vector<std::unique_ptr<DelayCallInfo>> s_Cleared;

}  // namespace

UIBasePanel::~UIBasePanel() = default;

// Callers treat null as a row without options: the window then hides without animation, gets no
// close time from OnHide and is not laid out at all.
const UIWndSetting* UIBasePanel::GetSetting() const {
    if (ConfigManager::Inst == nullptr || !ConfigManager::Inst->m_Configs) {
        return nullptr;
    }
    return ConfigManager::Inst->m_Configs->GetUIWndSetting(static_cast<int32_t>(m_WndType));
}

void UIBasePanel::Init() {
    OnSizeChange();
    ClearDelayCalls();
}

void UIBasePanel::UnInit() {
    ClearDelayCalls();
    if (m_MaskBg != nullptr) {
        m_MaskBg->Dispose();
        m_MaskBg = nullptr;
    }
}

void UIBasePanel::Show() {
    if (m_View == nullptr || m_View->visible()) {
        return;
    }
    m_View->SetVisible(true);
    OnShow();
    const UIWndSetting* row = GetSetting();
    if (row != nullptr && row->showani != 0) {
        PlayShowAni();
    }
}

bool UIBasePanel::IsShow() const {
    return m_View != nullptr && m_View->visible();
}

void UIBasePanel::Hide() {
    const UIWndSetting* row = GetSetting();
    if (row != nullptr && row->showani != 0) {
        PlayHideAni();
    } else {
        HideIgnoreAni();
    }
}

void UIBasePanel::HideIgnoreAni() {
    // Keeps OnHide to one run per show, for instance when a window is hidden directly while its
    // hide countdown still runs.
    if (!IsShow()) {
        return;
    }
    m_View->SetVisible(false);
    OnHide();
}

void UIBasePanel::OnShow() {
    m_CloseTime = 0;
    m_HideAniTime = 0;
    FireWindowEvent(EVENT_TYPE_UI_OnPanelShow);
}

void UIBasePanel::OnHide() {
    const UIWndSetting* row = GetSetting();
    if (row != nullptr && row->destorytime > 0) {
        // Seconds become milliseconds: a destroy time of 30 at tick 5000 gives 35000.
        m_CloseTime = ZvTime::GetTickCount() + static_cast<uint32_t>(row->destorytime) * 1000u;
    }
    FireWindowEvent(EVENT_TYPE_UI_OnPanelHide);
    ClearDelayCalls();
}

void UIBasePanel::FrameLoop(float dt) {
    if (m_HideAniTime > 0) {
        // With kHideAniTime at 0.25 and frames of 0.1 s the rest goes 0.15, 0.05, -0.05, so the
        // third frame hides. OnHide then empties the delayed calls before the walk below starts.
        m_HideAniTime -= dt;
        if (m_HideAniTime <= 0) {
            m_HideAniTime = 0;
            HideIgnoreAni();
        }
    }
    // By position from the last entry: an action may empty the list (hiding or destroying the
    // window clears it), and the walk then visits only positions the list still reaches.
    const UIBasePanel* outer = std::exchange(s_Walking, this);
    // Going backwards, an erase at i moves only entries already visited. Unless an action empties
    // the list, a call it appends waits for the next frame. Of two calls due in one frame, the
    // later entry runs first.
    for (size_t i = m_DelayCallInfos.size(); i-- > 0;) {
        if (i >= m_DelayCallInfos.size()) {
            continue;
        }
        DelayCallInfo* info = m_DelayCallInfos[i].get();
        info->delayTime -= dt;
        if (info->delayTime > 0) {
            continue;
        }
        // The action runs on a copy: it may clear the list.
        DelayCallAction action = info->action;
        action();
        const bool cleared = !s_Cleared.empty();
        s_Cleared.clear();
        // The record is retired only if it still stands at i. The pointer test alone could be
        // fooled: had the cleared record been freed, a call requested by the action could get the
        // same address and be erased unrun, hence the flag and s_Cleared.
        if (cleared || i >= m_DelayCallInfos.size() || m_DelayCallInfos[i].get() != info) {
            continue;
        }
        info->delayTime = 0;
        // Emptied before pooling, so that an idle record does not keep the closure and its
        // captures alive.
        info->action = {};
        std::unique_ptr<DelayCallInfo> record = std::move(m_DelayCallInfos[i]);
        m_DelayCallInfos.erase(m_DelayCallInfos.begin() + static_cast<std::ptrdiff_t>(i));
        ZvObjectPool<DelayCallInfo>::Return(std::move(record));
    }
    s_Walking = outer;
}

void UIBasePanel::Destory() {
    UnInit();
    if (m_View != nullptr) {
        m_View->Dispose();
    }
    m_View = nullptr;
    m_MaskBg = nullptr;
    FireWindowEvent(EVENT_TYPE_UI_OnPanelDestory);
}

void UIBasePanel::OnNotifyUI(int32_t evt) {
    (void)evt;
}

void UIBasePanel::PlayShowAni() {
    UICommonFun::PlayShowAni(m_MaskBg, m_View);
}

void UIBasePanel::PlayHideAni() {
    m_HideAniTime = kHideAniTime;
    UICommonFun::PlayHideAni(m_MaskBg, m_View);
}

bool UIBasePanel::IsAutoDestory() const {
    // Strictly less: a close time of 35000 is due from tick 35001.
    return m_CloseTime != 0 && m_CloseTime < ZvTime::GetTickCount();
}

void UIBasePanel::OnSizeChange() {
    const UIWndSetting* row = GetSetting();
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (row == nullptr || m_View == nullptr || toolkit == nullptr) {
        return;
    }
    if (row->isbatching != 0) {
        m_View->SetBatching(true);
    }
    const platform::ui::Root& root = toolkit->GetRoot();
    const float width = root.width();
    const float height = root.height();
    const float top =
        UIManager::Inst != nullptr ? static_cast<float>(UIManager::Inst->m_TopArea) : 0;
    const float bottom =
        UIManager::Inst != nullptr ? static_cast<float>(UIManager::Inst->m_BottomArea) : 0;
    float x = 0;
    float y = 0;
    if (row->isfullscreen != 0) {
        m_View->SetSize(kDesignWidth, height - top - bottom);
        // On a root of 1000 by 1800 with 60 taken above and 40 below, the view becomes 828 by 1700
        // at (86, 60). A root narrower than 828 keeps x at 0.
        x = width > kDesignWidth ? (width - kDesignWidth) * 0.5f : 0;
        y = top;
    } else {
        x = std::trunc((width - m_View->width()) * 0.5f);
        y = top + std::trunc((height - top - bottom - m_View->height()) * 0.5f);
        if (m_WndType == UI_WND::WT_CardDetail) {
            y += kCardDetailOffset;
        }
    }
    m_View->SetXY(x, y);
    if (row->ismodal != 0) {
        PlaceMask(x, y);
    }
}

// Needs the view and the toolkit, which OnSizeChange has tested. The mask and its click handler
// are made once; later layouts only resize and move it.
void UIBasePanel::PlaceMask(float viewX, float viewY) {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (m_MaskBg == nullptr) {
        m_MaskBg = UICommonFun::CreateModalMask(*m_View, kMaskUrl);
        if (m_MaskBg == nullptr) {
            return;
        }
        const UIWndSetting* row = GetSetting();
        if (row != nullptr && row->modalclose != 0) {
            m_MaskBg->onClick.Add([this](platform::ui::EventContext&) { Hide(); });
        }
    }
    const platform::ui::Root& root = toolkit->GetRoot();
    m_MaskBg->SetSize(root.width(), root.height());
    // The mask's position is relative to the view, so the negated view position puts it at the
    // root's corner: a view at (86, 60) takes its mask at (-86, -60).
    m_MaskBg->SetXY(-viewX, -viewY);
}

void UIBasePanel::DelayCall(float delayTime, DelayCallAction action) {
    for (const std::unique_ptr<DelayCallInfo>& info : m_DelayCallInfos) {
        if (info->action == action) {
            info->delayTime = delayTime;
            return;
        }
    }
    std::unique_ptr<DelayCallInfo> info = ZvObjectPool<DelayCallInfo>::Get();
    info->delayTime = delayTime;
    info->action = std::move(action);
    m_DelayCallInfos.push_back(std::move(info));
}

void UIBasePanel::ClearDelayCalls() {
    // Dropped, not pooled.
    if (s_Walking == this) {
        for (std::unique_ptr<DelayCallInfo>& info : m_DelayCallInfos) {
            s_Cleared.push_back(std::move(info));
        }
    }
    m_DelayCallInfos.clear();
}

void UIBasePanel::FireWindowEvent(int32_t evt) const {
    EventManager::Inst().FireEvent(evt, static_cast<int32_t>(m_WndType), 0, 0, 0, 0, "");
}

std::string UIBasePanel::ReportLine(const std::string& what, UI_WND wnd,
                                    const std::vector<std::string>& texts) {
    // Gives for example "window redrawn: 12 | own place 3 | cups 40".
    std::string line = what + ": " + std::to_string(static_cast<int32_t>(wnd));
    for (const std::string& text : texts) {
        line += " | " + text;
    }
    return line;
}

void UIBasePanel::LogRedrawn(const std::vector<std::string>& texts) const {
    ZvLog::Info(ReportLine("window redrawn", m_WndType, texts));
}

}  // namespace game
