/*
 * Stacks the store's sections in one scrolling column and fills each from the config tables,
 * RebateData and the shop boxes. Init binds the widgets and must come first. RefreshPanel decides
 * which sections show, places them from top to bottom with a running height and draws their
 * content; sync events mostly redraw single sections in place. List rows are drawn by renderers
 * that turn a row index into an id at draw time, and clicks send requests or open windows, with
 * the result arriving later as an event. FrameLoop keeps the custom offers' count-downs current
 * from server time.
 */
#include "ui/shop/UIShopTab2.h"

#include <cmath>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/RebateData.h"
#include "data/ShopData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/DrawWindowCommon.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace ShopWindowCommon;
using platform::ui::Button;
using platform::ui::Component;
using platform::ui::List;
using platform::ui::Object;

constexpr Vector3 kModelPosition{220.0f, -440.0f, 300.0f};
constexpr float kModelScale = 80.0f;
constexpr float kModelTurn = 180.0f;
// Cast once so that it can be compared with the plain integer drop types of the config rows and
// the synced drops.
constexpr int32_t kCardDrop = static_cast<int32_t>(LogicDef::DROP_TYPE::dtCard);

// The action is added, not set, so this suits buttons bound once in Init. Rows that are redrawn go
// through OnClick instead. A missing child yields null, which callers keep and test later.
Button* BindButton(const Component* from, const char* path, std::function<void()> action) {
    Button* button = UIBind::Child<Button>(from, path);
    if (button != nullptr && action) {
        button->onClick.Add(std::move(action));
    }
    return button;
}

void SetRows(List* list, std::size_t count) {
    if (list != nullptr) {
        list->SetNumItems(static_cast<int>(count));
    }
}

void ShowCardDetail(int32_t cardID) {
    UICommonFun::PlaySound(UIShopTab2::kCardClickSound);
    Open(UI_WND::WT_CardDetail, cardID);
}

// A row's click target, replaced at each draw so that a reused row acts on what it shows.
void OnClick(Object* target, std::function<void()> action) {
    if (target != nullptr) {
        target->onClick.Set(std::move(action));
    }
}

// Returns a reference in every case: a missing manager or group gives the static empty list, which
// outlives the call, so callers can loop or take the size without a null test.
const std::vector<int32_t>& Group(int32_t groupID) {
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t>* ids =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRedeemGroup(groupID) : nullptr;
    return ids != nullptr ? *ids : kNone;
}

// A missing pack row gives present id 0, which callers pass on to the present lookup or the item
// list just like a real id.
int32_t RedeemPresent(int32_t redeemID) {
    const RedeemSetting* row = Redeem(redeemID);
    return row != nullptr ? row->presentid : 0;
}

int32_t RebatePresent(int32_t rebateID) {
    const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    return row != nullptr ? row->presentid : 0;
}

void SetVar(platform::ui::TextField* field, const std::string& name, const std::string& value) {
    if (field != nullptr) {
        field->SetVar(name, value);
    }
}

}  // namespace

UIShopTab2::UIShopTab2() = default;

UIShopTab2::~UIShopTab2() {
    // UnInit returns the model too; doing it here covers a tab destroyed without UnInit.
    DrawWindowCommon::ReturnModel(_showObj);
}

