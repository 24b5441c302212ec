/*
 * Runs a two-tab window that sells a package for real money and pays out the reward tied to it.
 * SelectedTab picks a row of kTabs, and that row's redeem and rebate ids steer what is drawn,
 * bought, claimed and shown as a model. RefreshPanel redraws rewards, button, dots and bar from
 * the rebate store, while RefreshCardModel follows the player's card choice. The main button has
 * two roles, decided by whether the reward can be claimed at that moment: it claims after a
 * confirmation, or else requests the purchase. Store sync events and the closing of the card
 * chooser bring the window up to date.
 */
#include "ui/shop/UIDailyBenefit.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shop/BenefitWindowCommon.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

using namespace BenefitWindowCommon;

// Indexed by the tab page, so the rows must stay in the order of the tab buttons. The last number
// becomes the bar's maximum in RefreshPanel.
const std::array<UIDailyBenefit::TabInfo, 2> UIDailyBenefit::kTabs = {{
    {RebateData::DAILY_BENEFIT_REDEEM_ID, RebateData::DAILY_BENEFIT_SEL_CARD_REBATE_ID, 2},
    {RebateData::DAILY_BENEFIT_REDEEM_ID2, RebateData::DAILY_BENEFIT_SEL_CARD_REBATE_ID2, 6},
}};

namespace {

// The card chosen for the reward's choice present; 0 for none.
int32_t ChosenCard(const RebateSetting& rebate) {
    const RebateData* rebates = Rebates();
    return rebates != nullptr ? rebates->GetSelectCardID(rebate.presentid) : 0;
}

// Gives an empty string when the configuration is not loaded or the card has no setting, so the
// result can go straight into a message.
std::string CardName(int32_t cardID) {
    const ConfigManager* config = ConfigManager::Inst;
    const CardSetting* card = config != nullptr && config->m_Configs != nullptr
                                  ? config->m_Configs->GetCardSetting(cardID)
                                  : nullptr;
    return card != nullptr ? config->GetStr(LAN_TYPE::Card, card->name) : std::string();
}

}  // namespace

UIDailyBenefit::UIDailyBenefit() : UIBasePanel(UI_WND::WT_DailyBenefit) {}

UIDailyBenefit::~UIDailyBenefit() = default;

void UIDailyBenefit::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    // Emptied first so that another Init does not append a second set of dots; RefreshPanel takes
    // the position in this list as the dot's number.
    _dotList.clear();
    for (int i = 1; i <= kDotCount; ++i) {
        _dotList.push_back(UIBind::Child<Component>(m_View, "dot" + std::to_string(i)));
    }
    _modelBox1 = UIBind::Child<Graph>(m_View, "model1");
    _modelBox2 = UIBind::Child<Graph>(m_View, "model2");
    _itemBox = UIBind::Child<List>(m_View, "itemList");
    _addHeroBtn = UIBind::Child<Button>(m_View, "chooseBtn");
    _changeHeroBtn = UIBind::Child<Button>(m_View, "changeBtn");
    // Both buttons open the same chooser; RefreshCardModel shows one or the other, depending on
    // whether a card is chosen.
    for (Button* button : {_addHeroBtn, _changeHeroBtn}) {
        if (button != nullptr) {
            button->onClick.Add([this] { OnChooseClick(); });
        }
    }
    _buyBtn = UIBind::Child<Button>(m_View, "BuyBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyClick(); });
    }
    _buyBtnIcon = UIBind::Child<Loader>(_buyBtn, "icon");
    _bar = UIBind::Child<ProgressBar>(m_View, "progressBar");
    _tab1 = UIBind::Child<Button>(m_View, "tabBtn1");
    _tab2 = UIBind::Child<Button>(m_View, "tabBtn2");
    m_TabCtrl = UIBind::Ctrl(m_View, "tab");
    int32_t tab = 0;
    for (Button* button : {_tab1, _tab2}) {
        if (button != nullptr) {
            SetVisible(UIBind::Child<Object>(button, "red"), false);
            // The tab number is captured by value, since the local variable goes on counting after
            // the handler is bound.
            button->onClick.Add([this, tab] { OnTabClick(tab); });
        }
        // Counted outside the null check, so the second button still selects tab 1 when the first
        // is missing.
        ++tab;
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIDailyBenefit::OnShow() {
    UIBasePanel::OnShow();
    RefreshPanel();
    RefreshModels();
}

void UIDailyBenefit::OnHide() {
    UIBasePanel::OnHide();
    ReleaseLook(_showObj1, _modelBox1);
    ReleaseLook(_showObj2, _modelBox2);
}

// Drops both models before the base class shuts the panel down, whether or not OnHide has already
// done so.
void UIDailyBenefit::UnInit() {
    ReleaseLook(_showObj1, _modelBox1);
    ReleaseLook(_showObj2, _modelBox2);
    UIBasePanel::UnInit();
}

void UIDailyBenefit::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        // The redraw is put off by kRefreshDelay instead of running inside the notification, and
        // reads the tab and the store only when it runs.
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIDailyBenefit::RefreshPanel>(this));
    } else if (evt == EVENT_TYPE_UI_OnPanelHide &&
               EventManager::Inst().m_Arg1 == static_cast<int32_t>(UI_WND::WT_AwardsBoxPanel)) {
        // The closed window is the one OnChooseClick opens, so the choice may have changed.
        // Packages and progress do not depend on it, and the card model and its buttons are enough
        // to redraw.
        RefreshCardModel();
    }
}

