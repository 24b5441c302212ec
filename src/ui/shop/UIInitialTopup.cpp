/*
 * Shows one of three packages, chosen by the page of the tab controller, and passes its purchase
 * to RebateData. OnShow, a tab click and the sync events lead to RefreshPanel, which leaves the
 * package id in _showRedeemID for OnBuyClick and the end of its sale in _endTime for FrameLoop.
 * The model is drawn apart by RefreshModel, so a sync does not rebuild it. Model and background
 * are held from show to hide, and UnInit releases them too for a window destroyed while shown.
 */
#include "ui/shop/UIInitialTopup.h"

#include "config/tables/RedeemSetting.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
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
#include "ui/shop/BenefitWindowCommon.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"
#include "world/World.h"

namespace game {

using namespace BenefitWindowCommon;

// Indexed by tab, so tab 1 shows card 47; an entry left out here would silently be 0.
const std::array<int32_t, UIInitialTopup::kTabCount> UIInitialTopup::SHOW_CARD_ID = {1, 47, 34};

namespace {

constexpr int32_t kSecondsPerDay = 86400;

}  // namespace

UIInitialTopup::UIInitialTopup() : UIBasePanel(UI_WND::WT_InitialTopup) {}

// Defined here, where EngineObj.h is included: the header only declares EngineObj, and unique_ptr
// needs the full type to delete it.
UIInitialTopup::~UIInitialTopup() = default;

// A fixed table: 68 is shown as 160, while a price not listed, such as 30, comes back as 30.
int32_t UIInitialTopup::OLD_PRICE(int32_t price) {
    switch (price) {
        case 68:
            return 160;
        case 128:
            return 300;
        case 328:
            return 998;
        default:
            return price;
    }
}

void UIInitialTopup::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _modelBox = UIBind::Child<Graph>(m_View, "model");
    _bgLoader = UIBind::Child<Loader>(m_View, "bg");
    _itemBox = UIBind::Child<List>(m_View, "itemList");
    _desc = UIBind::Child<TextField>(m_View, "heroDesc");
    _timeLa = UIBind::Child<TextField>(m_View, "timer");
    _oldPrice = UIBind::Child<TextField>(m_View, "originalPrice");
    _buyBtn = UIBind::Child<Button>(m_View, "getBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyClick(); });
    }
    _buyBtnIcon = UIBind::Child<Object>(m_View, "buyBtnIcon");
    m_TabCtrl = UIBind::Ctrl(m_View, "tab");
    _tabBtn1 = UIBind::Child<Button>(m_View, "day1");
    _tabBtn2 = UIBind::Child<Button>(m_View, "day2");
    _tabBtn3 = UIBind::Child<Button>(m_View, "day3");
    int32_t tab = 0;
    for (Button* button : {_tabBtn1, _tabBtn2, _tabBtn3}) {
        if (button != nullptr) {
            SetVisible(UIBind::Child<Object>(button, "red"), false);
            button->onClick.Add([this, tab] { OnTabClick(tab); });
        }
        // Counts missing buttons too, so that a later button keeps its own number: without "day1",
        // "day2" still selects tab 1.
        ++tab;
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIInitialTopup::OnShow() {
    UIBasePanel::OnShow();
    m_Bg.Load(_bgLoader, std::nullopt);
    RefreshPanel();
    RefreshModel();
}

void UIInitialTopup::OnHide() {
    UIBasePanel::OnHide();
    ReleaseLook(_showObj, _modelBox);
    m_Bg.Release();
}

void UIInitialTopup::UnInit() {
    ReleaseLook(_showObj, _modelBox);
    m_Bg.Release();
    UIBasePanel::UnInit();
}

void UIInitialTopup::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    const World* world = World::Current();
    if (_endTime <= 0 || world == nullptr) {
        return;
    }
    // With end 1000 and server time 940 this gives 60 seconds. At 0 the text is still written;
    // after that it is left as it is.
    const int32_t rest = ClampedMath::Sub(_endTime, world->GetServerTime());
    if (rest >= 0) {
        SetText(_timeLa, UICommonFun::FormatStr(UICommonFun::GetUIStr("inittopuptime"),
                                                UICommonFun::FormatTime(rest, false, true)));
    }
}

void UIInitialTopup::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIInitialTopup::RefreshAfterSync>(this));
    }
}

void UIInitialTopup::RefreshAfterSync() {
    RefreshPanel();
    // A purchase ends on the server; the line tells a headless run what the window shows then.
    LogRedrawn();
}

