/*
 * Draws a two-column reward ladder and sends its claim and purchase requests. Init caches the
 * widgets and must run before RefreshPanel, which picks the reward group, splits its rows into the
 * free and premium id lists and sizes the list and the bar. OnItemListRender then reads both lists
 * by row index, so they are filled before the row count is set. A click only sends a request
 * through RebateData; the tab changes when the resulting sync event reaches OnNotifyUI and runs
 * RefreshPanel again.
 */
#include "ui/shop/UIShopTab1.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/DrawWindowCommon.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using namespace ShopWindowCommon;
using platform::ui::Component;

// A slot of a reward: its present's first item and its claim state.
void DrawRewardSlot(Component* slot, int32_t rebateID) {
    const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    const PresentSetting* present = row != nullptr ? Present(row->presentid) : nullptr;
    DropItem face;
    // All lookups are done before anything is drawn, so a missing row, present or item leaves the
    // slot as it was instead of half filled.
    if (slot == nullptr || present == nullptr || !PresentFaceItem(*present, face)) {
        return;
    }
    UIComFill::SetUrl(slot, "itemIcon", UICommonFun::GetDropIcon(face.droptype, face.dropparam));
    UIComFill::SetText(
        slot, "itemName",
        UICommonFun::GetDropName(face.droptype, face.dropparam, face.dropcount, true));
    UIComFill::SetPage(slot, "state", UIShopTab1::RewardState(rebateID));
}

// Sends the request without testing the claim state here, so a click on a slot that is not
// claimable goes out as well.
void Claim(int32_t rebateID) {
    if (RebateData* rebate = Rebate()) {
        rebate->RequestRebate(rebateID, 0, 1);
    }
}

}  // namespace

void UIShopTab1::Init(Component* subTemp) {
    using namespace platform::ui;
    _subTemp = subTemp;
    _bg = UIBind::Child<Loader>(subTemp, "bg");
    _buyBtn = UIBind::Child<Button>(subTemp, "buyExtraBtn");
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] { OnBuyBtnClick(); });
    }
    _listSub = UIBind::Child<Component>(subTemp, "listSub");
    _itemList = UIBind::Child<List>(_listSub, "itemList");
    _bar = UIBind::Child<ProgressBar>(_listSub, "n14");
    UIBind::Ctrl(subTemp, "btnState");
    if (_itemList != nullptr) {
        _itemList->itemRenderer = [this](int i, Object* row) { OnItemListRender(i, row); };
    }
    // The result is kept because UnInit must release the picture just when this load took a
    // reference.
    _bgLoaded =
        DrawWindowCommon::LoadPicture(_bg, BG_TEXTURE, UICommonFun::Scale9Grid{0, 995, 828, 29});
}

void UIShopTab1::UnInit() {
    if (_bgLoaded) {
        // Clearing the flag after the release keeps a second UnInit from giving the same reference
        // back twice.
        DrawWindowCommon::ReleasePicture(BG_TEXTURE);
        _bgLoaded = false;
    }
}

int UIShopTab1::RewardState(int32_t rebateID) {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return 0;
    }
    // The claimed test comes first: a collected reward is page 2 whatever CanGetRebate would
    // answer for it.
    if (rebate->GetRebateCount(rebateID) > 0) {
        return 2;
    }
    return rebate->CanGetRebate(rebateID, true, false) ? 1 : 0;
}

