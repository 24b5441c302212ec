/*
 * Shows how far a map has loaded, with a tip, and offers a reconnect when asked to. The first show
 * parameter is the starting percentage and the second the map id; loading events then move the
 * number until the scene is entered, which sets 100 and hides the panel.
 */
#include "ui/lobby/UILoadingPanel.h"

#include "core/Config.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

namespace game {

namespace {

// The lobby's map, whose loading shows a tip of its own.
constexpr int32_t kLobbyMapID = 1;

// Shared by the drawn tip and the report texts, so both name the same tip for a map.
std::string TipOf(int32_t mapID) {
    return UICommonFun::GetUIStr(mapID == kLobbyMapID ? "LoadingTips2" : "LoadingTips");
}

std::string PercentText(int32_t percent) {
    return std::to_string(percent) + "%";
}

void SetVisible(platform::ui::Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

}  // namespace

// On the early return the widget pointers stay null, which is why the methods below test them
// before use.
void UILoadingPanel::Init() {
    UIBasePanel::Init();
    // A bare window of a run without the window table has no layout to bind.
    if (m_View == nullptr || m_View->packageName().empty()) {
        return;
    }
    m_Percent = UIBind::Child<platform::ui::TextField>(m_View, "percentage");
    m_Tips = UIBind::Child<platform::ui::TextField>(m_View, "tips");
    m_DisConDesc = UIBind::Child<platform::ui::TextField>(m_View, "disconnectDesc");
    m_ReConBtn = UIBind::Child<platform::ui::RichText>(m_View, "reconnect");
    if (m_ReConBtn != nullptr) {
        m_ReConBtn->onClick.Add([this] { OnReconBtnClick(); });
    }
}

void UILoadingPanel::OnShow() {
    UIBasePanel::OnShow();
    // Must be copied before RefreshTip, which picks its text by this id.
    m_LoadMapID = m_ShowParam2;
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst(); toolkit && m_View) {
        // Made transparent first so the fade starts from nothing; without a toolkit the alpha is
        // left alone.
        m_View->SetAlpha(0);
        toolkit->GetTweens().To(m_View->Weak(), platform::ui::TweenProperty::Alpha, 0.0f, 1.0f,
                                kFadeTime);
    }
    RefreshPercent(m_ShowParam1);
    RefreshTip();
    // An earlier ShowReconnect may have left these two visible.
    SetVisible(m_DisConDesc, false);
    SetVisible(m_ReConBtn, false);
}

void UILoadingPanel::RefreshPercent(int32_t percent) {
    m_CurPercent = percent;
    if (m_Percent != nullptr) {
        m_Percent->SetText(PercentText(percent));
    }
}

void UILoadingPanel::RefreshTip() {
    if (m_Tips != nullptr) {
        m_Tips->SetText(TipOf(m_LoadMapID));
    }
}

void UILoadingPanel::ShowReconnect() {
    SetVisible(m_DisConDesc, true);
    SetVisible(m_ReConBtn, true);
}

void UILoadingPanel::OnReconBtnClick() {
    // The panel goes only when LoginServer returns true; otherwise it stays with its reconnect
    // text, so the player can tap again.
    if (DataManager::Inst != nullptr && DataManager::Inst->m_Login.LoginServer()) {
        Hide();
    } else {
        UICommonFun::ShowError(std::string(Config::CS1003));
    }
}

void UILoadingPanel::DelayHide() {
    Hide();
}

void UILoadingPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_W_OnLoadingScene) {
        RefreshPercent(EventManager::Inst().m_Arg1);
    } else if (evt == EVENT_TYPE_N_EnterSceneCompleted) {
        RefreshPercent(100);
        DelayHide();
    }
}

std::vector<std::string> UILoadingPanel::GetReportTexts() const {
    // Asked while the show is announced, before OnShow has drawn: what the show puts up.
    return {TipOf(m_ShowParam2), PercentText(m_ShowParam1)};
}

}  // namespace game