void UIShopTab2::Init(Component* subTemp) {
    using namespace platform::ui;
    _subTemp = subTemp;
    _saleBox = UIBind::Child<Component>(subTemp, "sale");
    _saleBg = UIBind::Child<Loader>(_saleBox, "bg");
    _saleItemList = UIBind::Child<List>(_saleBox, "itemList");
    _saleTab = UIBind::Ctrl(_saleBox, "tab");
    _saleBuyBtn = BindButton(_saleBox, "buyBtn", [this] { OnSaleBuyBtnClick(); });
    BindButton(_saleBox, "btnL", [this] { OnSaleChangeBtnClick(-1); });
    BindButton(_saleBox, "btnR", [this] { OnSaleChangeBtnClick(1); });

    _freeAdsBox = UIBind::Child<Component>(subTemp, "freeads");
    _freeAdsList = UIBind::Child<List>(_freeAdsBox, "itemList");
    _freeAdsBuyBtn = BindButton(_freeAdsBox, "buyBtn", [] { BuyRedeem(FREE_ADS_REDEEM); });
    _freeAdsFinish = UIBind::Child<Object>(_freeAdsBox, "finish");
    if (_freeAdsList != nullptr) {
        // The renderers and click handlers made here capture this tab, so it has to outlive the
        // widgets' use of them.
        _freeAdsList->itemRenderer = [this](int i, Object* row) { RenderFreeAds(i, row); };
    }

    _machineBox = UIBind::Child<Component>(subTemp, "buyBase");
    _machineList = UIBind::Child<List>(_machineBox, "itemList");
    _machineCount = UIBind::Child<TextField>(_machineBox, "buyCount");
    _machineAwardBtn = BindButton(_machineBox, "awardBtn", [] {
        RebateData* rebate = Rebate();
        // Eligibility is tested again at the click, since the greyed look set by RefreshMachineCom
        // may be older than the data.
        if (rebate != nullptr && rebate->CanGetRebate(MACHINE_REBATE, true, true)) {
            rebate->RequestRebate(MACHINE_REBATE, 0, 1);
        }
    });
    _machineBuyBtn = BindButton(_machineBox, "buyBtn", [] { BuyRedeem(MACHINE_REDEEM); });
    _machineModel = UIBind::Child<Graph>(_machineBox, "baseModel");
    if (RichText* view = UIBind::Child<RichText>(_machineBox, "viewBtn")) {
        view->onClick.Add([] { Open(UI_WND::WT_ChangeSkinPanel, MACHINE_ID); });
    }

    _monthlyBox = UIBind::Child<Component>(subTemp, "monthly");
    _monthlyList = UIBind::Child<List>(_monthlyBox, "itemList");
    _monthlyBuyBtn = BindButton(_monthlyBox, "buyBtn", [this] { OnMonBuyBtnClick(); });
    _monthlyRed = UIBind::Child<Object>(_monthlyBox, "red");

    _superDealCom = UIBind::Child<Component>(subTemp, "superDeal");
    _superDealList = UIBind::Child<List>(_superDealCom, "avatarList");
    _superDealBuyBtn = BindButton(_superDealCom, "buyBtn", [] { BuyRedeem(SUPER_DEAL_REDEEM); });
    if (_superDealList != nullptr) {
        _superDealList->itemRenderer = [](int i, Object* row) {
            const RebateData* rebate = Rebate();
            // The row index is checked against the card list as it is now, because a sync can
            // shorten that list after the row count was set.
            if (rebate == nullptr || i < 0 ||
                i >= static_cast<int>(rebate->m_SpecialRandomCardIDs.size())) {
                return;
            }
            UIItemCom::RefreshItemCom(dynamic_cast<Component*>(row), kCardDrop,
                                      rebate->m_SpecialRandomCardIDs[static_cast<std::size_t>(i)],
                                      1, true);
        };
    }

    _buyHeroCom = UIBind::Child<Component>(subTemp, "buyHero");
    _buyHeroList = UIBind::Child<List>(_buyHeroCom, "list");
    _buyHeroRefreshBtn =
        BindButton(_buyHeroCom, "refreshBtn", [] { OnAdRefreshBtnClick(BUY_HERO_AD_REBATE); });
    if (_buyHeroList != nullptr) {
        _buyHeroList->itemRenderer = [this](int i, Object* row) { RenderBuyHero(i, row); };
    }

    for (int n = 1; n <= CUSTOM_SLOTS; ++n) {
        Component* slot = UIBind::Child<Component>(subTemp, "custom" + std::to_string(n));
        // An entry is pushed even when the view lacks the slot. Slot, timer text, offer id and end
        // time share one index, and skipping a missing slot would shift those after it.
        _customComList.push_back(slot);
        _customTextList.push_back(UIBind::Child<TextField>(slot, "timer"));
        UIBind::Ctrl(slot, "select");
        // The handler keeps the slot's index, not an offer id, because each full refresh can put
        // another offer in the slot. Slot custom1 has index 0 and reads _customIDs[0] when
        // clicked.
        const std::size_t index = static_cast<std::size_t>(n - 1);
        BindButton(slot, "buyBtn", [this, index] {
            if (index >= _customIDs.size()) {
                return;
            }
            const int32_t redeemID = _customIDs[index];
            const RebateData* rebate = Rebate();
            const PresentSetting* present = Present(RedeemPresent(redeemID));
            // A pack whose card the player picks cannot be bought before a card is chosen. Packs
            // with selectcardcount 0 skip this test.
            if (rebate != nullptr && present != nullptr && present->selectcardcount > 0 &&
                rebate->GetSelectCardID(present->presentid) <= 0) {
                UICommonFun::ShowError(kErrChooseCard);
                return;
            }
            BuyRedeem(redeemID);
        });
        UIBind::Child<Button>(slot, "addBtn");
        UIBind::Child<Component>(slot, "item");
        UIBind::Child<Loader>(slot, "titlebg");
    }

    _dailyCom = UIBind::Child<Component>(subTemp, "daily");
    _dailyList = UIBind::Child<List>(_dailyCom, "ShopHeroList");
    _dailyRefreshBtn =
        BindButton(_dailyCom, "refreshBtn", [] { OnAdRefreshBtnClick(DAILY_AD_REBATE); });
    if (_dailyList != nullptr) {
        _dailyList->itemRenderer = [this](int i, Object* row) { RenderDaily(i, row); };
    }

    _goldBox = UIBind::Child<Component>(subTemp, "gold");
    _goldList = UIBind::Child<List>(_goldBox, "goldList");
    if (_goldList != nullptr) {
        _goldList->itemRenderer = [this](int i, Object* row) { RenderGold(i, row); };
    }
    _moneyBox = UIBind::Child<Component>(subTemp, "money");
    _moneyList = UIBind::Child<List>(_moneyBox, "moneyList");
    if (_moneyList != nullptr) {
        _moneyList->itemRenderer = [this](int i, Object* row) { RenderMoney(i, row); };
    }
}

void UIShopTab2::UnInit() {
    // Init appends to these two lists, so they must be emptied here or a second Init would put the
    // new slots behind the old ones.
    _customComList.clear();
    _customTextList.clear();
    // Only the background this tab holds goes back, once.
    ReleaseSaleBg();
    DrawWindowCommon::ReturnModel(_showObj);
    if (_machineModel != nullptr) {
        _machineModel->ClearHolder();
    }
}

