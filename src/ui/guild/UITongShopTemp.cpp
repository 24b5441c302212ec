/*
 * Shows the guild shop's slots with price, purchase limit and lock, and sends the purchases.
 * RefreshInfo writes the player's guild currency and sets the number of rows from the shop's
 * config record; OnShopListRender then joins the shop box from the store with its goods record to
 * fill a row. A currency event rewrites only the balance, while shop events redraw the list too.
 * Slots count from 1 and list rows from 0, and the buy handler carries the slot.
 */
#include "ui/guild/UITongShopTemp.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SetText;

int32_t UITongShopTemp::SlotLockLevel(int32_t slot) {
    const auto& levels = TongData::TONG_SHOP_LOCK_LEVEL;
    // Slot 1 reads the first table entry. A slot past the table's end has no lock level.
    return slot >= 1 && slot <= static_cast<int32_t>(levels.size())
               ? levels[static_cast<std::size_t>(slot - 1)]
               : 0;
}

bool UITongShopTemp::IsSlotLocked(int32_t slot) {
    const DataManager* data = Data();
    // The comparison is strict, so a slot of level 5 is open at guild level 5 and locked at 4.
    // Without a data manager no slot counts as locked, but OnBuyBtnClick then sends nothing
    // either.
    return data != nullptr && data->m_Tong.m_Level < SlotLockLevel(slot);
}

void UITongShopTemp::Init(platform::ui::Component* temp) {
    using namespace platform::ui;
    _myTemp = temp;
    auto* currency = UIBind::Child<Component>(_myTemp, "currency");
    _selfCurrency = UIBind::Child<TextField>(currency, "title");
    if (currency != nullptr) {
        currency->onClick.Add([] { Open(UI_WND::WT_TongDonate); });
    }
    _shopList = UIBind::Child<List>(_myTemp, "shopList");
    if (_shopList != nullptr) {
        _shopList->itemRenderer = [this](int index, Object* row) { OnShopListRender(index, row); };
    }
    if (auto* rule = UIBind::Child<Button>(_myTemp, "ruleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(kRulePage); });
    }
}

void UITongShopTemp::RefreshInfo() {
    RefreshCurrency();
    const ShopSetting* shop = FindRow(&ConfigExport::GetShopSetting, TONG_SHOP_ID);
    if (shop != nullptr && _shopList != nullptr) {
        // Without a shop record the list keeps the rows it had.
        _shopList->SetNumItems(shop->shopboxcount);
    }
}

void UITongShopTemp::RefreshCurrency() {
    const DataManager* data = Data();
    if (_selfCurrency != nullptr && data != nullptr) {
        _selfCurrency->SetText(std::to_string(
            data->m_Player.GetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong))));
    }
}

void UITongShopTemp::OnNotifyUI(int32_t evt) {
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
            RefreshCurrency();
            break;
        case EVENT_TYPE_N_OnSyncShopBoxInfo:
        case EVENT_TYPE_N_OnSyncShopInfo:
            RefreshInfo();
            break;
        default:
            break;
    }
}

void UITongShopTemp::OnShopListRender(int index, platform::ui::Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    const DataManager* data = Data();
    const int32_t slot = index + 1;
    const ShopData::ShopBoxInfo* box =
        data != nullptr ? data->m_Shop.GetShopBoxInfo(TONG_SHOP_ID, slot) : nullptr;
    const GoodsSetting* goods =
        box != nullptr ? FindRow(&ConfigExport::GetGoodsSetting, box->goodsID) : nullptr;
    // goods can be set only when box is, so this check also covers the use of box below.
    if (row == nullptr || goods == nullptr) {
        return;
    }
    const bool locked = IsSlotLocked(slot);
    auto* buy = UIBind::Child<Button>(row, "buyBtn");
    if (buy != nullptr) {
        if (goods->costcount <= 0) {
            buy->SetTitle(UICommonFun::GetUIStr("free"));
            UIComFill::SetPage(buy, "state", 1);
        } else {
            buy->SetTitle(std::to_string(goods->costcount));
            UIComFill::SetPage(buy, "state", 0);
        }
        // A row may be drawn again after its goods were sold out, so the grey state has to be
        // cleared before the limit is tested.
        buy->SetGrayed(false);
        // Has to come after the price, which it replaces. A limit of 0 means no limit; with a
        // limit of 3, the third purchase turns the button grey.
        if (goods->limitcount > 0 && box->buyCount >= goods->limitcount) {
            UIComFill::SetPage(buy, "state", 1);
            buy->SetTitle(UICommonFun::GetUIStr("limitcount"));
            buy->SetGrayed(true);
        }
        // Rows are drawn repeatedly, so the handler is set, not added; added ones would pile up
        // and send several purchases for one click.
        buy->onClick.Set([this, slot] { OnBuyBtnClick(slot); });
    }
    auto* card = UIBind::Child<Component>(row, "card");
    // The card picture and its detail window need both a card drop and an existing card record.
    if (goods->droptype == static_cast<int32_t>(LogicDef::DROP_TYPE::dtCard) &&
        FindRow(&ConfigExport::GetCardSetting, goods->dropparam) != nullptr && card != nullptr) {
        UICardCom::ShowShopCard(goods->dropparam, goods->dropcount, false, locked, card);
        card->onClick.Set([cardID = goods->dropparam] {
            UICommonFun::PlaySound(kCardDetailSound);
            Open(UI_WND::WT_CardDetail, cardID);
        });
    }
    if (locked) {
        // "lock" names both a controller and a text of the row: the page shows the lock, the text
        // tells the level needed.
        UIComFill::SetPage(row, "lock", 1);
        UIComFill::SetText(
            row, "lock",
            UICommonFun::FormatStr(UICommonFun::GetUIStr("TongShopLock"), SlotLockLevel(slot)));
    } else {
        UIComFill::SetPage(row, "lock", 0);
    }
}

void UITongShopTemp::OnBuyBtnClick(int32_t slot) {
    // The buy button of a locked slot keeps its handler, so the lock is tested here, against the
    // guild level at the click.
    if (IsSlotLocked(slot)) {
        UICommonFun::ShowError(kErrorSlotLocked);
        return;
    }
    if (DataManager* data = Data()) {
        data->m_Shop.RequestBuyGoods(TONG_SHOP_ID, slot, 1, true);
    }
}

}  // namespace game
