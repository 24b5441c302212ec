/*
 * Sells card draws and shows what the player can pay with. A click on a buy button checks the
 * price, locks the buttons by a controller page and starts a delay; when the delay ends, the
 * request goes to the server, the pack opening window comes up and the lock is lifted. The lock
 * page and the remembered kind of draw are the state shared between the click and the delayed
 * step. Balances and milestones are redrawn from the data store when their sync events arrive.
 * Models and the background picture are taken on show and given back on hide.
 */
#include "ui/shop/UIBuyCardPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/RebateSetting.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/DrawWindowCommon.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace DrawWindowCommon;

DataManager* Data() {
    return DataManager::Inst;
}

// Without a data store this is 0, which sends the ten draw to its gold price.
int32_t Tickets() {
    const DataManager* data = Data();
    return data != nullptr ? data->m_Player.GetCurrency(
                                 static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctBuyCard10))
                           : 0;
}

const RebateSetting* Rebate(int32_t id) {
    return FindRow(&ConfigExport::GetRebateSetting, id);
}

int32_t Progress(int32_t id) {
    const DataManager* data = Data();
    return data != nullptr ? data->m_Rebate.GetAchieveCount(id) : 0;
}

bool CanClaim(int32_t id) {
    const DataManager* data = Data();
    return data != nullptr && data->m_Rebate.CanGetRebate(id, true, false);
}

// "done/goal"; empty for a reward without a row.
std::string MilestoneText(int32_t id) {
    const RebateSetting* row = Rebate(id);
    return row != nullptr ? std::to_string(Progress(id)) + "/" + std::to_string(row->achievecount)
                          : std::string();
}

// This helper and the three below skip a null widget, so a view that lacks one of the children
// still draws the others.
void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void SetTitle(platform::ui::Button* button, int32_t value) {
    if (button != nullptr) {
        button->SetTitle(std::to_string(value));
    }
}

void SetPage(platform::ui::Controller* ctrl, int page) {
    if (ctrl != nullptr) {
        ctrl->SetSelectedIndex(page);
    }
}

void SetVisible(platform::ui::Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

// The model of a UI resource in a graph of the window, made on first use; a resource without a
// path shows nothing.
void ShowResModel(std::unique_ptr<EngineObj>& handle, int32_t resID, platform::ui::Graph* graph,
                  const Vector3& pos, float scale) {
    // The path is checked before a model is taken. With an empty path the handle stays null, so
    // the next ShowModel tries the background and the pack again.
    const std::string path = ResPath(resID);
    if (path.empty()) {
        return;
    }
    if (handle == nullptr) {
        handle = TakeModel();
    }
    handle->LoadUICharacter(path, pos, scale, 0.0f, graph, false, "battle_idle");
}

}  // namespace

UIBuyCardPanel::UIBuyCardPanel() : UIBasePanel(UI_WND::WT_BuyCardPanel) {}

// A window destroyed while shown lets its models go without the pool, which may be gone by then.
UIBuyCardPanel::~UIBuyCardPanel() {
    for (std::unique_ptr<EngineObj>* handle : {&_effectBgObj, &_showObj, &_effectTopObj}) {
        if (*handle != nullptr) {
            (*handle)->UnInit();
        }
    }
}

void UIBuyCardPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "drawbg");
    _count1 = UIBind::Child<TextField>(m_View, "giftValue1");
    _count2 = UIBind::Child<TextField>(m_View, "giftValue2");
    _coverBar = UIBind::Child<ProgressBar>(m_View, "drawBar");
    _effectBg = UIBind::Child<Graph>(m_View, "effectBg");
    _effectObj = UIBind::Child<Graph>(m_View, "effectObj");
    _effectTop = UIBind::Child<Graph>(m_View, "effectTop");
    _giftBox1 = UIBind::Child<Button>(m_View, "box1");
    _giftBox2 = UIBind::Child<Button>(m_View, "box2");
    _goldBtn = UIBind::Child<Button>(m_View, "diamond");
    _moneyBtn = UIBind::Child<Button>(m_View, "money");
    _currencyBtn = UIBind::Child<Button>(m_View, "draw");
    _oneBtn = UIBind::Child<Button>(m_View, "buy1");
    _tenBtn = UIBind::Child<Button>(m_View, "buy10");
    _buyCtrl = UIBind::Ctrl(m_View, "buy");
    // Both buy buttons have a controller named "state", so each is looked up on its own button and
    // not on the view.
    _oneState = UIBind::Ctrl(_oneBtn, "state");
    _tenDraw = UIBind::Ctrl(_tenBtn, "draw");
    _tenState = UIBind::Ctrl(_tenBtn, "state");
    auto onClick = [](Button* button, auto handler) {
        if (button != nullptr) {
            button->onClick.Add(handler);
        }
    };
    // The two gift boxes open the same window and differ in the milestone id they pass.
    auto openBox = [](int32_t rebateID) {
        if (UIWndManager* windows = UIManager::Windows()) {
            windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, 1, rebateID, 1, 0);
        }
    };
    onClick(_giftBox1, [openBox] { openBox(kRebate1); });
    onClick(_giftBox2, [openBox] { openBox(kRebate2); });
    onClick(UIBind::Child<Button>(m_View, "ruleBtn"),
            [] { UICommonFun::ShowRulePanel(kRuleType); });
    onClick(_goldBtn, [] { UICommonFun::OnGoldAddBtnClick(); });
    onClick(_moneyBtn, [] { UICommonFun::OnMoneyAddBtnClick(); });
    onClick(UIBind::Child<Button>(m_View, "bg.backBtn"), [this] { Hide(); });
    onClick(_oneBtn, [this] { OnBuyBtnClick(false); });
    onClick(_tenBtn, [this] { OnBuyBtnClick(true); });
}