// Puts one section at the running height y and moves y past it, so the order of the calls is the
// order on screen. A hidden section goes to the top of the content and leaves y alone, so the next
// one closes the gap.
void UIShopTab2::Place(Component* section, bool shown, float& y) const {
    if (section == nullptr) {
        return;
    }
    const platform::ui::ScrollPane* pane = _subTemp != nullptr ? _subTemp->scrollPane() : nullptr;
    const float scrolled = pane != nullptr ? pane->posY() : 0.0f;
    section->SetVisible(shown);
    if (!shown) {
        section->SetXY(SECTION_X, -scrolled);
        return;
    }
    // Positions are taken relative to the scrolled view, so the scroll offset is subtracted. With
    // y at 600 and the pane scrolled by 200, the section is set at 400; a height of 350.6 then
    // moves y to 950.
    section->SetXY(SECTION_X, y - scrolled);
    // The fraction is dropped so that sections start at whole positions and no fractions build up
    // down the column.
    y += std::trunc(section->height());
}

// Gives the offers that are still running, in config order and at most CUSTOM_SLOTS of them. With
// more running than slots, the later ones wait until an earlier one ends and the list is built
// again.
std::vector<int32_t> UIShopTab2::LiveCustomIDs() const {
    std::vector<int32_t> ids;
    const RebateData* rebate = Rebate();
    const ConfigSetting* setting =
        FindRow(&ConfigExport::GetConfigSetting,
                static_cast<int32_t>(CONST_CONFIG_KEY::cksTriggerRedeemIDs));
    if (rebate == nullptr || setting == nullptr) {
        return ids;
    }
    // The time is read once, so that all offers are judged against the same moment. An offer
    // ending exactly now already counts as over.
    const int32_t now = ServerTime();
    for (const int32_t id : setting->values) {
        if (static_cast<int32_t>(ids.size()) >= CUSTOM_SLOTS) {
            break;
        }
        const auto end = rebate->m_TriggerEndTimes.find(id);
        // An offer without a pack row could not be drawn: it takes no slot.
        if (end != rebate->m_TriggerEndTimes.end() && end->second > now && Redeem(id) != nullptr) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Redraws the whole tab. It is needed whenever a section may appear or vanish, since the position
// of each section depends on the ones above it.
void UIShopTab2::RefreshPanel() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    float y = 0;
    // This one flag gates the sections that sell packs. Without it the column consists of just the
    // daily and the money section.
    const bool paid = rebate->IsShowRedeem();
    const bool sale = paid && !rebate->IsRedeemGroupFinish(SALE_REDEEM_GROUP);
    Place(_saleBox, sale, y);
    if (sale) {
        // The entry must be chosen before RefreshSale, which draws whatever _showSaleIndex points
        // to. Choosing it here also means that a full refresh drops the entry the player had paged
        // to.
        AutoSelectSaleIndex();
        RefreshSale();
    }
    Place(_freeAdsBox, paid, y);
    // The machine section stays hidden until the player's redeem count reaches the threshold, and
    // its model is not loaded before then.
    const bool machine =
        paid && rebate->GetAchieveTypeCount(satRedeemCount, 0) >= MACHINE_SHOW_COUNT;
    Place(_machineBox, machine, y);
    Place(_monthlyBox, paid, y);
    Place(_superDealCom, paid, y);
    Place(_buyHeroCom, paid, y);
    if (paid) {
        RefreshFreeAds();
        if (machine) {
            RefreshMachineCom();
            RefreshMachineModel();
        }
        RefreshMonthly();
        RefreshSuperdeal();
        RefreshBuyHero();
    }
    // Set before the slots are placed and drawn, as both go by this list. An empty list hides
    // every slot.
    _customIDs = paid ? LiveCustomIDs() : std::vector<int32_t>{};
    for (std::size_t n = 0; n < _customComList.size(); ++n) {
        // The first slots take the live offers and the rest are hidden: with two offers, custom1
        // and custom2 show and the others take no height.
        Place(_customComList[n], n < _customIDs.size(), y);
    }
    if (paid) {
        RefreshCustomized();
    }
    Place(_dailyCom, true, y);
    Place(_goldBox, paid, y);
    if (paid) {
        RefreshGoldShop();
    }
    Place(_moneyBox, true, y);
    RefreshMoneyShop();
    if (_subTemp != nullptr) {
        if (platform::ui::ScrollPane* pane = _subTemp->scrollPane()) {
            // By now y has passed every shown section, so it is the full content height. Setting
            // it earlier would cut off the lower sections' scroll range.
            pane->SetContentSize(_subTemp->width(), y);
        }
    }
    RefreshDailyShop();
    RefreshBtnState();
}

void UIShopTab2::ScrollToSection(const Component* section) {
    platform::ui::ScrollPane* pane = _subTemp != nullptr ? _subTemp->scrollPane() : nullptr;
    if (pane != nullptr && section != nullptr) {
        // Place stored the position with the scroll offset taken off, so it is added back here: a
        // section at 400 in a pane scrolled by 200 lies at 600 in the content.
        pane->SetPosY(section->y() + pane->posY());
    }
}

void UIShopTab2::ScrollTo(bool isBottom, bool isAni) {
    platform::ui::ScrollPane* pane = _subTemp != nullptr ? _subTemp->scrollPane() : nullptr;
    if (pane == nullptr) {
        return;
    }
    isBottom ? pane->ScrollBottom(isAni) : pane->ScrollTop(isAni);
}

// The remaining time is worked out from the server clock at each call rather than by adding up dt,
// so skipped frames cause no drift.
void UIShopTab2::FrameLoop(float dt) {
    (void)dt;
    const int32_t now = ServerTime();
    for (std::size_t n = 0; n < _customTextList.size() && n < _customEndTime.size(); ++n) {
        // An end time of 0 marks a slot without a count-down; its text is left as it is.
        if (_customEndTime[n] > 0 && _customTextList[n] != nullptr) {
            _customTextList[n]->SetText(UICommonFun::FormatStr(
                UICommonFun::GetUIStr("CustomLeftTime"),
                UICommonFun::FormatTime(_customEndTime[n] - now, true, false)));
        }
    }
}

// Maps each sync to the sections that read the changed data. Most cases redraw in place without
// moving anything.
void UIShopTab2::OnNotifyUI(int32_t evt) {
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPresentSelectCard:
            RefreshCustomized();
            break;
        case EVENT_TYPE_N_OnSyncRedeemInfo:
            RefreshBuyHero();
            RefreshSuperdeal();
            RefreshCustomized();
            RefreshSaleInfo();
            RefreshGoldShop();
            RefreshMachineCom();
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
            RefreshBtnState();
            RefreshSaleInfo();
            RefreshMachineCom();
            break;
        case EVENT_TYPE_N_OnSyncRebateBaseData:
            RefreshSaleInfo();
            break;
        case EVENT_TYPE_N_OnSyncSpecialRandomCardIDs:
            RefreshSuperdeal();
            break;
        case EVENT_TYPE_N_OnSyncTriggerEndTime:
            // Offers may have started or ended, which changes the number of slots shown and the
            // position of all below them, so a partial redraw is not enough.
            RefreshPanel();
            break;
        case EVENT_TYPE_N_OnSyncRedeemDropInfo:
            RefreshBuyHero();
            break;
        case EVENT_TYPE_N_OnSyncShopBoxInfo:
            RefreshDailyShop();
            RefreshMoneyShop();
            RefreshGoldShop();
            break;
        default:
            break;
    }
}