// Follows the button's logic in RefreshPanel: a claimable reward comes before the price. With the
// first tab open, a claimable reward and a counter of 3, the texts are "tab 1", the collect
// caption and "benefit days 3". The middle text stays empty when nothing can be claimed and the
// package has no row.
std::vector<std::string> UIDailyBenefit::GetReportTexts() const {
    // Read from the store, not the controls: the shown line is told before the first redraw.
    const int32_t tab = SelectedTab();
    const TabInfo& info = kTabs[static_cast<std::size_t>(tab)];
    const RebateData* rebates = Rebates();
    const RedeemSetting* redeem = RedeemRow(info.redeemID);
    std::string offer;
    if (rebates != nullptr && rebates->CanGetRebate(info.rebateID, true, false)) {
        offer = UICommonFun::GetUIStr("CollectBtn");
    } else if (redeem != nullptr) {
        offer = PriceText(redeem->price);
    }
    return {"tab " + std::to_string(tab + 1), offer,
            "benefit days " + std::to_string(Counter(tab))};
}

// A missing controller or a page other than 1 counts as the first tab, so callers can index kTabs
// with the result unchecked.
int32_t UIDailyBenefit::SelectedTab() const {
    const int32_t page = m_TabCtrl != nullptr ? m_TabCtrl->selectedIndex() : 0;
    return page == 1 ? 1 : 0;
}

int32_t UIDailyBenefit::Counter(int32_t tab) {
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return 0;
    }
    return tab == 0 ? rebates->m_DailyBenefitCount : rebates->m_DailyBenefitCount2;
}

// Without a store nothing is redrawn. Without a row for the package the item list and button keep
// their last state, but the dots and bar are still updated.
void UIDailyBenefit::RefreshPanel() {
    const int32_t tab = SelectedTab();
    const TabInfo& info = kTabs[static_cast<std::size_t>(tab)];
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    if (_bar != nullptr) {
        _bar->SetMax(static_cast<float>(info.barMax));
    }
    if (const RedeemSetting* redeem = RedeemRow(info.redeemID)) {
        UIItemCom::FullPresentItemList(redeem->presentid, _itemBox);
        // Claiming comes before buying, matching the order in OnBuyClick, so the caption tells
        // what a click will do. The price icon is hidden because nothing is paid.
        if (rebates->CanGetRebate(info.rebateID, true, false)) {
            SetGrayed(_buyBtn, false);
            SetTitle(_buyBtn, UICommonFun::GetUIStr("CollectBtn"));
            SetVisible(_buyBtnIcon, false);
        } else {
            SetTitle(_buyBtn, PriceText(redeem->price));
            const bool buyable = rebates->CanRedeem(info.redeemID, false);
            // A package that can't be bought now keeps its price on the button, but greyed and
            // without the icon.
            SetGrayed(_buyBtn, !buyable);
            SetVisible(_buyBtnIcon, buyable);
        }
    }
    const int32_t counter = Counter(tab);
    for (std::size_t i = 0; i < _dotList.size(); ++i) {
        if (platform::ui::Controller* state = UIBind::Ctrl(_dotList[i], "state")) {
            // Dot i stands for day i + 1: a counter of 3 lights the dots at 0, 1 and 2 and turns
            // the rest off.
            state->SetSelectedIndex(counter >= static_cast<int32_t>(i) + 1 ? 1 : 0);
        }
    }
    if (_bar != nullptr) {
        _bar->SetValue(static_cast<float>(counter));
    }
}

