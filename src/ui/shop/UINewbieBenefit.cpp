/*
 * Runs a shop window with three starter pages and one page of chests. Purchase and claim state is
 * read from the RebateData store on each redraw, and the shown page is kept in m_TabCtrl. Showing
 * the window or clicking a tab writes the page there, then RefreshTabs and RefreshPanel draw from
 * the store and the config tables. A buy click only sends a request; the redraw follows when a
 * sync event reaches OnNotifyUI. ShowPicture and ReleasePicture share m_PicturePage, so at most
 * one starter picture is held at a time.
 */
#include "ui/shop/UINewbieBenefit.h"

#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shop/BenefitWindowCommon.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

using namespace BenefitWindowCommon;
using platform::ui::Button;
using platform::ui::Component;
using platform::ui::Object;

// Entry i belongs to tab i, background i and m_Pictures[i], and ChoosePage walks the entries in
// this order. Reordering them means reordering all of these together.
const std::array<UINewbieBenefit::PageInfo, UINewbieBenefit::kStarterPages>
    UINewbieBenefit::kPages = {{
        {RebateData::NEWBIE_BENEFIT_REDEEM_ID, RebateData::NEWBIE_BENEFIT_REBATE_GROUP, 69},
        {RebateData::NEWBIE_BENEFIT_REDEEM_ID2, RebateData::NEWBIE_BENEFIT_REBATE_GROUP2, 70},
        {RebateData::NEWBIE_BENEFIT_REDEEM_ID3, RebateData::NEWBIE_BENEFIT_REBATE_GROUP3, 71},
    }};

namespace {

// The look of a chest package: its "mustBuy" mark, background, chest and button icon.
struct ChestLook {
    bool mustBuy;
    const char* bg;
    const char* box;
    const char* icon;
};

// Only ids 60 and 61 have a look of their own. Any other id, a newly configured chest included,
// takes the default look and with it the "mustBuy" mark.
ChestLook LookOf(int32_t redeemID) {
    switch (redeemID) {
        case 60:
            return {false, "ui://rebate/i_shop_bg2", "ui://avatar/icon_item_baoxiang2",
                    "ui://rebate/i_xsdh_cz"};
        case 61:
            return {false, "ui://rebate/i_shop_bg3", "ui://avatar/icon_item_baoxiang3",
                    "ui://rebate/i_topup_6"};
        default:
            return {true, "ui://rebate/i_shop_bg4", "ui://avatar/icon_item_baoxiang1",
                    "ui://rebate/i_topup_3"};
    }
}

// Draws drop i of the present, counted from 0, into the row's named item. If the present has no
// such drop, the item keeps what it showed.
void FillItem(Component* row, const char* name, const PresentSetting& present, std::size_t i) {
    auto* item = UIBind::Child<Component>(row, name);
    if (const std::optional<Drop> drop = DropAt(present, i); drop && item != nullptr) {
        UIItemCom::RefreshItemCom(item, drop->type, drop->param, drop->count, true);
    }
}

}  // namespace

UINewbieBenefit::UINewbieBenefit() : UIBasePanel(UI_WND::WT_NewbieBenefit) {}

// Looks up the view's children by name and hooks up the handlers. Names in the view count from 1
// and the arrays from 0, so "tabBtn1" is _tabs[0]. A child may be missing, which is why the
// pointers are tested before use here and in the refresh methods.
void UINewbieBenefit::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    for (int i = 0; i < kStarterPages; ++i) {
        _bgs[i] = UIBind::Child<Loader>(m_View, "NewbieBg" + std::to_string(i + 1));
    }
    for (int i = 0; i < kTabCount; ++i) {
        _tabs[i] = UIBind::Child<Button>(m_View, "tabBtn" + std::to_string(i + 1));
        _tabTips[i] = UIBind::Child<Object>(_tabs[i], "red");
        if (_tabs[i] != nullptr) {
            _tabs[i]->onClick.Add([this, i] { OnTabClick(i); });
        }
    }
    _giftItemList = UIBind::Child<List>(m_View, "itemList");
    _buyBtn1 = UIBind::Child<Button>(m_View, "buyBtn");
    if (_buyBtn1 != nullptr) {
        _buyBtn1->onClick.Add([this] { OnBuyClick(); });
    }
    _buyBtnIcon1 = UIBind::Child<Object>(m_View, "buyBtnIcon");
    _buyBtnTip1 = UIBind::Child<Object>(m_View, "notice");
    _chestList = UIBind::Child<List>(m_View, "boxList");
    if (_chestList != nullptr) {
        // The list asks for rows by index, and RenderChest maps that index through _chestShowIDs.
        _chestList->itemRenderer = [this](int index, Object* obj) { RenderChest(index, obj); };
    }
    _emptyLa = UIBind::Child<TextField>(m_View, "empty");
    m_TabCtrl = UIBind::Ctrl(m_View, "tab");
    m_TypeCtrl = UIBind::Ctrl(m_View, "type");
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UINewbieBenefit::OnShow() {
    UIBasePanel::OnShow();
    if (m_TabCtrl != nullptr) {
        // The page must be in the controller before RefreshPanel runs, because RefreshPanel reads
        // it back through SelectedPage.
        m_TabCtrl->SetSelectedIndex(ChoosePage());
    }
    RefreshTabs();
    RefreshPanel();
}

