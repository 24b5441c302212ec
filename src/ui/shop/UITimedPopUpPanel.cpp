/*
 * Shows the trigger offers running now as tabs and, for the chosen one, its rewards, countdown,
 * model and claim or buy button. OnShow goes through RefreshTabs, which picks an offer and hands
 * over to RefreshPanel; a tab click or a sync event enters at RefreshPanel directly. The methods
 * share _showTriggerID: the panel and both buttons look the offer's config row up from it each
 * time. The pictures and the model taken during a show go back in ReleaseShown.
 */
#include "ui/shop/UITimedPopUpPanel.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "config/tables/SpecialTriggerSetting.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/Vector3.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/shop/AdWindowCommon.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace AdWindowCommon;

// The two constants have the same value but test different fields, triggetcondition and
// triggertype. Both matching gives the advert page, the condition alone gives the package page,
// and any other condition gives the card page.
constexpr int32_t kConditionReward = 1;
constexpr int32_t kTypeAdvertReward = 1;
const Vector3 kModelPosition{414, -585, 300};
constexpr float kModelScale = 200.0f;

const SpecialTriggerSetting* Trigger(int32_t triggerID) {
    return FindRow(&ConfigExport::GetSpecialTriggerSetting, triggerID);
}

const PresentSetting* Present(int32_t presentID) {
    return FindRow(&ConfigExport::GetPresentSetting, presentID);
}

// The card of the first card drop of the present; 0 for none.
int32_t FirstCardDrop(const PresentSetting* present) {
    if (present == nullptr) {
        return 0;
    }
    const auto card = static_cast<int32_t>(LogicDef::DROP_TYPE::dtCard);
    // The drop lists are parallel, so the loop stops at the shorter one: with three types and two
    // params the third type is not looked at.
    for (std::size_t i = 0; i < present->droptype.size() && i < present->dropparam.size(); ++i) {
        if (present->droptype[i] == card) {
            return present->dropparam[i];
        }
    }
    return 0;
}

// The button's text, greyed when the offer is used up.
void SetClaimButton(platform::ui::Button* button, bool usedUp, const std::string& title) {
    SetTitle(button, usedUp ? UICommonFun::GetUIStr("Collected") : title);
    SetGrayed(button, usedUp);
}

}  // namespace

UITimedPopUpPanel::UITimedPopUpPanel() : UIBasePanel(UI_WND::WT_TimedPopUpPanel) {}

// A window destroyed while shown lets its model go without the pool, which may be gone by then.
UITimedPopUpPanel::~UITimedPopUpPanel() {
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
}

void UITimedPopUpPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _modelBox = UIBind::Child<Graph>(m_View, "model");
    _adBg = UIBind::Child<Loader>(m_View, "adBg");
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _adBtn = UIBind::Child<Button>(m_View, "adBtn");
    _buyBtn = UIBind::Child<Button>(m_View, "buyBtn");
    _timer = UIBind::Child<TextField>(m_View, "timer");
    _dropListSingle = UIBind::Child<List>(m_View, "dropListSingle");
    _dropListHero = UIBind::Child<List>(m_View, "dropListHero");
    _tabBtnList = UIBind::Child<List>(m_View, "tabList");
    _typeCtrl = UIBind::Ctrl(m_View, "wndtype");
    if (_tabBtnList != nullptr) {
        _tabBtnList->itemRenderer = [this](int index, Object* row) { OnTabRender(index, row); };
    }
    // The handlers carry no offer id. They read _showTriggerID when clicked, so one registration
    // in Init serves whichever tab is chosen.
    if (_adBtn != nullptr) {
        _adBtn->onClick.Add([this] { OnAdBtnClick(); });
    }
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyBtnClick(); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UITimedPopUpPanel::UnInit() {
    // Destroyed while shown: what the show took is still given back.
    ReleaseShown();
    UIBasePanel::UnInit();
}

void UITimedPopUpPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshTabs();
    // An offer list that closed the window takes no pictures.
    if (!IsShow()) {
        return;
    }
    _adBgTexture.Load(_adBg);
    _bgTexture.Load(_bg);
}

void UITimedPopUpPanel::OnHide() {
    UIBasePanel::OnHide();
    ReleaseShown();
}

// Reached from both OnHide and UnInit, so it has to bear a second run when nothing is left to give
// back.
void UITimedPopUpPanel::ReleaseShown() {
    CardWindowCommon::ReleaseModel(_showObj, _modelBox);
    _showModelCardID = 0;
    _adBgTexture.Release();
    _bgTexture.Release();
}

void UITimedPopUpPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_timer != nullptr) {
        // The time left is worked out anew from the server time rather than by subtracting dt, so
        // uneven frames add no drift.
        _timer->SetVar("time", TimeLeft(_showEndTime));
    }
}

