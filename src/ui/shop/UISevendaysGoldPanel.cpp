/*
 * Pairs a free and a paid rebate of the same index in each list row and turns clicks into claim or
 * purchase requests. RefreshPanel reads both id lists and sizes the list, whose renderer,
 * RenderRow, fills the rows and binds the clicks to the ids it drew. A click changes nothing on
 * screen by itself: the redraw follows when a sync event arrives and RefreshPanel runs after a
 * short delay. Claim states are not stored in the panel but worked out from the rebate store each
 * time, so drawing and report text follow the same rule.
 */
#include "ui/shop/UISevendaysGoldPanel.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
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
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shop/BenefitWindowCommon.h"

namespace game {

using namespace BenefitWindowCommon;
using platform::ui::Button;
using platform::ui::Component;
using platform::ui::Object;

namespace {

constexpr int32_t kAwardsBoxPresent = 3;
constexpr int kSelectQualityGold = 3;

// An index outside the list gives 0, which lets columns of unequal length share rows. With 7 free
// and 5 paid ids, row 5 gets a real free id and the paid id 0; callers then test the looked-up row
// for null.
int32_t At(const std::vector<int32_t>& ids, int index) {
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[index] : 0;
}

// The icon and name of the present's first drop in a reward side.
void ShowFirstDrop(Component* side, const PresentSetting& present) {
    // A present without a first drop leaves the side's icon and name as they were.
    const std::optional<Drop> drop = DropAt(present, 0);
    if (!drop) {
        return;
    }
    SetUrl(UIBind::Child<platform::ui::Loader>(side, "item"),
           UICommonFun::GetDropIcon(drop->type, drop->param));
    SetText(UIBind::Child<platform::ui::TextField>(side, "itemName"),
            UICommonFun::GetDropName(drop->type, drop->param, drop->count, true));
}

// Opens the box in its present mode, with the present id as second parameter; without a window
// manager the click has no effect.
void OpenAwardsBox(int32_t presentID) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, kAwardsBoxPresent, presentID, 0, 0);
    }
}

}  // namespace

UISevendaysGoldPanel::UISevendaysGoldPanel() : UIBasePanel(UI_WND::WT_SevendaysGoldPanel) {}

void UISevendaysGoldPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _closeBtn = UIBind::Child<Button>(m_View, "closeBtn");
    if (_closeBtn != nullptr) {
        _closeBtn->onClick.Add([this] { Hide(); });
    }
    // The renderer must be in place before RefreshPanel sets the item count, because that is what
    // fills the rows.
    _list = UIBind::Child<List>(m_View, "n20");
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* obj) { RenderRow(index, obj); };
    }
    _buyBtn = UIBind::Child<Button>(m_View, "buyBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyClick(); });
    }
    m_TopBgLoader = UIBind::Child<Loader>(m_View, "n8");
    m_BuyCtrl = UIBind::Ctrl(m_View, "buyBtn");
}

void UISevendaysGoldPanel::OnShow() {
    UIBasePanel::OnShow();
    // The background is held only while the window is shown: loaded here, given back in OnHide,
    // and released again in UnInit for a window torn down without being hidden.
    m_TopBg.Load(m_TopBgLoader, std::nullopt);
    RefreshPanel();
}

void UISevendaysGoldPanel::OnHide() {
    UIBasePanel::OnHide();
    m_TopBg.Release();
}

void UISevendaysGoldPanel::UnInit() {
    m_TopBg.Release();
    UIBasePanel::UnInit();
}

void UISevendaysGoldPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncPresentSelectCard || evt == EVENT_TYPE_N_OnSyncRedeemInfo ||
        evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        // The redraw waits 0.05 seconds instead of running inside the notification. A card choice,
        // a purchase and a claim each arrive as one of these three syncs.
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UISevendaysGoldPanel::RefreshPanel>(this));
    }
}

std::vector<std::string> UISevendaysGoldPanel::GetReportTexts() const {
    // Read from the store, not the controls: the shown line is told before the first redraw.
    const std::vector<int32_t> free = RebateGroup(RebateData::SEVENDAYS_TOP_FREE_GROUPID);
    const std::vector<int32_t> paid = RebateGroup(RebateData::SEVENDAYS_TOP_REDEEM_GROUPID);
    // The first paid rebate speaks for the whole gold card here, as it does for the buy button.
    const RebateSetting* first = RebateRow(At(paid, 0));
    int claimable = 0;
    // Only state 1 counts, over both columns: 3 claimable free rewards and 2 paid ones give
    // "claimable 5".
    for (const std::vector<int32_t>* ids : {&free, &paid}) {
        claimable += static_cast<int>(std::count_if(
            ids->begin(), ids->end(), [](int32_t id) { return RebateState(id) == 1; }));
    }
    return {"days " + std::to_string(std::max(free.size(), paid.size())),
            first != nullptr && IsPackageBuyable(*first) ? "gold card on sale" : "gold card bought",
            "claimable " + std::to_string(claimable)};
}