int32_t UIShopTab2::SaleEntryCount() const {
    const RebateData* rebate = Rebate();
    // The fourth entry exists just while the group's season offer shows. This count is where
    // OnSaleChangeBtnClick wraps.
    return rebate != nullptr && rebate->IsRedeemGroupSeasonShow(SALE_REDEEM_GROUP) ? 4 : 3;
}

// Picks the first entry the player can still buy, counting from 1. If the first two are bought,
// the result is 3; if none can be bought, it stays at 1.
void UIShopTab2::AutoSelectSaleIndex() {
    _showSaleIndex = 1;
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    const std::vector<int32_t>& ids = Group(SALE_REDEEM_GROUP);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (rebate->CanRedeem(ids[i], false) &&
            (ids[i] != SALE_SEASON_REDEEM || rebate->IsRedeemGroupSeasonShow(SALE_REDEEM_GROUP))) {
            _showSaleIndex = static_cast<int32_t>(i) + 1;
            return;
        }
    }
}

void UIShopTab2::LoadSaleBg() {
    const int32_t resID = SALE_BG_BASE + _showSaleIndex;
    // The picture already held is kept, so redrawing the same entry neither reloads it nor takes a
    // second reference.
    if (resID == _saleBgResID) {
        return;
    }
    ReleaseSaleBg();
    if (DrawWindowCommon::LoadPicture(_saleBg, resID, std::nullopt)) {
        // The id is recorded just after a successful load, so ReleaseSaleBg gives back exactly
        // what is held. After a failure it stays 0 and the next redraw tries again.
        _saleBgResID = resID;
    }
}

void UIShopTab2::ReleaseSaleBg() {
    if (_saleBgResID > 0) {
        DrawWindowCommon::ReleasePicture(_saleBgResID);
        _saleBgResID = 0;
    }
}

void UIShopTab2::RefreshSale() {
    LoadSaleBg();
    if (_saleTab != nullptr) {
        // The view's pages count from 0 while _showSaleIndex counts from 1, hence the step down
        // here and in the lookup below.
        _saleTab->SetSelectedIndex(_showSaleIndex - 1);
    }
    const std::vector<int32_t>& ids = Group(SALE_REDEEM_GROUP);
    const std::size_t at = static_cast<std::size_t>(_showSaleIndex - 1);
    // An entry beyond the end of the group is drawn with pack id 0 rather than reading past the
    // list.
    const int32_t redeemID = at < ids.size() ? ids[at] : 0;
    UIItemCom::FullPresentItemList(RedeemPresent(redeemID), _saleItemList);
    DrawRedeemBuyBtn(_saleBuyBtn, redeemID);
}

