/*
 * Draws two parallel ladders of login-day rewards and sells the pack that unlocks each one.
 * RefreshPanel copies both reward groups from config and takes the first reward of each as the
 * source of its column's pack; the list rows, the locks and the buy buttons then work from those
 * stored ids. Init has to come first, since it binds the controls and the row renderer that
 * RefreshPanel drives. A click only sends a request to RebateData; the redeem or rebate sync event
 * brings the result back through RefreshPanel.
 */
#include "ui/shop/UIShopTab3.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/DrawWindowCommon.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using namespace ShopWindowCommon;
using platform::ui::Component;

const RebateSetting* Reward(int32_t rebateID) {
    return FindRow(&ConfigExport::GetRebateSetting, rebateID);
}

// The achieveparam of a reward is the id of the pack that must be bought before it can be claimed.
// A missing reward gives 0, which IsTierUnlocked reports as locked.
int32_t PackOf(int32_t rebateID) {
    const RebateSetting* row = Reward(rebateID);
    return row != nullptr ? row->achieveparam : 0;
}

std::vector<int32_t> RewardGroup(int32_t groupID) {
    const std::vector<int32_t>* ids =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(groupID) : nullptr;
    return ids != nullptr ? *ids : std::vector<int32_t>{};
}

// The ladders may differ in length, so an index past the end gives 0, meaning no reward on that
// side.
int32_t At(const std::vector<int32_t>& ids, int index) {
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(index)]
                                                              : 0;
}

}  // namespace

void UIShopTab3::Init(Component* subTemp) {
    using namespace platform::ui;
    _subTemp = subTemp;
    _topHeaderBG = UIBind::Child<Loader>(subTemp, "n6");
    _tabList = UIBind::Child<List>(subTemp, "listSub.itemList");
    _progressBar = UIBind::Child<ProgressBar>(subTemp, "listSub.n0");
    _buyBtn30 = UIBind::Child<Button>(subTemp, "buyExtraBtn30");
    _buyBtn98 = UIBind::Child<Button>(subTemp, "buyExtraBtn98");
    UIBind::Ctrl(subTemp, "buyBtn30");
    UIBind::Ctrl(subTemp, "buyBtn98");
    if (_buyBtn30 != nullptr) {
        // The id is read at click time, not captured here: it is still 0 during Init and
        // RefreshPanel fills it in later.
        _buyBtn30->onClick.Add([this] { OnBuyBtnClick(_buy30RebateID); });
    }
    if (_buyBtn98 != nullptr) {
        _buyBtn98->onClick.Add([this] { OnBuyBtnClick(_buy98RebateID); });
    }
    if (_tabList != nullptr) {
        _tabList->itemRenderer = [this](int i, Object* row) { ListRender(i, row); };
    }
    _bgLoaded = DrawWindowCommon::LoadPicture(_topHeaderBG, TOP_BG, std::nullopt);
}

void UIShopTab3::UnInit() {
    // The flag pairs one release with one successful load, so a second UnInit, or one after a
    // failed load, releases nothing.
    if (_bgLoaded) {
        DrawWindowCommon::ReleasePicture(TOP_BG);
        _bgLoaded = false;
    }
}

bool UIShopTab3::IsTierUnlocked(int32_t packID) const {
    // Bought, not merely off sale or missing: an unbought fund keeps its locks.
    const RebateData* rebate = Rebate();
    return rebate != nullptr && packID > 0 && rebate->IsRedeem(packID);
}

// The order of the tests decides the state: collected wins over everything, then the reward's own
// condition, then its pack. A reward whose login days are reached gives 0 while its pack is
// unbought, 1 once it is bought and 2 after the claim. An achieveparam of 0 or less needs no pack.
int UIShopTab3::GetRebateState(int32_t rebateID) const {
    const RebateData* rebate = Rebate();
    const RebateSetting* row = Reward(rebateID);
    if (rebate == nullptr || row == nullptr) {
        return 0;
    }
    if (rebate->IsRebateCollected(rebateID)) {
        return 2;
    }
    if (!rebate->CanGetRebate(rebateID, false, false)) {
        return 0;
    }
    return row->achieveparam <= 0 || IsTierUnlocked(row->achieveparam) ? 1 : 0;
}

