/*
 * Lists the goods of the current period kind and sends a tapped good to the purchase confirmation.
 * RefreshPanel reads the kind and collects the matching reward ids, RefreshList hands their number
 * to the list and updates the coin, and the list calls OnGoodsRender to draw each row from its id.
 * The kind and the id list are stored together, so a change of period has to go through
 * RefreshPanel; RefreshList alone suffices when only purchase counts or the coin have changed.
 */
#include "ui/activity/UILoopShopWnd.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/activity/LoopActivityCommon.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

DataManager* Data() {
    return DataManager::Inst;
}

}  // namespace

void UILoopShopWnd::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _list = UIBind::Child<List>(m_View, "goodsList");
    _currencyValue = UIBind::Child<TextField>(m_View, "currencyValue");
    UIBind::Ctrl(m_View, "loopIndex");
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    // Set before the first RefreshList, since the list draws its rows through this callback once
    // it is given a count.
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* row) { OnGoodsRender(index, row); };
    }
}

void UILoopShopWnd::OnShow() {
    UIBasePanel::OnShow();
    RefreshPanel();
}

void UILoopShopWnd::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // A reward sync can change how often a good was bought but not the period kind, so the
    // collected ids stay and only their rows are redrawn.
    if (evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshList();
    } else if (evt == EVENT_TYPE_W_OnRecurActivityTimeChange) {
        // A new period has its own goods and coin: last period's are neither shown nor bought.
        RefreshPanel();
    }
}

void UILoopShopWnd::RefreshPanel() {
    _recurIndex = LoopActivity::CurrentKind();
    // Cleared before the config is looked up, so a missing config or group leaves an empty shop
    // and not the previous period's goods.
    _rebateIDList.clear();
    const ConfigManager* config = ConfigManager::Inst;
    if (const std::vector<int32_t>* group =
            config != nullptr ? config->GetRebateGroup(kRebateGroup) : nullptr) {
        for (const int32_t id : *group) {
            // An id is kept only if its row exists, it is on offer and it belongs to this kind;
            // the group holds the goods of more than one kind, told apart by recuractivityindex.
            const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, id);
            if (rebate != nullptr && IsRebateOffered(*rebate) &&
                rebate->recuractivityindex == _recurIndex) {
                _rebateIDList.push_back(id);
            }
        }
    }
    // Comes after the ids are collected, as the row count is taken from them.
    RefreshList();
    // Kinds count from 1 and controller pages from 0: kind 3 shows page 2.
    UIComFill::SetPage(m_View, "loopIndex", _recurIndex - 1);
}

void UILoopShopWnd::RefreshList() {
    if (_list != nullptr) {
        // The count is set even when it has not changed, because this is how the rows get redrawn
        // after a purchase.
        _list->SetNumItems(static_cast<int>(_rebateIDList.size()));
    }
    const DataManager* data = Data();
    if (_currencyValue != nullptr && data != nullptr) {
        _currencyValue->SetText(
            std::to_string(data->m_Player.GetCurrency(LoopActivity::CoinOf(_recurIndex))));
    }
}

// Draws one good, following its id to the reward row and from there to the present. An index
// outside the list, or a missing config row, leaves the row as it was. A row may be drawn more
// than once, so its click handler is replaced with Set, not added to. The handler captures the
// reward id and not the index, so a tap still means the good drawn even if the list has been
// rebuilt.
void UILoopShopWnd::OnGoodsRender(int index, platform::ui::Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    const DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(_rebateIDList.size())) {
        return;
    }
    const int32_t rebateID = _rebateIDList[static_cast<std::size_t>(index)];
    const RebateSetting* rebate = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    const PresentSetting* present =
        rebate != nullptr ? FindRow(&ConfigExport::GetPresentSetting, rebate->presentid) : nullptr;
    if (present == nullptr) {
        return;
    }
    UIComFill::SetPage(row, "loopIndex", _recurIndex - 1);
    // Sold out by the same rule as the purchase confirmation: a limit of 0 or less is none.
    UIComFill::SetPage(row, "state",
                       IsRebateCollected(*rebate, data->m_Rebate.GetRebateCount(rebateID)) ? 1 : 0);
    DropItem item;
    // The item is used only when the present yields one; otherwise the face is left alone while
    // the price and the tap still work.
    if (PresentFaceItem(*present, item)) {
        ShopWindowCommon::DrawGoodsFace(row, item);
    }
    UIComFill::SetText(row, "price", std::to_string(rebate->costcount));
    // A sold-out good opens the confirmation as well, which gives the reason.
    row->onClick.Set(
        [rebateID] { LoopActivity::Open(UI_WND::WT_ShopConfirmPanel, kConfirmRebate, rebateID); });
}

// Asks for the kind directly, because _recurIndex is 0 until the first RefreshPanel. Without a
// data store the coin is reported as 0.
std::vector<std::string> UILoopShopWnd::GetReportTexts() const {
    const DataManager* data = Data();
    const int32_t kind = LoopActivity::CurrentKind();
    return {"period kind " + std::to_string(kind),
            "coin " + std::to_string(data != nullptr
                                         ? data->m_Player.GetCurrency(LoopActivity::CoinOf(kind))
                                         : 0)};
}

}  // namespace game