void UINewbieBenefit::OnHide() {
    UIBasePanel::OnHide();
    ReleasePicture();
}

// After OnHide this release does nothing, since m_PicturePage is already -1; it matters when the
// window is torn down while still showing a picture.
void UINewbieBenefit::UnInit() {
    ReleasePicture();
    UIBasePanel::UnInit();
}

// Redraws shortly after a purchase or claim is synced. The selected page is not chosen anew: a
// starter page whose group has just been collected loses its tab but stays on screen until a tab
// is clicked or the window is shown again.
void UINewbieBenefit::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UINewbieBenefit::RefreshTabs>(this));
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UINewbieBenefit::RefreshPanel>(this));
    }
}

// Follows the same decisions as RefreshStarterPage does for the button title, so a change to one
// belongs in the other. Page numbers are told from 1: with page 0 selected and its package not
// bought, the result is "page 1" and the price.
std::vector<std::string> UINewbieBenefit::GetReportTexts() const {
    // Read from the store, not the controls: the shown line is told before the first redraw.
    const int32_t page = SelectedPage();
    const RebateData* rebates = Rebates();
    if (page == kChestPage || rebates == nullptr) {
        return {"page " + std::to_string(page + 1)};
    }
    // The chest page has already returned, so page is 0 to 2 here and within kPages.
    const PageInfo& info = kPages[page];
    std::string title;
    if (!rebates->IsRedeem(info.redeemID)) {
        const RedeemSetting* redeem = RedeemRow(info.redeemID);
        // Without a config row the title is told as empty, whereas RefreshStarterPage leaves the
        // button's earlier title standing.
        title = redeem != nullptr ? PriceText(redeem->price) : std::string();
    } else if (rebates->IsRebateGroupCanCollect(info.groupID)) {
        title = UICommonFun::GetUIStr("CollectBtn");
    } else {
        title = UICommonFun::GetUIStr(
            rebates->IsRebateGroupCollected(info.groupID) ? "Collected" : "TomoCollect");
    }
    return {"page " + std::to_string(page + 1), title};
}

// Picks the first page that still has something to do. Page 0 also needs its package to be bought,
// while the later pages are judged by their reward group alone. With group 0 bought and collected
// and group 1 not yet collected, the result is 1; with all three collected it is the chest page.
// Without a store it falls back to 0.
int32_t UINewbieBenefit::ChoosePage() {
    const RebateData* rebates = Rebates();
    if (rebates == nullptr || !rebates->IsRedeemFinish(kPages[0].redeemID) ||
        !rebates->IsRebateGroupCollected(kPages[0].groupID)) {
        return 0;
    }
    if (!rebates->IsRebateGroupCollected(kPages[1].groupID)) {
        return 1;
    }
    if (!rebates->IsRebateGroupCollected(kPages[2].groupID)) {
        return 2;
    }
    return kChestPage;
}

// Falls back to page 0 when the controller is missing or its index lies outside 0 to 3. Callers
// may therefore index kPages once they have ruled out kChestPage.
int32_t UINewbieBenefit::SelectedPage() const {
    const int32_t page = m_TabCtrl != nullptr ? m_TabCtrl->selectedIndex() : 0;
    return page >= 0 && page < kTabCount ? page : 0;
}