void UIBuyCardPanel::OnShow() {
    UIBasePanel::OnShow();
    // A load that succeeds is counted, so that OnHide can release the picture just as often; a
    // failed load adds nothing to release.
    if (LoadPicture(_bg, kBgTexture, std::nullopt)) {
        ++_bgLoads;
    }
    SetVisible(_oneBtn, true);
    SetVisible(_tenBtn, true);
    RefreshBase();
    RefreshBoxInfo();
    ShowModel(1);
}

void UIBuyCardPanel::OnHide() {
    UIBasePanel::OnHide();
    // The base behaviour dropped a pending draw: the buttons must not stay locked for the next
    // show.
    SetPage(_buyCtrl, kBuyIdle);
    ReleaseModels();
    // Counts down to zero, so a second hide in a row releases nothing more.
    for (; _bgLoads > 0; --_bgLoads) {
        ReleasePicture(kBgTexture);
    }
    if (DataManager* data = Data()) {
        data->m_Rebate.CheckAutoShowSpecialTrigger();
    }
}

void UIBuyCardPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerMoney:
        case EVENT_TYPE_N_OnSyncPlayerGold:
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
            RefreshBase();
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncBuyCardList:
            RefreshBoxInfo();
            break;
        default:
            break;
    }
}

std::vector<std::string> UIBuyCardPanel::GetReportTexts() const {
    const DataManager* data = Data();
    const int32_t gold = data != nullptr ? data->m_Player.m_Gold : 0;
    return {"gold " + std::to_string(gold), "tickets " + std::to_string(Tickets()),
            "milestones " + MilestoneText(kRebate1) + " " + MilestoneText(kRebate2)};
}

void UIBuyCardPanel::RefreshBase() {
    const DataManager* data = Data();
    const int32_t gold = data != nullptr ? data->m_Player.m_Gold : 0;
    const int32_t tickets = Tickets();
    SetTitle(_goldBtn, gold);
    SetTitle(_moneyBtn, data != nullptr ? data->m_Player.m_Money : 0);
    SetTitle(_currencyBtn, tickets);
    // Page 1 marks a price the gold does not cover: 199 gold selects page 1 and 200 selects page
    // 0.
    SetPage(_oneState, gold < ONE_COST ? 1 : 0);
    // A single ticket covers the whole ten draw. The button's "state" page is about gold, so it is
    // set in the other branch alone.
    if (tickets >= 1) {
        SetPage(_tenDraw, kDrawTicket);
    } else {
        SetPage(_tenDraw, kDrawGold);
        SetPage(_tenState, gold < TEN_COST ? 1 : 0);
    }
}

// Until the first milestone is reached its progress fills the lower half of the bar; after that
// the second milestone is measured over the whole bar, from zero and not from the middle. With
// goals of 10 and 20, progress 5 on the first gives 25, and once that is done, progress 12 on the
// second gives 60. A missing first row goes straight to the second, and a missing second row gives
// a full bar.
int32_t UIBuyCardPanel::GetBarValue() {
    const RebateSetting* first = Rebate(kRebate1);
    const RebateSetting* second = Rebate(kRebate2);
    if (first != nullptr && Progress(kRebate1) < first->achievecount) {
        // The goal is the divisor, so a goal of zero must not reach Ratio.
        return first->achievecount > 0
                   ? ClampedMath::Ratio(Progress(kRebate1), 50, first->achievecount)
                   : 0;
    }
    if (second != nullptr) {
        const int32_t done = Progress(kRebate2);
        if (done >= second->achievecount) {
            return 100;
        }
        return second->achievecount > 0 ? ClampedMath::Ratio(done, 100, second->achievecount) : 0;
    }
    return 100;
}

