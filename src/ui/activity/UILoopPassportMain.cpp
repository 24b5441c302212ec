/*
 * Shows one event passport as a ladder of levels, each with a normal and a special reward, and
 * sends claims and purchases to the server. OnShow takes the passport's group from the show
 * parameter; RefreshPanel then walks that group's config once to collect the rows, the levels
 * reached and whether a reward is open. RenderRow draws a level from the config and the rebate
 * store, and its clicks send requests. Store events bring the window back to RefreshPanel, so
 * claimed and bought states follow the store and are not set by the clicks here.
 */
#include "ui/activity/UILoopPassportMain.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/PassportSetting.h"
#include "config/tables/PresentSetting.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"

namespace game {

using platform::ui::Button;
using platform::ui::Component;
using platform::ui::Object;

namespace {

// The reward box shows a present's contents with kind 3.
constexpr int32_t kBoxPresent = 3;
constexpr int32_t kErrNothingToClaim = 54;

// Null while there is no DataManager. Click handlers call this when they run, so they hold no
// pointer to the store between clicks.
RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

void OpenBox(int32_t presentID) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, kBoxPresent, presentID, 0, 0);
    }
}

// The icon and name (with count) of the present's first drop; nothing for a missing present.
void ShowFaceItem(const Component* item, int32_t presentID) {
    const PresentSetting* present = FindRow(&ConfigExport::GetPresentSetting, presentID);
    DropItem drop;
    if (present == nullptr || !PresentFaceItem(*present, drop)) {
        return;
    }
    UIComFill::SetUrl(item, "itemIcon", UICommonFun::GetDropIcon(drop.droptype, drop.dropparam));
    UIComFill::SetText(
        item, "itemName",
        UICommonFun::GetDropName(drop.droptype, drop.dropparam, drop.dropcount, true));
}

void SetVisible(Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

}  // namespace

// Builds twelve entries: four runs of three consecutive present ids, each run using the same three
// icons and names. For example, 2040 is 2039 + 1, so it gets the second icon and "BoxName3". The 0
// in kinds is only a filler, replaced by the real id. The vector is const, so the pointers
// FindShowBox hands out stay valid.
const std::vector<UILoopPassportMain::ShowBox> UILoopPassportMain::SHOW_BOX_IDS = [] {
    std::vector<ShowBox> boxes;
    const ShowBox kinds[] = {{0, "ui://ActivityLoop/icon_loop_zlbox1", "BoxName2"},
                             {0, "ui://ActivityLoop/icon_loop_zlbox2", "BoxName3"},
                             {0, "ui://ActivityLoop/icon_loop_zlbox3", "BoxName4"}};
    for (int32_t first : {2031, 2035, 2039, 2043}) {
        for (int32_t k = 0; k < 3; ++k) {
            boxes.push_back({first + k, kinds[k].icon, kinds[k].nameKey});
        }
    }
    return boxes;
}();

// Null means the present is not one of the listed boxes. RenderRow uses this to pick the icon and
// name, and OnSpecialItemBtnClick to decide between claiming and opening the box.
const UILoopPassportMain::ShowBox* UILoopPassportMain::FindShowBox(int32_t presentID) {
    const auto it =
        std::find_if(SHOW_BOX_IDS.begin(), SHOW_BOX_IDS.end(),
                     [presentID](const ShowBox& box) { return box.presentID == presentID; });
    return it != SHOW_BOX_IDS.end() ? &*it : nullptr;
}

// For a boss type, 0, 1 and 2 fights give 0, 5 and 10, and from the third fight on the value is
// kDayExpMax. Other types return the match count as it is, with no cap here.
int32_t UILoopPassportMain::DayExpValue(int32_t type, int32_t pvpMatches, int32_t bossFights) {
    if (!IsBossType(type)) {
        return pvpMatches;
    }
    return bossFights <= 2 ? 5 * bossFights : kDayExpMax;
}

UILoopPassportMain::UILoopPassportMain() : UIBasePanel(UI_WND::WT_LoopPassportMain) {}

