/*
 * Turns a show request into an item, a price and a sold-out flag, draws them, and sends the
 * purchase when the button is clicked. ShownThing does the lookup for the drawing and for the
 * report text, so the two agree. OnShow copies the request's parameters into the fields first,
 * since the refresh methods and the buy click read them from there. The click does not wait for an
 * answer before hiding the window.
 */
#include "ui/shop/UIShopConfirmPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "data/RebateData.h"
#include "data/ShopData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

using namespace ShopWindowCommon;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// A limit of 0 or less is no limit, as the store's purchase check reads it.
bool LimitReached(int32_t limit, int32_t used) {
    // A limit of 3 is reached at 3 bought; a limit of 0 is not reached even at 10.
    return limit > 0 && used >= limit;
}

// What the window shows for its show request: the item and the price; false when the goods or
// the reward are unknown.
bool ShownThing(int32_t showType, int32_t shopID, int32_t boxIndex, int32_t rebateID,
                DropItem& item, DropItem& cost, bool& soldOut) {
    // The out values count only when the result is true. Each type uses its own keys: goods need
    // the shop and box, a reward only the rebate id, so callers pass 0 for the rest.
    if (showType == UIShopConfirmPanel::kShowGoods) {
        int32_t bought = 0;
        const GoodsSetting* goods = BoxGoods(shopID, boxIndex, bought);
        if (goods == nullptr) {
            return false;
        }
        item = GoodsItem(*goods);
        cost = GoodsCost(*goods);
        soldOut = LimitReached(goods->limitcount, bought);
        return true;
    }
    if (showType == UIShopConfirmPanel::kShowReward) {
        const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, rebateID);
        const PresentSetting* present = reward != nullptr ? Present(reward->presentid) : nullptr;
        const RebateData* rebate = Rebate();
        // PresentFaceItem stands last because it needs the present and fills the item as it
        // answers.
        if (present == nullptr || rebate == nullptr || !PresentFaceItem(*present, item)) {
            return false;
        }
        cost = {reward->costtype, reward->costparam, reward->costcount};
        soldOut = LimitReached(reward->limitcount, rebate->GetRebateCount(rebateID));
        return true;
    }
    return false;
}

}  // namespace

void UIShopConfirmPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    if (Button* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    _name = UIBind::Child<TextField>(m_View, "name");
    _quantity = UIBind::Child<TextField>(m_View, "quantity");
    _desc = UIBind::Child<TextField>(m_View, "desc");
    _icon = UIBind::Child<Loader>(m_View, "icon");
    _buyBtn = UIBind::Child<Button>(m_View, "buyBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyBtnClick(); });
    }
    for (const char* name : {"state", "quality", "type"}) {
        UIBind::Ctrl(m_View, name);
    }
}

void UIShopConfirmPanel::OnShow() {
    UIBasePanel::OnShow();
    // The first parameter decides how the others are read: for goods the second is the shop and
    // the third the box, for a reward the second is the rebate. Another type draws nothing.
    _showType = m_ShowParam1;
    if (_showType == kShowGoods) {
        _shopID = m_ShowParam2;
        _boxIndex = m_ShowParam3;
        RefreshShopInfo();
    } else if (_showType == kShowReward) {
        _rebateID = m_ShowParam2;
        RefreshRebateInfo();
    }
}

void UIShopConfirmPanel::RefreshShopInfo() {
    DropItem item;
    DropItem cost;
    bool soldOut = false;
    // Unknown goods leave the controls untouched, with what they showed before.
    if (!ShownThing(kShowGoods, _shopID, _boxIndex, 0, item, cost, soldOut)) {
        return;
    }
    UIComFill::SetPage(m_View, "state", soldOut ? 1 : 0);
    RefreshItemInfo(item.droptype, item.dropparam, item.dropcount);
    RefreshCostInfo(cost.droptype, cost.dropparam, cost.dropcount);
}

void UIShopConfirmPanel::RefreshRebateInfo() {
    DropItem item;
    DropItem cost;
    bool soldOut = false;
    if (!ShownThing(kShowReward, 0, 0, _rebateID, item, cost, soldOut)) {
        return;
    }
    // Page 1 is the sold-out look, page 0 the one for sale, as for goods.
    UIComFill::SetPage(m_View, "state", soldOut ? 1 : 0);
    RefreshItemInfo(item.droptype, item.dropparam, item.dropcount);
    RefreshCostInfo(cost.droptype, cost.dropparam, cost.dropcount);
}

void UIShopConfirmPanel::RefreshItemInfo(int32_t dropType, int32_t dropParam, int32_t dropCount) {
    // Qualities count from 1 and controller pages from 0, so quality 1 selects page 0 and quality
    // 4 page 3.
    UIComFill::SetPage(m_View, "quality", UICommonFun::GetDropQuality(dropType, dropParam) - 1);
    if (_name != nullptr) {
        _name->SetText(UICommonFun::GetDropName(dropType, dropParam, dropCount, false));
    }
    UIComFill::SetUrl(m_View, "icon", UICommonFun::GetDropIcon(dropType, dropParam));
    if (_quantity != nullptr) {
        _quantity->SetVar("count", std::to_string(dropCount));
    }
    const std::string desc = UIItemCom::GetItemTipDesc(dropType, dropParam, dropCount);
    // Page 1 is the layout without a description. The old text may stay in the field then, since
    // only page 0 comes with a new one.
    UIComFill::SetPage(m_View, "type", desc.empty() ? 1 : 0);
    if (!desc.empty() && _desc != nullptr) {
        _desc->SetText(desc);
    }
}

void UIShopConfirmPanel::RefreshCostInfo(int32_t costType, int32_t costParam, int32_t costCount) {
    if (_buyBtn == nullptr) {
        return;
    }
    _buyBtn->SetTitle(std::to_string(costCount));
    _buyBtn->SetIcon(UICommonFun::GetDropIcon(costType, costParam));
    // The price turns red when the cost check fails. This is only a colour: the click handler does
    // not look at it.
    _buyBtn->SetTitleColor(UICommonFun::CheckCost(costType, costParam, costCount, false) ? kWhite
                                                                                         : kRed);
}

// One unit is asked for, by the ids OnShow stored. Hide runs in every case, also when the store is
// missing or the type is unknown.
void UIShopConfirmPanel::OnBuyBtnClick() {
    if (_showType == kShowGoods) {
        if (ShopData* shop = Shop()) {
            shop->RequestBuyGoods(_shopID, _boxIndex, 1, true);
        }
    } else if (_showType == kShowReward) {
        if (RebateData* rebate = Rebate()) {
            rebate->RequestRebate(_rebateID, 0, 1);
        }
    }
    Hide();
}

std::vector<std::string> UIShopConfirmPanel::GetReportTexts() const {
    // Told as the window shows, before its first drawing: read from the show request.
    DropItem item;
    DropItem cost;
    bool soldOut = false;
    // The second parameter is passed twice, as shop and as rebate id, because the type decides
    // which one is read: type 1 with second parameter 40 looks up rebate 40. The fields are not
    // used, as they may still hold an earlier request.
    if (!ShownThing(m_ShowParam1, m_ShowParam2, m_ShowParam3, m_ShowParam2, item, cost, soldOut)) {
        return {};
    }
    return {UICommonFun::GetDropName(item.droptype, item.dropparam, item.dropcount, true),
            "price " + std::to_string(cost.dropcount)};
}

}  // namespace game
