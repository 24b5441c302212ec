/*
 * Presents one slot of the random boxes: the box, its possible contents, a timer button that
 * unlocks or opens it, and an advert button. The slot comes from the show parameter and is kept in
 * _boxIndex, which the queries and requests use. RefreshPanel redraws the whole window on showing
 * and on rebate or box events, while FrameLoop repeats only the timer part to keep the countdown
 * moving. What the slot offers is not stored: drawing and clicks both ask the rebate data again,
 * so a click acts on the current state and not on the one last drawn.
 */
#include "ui/lobby/UIChestMainPanel.h"

#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RandomBoxSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

const ConfigExport* Tables() {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
}

RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

// The operation the slot offers now and its seconds; 0 without the store.
int32_t Operation(int32_t slot, int32_t& seconds) {
    int32_t shown = 0;
    // Zeroed first, so that a caller without the store reads 0 and not an old value. The store
    // also fills in a third value, which this window does not use.
    seconds = 0;
    const RebateData* rebates = Rebates();
    return rebates != nullptr ? rebates->GetRandomBoxCanDoOperate(slot, seconds, shown) : 0;
}

int32_t At(const std::vector<int32_t>& values, std::size_t i) {
    return i < values.size() ? values[i] : 0;
}

UIChestMainPanel* ChestWindow() {
    return UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr
               ? UIManager::Inst->m_WndMgr->GetPanel<UIChestMainPanel>(UI_WND::WT_ChestMainPanel)
               : nullptr;
}

// Init leaves a member null when the view lacks the widget. This helper and SetPage turn such a
// gap into a call without effect, so the refresh methods need not test each widget.
void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void SetPage(platform::ui::Controller* ctrl, int page) {
    if (ctrl != nullptr) {
        ctrl->SetSelectedIndex(page);
    }
}

}  // namespace

void UIChestMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _closeBtn = UIBind::Child<Button>(m_View, "closeBtn");
    _chestIcon = UIBind::Child<Loader>(m_View, "chest");
    _chestLvl = UIBind::Child<TextField>(m_View, "chestLvl");
    _chestName = UIBind::Child<TextField>(m_View, "chestName");
    _randomList = UIBind::Child<List>(m_View, "randomList");
    _adBtn = UIBind::Child<Button>(m_View, "adBtn");
    _timerBtn = UIBind::Child<Button>(m_View, "timerBtn");
    _timerValue = UIBind::Child<TextField>(m_View, "timerValue");
    _privilegeBtn = UIBind::Child<Button>(m_View, "privilegeBtn");
    _adBtnHide = UIBind::Ctrl(m_View, "adBtnHide");
    _privilegeStat = UIBind::Ctrl(m_View, "privilegeStat");
    _time = UIBind::Ctrl(m_View, "time");
    if (_closeBtn != nullptr) {
        _closeBtn->onClick.Add([this] { Hide(); });
    }
    if (_randomList != nullptr) {
        _randomList->itemRenderer = [this](int index, Object* item) {
            RandomListRender(index, item);
        };
    }
    if (_adBtn != nullptr) {
        // Looked up inside the button, not in the panel's view, and so only once the button itself
        // has been found.
        _adBtnValue = UIBind::Child<TextField>(_adBtn, "value");
        _adBtn->onClick.Add([this] { OnADBtnClick(); });
    }
    if (_timerBtn != nullptr) {
        // This controller belongs to the button, whereas _time, _adBtnHide and _privilegeStat
        // belong to the panel.
        _timerStatus = UIBind::Ctrl(_timerBtn, "status");
        _timerBtnValue = UIBind::Child<TextField>(_timerBtn, "value");
        _timerBtn->onClick.Add([this] { OnTimerBtnClick(); });
    }
    if (_privilegeBtn != nullptr) {
        _privilegeBtn->onClick.Add([this] { OnPrivilegeBtnClick(); });
    }
}

void UIChestMainPanel::OnShow() {
    UIBasePanel::OnShow();
    // Must come before RefreshPanel, which reads the slot from this member, as do the methods it
    // calls.
    _boxIndex = m_ShowParam1;
    RefreshPanel();
}

void UIChestMainPanel::FrameLoop(float deltaTime) {
    UIBasePanel::FrameLoop(deltaTime);
    // Counts the interval down by frame time and starts it afresh, dropping what went below 0, so
    // the real gap can be up to a frame longer. With an interval of 1.0 and frames of 0.3, the
    // refresh would come on every fourth frame, after 1.2.
    _nextRandomBoxFrameRefresh -= deltaTime;
    if (_nextRandomBoxFrameRefresh <= 0) {
        _nextRandomBoxFrameRefresh = _RANDOMBOX_FRAME_REFRESH_INTERVAL;
        RefreshTimerBtn();
    }
}

void UIChestMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // The argument's meaning depends on the event: a rebate id for OnSyncRebateInfo, a slot for
    // OnRefreshRandomBoxdata. It is compared only within those cases.
    const int32_t arg1 = EventManager::Inst().m_Arg1;
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRebateInfo:
            if (arg1 == ADVERTISE_REBATE_ID) {
                RefreshPanel();
            }
            break;
        case EVENT_TYPE_N_OnSyncRebateBaseData:
            RefreshPanel();
            break;
        case EVENT_TYPE_N_OnRefreshRandomBoxdata:
            // An argument of 0 names no single slot, so the window refreshes whichever slot it
            // shows.
            if (arg1 == 0 || arg1 == _boxIndex) {
                RefreshPanel();
            }
            break;
        default:
            break;
    }
}

void UIChestMainPanel::RefreshPanel() {
    RebateData* rebates = Rebates();
    const ConfigExport* tables = Tables();
    const RebateData::RandomBoxData* slot =
        rebates != nullptr ? rebates->GetRandomBoxDataByIndex(_boxIndex) : nullptr;
    // A box is found only if the rebate data, the slot and the tables all exist. The branch for a
    // found box therefore uses them without further checks.
    const RandomBoxSetting* box =
        slot != nullptr && tables != nullptr ? tables->GetRandomBoxSetting(slot->wBoxID) : nullptr;
    if (box != nullptr) {
        const std::string icon = rebates->GetRandomBoxIconFullPath(_boxIndex);
        if (_chestIcon != nullptr) {
            UrlLog::Check(icon);
            _chestIcon->SetURL(icon);
        }
        SetText(_chestLvl, rebates->GetRandomBoxName(_boxIndex));
        SetText(_chestName,
                UICommonFun::GetUIStr("RandomBoxQuality" + std::to_string(box->showquality)));
        // Emptied before the present is looked up, so a box whose present has no row shows no
        // contents instead of those of the previous box.
        _dropList.clear();
        if (const PresentSetting* present = tables->GetPresentSetting(box->presentid)) {
            const std::vector<int32_t>& types = present->droptype;
            // Type, parameter and count are parallel lists joined by index. The index keeps
            // running over types that are not shown, so skipping the second of three entries still
            // pairs the third type with the third parameter and count.
            for (std::size_t i = 0; i < types.size(); ++i) {
                if (!UIItemCom::IsShowDropType(types[i])) {
                    continue;
                }
                // A short parameter or count list reads as 0, as the table's empty cells do.
                _dropList.emplace_back(types[i], At(present->dropparam, i),
                                       At(present->dropcount, i));
            }
            if (!present->uishowsweepcard.empty()) {
                // An entry of type 0 stands for the sweep card row, which comes last.
                // RandomListRender recognises it by that type and takes its amount from
                // _presentUIShowSweepCardCount, because the table gives it as text, unlike the
                // numeric count in DropData.
                _dropList.emplace_back(0, 0, 0);
                _presentUIShowSweepCardCount = present->uishowsweepcard;
            } else {
                _presentUIShowSweepCardCount.clear();
            }
        }
        // Comes after both the drop list and the sweep card text are in place, since the row
        // renderer reads them when the list asks for its rows.
        if (_randomList != nullptr) {
            _randomList->SetNumItems(static_cast<int>(_dropList.size()));
        }
        SetPage(_adBtnHide, RebateData::IsRandomBoxShowAdByQuality(box->showquality) ? 0 : 1);
    } else {
        // Nothing of a box shown before may stay on a slot whose box has no row.
        if (_chestIcon != nullptr) {
            _chestIcon->SetURL("");
        }
        SetText(_chestLvl, "");
        SetText(_chestName, "");
        _dropList.clear();
        if (_randomList != nullptr) {
            _randomList->SetNumItems(0);
        }
    }
    // These three run whether or not a box was found. The first may hide the window, and the other
    // two still update its widgets.
    RefreshTimerBtn();
    RefreshADBtn();
    SetPage(_privilegeStat, rebates != nullptr && rebates->HaveRandomBoxPrivilege() ? 1 : 0);
}

void UIChestMainPanel::RefreshTimerBtn() {
    int32_t seconds = 0;
    const int32_t op = Operation(_boxIndex, seconds);
    const RebateData* rebates = Rebates();
    switch (op) {
        // The button carries the price in gold for ending the wait, and the text beside it the
        // time that is left.
        case RebateData::kBoxOpOpenNow:
            SetPage(_timerStatus, kTimerPageGold);
            SetText(_timerBtnValue, std::to_string(rebates->GetRandomBoxClearCDCost(_boxIndex)));
            SetText(_timerValue, UICommonFun::FormatTimeCn(seconds, false, false));
            SetPage(_time, kTimePageShown);
            break;
        // There is no time left to show, so both texts are cleared; otherwise the last countdown
        // or price would remain.
        case RebateData::kBoxOpOpen:
            SetPage(_timerStatus, kTimerPageOpen);
            SetText(_timerBtnValue, "");
            SetText(_timerValue, "");
            SetPage(_time, kTimePageOpen);
            break;
        case RebateData::kBoxOpUnlock:
            SetPage(_timerStatus, kTimerPageUnlock);
            SetText(_timerBtnValue, UICommonFun::GetNearTime(seconds));
            SetText(_timerValue, UICommonFun::GetNearTime(seconds));
            SetPage(_time, kTimePageShown);
            break;
        // An operation other than the three above leaves nothing to offer, so the window closes
        // itself. As FrameLoop calls this method too, that happens within one refresh interval
        // even if no event arrives.
        default:
            Hide();
            break;
    }
}