void UIShopTab2::RefreshSaleInfo() {
    // Visibility was settled by the last RefreshPanel. A hidden sale is skipped so that its
    // background is not loaded for nothing.
    if (_saleBox != nullptr && _saleBox->visible()) {
        RefreshSale();
    }
    RefreshMonthly();
    RefreshFreeAds();
}

// Pages in a ring: with three entries, one step on from 3 gives 4 and wraps to 1, and one step
// back from 1 gives 0 and wraps to 3. The index is in range again before RefreshSale uses it.
void UIShopTab2::OnSaleChangeBtnClick(int32_t step) {
    const int32_t count = SaleEntryCount();
    _showSaleIndex += step;
    if (_showSaleIndex < 1) {
        _showSaleIndex = count;
    } else if (_showSaleIndex > count) {
        _showSaleIndex = 1;
    }
    RefreshSale();
}

void UIShopTab2::OnSaleBuyBtnClick() {
    const std::vector<int32_t>& ids = Group(SALE_REDEEM_GROUP);
    // The index may lie outside the group when the config has fewer entries than the pages, so it
    // is tested before the list is read.
    if (_showSaleIndex < 1 || _showSaleIndex > static_cast<int32_t>(ids.size())) {
        return;
    }
    BuyRedeem(ids[static_cast<std::size_t>(_showSaleIndex - 1)]);
}

void UIShopTab2::RefreshFreeAds() {
    const PresentSetting* present = Present(RedeemPresent(FREE_ADS_REDEEM));
    if (_freeAdsList != nullptr) {
        std::size_t shown = 0;
        if (present != nullptr) {
            for (const DropItem& drop : PresentItems(*present)) {
                shown += UIItemCom::IsShowDropType(drop.droptype) ? 1 : 0;
            }
        }
        _freeAdsList->SetData(present != nullptr ? present->presentid : 0);
        // One row more than the visible drops: RenderFreeAds fills the extra one with the vip
        // perk, which is not a drop of the present. Two visible drops make three rows.
        SetRows(_freeAdsList, shown + 1);
    }
    const RebateData* rebate = Rebate();
    const bool canBuy = rebate != nullptr && rebate->CanRedeem(FREE_ADS_REDEEM, false);
    if (_freeAdsBuyBtn != nullptr) {
        // The buy button and the finish mark exclude each other; the price is drawn just while the
        // button shows.
        _freeAdsBuyBtn->SetVisible(canBuy);
        if (canBuy) {
            DrawRedeemBuyBtn(_freeAdsBuyBtn, FREE_ADS_REDEEM);
        }
    }
    if (_freeAdsFinish != nullptr) {
        _freeAdsFinish->SetVisible(!canBuy);
    }
}

void UIShopTab2::RenderFreeAds(int index, Object* row) {
    Component* item = dynamic_cast<Component*>(row);
    const PresentSetting* present = Present(RedeemPresent(FREE_ADS_REDEEM));
    const std::vector<DropItem> drops =
        present != nullptr ? PresentItems(*present) : std::vector<DropItem>{};
    const std::size_t at = static_cast<std::size_t>(index);
    // Row indices run over the present's drops. An index past their end, or one whose drop type is
    // not shown, falls through to the vip row, so with two visible drops row 2 is the vip one.
    if (index >= 0 && at < drops.size() && UIItemCom::IsShowDropType(drops[at].droptype)) {
        UIItemCom::RefreshItemCom(item, drops[at].droptype, drops[at].dropparam,
                                  drops[at].dropcount, true);
        return;
    }
    UIComFill::SetUrl(item, "icon", "ui://avatar/icon_item_vip");
    UIComFill::SetText(item, "count", "");
    OnClick(item, [] {
        UICommonFun::ShowTip(UICommonFun::GetUIStr("tiptitle_vip"),
                             UICommonFun::GetUIStr("tip_vip"));
    });
}

void UIShopTab2::RefreshMachineCom() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    SetVar(_machineCount, "count", std::to_string(rebate->GetAchieveCount(MACHINE_REBATE)));
    if (_machineAwardBtn != nullptr) {
        // Greyed until the reward can be claimed. The same reward's progress fills the count text
        // above.
        _machineAwardBtn->SetGrayed(!rebate->CanGetRebate(MACHINE_REBATE, true, false));
    }
    UIItemCom::FullPresentItemList(RedeemPresent(MACHINE_REDEEM), _machineList);
    DrawRedeemBuyBtn(_machineBuyBtn, MACHINE_REDEEM);
}

void UIShopTab2::RefreshMachineModel() {
    const ConfigExport* tables = ConfigManager::Tables();
    const EggMachineSetting* machine =
        tables != nullptr ? tables->GetEggMachineSetting(MACHINE_ID) : nullptr;
    // Each lookup passes a null on to the next, so one test at the end covers the whole chain. A
    // machine row that was found also implies that the tables exist.
    const NpcTemplate* npc = machine != nullptr ? tables->GetNpcTemplate(machine->npcid) : nullptr;
    const NpcRepresent* look = npc != nullptr ? tables->GetNpcRepresent(npc->representid) : nullptr;
    if (look == nullptr) {
        return;
    }
    if (_showObj == nullptr) {
        // The model object is taken on first need and reused by later refreshes, which just load a
        // character into it. UnInit and the destructor give it back.
        _showObj = DrawWindowCommon::TakeModel();
    }
    // A dedicated UI model is preferred. The ordinary one is the fallback, and each is loaded with
    // its own flag and animation name.
    if (!look->uipath.empty()) {
        _showObj->LoadUICharacter(look->uipath, kModelPosition, kModelScale, kModelTurn,
                                  _machineModel, true, "battle_idle");
    } else {
        _showObj->LoadUICharacter(look->path, kModelPosition, kModelScale, kModelTurn,
                                  _machineModel, false, "show");
    }
}