void UILoopPassportMain::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _topBg = UIBind::Child<Loader>(m_View, "topBg");
    _subTemp = UIBind::Child<Component>(m_View, "listSub");
    _subList = UIBind::Child<List>(_subTemp, "itemList");
    _bar = UIBind::Child<ProgressBar>(_subTemp, "progressBar");
    _myPts = UIBind::Child<Object>(_subTemp, "myCtbbg");
    _myPtsValue = UIBind::Child<TextField>(_subTemp, "ptsValue");
    _dayExpBar = UIBind::Child<ProgressBar>(m_View, "dayExpBar");
    _addBtn = UIBind::Child<Button>(m_View, "addBtn");
    _buyBtn = UIBind::Child<Button>(m_View, "buyExtraBtn");
    _oneKeyBtn = UIBind::Child<Button>(m_View, "collectBtn");
    _oneKeyRed = UIBind::Child<Object>(m_View, "notice1");
    UIBind::Ctrl(m_View, "LoopIndex");
    UIBind::Ctrl(m_View, "btnState");
    if (_subList != nullptr) {
        _subList->itemRenderer = [this](int index, Object* row) { RenderRow(index, row); };
    }
    // The ladder is handed the list, bar and marker bound above, so this must come after those
    // lookups.
    _ladder.Bind(_subTemp, _subList, _bar, _myPts);
    if (_addBtn != nullptr) {
        _addBtn->onClick.Add([this] { OnAddClick(); });
    }
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([this] {
            if (RebateData* rebates = Rebates()) {
                // The group is read on the click, so the purchase is for the passport now shown,
                // even though the handler was added once in Init.
                rebates->RequestRedeem(RedeemOf(_showPassportGroup));
            }
        });
    }
    if (_oneKeyBtn != nullptr) {
        _oneKeyBtn->onClick.Add([this] { OnOneKeyClick(); });
    }
    if (auto* rule = UIBind::Child<Button>(m_View, "ruleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(RULE_TIP_ID); });
    }
    if (auto* back = UIBind::Child<Button>(m_View, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
}

void UILoopPassportMain::OnShow() {
    UIBasePanel::OnShow();
    // Must be set before RefreshPanel, which picks the config group, the pass and the day's value
    // by it.
    _showPassportGroup = m_ShowParam1;
    RefreshPanel(true);
    // Groups start at 2 and controller pages at 0, so group 5 selects page 3.
    UIComFill::SetPage(m_View, "LoopIndex", _showPassportGroup - 2);
    // The window can be shown again with another group, so the last texture is released before its
    // holder is replaced; the pointer is null before the first show.
    if (m_TopTexture != nullptr) {
        m_TopTexture->Release();
    }
    m_TopTexture = std::make_unique<ShownTexture>(TopTextureOf(_showPassportGroup));
    m_TopTexture->Load(_topBg);
}

void UILoopPassportMain::OnHide() {
    UIBasePanel::OnHide();
    if (m_TopTexture != nullptr) {
        m_TopTexture->Release();
    }
}

void UILoopPassportMain::UnInit() {
    // OnHide releases but keeps the holder, so Release can run here a second time on the same
    // object and has to allow for that.
    if (m_TopTexture != nullptr) {
        m_TopTexture->Release();
    }
    UIBasePanel::UnInit();
}

void UILoopPassportMain::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPassportInfo:
        case EVENT_TYPE_N_OnResponseBuyPassport:
        case EVENT_TYPE_N_OnSyncPassportExp:
        case EVENT_TYPE_N_OnSyncPassportMask:
        case EVENT_TYPE_W_OnRecurActivityTimeChange:
            // No automatic scrolling on an event, so the list does not jump away from where the
            // player has scrolled it.
            RefreshPanel(false);
            break;
        default:
            break;
    }
}

