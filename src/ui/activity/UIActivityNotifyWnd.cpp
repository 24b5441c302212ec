/*
 * Announces one of two team competitions, chosen by the first show parameter. OnShow keeps the
 * type in _showCompeteType, selects the page and loads the figure, and RefreshPanel then sets the
 * title, whose time variable RefreshTimeCD refills about once a second. The title depends on the
 * store's state, so a team info event redraws it. Figures are loaded on show and released on hide.
 */
#include "ui/activity/UIActivityNotifyWnd.h"

#include "core/EventType.h"
#include "data/CompeteData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

CompeteData* Compete() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_CompeteData : nullptr;
}

// The title key of the type as the store stands now.
std::string TitleKey(int32_t type) {
    // Three states: outside its time window the title announces the next opening; inside it, a
    // player who has joined sees the end title and others the join title.
    const CompeteData* compete = Compete();
    if (compete == nullptr || !compete->IsCompeteTimeOpen(type, false)) {
        return "compete_next_open_title";
    }
    return compete->IsJoinedInCompete(type) ? "compete_end_title" : "compete_join_title";
}

// The text with its "{name=default}" marker replaced by the value, as the text field shows it.
std::string WithVar(std::string text, const std::string& name, const std::string& value) {
    // Matches the start of the marker, so the default after the name may be anything: "Ends in
    // {time=0}" with "5m" becomes "Ends in 5m". A text with no marker, or one never closed by "}",
    // is returned unchanged.
    const std::size_t begin = text.find("{" + name);
    const std::size_t end = begin != std::string::npos ? text.find('}', begin) : begin;
    if (end != std::string::npos) {
        text.replace(begin, end - begin + 1, value);
    }
    return text;
}

}  // namespace

void UIActivityNotifyWnd::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _char = UIBind::Child<Loader>(m_View, "char");
    _timer = UIBind::Child<TextField>(m_View, "timer");
    UIBind::Ctrl(m_View, "wnds");
    const auto bind = [this](const char* name, auto action) {
        if (Button* button = UIBind::Child<Button>(m_View, name)) {
            button->onClick.Add(action);
        }
    };
    bind("n0.closeBtn", [this] { Hide(); });
    bind("ruleBtn", [this] { CompeteData::ShowCompeteRuleByCompeteType(_showCompeteType); });
    // Both buttons lead to the same handler, which goes by the competition type and not by the
    // button pressed.
    bind("joinBtn", [this] { OnJoinClick(); });
    bind("goBtn", [this] { OnJoinClick(); });
}

void UIActivityNotifyWnd::UnInit() {
    // Covers a teardown without a hide before it; after OnHide has released the figures there is
    // nothing left to give back.
    _baseFigure.Release();
    _racingFigure.Release();
    UIBasePanel::UnInit();
}

void UIActivityNotifyWnd::OnShow() {
    UIBasePanel::OnShow();
    _showCompeteType = m_ShowParam1;
    if (_showCompeteType == CompeteData::COMPETE_TYPE_BASE_IMPACT) {
        UIComFill::SetPage(m_View, "wnds", 1);
        _baseFigure.Load(_char, std::nullopt);
    } else if (_showCompeteType == CompeteData::COMPETE_TYPE_HERO_RACING) {
        UIComFill::SetPage(m_View, "wnds", 0);
        _racingFigure.Load(_char, std::nullopt);
    } else {
        // Leaves before RefreshPanel, since an unknown type has no page, figure or title to show.
        HideIgnoreAni();
        return;
    }
    RefreshPanel();
}

void UIActivityNotifyWnd::OnHide() {
    UIBasePanel::OnHide();
    _baseFigure.Release();
    _racingFigure.Release();
}

void UIActivityNotifyWnd::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnUpdateCompeteTeamInfo) {
        RefreshPanel();
    }
}

void UIActivityNotifyWnd::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    RefreshTimeCD(dt, false);
}

void UIActivityNotifyWnd::RefreshPanel() {
    if (_timer != nullptr) {
        // The text goes in before the time, because the time is a variable inside it. The forced
        // refresh then fills it at once instead of waiting for the next tick.
        _timer->SetText(UICommonFun::GetUIStr(TitleKey(_showCompeteType)));
    }
    RefreshTimeCD(0, true);
}

// Called on each pass with the elapsed time, or with force to skip the wait; either way the full
// interval starts again.
void UIActivityNotifyWnd::RefreshTimeCD(float dt, bool force) {
    _nextTimeCDRefresh -= dt;
    if (_nextTimeCDRefresh > 0 && !force) {
        return;
    }
    // Set rather than added to, so lateness is not made up: passes of 0.4 s bring the counter to
    // 0.6, 0.2 and -0.2, which means a refresh every 1.2 s.
    _nextTimeCDRefresh = _TIME_REFRESH_INTERVAL;
    const CompeteData* compete = Compete();
    if (_timer != nullptr && compete != nullptr) {
        _timer->SetVar("time",
                       compete->GetLeftTimeForNextTimeOpenOrEndTimeShowStr(_showCompeteType));
    }
}

void UIActivityNotifyWnd::OnJoinClick() {
    if (CompeteData* compete = Compete()) {
        if (_showCompeteType == CompeteData::COMPETE_TYPE_HERO_RACING) {
            compete->OnHeroRacingClick();
        } else if (_showCompeteType == CompeteData::COMPETE_TYPE_BASE_IMPACT) {
            compete->OnBaseImpactClick(true);
        }
    }
    // Closes the window whatever the store did with the click, even when there was no store.
    Hide();
}

std::vector<std::string> UIActivityNotifyWnd::GetReportTexts() const {
    // Told as the window shows, before its first drawing: read from the store.
    const CompeteData* compete = Compete();
    if (compete == nullptr) {
        return {};
    }
    // Reads the show parameter because _showCompeteType is not set until OnShow and may still hold
    // the type of an earlier show.
    const int32_t type = m_ShowParam1;
    if (type != CompeteData::COMPETE_TYPE_BASE_IMPACT &&
        type != CompeteData::COMPETE_TYPE_HERO_RACING) {
        return {"competition " + std::to_string(type)};
    }
    return {"competition " + std::to_string(type),
            WithVar(UICommonFun::GetUIStr(TitleKey(type)), "time",
                    compete->GetLeftTimeForNextTimeOpenOrEndTimeShowStr(type))};
}

}  // namespace game
