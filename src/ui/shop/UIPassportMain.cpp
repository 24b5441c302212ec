/*
 * Shows the reward ladder of one passport group, with a normal and a special reward on each step,
 * and a model of the card the player chose. RefreshPanel is the centre: from the config and the
 * RebateData store it rebuilds _showPassportIDs and the two card-choice presents, then _ladder
 * draws the rows through RenderRow. The click handlers and RefreshModel rely on those members, so
 * RefreshPanel has to run before them. Clicks send requests or open the award box, and store
 * events bring the redraw. The model and the background are held only while the window is shown.
 */
#include "ui/shop/UIPassportMain.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/NpcRepresent.h"
#include "config/tables/PassportSetting.h"
#include "config/tables/PresentSetting.h"
#include "core/ClampedMath.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/Vector3.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/DrawWindowCommon.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/widgets/UIComFill.h"
#include "world/EngineObj.h"
#include "world/World.h"

namespace game {

namespace {

using ShopWindowCommon::Open;
using ShopWindowCommon::Present;
using ShopWindowCommon::Rebate;

const PassportSetting* Step(int32_t id) {
    return FindRow(&ConfigExport::GetPassportSetting, id);
}

// Chests are treated apart: they are drawn with a fixed icon and name, and a click may show their
// contents instead of claiming them.
bool IsChest(int32_t presentID) {
    return presentID == UIPassportMain::kChestSmall || presentID == UIPassportMain::kChestBig;
}

void OpenPresentBox(int32_t presentID) {
    Open(UI_WND::WT_AwardsBoxPanel, 3, presentID);
}

// A reward's face: the icon and the name with its count of the present's first drop.
void DrawFirstDrop(platform::ui::Component* item, const PresentSetting& present) {
    DropItem face;
    // A present without a face item leaves the icon and name untouched.
    if (item == nullptr || !PresentFaceItem(present, face)) {
        return;
    }
    UIComFill::SetUrl(item, "item", UICommonFun::GetDropIcon(face.droptype, face.dropparam));
    UIComFill::SetText(
        item, "itemName",
        UICommonFun::GetDropName(face.droptype, face.dropparam, face.dropcount, true));
}

void SetVisible(platform::ui::Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

}  // namespace

UIPassportMain::UIPassportMain() = default;

UIPassportMain::~UIPassportMain() {
    // The view, and the graph with it, may be gone by now: only the handle goes back.
    DrawWindowCommon::ReturnModel(_showObj);
}

// Binds the view's children and handlers once. The list, the bar and the points display sit inside
// "awardsTemp", so they are looked up from _subTemp and not from the view.
void UIPassportMain::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _subTemp = UIBind::Child<Component>(m_View, "awardsTemp");
    _subList = UIBind::Child<List>(_subTemp, "list");
    _bar = UIBind::Child<ProgressBar>(_subTemp, "progressBar");
    _myPts = UIBind::Child<Object>(_subTemp, "myCtbbg");
    _myPtsValue = UIBind::Child<TextField>(_subTemp, "contributeValue");
    _timeLeft = UIBind::Child<TextField>(m_View, "leftTime");
    _addBtn = UIBind::Child<Button>(m_View, "CtbBtn");
    _ruleBtn = UIBind::Child<Button>(m_View, "ruleBtn");
    _tips = UIBind::Child<Component>(m_View, "ruleTips");
    _buyBtn = UIBind::Child<Button>(m_View, "buyBtn");
    _changeBtn = UIBind::Child<Button>(m_View, "changeBtn");
    _chooseBtn = UIBind::Child<Button>(m_View, "chooseBtn");
    _oneKeyBtn = UIBind::Child<Button>(m_View, "collectBtn");
    _oneKeyRed = UIBind::Child<Object>(m_View, "notice1");
    _modelBox = UIBind::Child<Graph>(m_View, "model");
    // Takes the pointers found above, so it has to follow those lookups.
    _ladder.Bind(_subTemp, _subList, _bar, _myPts);
    if (_subList != nullptr) {
        _subList->itemRenderer = [this](int index, Object* row) { RenderRow(index, row); };
    }
    if (_addBtn != nullptr) {
        // Asks for confirmation before spending. Neither handler captures the window, so the
        // answer may come after it has closed.
        _addBtn->onClick.Add([] {
            UICommonFun::ShowMsgBoxOkOrCancel(
                UICommonFun::GetUIStr("buypassportexp"),
                [] {
                    if (RebateData* rebate = Rebate()) {
                        rebate->RequestRebate(kExpRebate, 0, 1);
                    }
                },
                nullptr);
        });
    }
    if (_buyBtn != nullptr) {
        _buyBtn->onClick.Add([] { Open(UI_WND::WT_PassportBuy); });
    }
    // Shared by the change and choose buttons. The present id is read at the click, since each
    // RefreshPanel may replace it, and 0 means the group has no quality 4 card choice. The quality
    // 3 choice is reached through its row's own button.
    const auto chooseCard = [this] {
        if (_selectCardPresentID4 > 0) {
            OpenPresentBox(_selectCardPresentID4);
        }
    };
    if (_changeBtn != nullptr) {
        _changeBtn->onClick.Add(chooseCard);
    }
    if (_chooseBtn != nullptr) {
        _chooseBtn->onClick.Add(chooseCard);
    }
    if (_ruleBtn != nullptr) {
        _ruleBtn->onClick.Add([this] { SetVisible(_tips, _tips != nullptr && !_tips->visible()); });
    }
    if (_oneKeyBtn != nullptr) {
        _oneKeyBtn->onClick.Add([this] { OnOneKeyClick(); });
    }
    auto* frame = UIBind::Child<Component>(m_View, "fullbg");
    if (auto* back = UIBind::Child<Button>(frame, "backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
    if (auto* rule = UIBind::Child<Button>(frame, "ruleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(kRulePage); });
    }
}

void UIPassportMain::UnInit() {
    ReleaseModel();
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

// The group from the show parameter must be stored first, as RefreshPanel reads it. RefreshModel
// comes last because it needs the card-choice present that RefreshPanel finds.
void UIPassportMain::OnShow() {
    UIBasePanel::OnShow();
    _bgTexture.Load(_bg);
    _showPassportGroup = m_ShowParam1;
    RefreshPanel(true);
    RefreshModel();
}

void UIPassportMain::OnHide() {
    UIBasePanel::OnHide();
    ReleaseModel();
    _bgTexture.Release();
}

// Recomputes the whole window for the current group. autoScroll is passed on to the ladder: true
// when the window is shown, false when a store event redraws it.
void UIPassportMain::RefreshPanel(bool autoScroll) {
    RebateData* rebate = Rebate();
    const ConfigManager* config = ConfigManager::Inst;
    if (rebate == nullptr || config == nullptr) {
        return;
    }
    const RebateData::PassportInfo& pass = rebate->GetPassportInfo(_showPassportGroup);
    // Everything found by the last pass is reset, so that a group without card choices does not
    // keep the ids of the group shown before.
    _showPassportIDs.clear();
    _selectCardPresentID4 = 0;
    _selectCardPresentID3 = 0;
    bool claimable = false;
    int32_t count = 0;
    int32_t reached = 0;
    if (const std::vector<int32_t>* ids = config->GetPassportGroup(_showPassportGroup)) {
        for (int32_t id : *ids) {
            const PassportSetting* step = Step(id);
            if (step == nullptr) {
                continue;
            }
            // Steps without a config row are skipped before counting, so count stays equal to the
            // step's position in _showPassportIDs plus one.
            ++count;
            // Reached ends as the position of the last step whose requirement is met. With
            // requirements 100, 200 and 300 and 250 exp, it is 2 of 3.
            if (pass.exp >= step->requireexp) {
                // A reached step has something to claim if its normal reward is untaken, or if the
                // passport is bought and its special reward is untaken. With only the special one
                // left, an unbought passport does not count as claimable.
                if (!pass.IsNormalPresent(step->index) ||
                    (pass.isBuy && !pass.IsSpecialPresent(step->index))) {
                    claimable = true;
                }
                reached = count;
            }
            _showPassportIDs.push_back(id);
            const PresentSetting* special = Present(step->specialpresentid);
            if (special != nullptr && HasPresentCardChoice(*special)) {
                // One present is remembered for each of the two qualities; if several steps offer
                // the same quality, the last one wins.
                if (special->selectcardquality == 4) {
                    _selectCardPresentID4 = special->presentid;
                } else if (special->selectcardquality == 3) {
                    _selectCardPresentID3 = special->presentid;
                }
            }
        }
    }
    // The rows index _showPassportIDs, so the vector must be complete before the ladder is filled.
    _ladder.Fill(*this, static_cast<int32_t>(_showPassportIDs.size()), reached, autoScroll);
    const std::string exp = std::to_string(pass.exp);
    if (_myPtsValue != nullptr) {
        _myPtsValue->SetText(exp);
    }
    if (_addBtn != nullptr) {
        _addBtn->SetTitle(exp);
    }
    const World* world = World::Current();
    // Without a world the end time is 0, which stops FrameLoop from writing the remaining time.
    _endTime = world != nullptr ? world->m_SeasonFinishTime : 0;
    SetVisible(_buyBtn, !pass.isBuy);
    // This mark is also read back: OnOneKeyClick takes its visibility as the answer to whether
    // anything can be claimed.
    SetVisible(_oneKeyRed, claimable);
}

// Draws one step into a row that may have shown another step before, so handlers are replaced and
// optional parts are switched off before RenderSpecial may turn them on again.
void UIPassportMain::RenderRow(int index, platform::ui::Object* object) {
    using platform::ui::Button;
    auto* row = dynamic_cast<platform::ui::Component*>(object);
    RebateData* rebate = Rebate();
    if (row == nullptr || rebate == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= _showPassportIDs.size()) {
        return;
    }
    const int32_t id = _showPassportIDs[static_cast<std::size_t>(index)];
    const PassportSetting* step = Step(id);
    if (step == nullptr) {
        return;
    }
    const RebateData::PassportInfo& pass = rebate->GetPassportInfo(step->group);
    UIComFill::SetText(row, "ptsValue", std::to_string(step->requireexp));
    UIComFill::SetVisible(row, "lockIcon", !pass.isBuy);
    auto* itemL = UIBind::Child<Button>(row, "itemL");
    auto* itemR = UIBind::Child<Button>(row, "itemR");
    if (itemL != nullptr) {
        // The handler keeps the step's id, not the row index, because _showPassportIDs is rebuilt
        // on each refresh. The flag true asks for the normal reward; the special side passes
        // false.
        itemL->onClick.Set([id] {
            if (RebateData* r = Rebate()) {
                r->RequestPassportPresent(id, true);
            }
        });
    }
    if (itemR != nullptr) {
        itemR->onClick.Set([this, id] { OnSpecialItemBtnClick(id); });
    }
    if (auto* change = UIBind::Child<Button>(row, "changeBtn")) {
        // Both the handler and the visibility are cleared here, since RenderSpecial sets them only
        // for a reward with a card choice.
        change->onClick.Clear();
        change->SetVisible(false);
    }
    UIComFill::SetVisible(row, "addImg", false);
    if (const PresentSetting* normal = Present(step->normalpresentid)) {
        DrawFirstDrop(itemL, *normal);
    }
    RenderSpecial(row, itemR, *step);
    const bool reached = pass.exp >= step->requireexp;
    // State 2 is taken, 1 can be claimed and 0 is not available yet. At 350 exp, a step requiring
    // 300 with nothing taken gives left 1 and right 0; once the passport is bought, right becomes
    // 1 as well.
    const int left = pass.IsNormalPresent(step->index) ? 2 : reached ? 1 : 0;
    const int right = pass.IsSpecialPresent(step->index) ? 2 : reached && pass.isBuy ? 1 : 0;
    UIComFill::SetPage(itemL, "state", left);
    UIComFill::SetPage(itemR, "state", right);
    // Rows are named after their level, so a finger driven by name finds the level it means.
    ShopWindowCommon::NameRow(row, "level", step->index);
}

// Draws the special reward in one of three ways: a chest by its fixed icon, a plain present by its
// first drop, and a card choice by the card chosen so far. The background at the end is set for
// all three.
void UIPassportMain::RenderSpecial(platform::ui::Component* row, platform::ui::Component* item,
                                   const PassportSetting& step) {
    const PresentSetting* present = Present(step.specialpresentid);
    if (item == nullptr || present == nullptr) {
        return;
    }
    const int32_t presentID = present->presentid;
    if (IsChest(presentID)) {
        const bool big = presentID == kChestBig;
        UIComFill::SetUrl(
            item, "item",
            big ? "ui://avatar/icon_item_baoxiang3" : "ui://avatar/icon_item_baoxiang2");
        UIComFill::SetText(item, "itemName", UICommonFun::GetUIStr(big ? "BoxName3" : "BoxName2"));
    } else if (!HasPresentCardChoice(*present)) {
        DrawFirstDrop(item, *present);
    } else {
        if (auto* change = UIBind::Child<platform::ui::Button>(row, "changeBtn")) {
            change->SetVisible(true);
            const bool quality3 = present->selectcardquality == 3;
            // Only the quality is captured. The present to open is looked up at the click, so the
            // button opens the one that the latest RefreshPanel remembered for that quality.
            change->onClick.Set([this, quality3] {
                OpenPresentBox(quality3 ? _selectCardPresentID3 : _selectCardPresentID4);
            });
        }
        const RebateData* rebate = Rebate();
        const int32_t cardID = rebate != nullptr ? rebate->GetSelectCardID(presentID) : 0;
        const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, cardID);
        // With no card chosen, or no config for it, the icon and name are emptied, so a reused row
        // shows no other step's reward, and the add sign invites a choice.
        if (cardID == 0 || card == nullptr || ConfigManager::Inst == nullptr) {
            UIComFill::SetUrl(item, "item", "");
            UIComFill::SetText(item, "itemName", "");
            UIComFill::SetVisible(row, "addImg", true);
        } else {
            UIComFill::SetUrl(item, "item",
                              "ui://avatar/" + ConfigManager::Inst->GetCardIcon(card, 0));
            UIComFill::SetText(item, "itemName",
                               ConfigManager::Inst->GetCardName(card, 0) + "X" +
                                   std::to_string(present->selectcardcount));
        }
    }
    const bool gold = presentID == kGoldFrameA || presentID == kGoldFrameB;
    UIComFill::SetUrl(item, "itembg",
                      gold ? "ui://common/i_itembg_passport2" : "ui://common/i_itembg_passport3");
}

// Returns a card-choice present that still lacks a card, or 0 if none does. Quality 4 is asked for
// first: with both open it returns that one, and the quality 3 present only after the first has
// been settled.
int32_t UIPassportMain::UnchosenCardPresent() const {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return 0;
    }
    for (int32_t presentID : {_selectCardPresentID4, _selectCardPresentID3}) {
        if (presentID > 0 && rebate->GetSelectCardID(presentID) == 0) {
            return presentID;
        }
    }
    return 0;
}

// Decides between opening a box and claiming. Once the passport is bought, a card choice still
// open comes before any claim, whichever row was clicked. Before the purchase nothing is claimed;
// a click can only show a chest or a card choice.
void UIPassportMain::OnSpecialItemBtnClick(int32_t passportID) {
    RebateData* rebate = Rebate();
    const PassportSetting* step = Step(passportID);
    if (rebate == nullptr || step == nullptr) {
        return;
    }
    const RebateData::PassportInfo& pass = rebate->GetPassportInfo(step->group);
    const int32_t special = step->specialpresentid;
    if (pass.isBuy) {
        if (const int32_t unchosen = UnchosenCardPresent(); unchosen > 0) {
            // A chest that cannot be claimed, because it is not reached or already taken, shows
            // its contents instead. A chest requiring 500 exp opens its box at 450 and is
            // requested at 500 if still untaken.
            OpenPresentBox(unchosen);
        } else if (IsChest(special) &&
                   (pass.exp < step->requireexp || pass.IsSpecialPresent(step->index))) {
            OpenPresentBox(special);
        } else {
            rebate->RequestPassportPresent(passportID, false);
        }
        return;
    }
    const PresentSetting* present = Present(special);
    if (IsChest(special) || (present != nullptr && HasPresentCardChoice(*present))) {
        OpenPresentBox(special);
    }
    // Any other special reward waits for the passport: nothing to show before it is bought.
}

// Claims everything at once. For a bought passport an open card choice is settled first, and the
// player has to click again afterwards.
void UIPassportMain::OnOneKeyClick() {
    RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return;
    }
    if (rebate->GetPassportInfo(_showPassportGroup).isBuy) {
        if (const int32_t unchosen = UnchosenCardPresent(); unchosen > 0) {
            OpenPresentBox(unchosen);
            return;
        }
    }
    // The mark carries the claimable result of the last RefreshPanel, so the steps are not walked
    // again. If it is hidden or missing from the view, the click ends in the error message.
    if (_oneKeyRed != nullptr && _oneKeyRed->visible()) {
        if (NetClient* client = NetClient::Ins()) {
            // Index 0 of kind 0 asks for every claimable reward of the group.
            client->DoRequest(c2s_request_passport_present, {_showPassportGroup, 0, 0}, true);
        }
        return;
    }
    UICommonFun::ShowError(kErrNothingToClaim);
}

// Shows the card chosen for the quality 4 present. Without such a present or a chosen card, it
// shows the choose button instead.
void UIPassportMain::RefreshModel() {
    const RebateData* rebate = Rebate();
    const int32_t cardID = rebate != nullptr && _selectCardPresentID4 > 0
                               ? rebate->GetSelectCardID(_selectCardPresentID4)
                               : 0;
    // Released before any of the early returns, so the old card's model cannot remain when the new
    // state has none to show.
    ReleaseModel();
    if (cardID <= 0) {
        SetVisible(_chooseBtn, true);
        return;
    }
    const NpcRepresent* look = UICommonFun::GetCardRepresent(cardID, 0);
    // Without a representation no model is loaded, and the choose button keeps the state it had.
    if (look == nullptr) {
        return;
    }
    if (_showObj == nullptr) {
        _showObj = DrawWindowCommon::TakeModel();
    }
    const Vector3 position{kModelX, kModelY, kModelZ};
    // The dedicated UI model is preferred. It is loaded with "battle_idle", while the general path
    // is loaded with "show", so each path has to keep its own name.
    if (!look->uipath.empty()) {
        _showObj->LoadUICharacter(look->uipath, position, kModelScale, kModelTurn, _modelBox, false,
                                  "battle_idle");
    } else {
        _showObj->LoadUICharacter(look->path, position, kModelScale, kModelTurn, _modelBox, false,
                                  "show");
    }
    SetVisible(_chooseBtn, false);
}

// Unlike the destructor, this also clears the graph that held the model, which requires the view
// to be alive still.
void UIPassportMain::ReleaseModel() {
    DrawWindowCommon::ReturnModel(_showObj);
    if (_modelBox != nullptr) {
        _modelBox->ClearHolder();
    }
}

// Recomputes the time from the server clock on each frame instead of counting down, so no error
// builds up. An end of 1000 and a server time of 940 give 60 to format.
void UIPassportMain::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    const World* world = World::Current();
    if (_endTime > 0 && world != nullptr && _timeLeft != nullptr) {
        _timeLeft->SetText(UICommonFun::FormatTime(
            ClampedMath::Sub(_endTime, world->GetServerTime()), true, false));
    }
}

void UIPassportMain::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPresentSelectCard:
        case EVENT_TYPE_N_OnSyncPassportInfo:
        case EVENT_TYPE_N_OnResponseBuyPassport:
        case EVENT_TYPE_N_OnSyncPassportExp:
        case EVENT_TYPE_N_OnSyncPassportMask:
            // The list is not scrolled here, so a claim or an exp gain does not move it away from
            // the row the player is looking at.
            RefreshPanel(false);
            break;
        case EVENT_TYPE_UI_OnPanelHide:
            // The model is reloaded when the award box closes, not on the card sync event, so a
            // new choice appears in the model only after that box is gone. The event's argument
            // tells which window was hidden.
            if (EventManager::Inst().m_Arg1 == static_cast<int32_t>(UI_WND::WT_AwardsBoxPanel)) {
                RefreshModel();
            }
            break;
        default:
            break;
    }
}