std::vector<std::string> UIInitialTopup::GetReportTexts() const {
    // Read from the rows, not the controls: the shown line is told before the first redraw.
    const int32_t tab = SelectedTab();
    std::vector<std::string> texts{"day " + std::to_string(tab + 1)};
    const std::vector<int32_t> group = RedeemGroup(RebateData::FIRST_REDEEM_GROUP);
    const RebateData* rebates = Rebates();
    // The size test comes first, so group[tab] stays in range; with a short group only the day
    // text is returned.
    const RedeemSetting* redeem =
        group.size() >= static_cast<std::size_t>(kTabCount) ? RedeemRow(group[tab]) : nullptr;
    if (redeem != nullptr && rebates != nullptr) {
        texts.push_back(PriceText(redeem->price));
        texts.push_back(UICommonFun::FormatStr(UICommonFun::GetUIStr("inittopupprice"),
                                               PriceText(OLD_PRICE(redeem->price))));
        texts.push_back(rebates->IsRedeemFinish(redeem->redeemid) ? "bought up" : "on sale");
    }
    return texts;
}

int32_t UIInitialTopup::SelectedTab() const {
    const int32_t page = m_TabCtrl != nullptr ? m_TabCtrl->selectedIndex() : 0;
    // A page outside 0 to 2, such as -1 for no selection, counts as tab 0, so the result can index
    // SHOW_CARD_ID without a test.
    return page >= 0 && page < kTabCount ? page : 0;
}

void UIInitialTopup::RefreshPanel() {
    const int32_t tab = SelectedTab();
    SetText(_desc, UICommonFun::GetUIStr("inittopupdesc" + std::to_string(tab + 1)));
    const std::vector<int32_t> group = RedeemGroup(RebateData::FIRST_REDEEM_GROUP);
    const RebateData* rebates = Rebates();
    if (group.size() < static_cast<std::size_t>(kTabCount) || rebates == nullptr) {
        return;
    }
    _showRedeemID = group[static_cast<std::size_t>(tab)];
    const RedeemSetting* redeem = RedeemRow(_showRedeemID);
    if (redeem == nullptr) {
        return;
    }
    UIItemCom::FullPresentItemList(redeem->presentid, _itemBox);
    // Computed for an always-open package too: its end is then the creation day's start,
    // already past, and the count-down stays empty.
    _endTime = (redeem->openday + redeem->lastday) * kSecondsPerDay + rebates->GetCreateBeginTime();
    SetTitle(_buyBtn, PriceText(redeem->price));
    if (rebates->IsRedeemOpen(_showRedeemID)) {
        SetGrayed(_buyBtn, false);
        SetVisible(_buyBtnIcon, true);
    } else {
        SetGrayed(_buyBtn, true);
        SetVisible(_buyBtnIcon, false);
        // Drops the end computed above, so FrameLoop stops counting. For an open package it
        // stands: openday 0 and lastday 3 give 259200 seconds after the creation day's start.
        _endTime = 0;
    }
    // Has to follow the open test: for a package both open and bought up, the other order would
    // bring the button back. The count-down goes on.
    if (rebates->IsRedeemFinish(_showRedeemID)) {
        SetGrayed(_buyBtn, true);
        SetVisible(_buyBtnIcon, false);
    }
    SetText(_oldPrice, UICommonFun::FormatStr(UICommonFun::GetUIStr("inittopupprice"),
                                              PriceText(OLD_PRICE(redeem->price))));
}

void UIInitialTopup::RefreshModel() {
    const NpcRepresent* look =
        UICommonFun::GetCardRepresent(SHOW_CARD_ID[static_cast<std::size_t>(SelectedTab())], 0);
    // Without a look the old model is taken down, so the previous tab's card does not stay beside
    // the new text.
    if (look == nullptr) {
        ReleaseLook(_showObj, _modelBox);
        return;
    }
    ShowLook(_showObj, *look, kModelPos, kModelScale, _modelBox);
}

void UIInitialTopup::OnTabClick(int32_t tab) {
    if (m_TabCtrl != nullptr) {
        // The page changes first, because both refreshes read the tab from the controller.
        m_TabCtrl->SetSelectedIndex(tab);
    }
    RefreshPanel();
    RefreshModel();
}

void UIInitialTopup::OnBuyClick() {
    // The id is 0 until RefreshPanel has found a full group, and until then nothing is sent. The
    // window redraws on the sync events, not here.
    if (RebateData* rebates = Rebates(); rebates != nullptr && _showRedeemID > 0) {
        rebates->RequestRedeem(_showRedeemID);
    }
}

}  // namespace game