// The order of the tests matters: a collected reward is 2 before anything else is asked, and an
// unmet condition is 0. A reward with a positive achieveparam also stays 0 while that package can
// still be redeemed. With achieveparam 12 and its condition met, it is 0 while CanRedeem(12) holds
// and 1 once it no longer does. Unknown ids and a missing store give 0.
int32_t UISevendaysGoldPanel::RebateState(int32_t rebateID) {
    const RebateData* rebates = Rebates();
    const RebateSetting* rebate = RebateRow(rebateID);
    if (rebates == nullptr || rebate == nullptr) {
        return 0;
    }
    if (rebates->IsRebateCollected(rebateID)) {
        return 2;
    }
    if (!rebates->CanGetRebate(rebateID, false, false)) {
        return 0;
    }
    if (rebate->achieveparam <= 0) {
        return 1;
    }
    return rebates->CanRedeem(rebate->achieveparam, false) ? 0 : 1;
}

bool UISevendaysGoldPanel::IsPackageBuyable(const RebateSetting& rebate) {
    const RebateData* rebates = Rebates();
    return rebates != nullptr && rebates->CanRedeem(rebate.achieveparam, false);
}

void UISevendaysGoldPanel::RefreshPanel() {
    // Both lists are replaced before the item count is set, since RenderRow indexes them. The
    // longer one decides the rows: 7 free and 5 paid ids make 7.
    _freeRebateIDs = RebateGroup(RebateData::SEVENDAYS_TOP_FREE_GROUPID);
    _redeemRebateIDs = RebateGroup(RebateData::SEVENDAYS_TOP_REDEEM_GROUPID);
    if (_list != nullptr) {
        _list->SetNumItems(
            static_cast<int>(std::max(_freeRebateIDs.size(), _redeemRebateIDs.size())));
    }
    const int32_t firstPaid = At(_redeemRebateIDs, 0);
    if (_buyBtn != nullptr) {
        _buyBtn->SetData(firstPaid);
    }
    const RebateSetting* first = RebateRow(firstPaid);
    if (m_BuyCtrl != nullptr) {
        // Page 0 offers the purchase; page 1 covers a package that cannot be redeemed and an empty
        // paid list.
        m_BuyCtrl->SetSelectedIndex(first != nullptr && IsPackageBuyable(*first) ? 0 : 1);
    }
}

