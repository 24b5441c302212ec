/*
 * Sells two fixed products and lists the drops of the second. RefreshPanel sets the prices and
 * stores the second product's present in _showPresentID, then sizes the list, whose rows RenderRow
 * fills from that present. Both background textures are loaded on show and released on hide or
 * teardown. Buying only sends a request: sync events redraw the window, and the passport response
 * closes it.
 */
#include "ui/shop/UIPassportBuy.h"

#include "config/tables/PresentSetting.h"
#include "config/tables/RedeemSetting.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using ShopWindowCommon::Present;
using ShopWindowCommon::Rebate;
using ShopWindowCommon::Redeem;

// A free function, so the button handlers need not capture the window. The confirmation box may be
// answered after the window has closed, and the store is looked up only at that moment.
void Buy(int32_t redeemID) {
    if (RebateData* rebate = Rebate()) {
        rebate->RequestRedeem(redeemID);
    }
}

}  // namespace

void UIPassportBuy::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _img1 = UIBind::Child<Loader>(m_View, "bg1");
    _img2 = UIBind::Child<Loader>(m_View, "bg2");
    _buyBtn1 = UIBind::Child<Button>(m_View, "buyBtn1");
    _buyBtn2 = UIBind::Child<Button>(m_View, "buyBtn2");
    _itemList = UIBind::Child<List>(m_View, "itemList");
    if (_itemList != nullptr) {
        _itemList->itemRenderer = [this](int index, Object* row) { RenderRow(index, row); };
    }
    if (_buyBtn1 != nullptr) {
        _buyBtn1->onClick.Add([] {
            // Only the OK branch buys; the cancel handler is null, so declining does nothing.
            UICommonFun::ShowMsgBoxOkOrCancel(
                UICommonFun::GetUIStr("buypassporttip2"), [] { Buy(REDEEM_ID1); }, nullptr);
        });
    }
    if (_buyBtn2 != nullptr) {
        _buyBtn2->onClick.Add([] { Buy(REDEEM_ID2); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIPassportBuy::UnInit() {
    ReleaseTextures();
    UIBasePanel::UnInit();
}

void UIPassportBuy::OnShow() {
    UIBasePanel::OnShow();
    _bgTexture1.Load(_img1);
    _bgTexture2.Load(_img2);
    RefreshPanel();
}

void UIPassportBuy::OnHide() {
    UIBasePanel::OnHide();
    ReleaseTextures();
}

void UIPassportBuy::ReleaseTextures() {
    _bgTexture1.Release();
    _bgTexture2.Release();
}

// The present id must be stored before SetNumItems, since the rows are drawn from it. If the
// second product has no config row, its price and the list stay as they were, though the first
// price has already been updated.
void UIPassportBuy::RefreshPanel() {
    if (const RedeemSetting* first = Redeem(REDEEM_ID1); first != nullptr && _buyBtn1 != nullptr) {
        _buyBtn1->SetTitle(ShopWindowCommon::PriceText(first->price));
    }
    const RedeemSetting* second = Redeem(REDEEM_ID2);
    if (second == nullptr) {
        return;
    }
    if (_buyBtn2 != nullptr) {
        _buyBtn2->SetTitle(ShopWindowCommon::PriceText(second->price));
    }
    _showPresentID = second->presentid;
    if (_itemList != nullptr) {
        _itemList->SetNumItems(kShownDrops);
    }
}

// Fills one of the kShownDrops rows. For a present with three drops, rows 0 to 2 show them and row
// 3 is cleared. The negative index is ruled out first because the later cast to an unsigned type
// would turn it into a huge number.
void UIPassportBuy::RenderRow(int index, platform::ui::Object* object) const {
    auto* row = dynamic_cast<platform::ui::Component*>(object);
    const PresentSetting* present = Present(_showPresentID);
    if (row == nullptr || index < 0 || present == nullptr) {
        return;
    }
    const std::vector<DropItem> drops = PresentItems(*present);
    if (static_cast<std::size_t>(index) >= drops.size()) {
        // A reused row must not keep what it showed before.
        UIComFill::SetUrl(row, "icon", "");
        UIComFill::SetUrl(row, "iconBg", "");
        UIComFill::SetText(row, "count", "");
        return;
    }
    const DropItem& drop = drops[static_cast<std::size_t>(index)];
    UIComFill::SetUrl(row, "icon", UICommonFun::GetDropIcon(drop.droptype, drop.dropparam));
    UIComFill::SetText(
        row, "count",
        UICommonFun::GetDropName(drop.droptype, drop.dropparam, drop.dropcount, true));
    // Quality 4 alone gets the second background; every other quality shares the first.
    UIComFill::SetUrl(row, "iconBg",
                      UICommonFun::GetDropQuality(drop.droptype, drop.dropparam) == 4
                          ? "ui://common/i_itembg_2s"
                          : "ui://common/i_itembg_1s");
}

void UIPassportBuy::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshPanel();
    } else if (evt == EVENT_TYPE_N_OnResponseBuyPassport) {
        Hide();
    }
}

// Tells the prices in button order. A product without a config row is skipped and leaves no blank,
// so a single entry may belong to either product.
std::vector<std::string> UIPassportBuy::GetReportTexts() const {
    std::vector<std::string> texts;
    for (int32_t id : {REDEEM_ID1, REDEEM_ID2}) {
        if (const RedeemSetting* pack = Redeem(id)) {
            texts.push_back(ShopWindowCommon::PriceText(pack->price));
        }
    }
    return texts;
}

}  // namespace game