void UIBuyCardPanel::RefreshBoxInfo() {
    // MilestoneText is empty for a missing row; the check leaves the field as it is instead of
    // blanking it.
    if (Rebate(kRebate1) != nullptr) {
        SetText(_count1, MilestoneText(kRebate1));
    }
    if (Rebate(kRebate2) != nullptr) {
        SetText(_count2, MilestoneText(kRebate2));
    }
    if (_coverBar != nullptr) {
        _coverBar->SetValue(static_cast<float>(GetBarValue()));
    }
    // The mark is a child of the box button, so the button itself is tested before the child is
    // asked for.
    SetVisible(_giftBox1 != nullptr ? _giftBox1->GetChild("red") : nullptr, CanClaim(kRebate1));
    SetVisible(_giftBox2 != nullptr ? _giftBox2->GetChild("red") : nullptr, CanClaim(kRebate2));
}

void UIBuyCardPanel::OnBuyBtnClick(bool isTen) {
    // One draw per lead-in: a click while one is starting would pay a second time.
    if (_buyCtrl != nullptr && _buyCtrl->selectedIndex() == kBuyStarting) {
        return;
    }
    // A ticket pays for the ten draw alone, never for the single one. With a ticket the gold check
    // is skipped, so a player with 1 ticket and 0 gold can still draw ten.
    const bool byTicket = isTen && Tickets() >= 1;
    if (!byTicket && !UICommonFun::CheckCost(kGoldCostType, 0, isTen ? TEN_COST : ONE_COST, true)) {
        return;
    }
    // The lock page is set before the delay starts, because the test at the top of this method
    // reads it to turn further clicks away. RequestBuy sets it back, and OnHide does so when the
    // window goes first.
    SetPage(_buyCtrl, kBuyStarting);
    // The delayed call is bound to a method without arguments, so the kind of draw travels in this
    // field. The lock keeps a second click from changing it meanwhile.
    _pendingIsTen = isTen;
    DelayCall(kBuyDelay, DelayCallAction::Bind<&UIBuyCardPanel::RequestPendingBuy>(this));
    ShowModel(2);
}

void UIBuyCardPanel::RequestPendingBuy() {
    RequestBuy(_pendingIsTen);
}

void UIBuyCardPanel::RequestBuy(bool isTen) {
    if (NetClient* client = NetClient::Ins()) {
        // Sends the shop id and 1 for ten or 0 for one. Whether a ticket or gold pays is not part
        // of the request.
        client->DoRequest(c2s_request_buy_card, {kShopID, isTen ? 1 : 0}, true);
    }
    if (UIWndManager* windows = UIManager::Windows()) {
        // The opening window comes up without waiting for the answer and lays its cards out when
        // the card list event reaches it.
        windows->ShowPanel(UI_WND::WT_BuyCardShowPanel, 0, 0, 0, 0);
    }
    ShowModel(1);
    SetPage(_buyCtrl, kBuyIdle);
}

// The background and the pack are loaded while their handles are null, so repeated calls leave
// them running. The flash is loaded again on each call with index 2, once for each lead-in.
void UIBuyCardPanel::ShowModel(int32_t index) {
    if (_effectBgObj == nullptr) {
        ShowResModel(_effectBgObj, kEffectBgRes, _effectBg, kEffectBgPos, kEffectBgScale);
    }
    if (_showObj == nullptr) {
        ShowResModel(_showObj, kPackRes, _effectObj, kPackPos, kPackScale);
    }
    if (index == 2) {
        ShowResModel(_effectTopObj, kFlashRes, _effectTop, kPackPos, kPackScale);
    }
}

void UIBuyCardPanel::ReleaseModels() {
    ReturnModel(_effectBgObj);
    ReturnModel(_showObj);
    ReturnModel(_effectTopObj);
    // The holders are cleared after the models have been handed back, so the graphs do not keep
    // content from this show.
    for (platform::ui::Graph* graph : {_effectBg, _effectObj, _effectTop}) {
        if (graph != nullptr) {
            graph->ClearHolder();
        }
    }
}

}  // namespace game