void UIShopTab2::RefreshMonthly() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    UIItemCom::FullPresentItemList(RebatePresent(MONTHLY_REBATE), _monthlyList);
    if (_monthlyRed != nullptr) {
        // Hidden first and turned on just in the one case that has something to claim, so that
        // every other way out leaves no dot behind.
        _monthlyRed->SetVisible(false);
    }
    if (_monthlyBuyBtn == nullptr) {
        return;
    }
    // With the card owned, the button serves to collect the reward and is greyed once that is
    // done. Without it, the same button shows the price.
    if (rebate->HaveMonthlyCard()) {
        const bool claim = rebate->CanGetRebate(MONTHLY_REBATE, true, false);
        _monthlyBuyBtn->SetTitle(UICommonFun::GetUIStr(claim ? "CollectBtn" : "Collected"));
        _monthlyBuyBtn->SetGrayed(!claim);
        if (_monthlyRed != nullptr) {
            _monthlyRed->SetVisible(claim);
        }
        return;
    }
    const RedeemSetting* card = Redeem(MONTHLY_REDEEM);
    // Undoes the grey a collected card may have left, since the button has to work again when the
    // card has run out.
    _monthlyBuyBtn->SetGrayed(false);
    _monthlyBuyBtn->SetTitle(card != nullptr ? PriceText(card->price) : "");
}

void UIShopTab2::OnMonBuyBtnClick() {
    RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    // Branches on the same test as RefreshMonthly, so that the click does what the button's title
    // says. An owned card never leads to a second purchase here.
    if (rebate->HaveMonthlyCard()) {
        if (rebate->CanGetRebate(MONTHLY_REBATE, true, true)) {
            rebate->RequestRebate(MONTHLY_REBATE, 0, 1);
        }
        return;
    }
    BuyRedeem(MONTHLY_REDEEM);
}

void UIShopTab2::RefreshSuperdeal() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    SetRows(_superDealList, rebate->m_SpecialRandomCardIDs.size());
    DrawRedeemBuyBtn(_superDealBuyBtn, SUPER_DEAL_REDEEM);
}

void UIShopTab2::RefreshBuyHero() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    // Packs without a synced card drop are left out, so row numbers differ from positions in the
    // group. The list is rebuilt before the row count is set because RenderBuyHero finds its pack
    // through it.
    _buyHeroIDs.clear();
    for (const int32_t id : Group(BUY_HERO_REDEEM_GROUP)) {
        const RebateData::RedeemDropInfo* drop = rebate->GetRedeemDropInfo(id);
        if (drop != nullptr && drop->dropType == kCardDrop) {
            _buyHeroIDs.push_back(id);
        }
    }
    SetRows(_buyHeroList, _buyHeroIDs.size());
}

void UIShopTab2::RenderBuyHero(int index, Object* row) {
    const RebateData* rebate = Rebate();
    const Component* com = dynamic_cast<Component*>(row);
    if (rebate == nullptr || com == nullptr || index < 0 ||
        index >= static_cast<int>(_buyHeroIDs.size())) {
        return;
    }
    const int32_t redeemID = _buyHeroIDs[static_cast<std::size_t>(index)];
    NameRow(row, "pack", index + 1);
    // Looked up again because the drop info can change between the filtering and the drawing of a
    // row.
    const RebateData::RedeemDropInfo* drop = rebate->GetRedeemDropInfo(redeemID);
    if (drop == nullptr) {
        return;
    }
    Button* buy = UIBind::Child<Button>(com, "buyBtn");
    UIComFill::SetPage(buy, "state", 1);
    DrawRedeemBuyBtn(buy, redeemID);
    OnClick(buy, [redeemID] { BuyRedeem(redeemID); });
    Component* card = UIBind::Child<Component>(com, "card");
    UICardCom::ShowShopCard(drop->dropParam, drop->dropCount, false, false, card);
    // The id is copied out so that the click handler does not hold on to the synced drop record,
    // which a later sync may replace.
    const int32_t cardID = drop->dropParam;
    OnClick(card, [cardID] { ShowCardDetail(cardID); });
}