std::vector<std::string> UILoopPassportMain::GetReportTexts() const {
    // Read from the store: the shown line is told before the first redraw.
    RebateData* rebates = Rebates();
    const int32_t type = m_ShowParam1;
    const int32_t exp = rebates != nullptr ? rebates->GetPassportInfo(type).exp : 0;
    int32_t reached = 0;
    const ConfigManager* config = ConfigManager::Inst;
    if (const std::vector<int32_t>* ids =
            config != nullptr ? config->GetPassportGroup(type) : nullptr) {
        for (int32_t id : *ids) {
            const PassportSetting* level = FindRow(&ConfigExport::GetPassportSetting, id);
            // Counts levels by experience alone, whether or not their rewards have been claimed.
            reached += level != nullptr && exp >= level->requireexp ? 1 : 0;
        }
    }
    return {"event passport " + std::to_string(type), "experience " + std::to_string(exp),
            "levels reached " + std::to_string(reached)};
}

void UILoopPassportMain::RefreshPanel(bool autoScroll) {
    const DataManager* data = DataManager::Inst;
    RebateData* rebates = Rebates();
    if (data == nullptr || rebates == nullptr) {
        return;
    }
    if (_dayExpBar != nullptr) {
        _dayExpBar->SetMax(static_cast<float>(kDayExpMax));
        _dayExpBar->SetValue(static_cast<float>(
            DayExpValue(_showPassportGroup, data->m_Activity.m_DayLoopBattleCount,
                        data->m_Activity.m_LoopBossDayBattleCount)));
    }
    const RebateData::PassportInfo& pass = rebates->GetPassportInfo(_showPassportGroup);
    // Rebuilt on each refresh, since RenderRow turns a row index into a level through this list.
    _showPassportIDs.clear();
    int32_t count = 0;
    int32_t reached = 0;
    bool claimOpen = false;
    const ConfigManager* config = ConfigManager::Inst;
    if (const std::vector<int32_t>* ids =
            config != nullptr ? config->GetPassportGroup(_showPassportGroup) : nullptr) {
        for (int32_t id : *ids) {
            const PassportSetting* level = FindRow(&ConfigExport::GetPassportSetting, id);
            if (level == nullptr) {
                // A level without a config row is left out of both the count and the ids, so the
                // row positions and the reached position stay in step.
                continue;
            }
            ++count;
            if (pass.exp >= level->requireexp) {
                // Holds the position, from 1, of the last level reached. With levels at 10, 20 and
                // 30 and experience of 25 it ends at 2. It equals the number of levels reached
                // only if the group is ordered by rising requireexp.
                reached = count;
                // Once true it stays true for the rest of the walk. A reached level is open if its
                // normal reward is unclaimed, or if the passport is bought and its special reward
                // is unclaimed.
                claimOpen = claimOpen || !pass.IsNormalPresent(level->index) ||
                            (pass.isBuy && !pass.IsSpecialPresent(level->index));
            }
            _showPassportIDs.push_back(id);
        }
    }
    // The ids must be complete by now, as the rows are drawn from them through RenderRow.
    _ladder.Fill(*this, static_cast<int32_t>(_showPassportIDs.size()), reached, autoScroll);
    if (_myPtsValue != nullptr) {
        _myPtsValue->SetText(std::to_string(pass.exp));
    }
    if (_addBtn != nullptr) {
        _addBtn->SetTitle(std::to_string(pass.exp));
    }
    UIComFill::SetPage(m_View, "btnState", pass.isBuy ? 0 : 1);
    // This visibility is also the state that OnOneKeyClick tests, so hiding the mark for another
    // reason would block claiming all rewards at once.
    SetVisible(_oneKeyRed, claimOpen);
}