void UIShopTab3::RefreshPanel() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    _rebate30IDs = RewardGroup(LEFT_GROUP);
    _rebate98IDs = RewardGroup(RIGHT_GROUP);
    // The longer ladder sets the row count: groups of 7 and 5 rewards give 7 rows and a bar
    // maximum of 7, and the last two rows have no right-hand reward.
    const std::size_t rows = std::max(_rebate30IDs.size(), _rebate98IDs.size());
    // The first reward speaks for its whole column: its pack drives the buy button and the
    // column's locks.
    _buy30RebateID = At(_rebate30IDs, 0);
    _buy98RebateID = At(_rebate98IDs, 0);
    UIComFill::SetPage(_subTemp, "buyBtn30", IsTierUnlocked(PackOf(_buy30RebateID)) ? 1 : 0);
    UIComFill::SetPage(_subTemp, "buyBtn98", IsTierUnlocked(PackOf(_buy98RebateID)) ? 1 : 0);
    if (_progressBar != nullptr) {
        _progressBar->SetMax(static_cast<float>(rows));
        _progressBar->SetValue(
            static_cast<float>(rebate->GetAchieveTypeCount(satTotalLoginDay, 0)));
    }
    if (_tabList != nullptr) {
        // Comes last because ListRender reads the id lists and the two buy ids set above.
        _tabList->SetNumItems(static_cast<int>(rows));
    }
}

void UIShopTab3::DrawReward(Component* button, int32_t rebateID) const {
    const RebateSetting* row = Reward(rebateID);
    if (button == nullptr || row == nullptr) {
        return;
    }
    // Set replaces the handler where Add would stack one more on every refresh and send several
    // claims per click. The reward is tested again at click time, since its state may have changed
    // after drawing.
    button->onClick.Set([rebateID] {
        RebateData* rebate = Rebate();
        if (rebate != nullptr && rebate->CanGetRebate(rebateID, true, true)) {
            rebate->RequestRebate(rebateID, 0, 1);
        }
    });
    const PresentSetting* present = Present(row->presentid);
    DropItem face;
    if (present != nullptr && PresentFaceItem(*present, face)) {
        UIComFill::SetUrl(button, "itemIcon",
                          UICommonFun::GetDropIcon(face.droptype, face.dropparam));
        UIComFill::SetText(
            button, "itemName",
            UICommonFun::GetDropName(face.droptype, face.dropparam, face.dropcount, true));
    }
    UIComFill::SetPage(button, "state", GetRebateState(rebateID));
}

void UIShopTab3::ListRender(int index, platform::ui::Object* row) {
    const Component* com = dynamic_cast<Component*>(row);
    if (com == nullptr) {
        return;
    }
    const int32_t left = At(_rebate30IDs, index);
    const int32_t right = At(_rebate98IDs, index);
    // Both sides share one day label, taken from the left reward, or from the right one in rows
    // past the left ladder's end.
    const RebateSetting* days = Reward(left != 0 ? left : right);
    if (auto* field = UIBind::Child<platform::ui::TextField>(com, "days");
        field != nullptr && days != nullptr) {
        field->SetVar("count", std::to_string(days->achievecount));
    }
    // The locks follow the column's pack, while the state page drawn by DrawReward follows the
    // pack named by each reward itself.
    UIComFill::SetVisible(com, "lock1", !IsTierUnlocked(PackOf(_buy30RebateID)));
    UIComFill::SetVisible(com, "lock2", !IsTierUnlocked(PackOf(_buy98RebateID)));
    DrawReward(UIBind::Child<Component>(com, "itemL"), left);
    DrawReward(UIBind::Child<Component>(com, "itemR"), right);
}

void UIShopTab3::OnBuyBtnClick(int32_t rebateID) {
    const int32_t packID = PackOf(rebateID);
    RebateData* rebate = Rebate();
    // A pack id of 0 means the reward or its pack is unknown, and a pack already bought is not
    // requested twice.
    if (rebate != nullptr && packID > 0 && !IsTierUnlocked(packID) &&
        rebate->CanRedeem(packID, false)) {
        rebate->RequestRedeem(packID);
    }
}

void UIShopTab3::ScrollTo(bool isBottom, bool isAni) {
    platform::ui::ScrollPane* pane = _subTemp != nullptr ? _subTemp->scrollPane() : nullptr;
    if (pane == nullptr) {
        return;
    }
    isBottom ? pane->ScrollBottom(isAni) : pane->ScrollTop(isAni);
}

void UIShopTab3::OnNotifyUI(int32_t evt) {
    // A redeem sync can open the locks and a rebate sync can change claim states, so both redraw
    // the whole tab.
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshPanel();
    }
}

}  // namespace game