void UIShopTab2::RefreshCustomized() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    // Cleared first so that a slot which lost its offer does not go on counting down with the old
    // end time.
    _customEndTime.fill(0);
    for (std::size_t n = 0; n < _customIDs.size() && n < _customComList.size(); ++n) {
        Component* slot = _customComList[n];
        const int32_t redeemID = _customIDs[n];
        const PresentSetting* present = Present(RedeemPresent(redeemID));
        Component* item = UIBind::Child<Component>(slot, "item");
        Button* add = UIBind::Child<Button>(slot, "addBtn");
        // Two kinds of pack: with selectcardcount 0 the content is fixed and its first item is
        // shown; above 0 the player picks a card, and the count is how many copies of it are
        // shown.
        if (present != nullptr && present->selectcardcount <= 0) {
            DropItem face;
            if (PresentFaceItem(*present, face)) {
                UIItemCom::RefreshItemCom(item, face.droptype, face.dropparam, face.dropcount,
                                          false);
            }
            UIComFill::SetPage(slot, "select", 0);
            if (add != nullptr) {
                // The slot may have held a pick-a-card pack before; without the clear, its add
                // button would still open the chooser for that pack.
                add->onClick.Clear();
            }
            UIComFill::SetUrl(slot, "titlebg", "ui://common/i_gj_jies_di2_3");
        } else if (present != nullptr) {
            const int32_t chosen = rebate->GetSelectCardID(present->presentid);
            const auto choose = [redeemID] { Open(UI_WND::WT_AwardsBoxPanel, 2, redeemID); };
            // Nothing chosen yet: the add button opens the chooser. Once a card is chosen, the
            // card itself opens it, so the choice can still be changed.
            if (chosen <= 0) {
                UIComFill::SetPage(slot, "select", 1);
                OnClick(add, choose);
            } else {
                UIComFill::SetPage(slot, "select", 0);
                UIItemCom::RefreshItemCom(item, kCardDrop, chosen, present->selectcardcount, false);
                OnClick(item, choose);
            }
            const int32_t quality = present->selectcardquality;
            // The title picture's number does not follow the quality in order: 4 gives 2, 3 gives
            // 4, 2 gives 3 and anything else gives 1.
            const int32_t bg = quality == 4 ? 2 : quality == 3 ? 4 : quality == 2 ? 3 : 1;
            UIComFill::SetUrl(slot, "titlebg", "ui://common/i_gj_jies_di2_" + std::to_string(bg));
        }
        DrawRedeemBuyBtn(UIBind::Child<Button>(slot, "buyBtn"), redeemID);
        const auto end = rebate->m_TriggerEndTimes.find(redeemID);
        // Indexed by slot to match _customTextList. An offer missing from the synced times gets 0
        // and thus no count-down.
        _customEndTime[n] = end != rebate->m_TriggerEndTimes.end() ? end->second : 0;
    }
    // Writes the remaining times at once, so that a slot does not show its former text until the
    // next frame.
    FrameLoop(0);
}

void UIShopTab2::RefreshDailyShop() {
    SetShopRows(_dailyList, DAILY_SHOP_ID);
}

void UIShopTab2::RenderDaily(int index, Object* row) {
    const Component* com = dynamic_cast<Component*>(row);
    // Shop boxes count from 1 and list rows from 0, so row 0 shows and buys box 1.
    const int32_t boxIndex = index + 1;
    int32_t bought = 0;
    const GoodsSetting* goods = RowGoods(row, DAILY_SHOP_ID, index, bought);
    if (com == nullptr || goods == nullptr) {
        return;
    }
    Button* buy = UIBind::Child<Button>(com, "buyBtn");
    if (buy == nullptr) {
        return;
    }
    // Grey and dot are reset because a reused row may come from a sold-out or free item.
    buy->SetGrayed(false);
    UIComFill::SetVisible(com, "red", false);
    DrawGoodsBuyBtn(buy, *goods);
    UIComFill::SetVisible(com, "red", IsGoodsFree(*goods));
    // Must follow the normal drawing, as it overrides the button's page and title. It also hides
    // the dot again, so a free item that is used up no longer calls for attention.
    if (IsGoodsSoldOut(*goods, bought)) {
        UIComFill::SetPage(buy, "state", 1);
        buy->SetGrayed(true);
        buy->SetTitle(UICommonFun::GetUIStr("limitcount"));
        UIComFill::SetVisible(com, "red", false);
    }
    Component* card = UIBind::Child<Component>(com, "card");
    if (goods->droptype == kCardDrop) {
        UICardCom::ShowShopCard(goods->dropparam, goods->dropcount, false, false, card);
        // The card id is copied for the handler, which keeps it from depending on the goods row
        // after this draw.
        const int32_t cardID = goods->dropparam;
        OnClick(card, [cardID] { ShowCardDetail(cardID); });
    }
    OnClick(buy, [this, boxIndex] { OnDailyHeroBuyBtnClick(boxIndex); });
}

void UIShopTab2::OnDailyHeroBuyBtnClick(int32_t boxIndex) {
    int32_t bought = 0;
    // The goods are looked up again by box, so the click acts on what the box holds now, even if
    // the row was drawn before a restock.
    const GoodsSetting* goods = BoxGoods(DAILY_SHOP_ID, boxIndex, bought);
    ShopData* shop = Shop();
    if (goods == nullptr || shop == nullptr) {
        return;
    }
    // Free goods are requested straight away, while anything with a cost first goes through the
    // confirm window, which gets the shop and the box to buy from.
    if (IsGoodsFree(*goods)) {
        shop->RequestBuyGoods(DAILY_SHOP_ID, boxIndex, 1, true);
    } else {
        Open(UI_WND::WT_ShopConfirmPanel, 2, DAILY_SHOP_ID, boxIndex);
    }
}