// Lays the visible tabs out from right to left without gaps, the lowest page rightmost. With all
// four shown they stand at x 594, 399, 204 and 9. Once group 0 is collected its tab disappears,
// and tabs 1, 2 and 3 move to 594, 399 and 204.
void UINewbieBenefit::RefreshTabs() {
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    // Until the first package is bought there is nothing to switch to, since ChoosePage also stays
    // on page 0. The red marks need no change here because they are children of the hidden tabs.
    if (!rebates->IsRedeemFinish(kPages[0].redeemID)) {
        for (Button* tab : _tabs) {
            SetVisible(tab, false);
        }
        return;
    }
    float x = kTabRightX;
    for (int i = 0; i < kTabCount; ++i) {
        // The chest page is index 3 and has no entry in kPages, so it must be tested before the
        // table is read, here and for the red mark below.
        const bool visible = i == kChestPage || !rebates->IsRebateGroupCollected(kPages[i].groupID);
        SetVisible(_tabs[i], visible);
        if (visible && _tabs[i] != nullptr) {
            _tabs[i]->SetX(x);
        }
        // A hidden tab takes no place, so the next visible one moves into its position.
        if (visible) {
            x -= kTabStep;
        }
        SetVisible(_tabTips[i],
                   i != kChestPage && rebates->IsRebateGroupCanCollect(kPages[i].groupID));
    }
}

void UINewbieBenefit::RefreshPanel() {
    const int32_t page = SelectedPage();
    if (page == kChestPage) {
        // For the chest page this only gives back a starter picture that is still held, because
        // page 3 has no picture of its own.
        ShowPicture(page);
        RefreshChests();
        if (m_TypeCtrl != nullptr) {
            m_TypeCtrl->SetSelectedIndex(1);
        }
        return;
    }
    if (m_TypeCtrl != nullptr) {
        m_TypeCtrl->SetSelectedIndex(0);
    }
    RefreshStarterPage(kPages[page].redeemID, kPages[page].groupID);
    ShowPicture(page);
}

// The button has three states: a price with its icon before the purchase, "CollectBtn" with the
// notice mark when a reward can be claimed, and a grey title when there is nothing to do now.
// OnBuyClick branches on the same IsRedeem test, so the title and the action agree only as long as
// both keep it.
void UINewbieBenefit::RefreshStarterPage(int32_t redeemID, int32_t groupID) {
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    if (rebates->IsRedeem(redeemID)) {
        SetVisible(_buyBtnIcon1, false);
        if (rebates->IsRebateGroupCanCollect(groupID)) {
            SetVisible(_buyBtnTip1, true);
            SetTitle(_buyBtn1, UICommonFun::GetUIStr("CollectBtn"));
            SetGrayed(_buyBtn1, false);
        } else {
            SetVisible(_buyBtnTip1, false);
            SetTitle(_buyBtn1, UICommonFun::GetUIStr(rebates->IsRebateGroupCollected(groupID)
                                                         ? "Collected"
                                                         : "TomoCollect"));
            SetGrayed(_buyBtn1, true);
        }
    } else {
        if (const RedeemSetting* redeem = RedeemRow(redeemID)) {
            SetTitle(_buyBtn1, PriceText(redeem->price));
        }
        SetVisible(_buyBtnIcon1, true);
        SetVisible(_buyBtnTip1, false);
        SetGrayed(_buyBtn1, false);
    }
    const std::vector<int32_t> group = RebateGroup(groupID);
    const int rows = _giftItemList != nullptr ? _giftItemList->numChildren() : 0;
    // The list's rows come with the view and are not created here, so the loop ends at the shorter
    // of the two. A group of three rewards in a list of seven rows fills rows 0 to 2 and leaves
    // the rest as they are.
    for (int k = 0; k < static_cast<int>(group.size()) && k < rows; ++k) {
        const RebateSetting* rebate = RebateRow(group[k]);
        const PresentSetting* present = rebate != nullptr ? PresentRow(rebate->presentid) : nullptr;
        auto* row = dynamic_cast<Component*>(_giftItemList->GetChildAt(k));
        if (present == nullptr || row == nullptr) {
            continue;
        }
        // Page 0 stands for collected and page 1 for not collected, the reverse of the usual order
        // of a flag.
        SetPage(row, "colected", rebates->IsRebateCollected(group[k]) ? 0 : 1);
        FillItem(row, "item1", *present, 0);
        FillItem(row, "item2", *present, 1);
    }
    // The chest page may have switched this label on, and both kinds of page share it.
    SetVisible(_emptyLa, false);
}

// Collects the chests that can still be bought, then sizes the list. The ids must be complete
// before SetNumItems, because RenderChest finds its chest by position: if the group were 60, 61,
// 62 and 60 were finished, row 0 would draw 61. Without a store the list is emptied and the empty
// label appears.
void UINewbieBenefit::RefreshChests() {
    _chestShowIDs.clear();
    if (const RebateData* rebates = Rebates()) {
        for (int32_t id : RedeemGroup(RebateData::NEWBIE_BENEFIT_GROUP)) {
            if (!rebates->IsRedeemFinish(id)) {
                _chestShowIDs.push_back(id);
            }
        }
    }
    if (_chestList != nullptr) {
        _chestList->SetNumItems(static_cast<int>(_chestShowIDs.size()));
    }
    SetVisible(_emptyLa, _chestShowIDs.empty());
}