// Shows the uses left against the limit: with a limit of 5 and 2 used, the text reads (3/5).
// Without the rebate's row the limit is 0, so a count of 0 already greys the button, because 0 >=
// 0.
void UIChestMainPanel::RefreshADBtn() {
    const RebateData* rebates = Rebates();
    const ConfigExport* tables = Tables();
    const int32_t used = rebates != nullptr ? rebates->GetRebateCount(ADVERTISE_REBATE_ID) : 0;
    const RebateSetting* rebate =
        tables != nullptr ? tables->GetRebateSetting(ADVERTISE_REBATE_ID) : nullptr;
    const int32_t limit = rebate != nullptr ? rebate->limitcount : 0;
    SetText(_adBtnValue, UICommonFun::FormatStr("({0}/{1})", limit - used, limit));
    if (_adBtn != nullptr) {
        _adBtn->SetGrayed(used >= limit);
    }
}

void UIChestMainPanel::RandomListRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= _dropList.size()) {
        return;
    }
    const DropData& drop = _dropList[static_cast<std::size_t>(index)];
    if (drop.droptype != 0) {
        UIComFill::SetUrl(row, "icon", UICommonFun::GetDropIcon(drop.droptype, drop.dropparam));
        UIComFill::SetText(
            row, "count",
            UICommonFun::GetDropShowCount(drop.droptype, drop.dropparam, drop.dropcount));
    } else {
        UIComFill::SetUrl(row, "icon", kSweepCardIcon);
        UIComFill::SetText(row, "count", "x" + _presentUIShowSweepCardCount);
    }
}

void UIChestMainPanel::OnADBtnClick() {
    int32_t seconds = 0;
    // A box that can already be opened gains nothing from an advert, so the click is refused here
    // before it can use up one of the limited views.
    if (Operation(_boxIndex, seconds) == RebateData::kBoxOpOpen) {
        UICommonFun::ShowError(kErrBoxUnlocked);
        return;
    }
    RealADBtnClick();
}

void UIChestMainPanel::RealADBtnClick() {
    // The greyed state set by RefreshADBtn is itself the check of the limit. Greying the button
    // for another reason would also block the request and show this same error.
    if (_adBtn != nullptr && _adBtn->grayed()) {
        UICommonFun::ShowError(kErrNoAdvertLeft);
        return;
    }
    if (RebateData* rebates = Rebates()) {
        rebates->RequestRebate(ADVERTISE_REBATE_ID, _boxIndex, 1);
    }
}

void UIChestMainPanel::OnTimerBtnClick() {
    RebateData* rebates = Rebates();
    int32_t seconds = 0;
    const int32_t op = Operation(_boxIndex, seconds);
    // Checked before the message box appears, so the player is not asked to confirm something that
    // cannot be done. The store is tested first, as the check is a call on it.
    if (rebates == nullptr || !rebates->CanDoRandomBoxOp(op, _boxIndex, true)) {
        return;
    }
    // Only opening for gold asks for confirmation; the other operations are carried out at once.
    if (op == RebateData::kBoxOpOpenNow) {
        UICommonFun::ShowMsgBoxOkOrCancel(
            UICommonFun::FormatStr2(LAN_TYPE::UI, "RamdomBoxGoldClearCD",
                                    rebates->GetRandomBoxClearCDCost(_boxIndex),
                                    UICommonFun::GetNearTime(seconds)),
            // The window is found again when OK is pressed: it may be gone by then.
            [] {
                if (auto* chest = ChestWindow()) {
                    chest->RealGoldClearCDRequesst();
                }
            },
            nullptr);
        return;
    }
    rebates->DoRandomBoxOp(op, _boxIndex);
}

// Runs after the player presses OK, and time has passed since the question was put. The operation
// is therefore asked for again: if the wait has ended meanwhile, the player gets an error and no
// gold is spent on a box that now opens without it. CanDoRandomBoxOp is repeated for the same
// reason, as its answer may have changed too.
void UIChestMainPanel::RealGoldClearCDRequesst() {
    RebateData* rebates = Rebates();
    int32_t seconds = 0;
    if (Operation(_boxIndex, seconds) != RebateData::kBoxOpOpenNow) {
        UICommonFun::ShowError(kErrBoxUnlocked);
        return;
    }
    if (rebates->CanDoRandomBoxOp(RebateData::kBoxOpOpenNow, _boxIndex, true)) {
        rebates->DoRandomBoxOp(RebateData::kBoxOpOpenNow, _boxIndex);
    }
}

// Opens the other window and leaves this one as it is. The privilege page here changes only when
// RefreshPanel next runs, on a later showing or event.
void UIChestMainPanel::OnPrivilegeBtnClick() {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_NoAdsPopupPanel);
    }
}

}  // namespace game