void UISevendaysGoldPanel::RenderRow(int index, Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    const RebateData* rebates = Rebates();
    if (row == nullptr || rebates == nullptr) {
        return;
    }
    const int32_t freeID = At(_freeRebateIDs, index);
    const int32_t paidID = At(_redeemRebateIDs, index);
    const RebateSetting* free = RebateRow(freeID);
    const RebateSetting* paid = RebateRow(paidID);
    if (auto* days = UIBind::Child<TextField>(row, "days")) {
        // The day number comes from the free rebate, or from the paid one where the free column
        // has ended; 0 if the row has neither.
        const RebateSetting* shown = free != nullptr ? free : paid;
        days->SetVar("count", std::to_string(shown != nullptr ? shown->achievecount : 0));
    }
    auto* left = UIBind::Child<Button>(row, "itemL");
    auto* right = UIBind::Child<Button>(row, "itemR");
    if (left != nullptr) {
        left->SetData(freeID);
        // Set replaces the handler of an earlier drawing, where Add would stack a second claim on
        // the same click. The id is captured by value, so the click acts on the reward that was
        // drawn.
        left->onClick.Set([this, freeID] { OnFreeClick(freeID); });
    }
    if (right != nullptr) {
        right->SetData(paidID);
        right->onClick.Set([this, paidID] { OnPaidClick(paidID); });
    }
    // Rows are drawn again and again, so the change button and the add image are first put back to
    // hidden and only the card-choice branch below shows them.
    auto* change = UIBind::Child<Button>(row, "changeBtn");
    if (change != nullptr) {
        change->onClick.Clear();
    }
    SetVisible(change, false);
    SetVisible(UIBind::Child<Object>(row, "addImg"), false);
    // The lock stays on the paid reward for as long as its package is still on sale.
    SetVisible(UIBind::Child<Object>(row, "lockIcon"), paid != nullptr && IsPackageBuyable(*paid));
    if (const PresentSetting* present = free != nullptr ? PresentRow(free->presentid) : nullptr) {
        ShowFirstDrop(left, *present);
    }
    if (const PresentSetting* present = paid != nullptr ? PresentRow(paid->presentid) : nullptr) {
        // A selectcardcount of 0 or less marks a fixed present, shown by its first drop. A
        // positive one means the player picks the card, so the side shows the choice made so far.
        if (present->selectcardcount <= 0) {
            ShowFirstDrop(right, *present);
        } else {
            // The id is copied for the handler, which then does not depend on the config row still
            // being there at the click.
            const int32_t presentID = present->presentid;
            SetVisible(change, true);
            if (change != nullptr) {
                change->SetData(presentID);
                change->onClick.Set([presentID] {
                    if (presentID > 0) {
                        OpenAwardsBox(presentID);
                    }
                });
            }
            const int32_t cardID = rebates->GetSelectCardID(presentID);
            auto* icon = UIBind::Child<Loader>(right, "item");
            auto* name = UIBind::Child<TextField>(right, "itemName");
            // Nothing chosen yet: the icon and name of an earlier drawing are cleared and the add
            // image invites a choice.
            if (cardID <= 0) {
                SetUrl(icon, "");
                SetText(name, "");
                SetVisible(UIBind::Child<Object>(row, "addImg"), true);
            } else {
                const ConfigManager* config = ConfigManager::Inst;
                const CardSetting* card = config != nullptr && config->m_Configs != nullptr
                                              ? config->m_Configs->GetCardSetting(cardID)
                                              : nullptr;
                SetUrl(icon, "ui://avatar/" + (config != nullptr ? config->GetCardIcon(card, 0)
                                                                 : std::string()));
                // The count is appended to the card's name, so a selectcardcount of 2 ends the
                // text in "X2".
                SetText(name, (config != nullptr ? config->GetCardName(card, 0) : std::string()) +
                                  "X" + std::to_string(present->selectcardcount));
            }
            SetUrl(UIBind::Child<Loader>(right, "itembg"),
                   present->selectcardquality == kSelectQualityGold
                       ? "ui://common/i_itembg_passport3"
                       : "ui://common/i_itembg_passport2");
        }
    }
    // The "achieve" page only tells reached from not reached: states 1 and 2 give page 0, state 0
    // gives page 1. The "state" controllers take the value 0, 1 or 2 directly, so their pages must
    // keep that order.
    const int32_t freeState = RebateState(freeID);
    SetPage(row, "achieve", freeState == 0 ? 1 : 0);
    SetPage(left, "state", freeState);
    SetPage(right, "state", RebateState(paidID));
}

// The last step of every claim, free or paid. The condition is asked again at the click, because
// the store may have changed since the row was drawn.
void UISevendaysGoldPanel::OnFreeClick(int32_t rebateID) {
    RebateData* rebates = Rebates();
    if (rebates != nullptr && rebates->CanGetRebate(rebateID, true, true)) {
        rebates->RequestRebate(rebateID, 0, 1);
    }
}

void UISevendaysGoldPanel::OnPaidClick(int32_t rebateID) {
    const RebateData* rebates = Rebates();
    const RebateSetting* rebate = RebateRow(rebateID);
    const PresentSetting* present = rebate != nullptr ? PresentRow(rebate->presentid) : nullptr;
    if (rebates != nullptr && present != nullptr && present->selectcardcount > 0) {
        // A paid card choice is previewed while the gold card is on sale, and chosen before
        // it can be claimed.
        if (IsPackageBuyable(*rebate) || rebates->GetSelectCardID(present->presentid) <= 0) {
            OpenAwardsBox(present->presentid);
            return;
        }
    }
    OnFreeClick(rebateID);
}

void UISevendaysGoldPanel::OnBuyClick() {
    RebateData* rebates = Rebates();
    // The package is taken from the first paid rebate of the last refresh; an empty list gives id
    // 0 and no request unless such a row exists.
    const RebateSetting* first = RebateRow(At(_redeemRebateIDs, 0));
    if (rebates != nullptr && first != nullptr) {
        rebates->RequestRedeem(first->achieveparam);
    }
}

}  // namespace game