void UILoopPassportMain::RenderRow(int index, Object* obj) {
    auto* row = dynamic_cast<Component*>(obj);
    RebateData* rebates = Rebates();
    if (row == nullptr || rebates == nullptr || index < 0 ||
        index >= static_cast<int>(_showPassportIDs.size())) {
        return;
    }
    const int32_t passportID = _showPassportIDs[static_cast<std::size_t>(index)];
    const PassportSetting* level = FindRow(&ConfigExport::GetPassportSetting, passportID);
    if (level == nullptr) {
        return;
    }
    const RebateData::PassportInfo& pass = rebates->GetPassportInfo(level->group);
    const bool isReached = pass.exp >= level->requireexp;
    UIComFill::SetText(row, "valueMark", std::to_string(level->requireexp));
    UIComFill::SetVisible(row, "lock", !pass.isBuy);

    auto* normal = UIBind::Child<Button>(row, "itemL");
    ShowFaceItem(normal, level->normalpresentid);
    // State 2 is claimed, 1 is open to claim and 0 is not reached. Claimed is tested first,
    // because a claimed level is normally reached as well.
    UIComFill::SetPage(normal, "state",
                       pass.IsNormalPresent(level->index) ? 2 : (isReached ? 1 : 0));
    if (normal != nullptr) {
        // Set replaces the handler of a reused row. The true asks for the normal reward;
        // OnSpecialItemBtnClick passes false for the special one.
        normal->onClick.Set([passportID] {
            if (RebateData* store = Rebates()) {
                store->RequestPassportPresent(passportID, true);
            }
        });
    }

    auto* special = UIBind::Child<Button>(row, "itemR");
    // A listed box shows its own icon and name; any other present is shown by its first drop.
    if (const ShowBox* box = FindShowBox(level->specialpresentid)) {
        UIComFill::SetUrl(special, "itemIcon", box->icon);
        UIComFill::SetText(special, "itemName", UICommonFun::GetUIStr(box->nameKey));
    } else {
        ShowFaceItem(special, level->specialpresentid);
    }
    // Unlike the normal reward, this one also needs the passport: a reached level stays at state 0
    // until isBuy is set.
    UIComFill::SetPage(special, "state",
                       pass.IsSpecialPresent(level->index) ? 2 : (isReached && pass.isBuy ? 1 : 0));
    if (special != nullptr) {
        special->onClick.Set([this, passportID] { OnSpecialItemBtnClick(passportID); });
    }
}

// With the passport, an ordinary reward is always requested, while a box is requested only if it
// can be claimed now and otherwise opened to show its contents. For example, a box at level 30
// with experience of 25 opens, and at 30 it is claimed; once claimed it opens again.
void UILoopPassportMain::OnSpecialItemBtnClick(int32_t passportID) {
    RebateData* rebates = Rebates();
    const PassportSetting* level = FindRow(&ConfigExport::GetPassportSetting, passportID);
    if (rebates == nullptr || level == nullptr) {
        return;
    }
    const RebateData::PassportInfo& pass = rebates->GetPassportInfo(level->group);
    const bool isBox = FindShowBox(level->specialpresentid) != nullptr;
    if (pass.isBuy) {
        const bool claimable =
            pass.exp >= level->requireexp && !pass.IsSpecialPresent(level->index);
        if (!isBox || claimable) {
            rebates->RequestPassportPresent(passportID, false);
        } else {
            OpenBox(level->specialpresentid);
        }
    } else if (isBox) {
        OpenBox(level->specialpresentid);
    }
    // Without the passport a special reward that is not a box does nothing.
}

void UILoopPassportMain::OnOneKeyClick() {
    // Relies on the mark set by the last RefreshPanel instead of walking the levels again. A view
    // without the mark counts as having nothing to claim.
    if (_oneKeyRed == nullptr || !_oneKeyRed->visible()) {
        UICommonFun::ShowError(kErrNothingToClaim);
        return;
    }
    // Index 0 and kind 0 ask the server for every open reward of the passport.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_passport_present, {_showPassportGroup, 0, 0}, true);
    }
}

void UILoopPassportMain::OnAddClick() {
    // Fixed before the message box opens, so confirming buys for the passport that was shown when
    // the player asked.
    const int32_t rebateID = ExpRebateOf(_showPassportGroup);
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::GetUIStr("buypassportexp2"),
        [rebateID] {
            if (RebateData* rebates = Rebates()) {
                rebates->RequestRebate(rebateID, 0, 1);
            }
        },
        nullptr);
}

}  // namespace game
