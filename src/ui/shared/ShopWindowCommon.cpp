/*
 * Stateless helpers that look up shop stores and config rows and draw the price, title, icon and
 * face of what is sold. The stores, the world and the window registry are looked up on every call,
 * so results follow what exists at that moment and a missing one leads to null, 0 or no action. A
 * goods list is sized by SetShopRows, after which a row asks RowGoods for its box; that goes
 * through BoxGoods to the shop store and then to the goods table. Paid packs take another path:
 * the redeem row gives the price, and the rebate store decides whether the pack can be bought.
 */
#include "ui/shared/ShopWindowCommon.h"

#include <algorithm>
#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "data/ShopData.h"

#include "config/tables/DropItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game::ShopWindowCommon {

// The pointer leads to a member inside the DataManager, so the caller does not own it and must not
// keep it longer than the manager lives.
RebateData* Rebate() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

ShopData* Shop() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Shop : nullptr;
}

// The fallback 0 looks like an ordinary time, so a caller that measures a remaining time against
// it must expect a very large result while there is no world.
int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

void Open(UI_WND wnd, int32_t p1, int32_t p2, int32_t p3) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(wnd, p1, p2, p3, 0);
    }
}

const RedeemSetting* Redeem(int32_t redeemID) {
    return FindRow(&ConfigExport::GetRedeemSetting, redeemID);
}

const PresentSetting* Present(int32_t presentID) {
    return FindRow(&ConfigExport::GetPresentSetting, presentID);
}

const GoodsSetting* BoxGoods(int32_t shopID, int32_t boxIndex, int32_t& buyCount) {
    // Cleared before any lookup, so the caller never reads a stale count when the box is missing.
    buyCount = 0;
    const ShopData* shop = Shop();
    const ShopData::ShopBoxInfo* box =
        shop != nullptr ? shop->GetShopBoxInfo(shopID, boxIndex) : nullptr;
    if (box == nullptr) {
        return nullptr;
    }
    // Set before the goods row is looked up, so a null result can still come with the box's real
    // count when only the goods row is missing.
    buyCount = box->buyCount;
    return FindRow(&ConfigExport::GetGoodsSetting, box->goodsID);
}

std::string PriceText(int32_t price) {
    return UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), price);
}

void SetTitle(platform::ui::Button* button, const std::string& title) {
    if (button != nullptr) {
        button->SetTitle(title);
    }
}

void SetShopRows(platform::ui::List* list, int32_t shopID) {
    const ShopSetting* shop = FindRow(&ConfigExport::GetShopSetting, shopID);
    if (list != nullptr && shop != nullptr) {
        // A negative count in the table becomes an empty list: -1 gives 0 rows, 6 gives 6.
        list->SetNumItems(std::max(0, shop->shopboxcount));
    }
}

void DrawGoodsBuyBtn(platform::ui::Button* button, const GoodsSetting& goods) {
    if (button == nullptr) {
        return;
    }
    // Both branches set the page, the title and the icon, so a button drawn again for other goods
    // keeps nothing from its last drawing.
    if (IsGoodsFree(goods)) {
        UIComFill::SetPage(button, "state", 1);
        button->SetTitle(UICommonFun::GetUIStr("free"));
        UIComFill::SetUrl(button, "icon", "");
    } else {
        UIComFill::SetPage(button, "state", 0);
        button->SetTitle(std::to_string(goods.costcount));
        UIComFill::SetUrl(button, "icon",
                          UICommonFun::GetCostIcon(goods.costtype, goods.costparam));
    }
}

void NameRow(platform::ui::Object* row, const char* prefix, int32_t number) {
    if (row != nullptr) {
        row->SetName(prefix + std::to_string(number));
    }
}

const GoodsSetting* RowGoods(platform::ui::Object* row, int32_t shopID, int index,
                             int32_t& buyCount) {
    // List indexes start at 0 and boxes at 1, so index 0 is named "box1" and reads box 1. The name
    // is set before the lookup and stays even when the box has no goods.
    NameRow(row, "box", index + 1);
    return BoxGoods(shopID, index + 1, buyCount);
}

void DrawRedeemBuyBtn(platform::ui::Button* button, int32_t redeemID) {
    const RebateData* rebate = Rebate();
    const RedeemSetting* row = Redeem(redeemID);
    if (button == nullptr || rebate == nullptr) {
        return;
    }
    // The row test is part of canBuy, which is why the price below can be read without another
    // null check; a pack without a row is drawn as sold out. The check gets false here and true in
    // BuyRedeem, where the player has asked to buy.
    const bool canBuy = row != nullptr && rebate->CanRedeem(redeemID, false);
    button->SetTitle(canBuy ? PriceText(row->price) : UICommonFun::GetUIStr("limitcount"));
    button->SetGrayed(!canBuy);
}

void BuyRedeem(int32_t redeemID) {
    RebateData* rebate = Rebate();
    if (rebate != nullptr && rebate->CanRedeem(redeemID, true)) {
        rebate->RequestRedeem(redeemID);
    }
}

void DrawGoodsFace(const platform::ui::Component* row, const DropItem& item) {
    // Qualities are counted from 1 and controller pages from 0, so quality 3 selects page 2.
    UIComFill::SetPage(row, "quality",
                       UICommonFun::GetDropQuality(item.droptype, item.dropparam) - 1);
    UIComFill::SetText(
        row, "name",
        UICommonFun::GetDropName(item.droptype, item.dropparam, item.dropcount, false));
    UIComFill::SetUrl(row, "icon", UICommonFun::GetDropIcon(item.droptype, item.dropparam));
    if (auto* quantity = UIBind::Child<platform::ui::TextField>(row, "quantity")) {
        quantity->SetVar("count", std::to_string(item.dropcount));
    }
}

}  // namespace game::ShopWindowCommon