void UINewbieBenefit::RenderChest(int index, Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    const RebateData* rebates = Rebates();
    if (row == nullptr || rebates == nullptr || index < 0 ||
        index >= static_cast<int>(_chestShowIDs.size())) {
        return;
    }
    // The click handler captures this id and not the row index, since _chestShowIDs is rebuilt on
    // each refresh and the same index may then mean another chest.
    const int32_t id = _chestShowIDs[index];
    auto* buy = UIBind::Child<Button>(row, "BuyBtn");
    if (const RedeemSetting* redeem = RedeemRow(id)) {
        SetTitle(buy, PriceText(redeem->price));
        if (buy != nullptr) {
            // Set replaces the handler of a row that is drawn again. With Add, each redraw would
            // leave one more handler, and a single click would send several requests.
            buy->onClick.Set([id] {
                if (RebateData* store = Rebates()) {
                    store->RequestRedeem(id);
                }
            });
        }
        if (const PresentSetting* present = PresentRow(redeem->presentid)) {
            for (std::size_t i = 0; i < present->droptype.size(); ++i) {
                const Drop drop = *DropAt(*present, i);
                auto* count =
                    dynamic_cast<TextField*>(row->GetChildByPath("count" + std::to_string(i + 1)));
                // Drop 0 goes to "count1", drop 1 to "count2" and so on; drops beyond the fields
                // the row has are not shown.
                if (count != nullptr) {
                    count->SetText(
                        UICommonFun::GetDropShowCount(drop.type, drop.param, drop.count));
                }
            }
        }
        if (auto* limit = UIBind::Child<TextField>(row, "limit")) {
            // A limit of 0 or less means no limit. The text is then cleared, not skipped, so that
            // a reused row does not keep the limit of another chest. Otherwise the purchases so
            // far come first and the limit second, such as 2 and 5.
            limit->SetText(redeem->limitcount <= 0
                               ? std::string()
                               : UICommonFun::FormatStr(UICommonFun::GetUIStr("showlimitcount"),
                                                        rebates->GetRedeemCount(id),
                                                        redeem->limitcount));
        }
    }
    const ChestLook look = LookOf(id);
    SetVisible(UIBind::Child<Object>(row, "mustBuy"), look.mustBuy);
    SetUrl(UIBind::Child<Loader>(row, "bg"), look.bg);
    SetUrl(UIBind::Child<Loader>(row, "boxIcon"), look.box);
    SetUrl(UIBind::Child<Loader>(buy, "icon"), look.icon);
}

// Writes the page before redrawing, as OnShow does, because RefreshPanel takes it from the
// controller.
void UINewbieBenefit::OnTabClick(int32_t page) {
    if (m_TabCtrl != nullptr) {
        m_TabCtrl->SetSelectedIndex(page);
    }
    RefreshTabs();
    RefreshPanel();
}

// One button serves the three starter pages: it buys while the package is not yet owned and claims
// afterwards.
void UINewbieBenefit::OnBuyClick() {
    RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    const int32_t page = SelectedPage();
    // The chest page lies past the end of kPages, so it gets zero ids and the table is not read.
    const PageInfo info = page < kStarterPages ? kPages[page] : PageInfo{0, 0, 0};
    if (rebates->IsRedeem(info.redeemID)) {
        // The group claim: the server pays every claimable reward of the group.
        rebates->RequestRebateGroup(info.groupID);
    } else {
        rebates->RequestRedeem(info.redeemID);
    }
}

// The old picture is released before the new one is loaded, and m_PicturePage is set only for a
// page that has a picture. Going from page 0 to 1 releases picture 0, loads picture 1 and records
// 1; a further redraw of page 1 returns at the first test.
void UINewbieBenefit::ShowPicture(int32_t page) {
    if (page == m_PicturePage) {
        return;
    }
    ReleasePicture();
    if (page >= 0 && page < kStarterPages) {
        m_Pictures[page].Load(_bgs[page], std::nullopt);
        m_PicturePage = page;
    }
}

// May be called repeatedly: the range test skips the -1 that means nothing is held. Resetting to
// -1 also makes the next ShowPicture load again, even for the same page.
void UINewbieBenefit::ReleasePicture() {
    if (m_PicturePage >= 0 && m_PicturePage < kStarterPages) {
        m_Pictures[m_PicturePage].Release();
    }
    m_PicturePage = -1;
}

}  // namespace game