void UIShopTab1::RefreshPanel() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    // The group is chosen anew at each refresh, so collecting the last reward of the first group
    // moves the ladder on at the next sync.
    _curShowGroupID = rebate->IsRebateGroupCollected(FIRST_GROUP) ? SECOND_GROUP : FIRST_GROUP;
    _normalIDList.clear();
    _specialIDList.clear();
    int reached = 0;
    if (const std::vector<int32_t>* ids = ConfigManager::Inst->GetRebateGroup(_curShowGroupID)) {
        for (const int32_t id : *ids) {
            const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, id);
            if (row == nullptr) {
                continue;
            }
            // The achieve type decides the column. A premium row also names the pass it depends on
            // in achieveparam, and that id drives the lock, the price and the purchase. Rows of
            // other types are left out.
            if (row->achievetype == satCupCountRedeem) {
                _curRedeemID = row->achieveparam;
                _isLock = !rebate->IsRedeem(_curRedeemID);
                _specialIDList.push_back(id);
            } else if (row->achievetype == satCupCount) {
                _normalIDList.push_back(id);
                if (rebate->GetAchieveCount(id) >= row->achievecount) {
                    // Holds the position of the last free step reached, not a tally: if steps 1
                    // and 2 of five are met, it ends at 2. This expects the group to list its
                    // steps in rising order.
                    reached = static_cast<int>(_normalIDList.size());
                }
            }
        }
    }
    if (_isLock) {
        if (const RedeemSetting* pass = Redeem(_curRedeemID)) {
            SetTitle(_buyBtn, UICommonFun::FormatStr(UICommonFun::GetUIStr("passportbuybtn"),
                                                     PriceText(pass->price)));
        }
        UIComFill::SetPage(_subTemp, "btnState", 1);
    } else {
        UIComFill::SetPage(_subTemp, "btnState", 0);
    }
    const int count = static_cast<int>(_normalIDList.size());
    if (_itemList != nullptr) {
        _itemList->SetNumItems(count);
        // List and bar get the same height, one ROW_HEIGHT per step, so that the bar's fill lines
        // up with the rows beside it.
        _itemList->SetHeight(static_cast<float>(count) * ROW_HEIGHT);
    }
    if (_bar != nullptr) {
        _bar->SetHeight(static_cast<float>(count) * ROW_HEIGHT);
        _bar->SetMax(static_cast<float>(count) * ROW_HEIGHT);
        // The bar is measured in the same units as its height. Two steps reached out of five give
        // 2 * 220 - 4 = 436 of 1100; none reached gives -4, which the lower bound lifts to 25 so
        // that a stub stays visible.
        _bar->SetValue(std::max(static_cast<float>(reached) * ROW_HEIGHT - 4.0f, 25.0f));
    }
}

void UIShopTab1::OnItemListRender(int index, platform::ui::Object* row) {
    const Component* com = dynamic_cast<Component*>(row);
    if (com == nullptr || index < 0 || index >= static_cast<int>(_normalIDList.size())) {
        return;
    }
    const int32_t normalID = _normalIDList[static_cast<std::size_t>(index)];
    const RebateSetting* normal = FindRow(&ConfigExport::GetRebateSetting, normalID);
    if (normal == nullptr) {
        return;
    }
    UIComFill::SetText(com, "valueMark", std::to_string(normal->achievecount));
    Component* left = UIBind::Child<Component>(com, "itemL");
    DrawRewardSlot(left, normalID);
    if (left != nullptr) {
        // Set replaces the handler where Add would stack one per redraw, so a reused row claims
        // just the reward it shows now.
        left->onClick.Set([normalID] { Claim(normalID); });
    }
    UIComFill::SetVisible(com, "lock", _isLock);
    Component* right = UIBind::Child<Component>(com, "itemR");
    // Free and premium rewards are paired by position in their lists. A step without a premium
    // partner keeps its free side and stops here.
    if (index >= static_cast<int>(_specialIDList.size()) || right == nullptr) {
        return;
    }
    const int32_t specialID = _specialIDList[static_cast<std::size_t>(index)];
    DrawRewardSlot(right, specialID);
    // The pass is checked at click time, not at draw time. Without it the click offers the
    // purchase instead of claiming.
    right->onClick.Set([this, specialID] {
        const RebateData* rebate = Rebate();
        if (rebate != nullptr && rebate->IsRedeem(_curRedeemID)) {
            Claim(specialID);
            return;
        }
        UICommonFun::ShowMsgBoxOkOrCancel(
            UICommonFun::GetUIStr("buypassport"), [this] { OnBuyBtnClick(); }, nullptr);
    });
}

void UIShopTab1::OnBuyBtnClick() {
    if (RebateData* rebate = Rebate()) {
        rebate->RequestRedeem(_curRedeemID);
    }
}

void UIShopTab1::OnNotifyUI(int32_t evt) {
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshPanel();
    }
}

}  // namespace game