std::string UITimedPopUpPanel::TimeLeft(int32_t endTime) {
    // An end time of 1000 at server time 940 leaves 60 to format. At 1000 or later, or with an end
    // time of 0, the text is kNoTime.
    const int32_t left = ClampedMath::Sub(endTime, ServerTime());
    return endTime <= 0 || left <= 0 ? std::string(kNoTime)
                                     : UICommonFun::FormatTime(left, false, false);
}

// Searches the id and end time pairs for the offer. An offer with no entry gives 0, which TimeLeft
// shows as no time.
int32_t UITimedPopUpPanel::EndTime(const RebateData& rebates, int32_t triggerID) {
    const auto& ends = rebates.m_SpecialTriggerEndTimes;
    const auto end = std::find_if(ends.begin(), ends.end(),
                                  [&](const auto& entry) { return entry.first == triggerID; });
    return end != ends.end() ? end->second : 0;
}

void UITimedPopUpPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        // Only the panel is redrawn, not the tabs: an offer just claimed or bought keeps its tab
        // and selection, and its button turns grey.
        RefreshPanel();
    }
}

std::vector<std::string> UITimedPopUpPanel::GetReportTexts() const {
    // Told as the window comes up, before its tabs are built: the offers running now, and the
    // one the show asks for or the first.
    RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return {};
    }
    rebates->RefreshSpecialTriggerShowList();
    // This is a reference into RebateData, not a copy, so the list must not be refreshed again
    // while the code below uses it.
    const std::vector<int32_t>& running = rebates->m_ShowSpecialTrigger;
    if (running.empty()) {
        return {"no offer"};
    }
    std::vector<std::string> texts;
    for (int32_t id : running) {
        if (const SpecialTriggerSetting* trigger = Trigger(id)) {
            texts.push_back(TabTitle(*trigger, "offer " + std::to_string(id)));
        }
    }
    // With offers 4 and 9 running and 9 asked for, the texts are both tab titles, then "offer 9"
    // and its time left. If the one asked for is not running, offer 4 is reported.
    const bool asked = std::find(running.begin(), running.end(), m_ShowParam1) != running.end();
    const int32_t shown = asked ? m_ShowParam1 : running.front();
    texts.push_back("offer " + std::to_string(shown));
    texts.push_back("left " + TimeLeft(EndTime(*rebates, shown)));
    return texts;
}

// For a reward condition the title is a UI text filled with triggetparam2; otherwise triggetparam1
// is a card id and the title is that card's name. The fallback covers a missing card row or config
// manager.
std::string UITimedPopUpPanel::TabTitle(const SpecialTriggerSetting& trigger,
                                        const std::string& fallback) {
    if (trigger.triggetcondition == kConditionReward) {
        return UICommonFun::FormatStr2(LAN_TYPE::UI, "triggerBtn", trigger.triggetparam2);
    }
    const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, trigger.triggetparam1);
    if (card == nullptr || ConfigManager::Inst == nullptr) {
        return fallback;
    }
    return ConfigManager::Inst->GetCardName(card, 0);
}

void UITimedPopUpPanel::RefreshTabs() {
    RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    rebates->RefreshSpecialTriggerShowList();
    // A copy, so the tab indexes keep their meaning even if RebateData rebuilds its own list while
    // the window is open.
    _tabIDs = rebates->m_ShowSpecialTrigger;
    if (_tabIDs.empty()) {
        // OnShow tests IsShow after this call, because the window may have been hidden here.
        HideIgnoreAni();
        return;
    }
    if (_tabBtnList != nullptr) {
        // The rows have to exist before one of them can be selected below.
        _tabBtnList->SetNumItems(static_cast<int>(_tabIDs.size()));
    }
    const auto it = std::find(_tabIDs.begin(), _tabIDs.end(), m_ShowParam1);
    // With tabs 4 and 9, a show parameter of 9 selects index 1; a parameter of 0, or an offer no
    // longer running, falls back to index 0.
    const bool asked = m_ShowParam1 > 0 && it != _tabIDs.end();
    const int index = asked ? static_cast<int>(it - _tabIDs.begin()) : 0;
    if (_tabBtnList != nullptr) {
        _tabBtnList->SetSelectedIndex(index);
    }
    // Set here as well as in the tab's click handler, so that the panel has an offer to draw
    // before any click.
    _showTriggerID = _tabIDs[static_cast<std::size_t>(index)];
    RefreshPanel();
}