// The pet is the same on both tabs, so it is built here on showing and left alone by tab clicks;
// the card part is shared with the other callers of RefreshCardModel.
void UIDailyBenefit::RefreshModels() {
    if (const NpcRepresent* pet = UICommonFun::GetPetRepresent(kPetID)) {
        ShowLook(_showObj1, *pet, kPetPos, kPetScale, _modelBox1);
    }
    RefreshCardModel();
}

void UIDailyBenefit::RefreshCardModel() {
    const RebateSetting* rebate =
        RebateRow(kTabs[static_cast<std::size_t>(SelectedTab())].rebateID);
    if (rebate == nullptr) {
        return;
    }
    // Released before the new choice is looked at, so that no old model remains when the tab has
    // no chosen card or the card has no look.
    ReleaseLook(_showObj2, _modelBox2);
    const int32_t cardID = ChosenCard(*rebate);
    if (cardID > 0) {
        if (const NpcRepresent* look = UICommonFun::GetCardRepresent(cardID, 0)) {
            ShowLook(_showObj2, *look, kCardPos, kCardScale, _modelBox2);
        }
    }
    // The two buttons exclude each other. They go by the choice and not the model, so a chosen
    // card without a look still offers the change button.
    SetVisible(_addHeroBtn, cardID <= 0);
    SetVisible(_changeHeroBtn, cardID > 0);
}

void UIDailyBenefit::OnTabClick(int32_t tab) {
    // The page must be switched first, because both refreshes find their tab through SelectedTab.
    if (m_TabCtrl != nullptr) {
        m_TabCtrl->SetSelectedIndex(tab);
    }
    RefreshPanel();
    RefreshCardModel();
}

void UIDailyBenefit::OnChooseClick() {
    const int32_t rebateID = kTabs[static_cast<std::size_t>(SelectedTab())].rebateID;
    if (RebateRow(rebateID) == nullptr) {
        return;
    }
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, 1, rebateID, 0, 0);
    }
}

void UIDailyBenefit::OnBuyClick() {
    const TabInfo info = kTabs[static_cast<std::size_t>(SelectedTab())];
    RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    // Nothing to claim means the click is a purchase, and the card choice is not checked on that
    // path.
    if (!rebates->CanGetRebate(info.rebateID, true, false)) {
        rebates->RequestRedeem(info.redeemID);
        return;
    }
    const RebateSetting* rebate = RebateRow(info.rebateID);
    const PresentSetting* present = rebate != nullptr ? PresentRow(rebate->presentid) : nullptr;
    // A card is needed only when the present has a choice count above 0. A missing rebate or
    // present row counts as no choice, and the message then carries no card name.
    const bool choice = present != nullptr && present->selectcardcount > 0;
    const int32_t cardID = rebate != nullptr ? ChosenCard(*rebate) : 0;
    // Stops before the confirmation, so a reward with a choice is not requested while its card is
    // still open.
    if (choice && cardID <= 0) {
        UICommonFun::ShowError(kNoCardChosenError);
        return;
    }
    // The box claims the reward of the tab it was opened on, whose card was checked above, even
    // when the player switches tabs behind it.
    const int32_t rebateID = info.rebateID;
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::FormatStr(UICommonFun::GetUIStr("daily_select_card"),
                               choice ? CardName(cardID) : std::string()),
        [rebateID] {
            // The store is fetched again when the player confirms. The handler holds just the id,
            // not the panel or the earlier pointer, so it does not rely on either still being
            // there.
            if (RebateData* store = Rebates()) {
                store->RequestRebate(rebateID, 0, 1);
            }
        },
        nullptr);
}

}  // namespace game