void UIShopTab2::OnAdRefreshBtnClick(int32_t rebateID) {
    RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    // Shared by both refresh buttons, with the rebate id telling them apart. Nothing is redrawn
    // here: the new counts and goods come with the sync events.
    if (rebate->CanGetRebate(rebateID, true, false)) {
        rebate->RequestRebate(rebateID, 0, 1);
    } else {
        UICommonFun::ShowError(kErrRefresh);
    }
}

void UIShopTab2::RefreshBtnState() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    // Both buttons follow the same rule and differ just in the rebate that counts their uses.
    const std::pair<int32_t, Button*> buttons[] = {{DAILY_AD_REBATE, _dailyRefreshBtn},
                                                   {BUY_HERO_AD_REBATE, _buyHeroRefreshBtn}};
    for (const auto& [rebateID, button] : buttons) {
        if (button == nullptr) {
            continue;
        }
        const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
        // A missing row or a negative limit counts as 0, which leaves the button greyed, since any
        // use count from 0 up reaches that limit.
        const int32_t limit = row != nullptr ? std::max(0, row->limitcount) : 0;
        const int32_t used = rebate->GetRebateCount(rebateID);
        // With a limit of 3 and one use, the title gets 2 and 3 and the button stays active; at
        // three uses it gets 0 and 3 and turns grey.
        button->SetGrayed(used >= limit);
        button->SetTitle(
            UICommonFun::FormatStr(UICommonFun::GetUIStr("shoprefresh"), limit - used, limit));
    }
}

void UIShopTab2::RefreshGoldShop() {
    // The row count comes from the same group list that RenderGold indexes, so each row has a
    // pack.
    SetRows(_goldList, Group(GOLD_REDEEM_GROUP).size());
}

void UIShopTab2::RenderGold(int index, Object* row) {
    const Component* com = dynamic_cast<Component*>(row);
    const std::vector<int32_t>& ids = Group(GOLD_REDEEM_GROUP);
    const RebateData* rebate = Rebate();
    if (com == nullptr || rebate == nullptr || index < 0 || index >= static_cast<int>(ids.size())) {
        return;
    }
    const int32_t redeemID = ids[static_cast<std::size_t>(index)];
    NameRow(row, "pack", index + 1);
    const RedeemSetting* redeem = Redeem(redeemID);
    const PresentSetting* present = redeem != nullptr ? Present(redeem->presentid) : nullptr;
    DropItem face;
    if (present == nullptr || !PresentFaceItem(*present, face)) {
        return;
    }
    // Depends on whether this pack has been bought before, so the page changes after the first
    // purchase, once the redeem sync has run RefreshGoldShop.
    UIComFill::SetPage(com, "double", rebate->GetRedeemCount(redeemID) > 0 ? 1 : 0);
    UIComFill::SetPage(com, "showCost", 0);
    // The icon goes by the row's position, not by the pack: row 0 uses the picture ending in 1. A
    // longer group needs further pictures.
    UIComFill::SetUrl(com, "icon", "ui://avatar/icon_item_zs" + std::to_string(index + 1));
    UIComFill::SetText(
        com, "name",
        UICommonFun::GetDropName(face.droptype, face.dropparam, face.dropcount, false));
    UIComFill::SetText(com, "quantity", "x" + std::to_string(face.dropcount));
    UIComFill::SetText(
        com, "price",
        redeem->price <= 0 ? UICommonFun::GetUIStr("free") : PriceText(redeem->price));
    OnClick(row, [redeemID] {
        if (RebateData* r = Rebate()) {
            r->RequestRedeem(redeemID);
        }
    });
}

void UIShopTab2::RefreshMoneyShop() {
    // Rows are tied to the boxes of this shop; RenderMoney fetches the goods of each one by its
    // index.
    SetShopRows(_moneyList, MONEY_SHOP_ID);
}

void UIShopTab2::RenderMoney(int index, Object* row) {
    const Component* com = dynamic_cast<Component*>(row);
    const int32_t boxIndex = index + 1;
    int32_t bought = 0;
    const GoodsSetting* goods = RowGoods(row, MONEY_SHOP_ID, index, bought);
    if (com == nullptr || goods == nullptr) {
        return;
    }
    // Both pages are fixed here, unlike the gold rows, whose first page depends on earlier
    // purchases.
    UIComFill::SetPage(com, "double", 1);
    UIComFill::SetPage(com, "showCost", 1);
    UIComFill::SetUrl(com, "icon", "ui://avatar/icon_item_gold" + std::to_string(index + 1));
    UIComFill::SetText(
        com, "name",
        UICommonFun::GetDropName(goods->droptype, goods->dropparam, goods->dropcount, false));
    UIComFill::SetText(com, "quantity", "x" + std::to_string(goods->dropcount));
    // The price is the plain cost count from the goods row, not a formatted store price as in
    // RenderGold.
    UIComFill::SetText(com, "price", std::to_string(goods->costcount));
    // The handler keeps just the box number, so the confirm window looks up the goods itself.
    // Buying from this section always passes through that window.
    OnClick(row, [boxIndex] { Open(UI_WND::WT_ShopConfirmPanel, 2, MONEY_SHOP_ID, boxIndex); });
}

}  // namespace game