void UITimedPopUpPanel::OnTabRender(int index, platform::ui::Object* row) {
    using namespace platform::ui;
    auto* button = dynamic_cast<Button*>(row);
    if (button == nullptr || index < 0 || index >= static_cast<int>(_tabIDs.size())) {
        return;
    }
    const int32_t id = _tabIDs[static_cast<std::size_t>(index)];
    button->SetData(id);
    UIComFill::SetVisible(button, "red", false);
    if (const SpecialTriggerSetting* trigger = Trigger(id)) {
        // The button's present title is the fallback, so a tab whose card can't be found keeps the
        // text it had.
        button->SetTitle(TabTitle(*trigger, button->title()));
    }
    // Rows are rendered again on later shows, so the old handler is removed first; otherwise one
    // click would also choose the offers the row stood for before.
    button->onClick.Clear();
    button->onClick.Add([this, id] {
        if (id > 0) {
            _showTriggerID = id;
            RefreshPanel();
        }
    });
}

void UITimedPopUpPanel::RefreshPanel() {
    const SpecialTriggerSetting* trigger = Trigger(_showTriggerID);
    const RebateData* rebates = Rebates();
    if (trigger == nullptr || rebates == nullptr) {
        return;
    }
    // Kept in a member because FrameLoop reads it for the countdown.
    _showEndTime = EndTime(*rebates, _showTriggerID);
    // The advert branch sets no card, so without this reset RefreshModel would show the model of
    // the offer viewed before.
    _showModelCardID = 0;
    if (trigger->triggetcondition == kConditionReward &&
        trigger->triggertype == kTypeAdvertReward) {
        CardWindowCommon::SetPage(_typeCtrl, kTypeAdvert);
        if (const RebateSetting* reward = Rebate(trigger->triggertypeid)) {
            if (const PresentSetting* present = Present(reward->presentid)) {
                // Stops at the shortest of the three parallel lists. The text names count from 1,
                // so drop 0 fills "count1" and drop 2 fills "count3".
                for (std::size_t i = 0;
                     i < present->droptype.size() && i < present->dropparam.size() &&
                     i < present->dropcount.size();
                     ++i) {
                    SetOptionalText(
                        m_View, "count" + std::to_string(i + 1),
                        UICommonFun::GetDropShowCount(present->droptype[i], present->dropparam[i],
                                                      present->dropcount[i]));
                }
            }
            SetClaimButton(_adBtn, rebates->IsRebateCollected(trigger->triggertypeid),
                           UICommonFun::GetUIStr("free"));
        }
    } else {
        const bool package = trigger->triggetcondition == kConditionReward;
        CardWindowCommon::SetPage(_typeCtrl, package ? kTypePackage : kTypeCard);
        const RedeemSetting* redeem =
            FindRow(&ConfigExport::GetRedeemSetting, trigger->triggertypeid);
        // A package shows the first card among its pack's drops, and a card offer shows the card
        // that triggered it. A package without a card drop gives 0, and so no model.
        _showModelCardID =
            package ? FirstCardDrop(redeem != nullptr ? Present(redeem->presentid) : nullptr)
                    : trigger->triggetparam1;
        if (redeem != nullptr) {
            UIItemCom::FullPresentItemList(redeem->presentid,
                                           package ? _dropListHero : _dropListSingle);
            SetClaimButton(_buyBtn, rebates->IsRedeemFinish(trigger->triggertypeid),
                           UICommonFun::FormatStr2(LAN_TYPE::UI, "RMBCount", redeem->price));
        }
    }
    // Runs after both branches, since it works from the _showModelCardID they leave behind.
    RefreshModel();
}

void UITimedPopUpPanel::RefreshModel() {
    // The old model is taken down before the new look is known, so moving to an offer without a
    // card leaves the model box empty.
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
    if (_modelBox != nullptr) {
        _modelBox->ClearHolder();
    }
    const NpcRepresent* look =
        _showModelCardID > 0 ? UICommonFun::GetCardRepresent(_showModelCardID, 0) : nullptr;
    if (look != nullptr) {
        CardWindowCommon::ShowModel(_showObj, *look, kModelPosition, kModelScale, _modelBox, true);
    }
}

void UITimedPopUpPanel::OnAdBtnClick() {
    const SpecialTriggerSetting* trigger = Trigger(_showTriggerID);
    RebateData* rebates = Rebates();
    // The triggertypeid is a reward id for advert offers and a pack id for the rest. This test and
    // its opposite in OnBuyBtnClick keep an id from being sent as the wrong kind.
    if (trigger == nullptr || rebates == nullptr || trigger->triggertype != kTypeAdvertReward) {
        return;
    }
    // The claim is checked first: a collected reward plays no video.
    rebates->RequestRebate(trigger->triggertypeid, 0, 1);
}

void UITimedPopUpPanel::OnBuyBtnClick() {
    const SpecialTriggerSetting* trigger = Trigger(_showTriggerID);
    RebateData* rebates = Rebates();
    if (trigger == nullptr || rebates == nullptr || trigger->triggertype == kTypeAdvertReward) {
        return;
    }
    // Only the request goes out here; the button turns grey when the sync event brings
    // RefreshPanel round and the pack counts as finished.
    rebates->RequestRedeem(trigger->triggertypeid);
}

}  // namespace game
