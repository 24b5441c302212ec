/*
 * Lists the redeem entries of one config group that match the current period kind, and sends the
 * player's purchases. RefreshPanel filters the ids into _showRedeemList; RefreshList only sets the
 * row count, and OnBoxRender draws the row for each index of that list. A row's buttons lead
 * either to the reward box window, where a card is chosen, or to OnBuyBtnClick. The window itself
 * records neither the choice nor the purchase: it reads both from the rebate store, whose sync
 * events redraw the rows.
 */
#include "ui/activity/UILoopGiftPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/activity/LoopActivityCommon.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

DataManager* Data() {
    return DataManager::Inst;
}

void OpenCardChoice(int32_t presentID) {
    LoopActivity::Open(UI_WND::WT_AwardsBoxPanel, UILoopGiftPanel::kAwardsBoxPresent, presentID);
}

}  // namespace

void UILoopGiftPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _list = UIBind::Child<List>(m_View, "boxList");
    UIBind::Ctrl(m_View, "loopIndex");
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* row) { OnBoxRender(index, row); };
    }
}

void UILoopGiftPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshPanel();
}

void UILoopGiftPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        // A new choice or purchase alters what the rows show but not which boxes are listed, so
        // the ids are not filtered again.
        case EVENT_TYPE_N_OnSyncPresentSelectCard:
        case EVENT_TYPE_N_OnSyncRedeemInfo:
            RefreshList();
            break;
        case EVENT_TYPE_W_OnRecurActivityTimeChange:
            // A new period sells other boxes: last period's are neither shown nor bought.
            RefreshPanel();
            break;
        default:
            break;
    }
}

void UILoopGiftPanel::RefreshPanel() {
    _recurIndex = LoopActivity::CurrentKind();
    // Emptied before the config is looked up, so a missing config or group leaves an empty list
    // and not the last period's boxes.
    _showRedeemList.clear();
    const ConfigManager* config = ConfigManager::Inst;
    if (const std::vector<int32_t>* group =
            config != nullptr ? config->GetRedeemGroup(kRedeemGroup) : nullptr) {
        for (const int32_t id : *group) {
            const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, id);
            // An id without a config row is skipped, as is one that belongs to another period
            // kind.
            if (redeem != nullptr && redeem->recuractivityindex == _recurIndex) {
                _showRedeemList.push_back(id);
            }
        }
    }
    RefreshList();
    // Kinds count from 1 and controller pages from 0, so kind 2 selects page 1.
    UIComFill::SetPage(m_View, "loopIndex", _recurIndex - 1);
}

void UILoopGiftPanel::RefreshList() {
    if (_list != nullptr) {
        _list->SetNumItems(static_cast<int>(_showRedeemList.size()));
    }
}

void UILoopGiftPanel::OnBoxRender(int index, platform::ui::Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    const DataManager* data = Data();
    if (row == nullptr || data == nullptr || index < 0 ||
        index >= static_cast<int>(_showRedeemList.size())) {
        return;
    }
    const int32_t redeemID = _showRedeemList[static_cast<std::size_t>(index)];
    // The first four rows have a style each and later ones share the last: index 5 gives min(5, 3)
    // = 3.
    UIComFill::SetPage(row, "type", std::min(index, kLastRowStyle));
    const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, redeemID);
    const PresentSetting* present =
        redeem != nullptr ? FindRow(&ConfigExport::GetPresentSetting, redeem->presentid) : nullptr;
    // A missing redeem row leaves present null too, so this one check covers both pointers used
    // below.
    if (present == nullptr) {
        return;
    }
    DropItem face;
    if (PresentFaceItem(*present, face)) {
        UIItemCom::RefreshItemCom(UIBind::Child<Component>(row, "Item1"), face.droptype,
                                  face.dropparam, face.dropcount, true);
    }
    auto* chosenCom = UIBind::Child<Component>(row, "Item2");
    // A value above 0 is the id of the chosen card. The number of copies comes from the present's
    // selectcardcount, not from the choice.
    const int32_t chosen = data->m_Rebate.GetSelectCardID(present->presentid);
    if (chosen > 0) {
        UIComFill::SetPage(row, "choose", 1);
        UIItemCom::RefreshItemCom(chosenCom, static_cast<int32_t>(LogicDef::DROP_TYPE::dtCard),
                                  chosen, present->selectcardcount, false);
    } else {
        UIComFill::SetPage(row, "choose", 0);
    }
    // Handlers are replaced, so a reused row acts on the box it now shows.
    const int32_t presentID = present->presentid;
    // The choose button, the chosen card and the change button all open the same choice. The casts
    // give the braced list a single element type.
    for (Object* choose : {static_cast<Object*>(UIBind::Child<Button>(row, "ChooseBtn")),
                           static_cast<Object*>(chosenCom),
                           static_cast<Object*>(UIBind::Child<Button>(row, "changeBtn"))}) {
        if (choose != nullptr) {
            choose->onClick.Set([presentID] { OpenCardChoice(presentID); });
        }
    }
    auto* buy = UIBind::Child<Button>(row, "BuyBtn");
    if (buy != nullptr) {
        buy->onClick.Set([this, redeemID] { OnBuyBtnClick(redeemID); });
        const bool canBuy = data->m_Rebate.CanRedeem(redeemID, false);
        buy->SetTitle(canBuy
                          ? UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), redeem->price)
                          : UICommonFun::GetUIStr("limitcount"));
        buy->SetGrayed(!canBuy);
    }
    // A limitcount of 0 means no limit is shown; the text is still set, to empty, so a reused row
    // does not keep another box's limit.
    UIComFill::SetText(
        row, "limit",
        redeem->limitcount > 0
            ? UICommonFun::FormatStr(UICommonFun::GetUIStr("showlimitcount"),
                                     data->m_Rebate.GetRedeemCount(redeemID), redeem->limitcount)
            : "");
}

void UILoopGiftPanel::OnBuyBtnClick(int32_t redeemID) {
    DataManager* data = Data();
    // Config and choice are read at the moment of the click, so a card chosen since the row was
    // drawn counts.
    const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, redeemID);
    const PresentSetting* present =
        redeem != nullptr ? FindRow(&ConfigExport::GetPresentSetting, redeem->presentid) : nullptr;
    if (data == nullptr || present == nullptr) {
        return;
    }
    // This window asks for the choice by "canselectallcard"; the reward box lists choices by
    // "selectcardcount".
    if (present->canselectallcard > 0 && data->m_Rebate.GetSelectCardID(present->presentid) <= 0) {
        UICommonFun::ShowError(kNoCardChosenError);
        return;
    }
    data->m_Rebate.RequestRedeem(redeemID);
}

std::vector<std::string> UILoopGiftPanel::GetReportTexts() const {
    // Asks for the kind directly instead of using _recurIndex, which is 0 until RefreshPanel has
    // run.
    return {"period kind " + std::to_string(LoopActivity::CurrentKind())};
}

}  // namespace game