// Takes the group from the show parameter, because _showPassportGroup is only set in OnShow. A
// group without an entry in the store counts as 0 exp and not bought. Levels are counted as in
// RefreshPanel: requirements of 100, 200 and 300 at 250 exp give "levels 2/3".
std::vector<std::string> UIPassportMain::GetReportTexts() const {
    const RebateData* rebate = Rebate();
    const ConfigManager* config = ConfigManager::Inst;
    if (rebate == nullptr || config == nullptr) {
        return {};
    }
    // Read from the store: the line is told as the window shows, before its first drawing.
    const RebateData::PassportInfo* pass = nullptr;
    if (auto it = rebate->m_PassportInfos.find(m_ShowParam1); it != rebate->m_PassportInfos.end()) {
        pass = &it->second;
    }
    const int32_t exp = pass != nullptr ? pass->exp : 0;
    int32_t levels = 0;
    int32_t reached = 0;
    if (const std::vector<int32_t>* ids = config->GetPassportGroup(m_ShowParam1)) {
        for (int32_t id : *ids) {
            if (const PassportSetting* step = Step(id)) {
                ++levels;
                if (exp >= step->requireexp) {
                    reached = levels;
                }
            }
        }
    }
    return {"season passport " + std::to_string(m_ShowParam1), "exp " + std::to_string(exp),
            "levels " + std::to_string(reached) + "/" + std::to_string(levels),
            pass != nullptr && pass->isBuy ? "bought" : "not bought"};
}

}  // namespace game
