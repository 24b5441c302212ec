/*
 * Offers the single pack kRedeemID and shows either its price or a finished mark. RefreshInfo
 * draws from the config rows and the RebateData store, on show and again after each redeem sync. A
 * click only hands the id to BuyRedeem; the window changes once the sync event arrives.
 */
#include "ui/shop/UINoAdsPopupPanel.h"

#include "config/ConfigExport.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "ui/core/UIBind.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

using namespace ShopWindowCommon;

void UINoAdsPopupPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _dropItem1 = UIBind::Child<Component>(m_View, "dropItem1");
    _dropItem2 = UIBind::Child<Component>(m_View, "dropItem2");
    _finish = UIBind::Child<Object>(m_View, "finish");
    _buyBtn = UIBind::Child<Button>(m_View, "buyBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyBtnClick(); });
    }
    if (Button* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UINoAdsPopupPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshInfo();
}

void UINoAdsPopupPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo) {
        RefreshInfo();
    }
}

// A missing config row or store leaves the window as it was. The buy button and the finished mark
// are always opposites, both decided by canBuy.
void UINoAdsPopupPanel::RefreshInfo() {
    const RedeemSetting* pack = Redeem(kRedeemID);
    const PresentSetting* present = pack != nullptr ? Present(pack->presentid) : nullptr;
    const RebateData* rebate = Rebate();
    DropItem bonus;
    if (present == nullptr || rebate == nullptr) {
        return;
    }
    // Only the present's face item is drawn, into the second slot. A present without one leaves
    // that slot unchanged.
    if (PresentFaceItem(*present, bonus)) {
        UIItemCom::RefreshItemCom(_dropItem2, bonus.droptype, bonus.dropparam, bonus.dropcount,
                                  true);
    }
    const bool canBuy = rebate->CanRedeem(pack->redeemid, false);
    if (_buyBtn != nullptr) {
        _buyBtn->SetVisible(canBuy);
        if (canBuy) {
            _buyBtn->SetTitle(PriceText(pack->price));
        }
    }
    if (_finish != nullptr) {
        _finish->SetVisible(!canBuy);
    }
}

void UINoAdsPopupPanel::OnBuyBtnClick() {
    if (Redeem(kRedeemID) != nullptr) {
        BuyRedeem(kRedeemID);
    }
}

// Uses the same CanRedeem test as RefreshInfo, so the text told matches the button or mark on
// screen. Without the pack or the store it tells nothing.
std::vector<std::string> UINoAdsPopupPanel::GetReportTexts() const {
    const RedeemSetting* pack = Redeem(kRedeemID);
    const RebateData* rebate = Rebate();
    if (pack == nullptr || rebate == nullptr) {
        return {};
    }
    return {rebate->CanRedeem(kRedeemID, false) ? PriceText(pack->price) : "finish"};
}

}  // namespace game
