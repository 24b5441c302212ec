/*
 * Fills the window for the shop whose id comes as the first show parameter. OnShow stores that id
 * and RefreshShop writes the currency amount and sets the rows, which OnListRender draws one by
 * one; a sync of the shop boxes runs RefreshShop again. List indexes start at 0 and box numbers at
 * 1, so the two must not be mixed. LockLevel decides both how a box is drawn and whether a press
 * on it leads on to the confirmation window.
 */
#include "ui/shop/UIActivityShopPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/ActivityData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

using namespace ShopWindowCommon;
using platform::ui::Button;
using platform::ui::Component;

}  // namespace

void UIActivityShopPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    if (Button* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    _currencyBtn = UIBind::Child<Button>(m_View, "currency");
    UIBind::Ctrl(_currencyBtn, "icon");
    _list = UIBind::Child<List>(m_View, "shopList");
    if (_list != nullptr) {
        _list->itemRenderer = [this](int i, Object* row) { OnListRender(i, row); };
    }
}

void UIActivityShopPanel::OnShow() {
    UIBasePanel::OnShow();
    // Stored before the refresh, because RefreshShop, LockLevel and the row drawing read
    // _showShopID and not the show parameter.
    _showShopID = m_ShowParam1;
    RefreshShop();
}

void UIActivityShopPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncShopBoxInfo) {
        RefreshShop();
    }
}

int32_t UIActivityShopPanel::LockLevel(int32_t boxIndex) const {
    const auto& levels = ActivityData::RUNE_SHOP_LOCK_LEVEL;
    // Only the rune shop has locks. Box 1 reads levels[0], and a box past the end of the table
    // needs round 0, which means no lock.
    if (_showShopID != kRuneShop || boxIndex < 1 ||
        boxIndex > static_cast<int32_t>(levels.size())) {
        return 0;
    }
    return levels[static_cast<std::size_t>(boxIndex - 1)];
}

void UIActivityShopPanel::RefreshShop() {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    using Currency = LogicDef::CURRENCY_TYPE;
    // Another shop id leaves the currency button as it is, while its rows are still set below.
    if (_showShopID == kRuneShop || _showShopID == kArenaShop) {
        const bool rune = _showShopID == kRuneShop;
        const Currency type = rune ? Currency::ctActivityRune : Currency::ctArena;
        SetTitle(_currencyBtn,
                 std::to_string(data->m_Player.GetCurrency(static_cast<int32_t>(type))));
        UIComFill::SetPage(_currencyBtn, "icon", rune ? kRuneIconPage : kArenaIconPage);
    }
    SetShopRows(_list, _showShopID);
}

void UIActivityShopPanel::OnListRender(int index, platform::ui::Object* row) {
    const Component* com = dynamic_cast<Component*>(row);
    const DataManager* data = DataManager::Inst;
    const int32_t boxIndex = index + 1;
    int32_t bought = 0;
    const GoodsSetting* goods = RowGoods(row, _showShopID, index, bought);
    if (com == nullptr || data == nullptr || goods == nullptr) {
        return;
    }
    const int32_t need = LockLevel(boxIndex);
    // A box that needs round 10 is locked at a best round of 9 and open at 10. Page 1 is the
    // locked row, 2 the sold out one and 0 the one on sale; the lock is tested first, so a locked
    // box is never drawn as sold out.
    if (need > data->m_Activity.m_wMaxRuneFinishRound) {
        UIComFill::SetPage(com, "state", 1);
        UIComFill::SetText(com, "lockDesc",
                           UICommonFun::FormatStr(UICommonFun::GetUIStr("AuneShopLock"), need));
    } else {
        UIComFill::SetPage(com, "state", IsGoodsSoldOut(*goods, bought) ? 2 : 0);
    }
    UIComFill::SetText(
        com, "name",
        UICommonFun::GetDropName(goods->droptype, goods->dropparam, goods->dropcount, false));
    UIItemCom::RefreshItemCom(UIBind::Child<Component>(com, "Item"), goods->droptype,
                              goods->dropparam, goods->dropcount, true);
    Button* buy = UIBind::Child<Button>(com, "buyBtn");
    if (buy == nullptr) {
        return;
    }
    DrawGoodsBuyBtn(buy, *goods);
    // Set here, not Add as in Init: a row is drawn again on every refresh, and a press must act
    // once, for the box the row shows now.
    buy->onClick.Set([this, boxIndex] { OnBuyShopItemClick(boxIndex); });
}

void UIActivityShopPanel::OnBuyShopItemClick(int32_t boxIndex) {
    const DataManager* data = DataManager::Inst;
    // The buy button is bound on locked rows too, so the lock is tested again at the press,
    // against the round known by then.
    if (data != nullptr && LockLevel(boxIndex) > data->m_Activity.m_wMaxRuneFinishRound) {
        UICommonFun::ShowError(kErrLocked);
        return;
    }
    Open(UI_WND::WT_ShopConfirmPanel, 2, _showShopID, boxIndex);
}

std::vector<std::string> UIActivityShopPanel::GetReportTexts() const {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    using Currency = LogicDef::CURRENCY_TYPE;
    // Told as the window shows, before its first drawing: read from the show request.
    const int32_t shopID = m_ShowParam1;
    const Currency type = shopID == kRuneShop ? Currency::ctActivityRune : Currency::ctArena;
    std::string locked;
    const ShopSetting* shop = FindRow(&ConfigExport::GetShopSetting, shopID);
    for (int32_t box = 1; shopID == kRuneShop && shop != nullptr && box <= shop->shopboxcount;
         ++box) {
        const auto& levels = ActivityData::RUNE_SHOP_LOCK_LEVEL;
        // Read straight from the table and not through LockLevel, which goes by _showShopID; that
        // field may still hold the shop of the previous show at this point.
        const int32_t need = box <= static_cast<int32_t>(levels.size())
                                 ? levels[static_cast<std::size_t>(box - 1)]
                                 : 0;
        if (need > data->m_Activity.m_wMaxRuneFinishRound) {
            // Boxes are joined with a space before each but the first: boxes 3 and 4 locked give
            // "3 4", and no locked box ends up as "none".
            locked += (locked.empty() ? "" : " ") + std::to_string(box);
        }
    }
    return {"shop " + std::to_string(shopID),
            "currency " + std::to_string(data->m_Player.GetCurrency(static_cast<int32_t>(type))),
            "locked boxes: " + (locked.empty() ? std::string("none") : locked)};
}

}  // namespace game
