/*
 * Fills a tabbed season window with challenges, score rewards, two gift offers, top-up rewards and
 * a coin exchange, with the season card's model beside them. Showing the window, picking a tab or
 * receiving a data sync leads to a refresh of the current tab, which rebuilds a list of IDs and
 * sets the row count; the row renderers then look their ID up by index. The score, top-up and
 * exchange tabs share one ID list, so it holds the rows of whichever was refreshed last. Claims
 * are sent as requests, and the rows change when the synced data triggers the next refresh. Hiding
 * gives back the background and the model and has the season road window renew its red dot.
 */
#include "ui/shop/UISeasonChallengePanel.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/shared/ShopWindowCommon.h"
#include "ui/shared/WindowLinks.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

using platform::ui::Button;
using platform::ui::Component;
using platform::ui::List;
using platform::ui::Object;
using platform::ui::TextField;

namespace {

constexpr Vector3 kModelPosition{0.0f, 0.0f, 0.0f};
constexpr float kModelScale = 170.0f;
// Price colours of the exchange tab: white for a price that can be paid or was already paid, red
// otherwise.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
// The purchase confirmation's kind for a reward paid in a currency.
constexpr int32_t kConfirmRebate = 1;

// Null while there is no DataManager, so callers test the result or rely on a helper that did.
RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

const RebateSetting* RebateRow(int32_t id) {
    return FindRow(&ConfigExport::GetRebateSetting, id);
}

// Returns a copy, empty for an unknown group or a missing config, so callers can loop over it
// without a null check.
std::vector<int32_t> RebateGroup(int32_t groupID) {
    const std::vector<int32_t>* group =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(groupID) : nullptr;
    return group != nullptr ? *group : std::vector<int32_t>{};
}

// Gives 0 when the redeem has no config row, and that 0 is passed on as the present to list.
int32_t RedeemPresent(int32_t redeemID) {
    const RedeemSetting* redeem = FindRow(&ConfigExport::GetRedeemSetting, redeemID);
    return redeem != nullptr ? redeem->presentid : 0;
}

// 2 collected, 1 claimable (no cost check), 0 not yet.
int ClaimState(const RebateData& rebates, int32_t rebateID) {
    // Tested first, so a collected reward gives 2 whatever CanGetRebate would answer. The result
    // is used directly as the page number of the row's state controller, so the three numbers must
    // match the pages of the layout.
    if (rebates.IsRebateCollected(rebateID)) {
        return 2;
    }
    return rebates.CanGetRebate(rebateID, false, false) ? 1 : 0;
}

// Tests again at the moment of the click, because the row may have been drawn before the data
// changed. Unlike ClaimState it passes true for both flags, so a reward shown as claimable can
// still be turned down here.
void Claim(int32_t rebateID) {
    RebateData* rebates = Rebates();
    if (rebates != nullptr && rebates->CanGetRebate(rebateID, true, true)) {
        rebates->RequestRebate(rebateID, 0, 1);
    }
}

void SetBar(const Component* row, const RebateSetting& rebate, int32_t progress) {
    if (auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "Bar")) {
        bar->SetMax(static_cast<float>(rebate.achievecount));
        // Progress is capped at the goal: with a goal of 10 and progress 14 the bar is set to 10
        // of 10.
        bar->SetValue(static_cast<float>(std::min(rebate.achievecount, progress)));
    }
}

// The claim button of a row; its earlier action goes.
void BindClaim(const Component* row, int32_t rebateID) {
    if (auto* get = UIBind::Child<Button>(row, "getBtn")) {
        // The ID is captured by value because the click comes long after the render call has
        // returned. Set replaces the handler, so a row object drawn again for another reward
        // claims just the new one; with Add the old claims would pile up.
        get->onClick.Set([rebateID] { Claim(rebateID); });
    }
}

void FillPresent(const Component* row, const char* list, int32_t presentID) {
    UIItemCom::FullPresentItemList(presentID, UIBind::Child<List>(row, list));
}

std::string RebateDesc(const RebateSetting& rebate) {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetStr(LAN_TYPE::RebateTB, rebate.desc)
               : "";
}

// Accepts null because a tab may have no red dot in the layout, and its slot in m_TabReds is then
// empty.
void SetVisible(Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

}  // namespace

UISeasonChallengePanel::UISeasonChallengePanel() : UIBasePanel(UI_WND::WT_SeasonChallengePanel) {}

UISeasonChallengePanel::~UISeasonChallengePanel() = default;

// Looks up the controls and ties them to their handlers once. Controls missing from the layout
// stay null, which is why the refresh methods test them before use.
void UISeasonChallengePanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _closeBtn = UIBind::Child<Button>(m_View, "closeBtn");
    if (_closeBtn != nullptr) {
        _closeBtn->onClick.Add([this] { Hide(); });
    }
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _model = UIBind::Child<Graph>(m_View, "model");
    m_Tab = UIBind::Ctrl(m_View, "tab");
    // Finds a list by name and has it draw its rows through the given member function. The
    // function pointer is captured by value since the lambda outlives this call, and a missing
    // list is returned as null.
    const auto bindList = [this](const char* name,
                                 void (UISeasonChallengePanel::*render)(int, Object*)) {
        auto* list = UIBind::Child<List>(m_View, name);
        if (list != nullptr) {
            list->itemRenderer = [this, render](int index, Object* row) {
                (this->*render)(index, row);
            };
        }
        return list;
    };
    // The list numbers follow the tab order. Number 2 is skipped because the gift tab is a fixed
    // component, giftSub, and not a list.
    _itemList0 = bindList("itemList0", &UISeasonChallengePanel::RenderChallenge);
    _itemList1 = bindList("itemList1", &UISeasonChallengePanel::RenderAchievement);
    _itemList3 = bindList("itemList3", &UISeasonChallengePanel::RenderTopup);
    _itemList4 = bindList("itemList4", &UISeasonChallengePanel::RenderExchange);
    // The order matters: position i is passed to SelectTab as the controller page and is also the
    // index into m_TabReds. It must agree with the names below and with the constants kChallenge
    // to kExchange, or a tab would open another tab's content.
    Button** tabs[] = {&_tabChallenge, &_tabAchievement, &_tabGift, &_tabTopup, &_tabExchange};
    const char* tabNames[] = {"tabChallenge", "tabAchievement", "tabGift", "tabTopup",
                              "tabExchange"};
    // Emptied first so that a repeated Init does not leave old pointers in front and shift the new
    // ones out of place.
    m_TabReds.clear();
    for (int i = 0; i < static_cast<int>(std::size(tabs)); ++i) {
        *tabs[i] = UIBind::Child<Button>(m_View, tabNames[i]);
        if (*tabs[i] != nullptr) {
            (*tabs[i])->onClick.Add([this, i] { SelectTab(i); });
        }
        // Pushed even when the tab or its dot was not found, since leaving one out would move the
        // later dots to the wrong tabs.
        m_TabReds.push_back(UIBind::Child<Object>(*tabs[i], "red"));
    }
    _achievementValue = UIBind::Child<TextField>(m_View, "achievementValue");
    m_CurrencyValue = UIBind::Child<TextField>(m_View, "currencyValue");
    _giftSub = UIBind::Child<Component>(m_View, "giftSub");
    UIBind::Child<List>(_giftSub, "items1");
    UIBind::Child<List>(_giftSub, "items2");
    UIBind::Ctrl(_giftSub, "buy998");
    UIBind::Ctrl(_giftSub, "buy328");
    if (auto* buy = UIBind::Child<Button>(_giftSub, "buyBtn1")) {
        buy->onClick.Add(
            [] { ShopWindowCommon::BuyRedeem(RebateData::SEASON_CHALLENGE_998_REDEEM_ID); });
    }
    if (auto* buy = UIBind::Child<Button>(_giftSub, "buyBtn2")) {
        buy->onClick.Add(
            [] { ShopWindowCommon::BuyRedeem(RebateData::SEASON_CHALLENGE_328_REDEEM_ID); });
    }
    if (auto* rule = UIBind::Child<Button>(m_View, "ruleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(RULE_TIP_ID); });
    }
}

// The tab chosen earlier is kept, as nothing here resets the controller. Passing true sorts the
// challenges afresh for this show.
void UISeasonChallengePanel::OnShow() {
    UIBasePanel::OnShow();
    m_Bg.Load(_bg);
    ShowModel();
    RefreshPanel(true);
}

void UISeasonChallengePanel::OnHide() {
    UIBasePanel::OnHide();
    m_Bg.Release();
    // Claims made here can change the red dot on the season road, so that window is told to renew
    // it if it exists. It is reached through the SeasonChallengeRedTarget type, which keeps its
    // concrete class out of this file.
    UIWndManager* windows = UIManager::Windows();
    if (auto* road = windows != nullptr
                         ? windows->GetPanel<SeasonChallengeRedTarget>(UI_WND::WT_RankSeasonMain)
                         : nullptr) {
        road->RefreshSeasonChallengeRed();
    }
    RemoveModel();
}

// Repeats the releases of OnHide, so a teardown without a hide before it also gives back the
// background and the model. This comes before the base class takes its turn, while _model can
// still be handed over.
void UISeasonChallengePanel::UnInit() {
    m_Bg.Release();
    RemoveModel();
    UIBasePanel::UnInit();
}

// Currency, redeem and rebate syncs all end in the same refresh, run after kRefreshDelay and not
// at once.
void UISeasonChallengePanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
        case EVENT_TYPE_N_OnSyncRedeemInfo:
        case EVENT_TYPE_N_OnSyncRebateInfo:
            DelayCall(kRefreshDelay,
                      DelayCallAction::Bind<&UISeasonChallengePanel::RefreshKeepOrder>(this));
            break;
        default:
            break;
    }
}

// Describes the window as text. If groups 3 and 5 can be collected the last line reads "claimable
// challenges: 3 5", and with no such group it ends in "none". Without rebate data the score is
// given as 0.
std::vector<std::string> UISeasonChallengePanel::GetReportTexts() const {
    const RebateData* rebates = Rebates();
    std::string claimable;
    for (int32_t group : RebateData::_season_challenge_group_id_list) {
        if (rebates != nullptr && rebates->IsRebateGroupCanCollect(group)) {
            claimable += (claimable.empty() ? "" : " ") + std::to_string(group);
        }
    }
    return {"season card " + SeasonCardName(),
            "score " + std::to_string(rebates != nullptr
                                          ? rebates->GetAchieveTypeCount(satSeasonChallegeScore, 0)
                                          : 0),
            "claimable challenges: " + (claimable.empty() ? std::string("none") : claimable)};
}

// The page is set first because RefreshPanel reads the tab back from the controller. A direct
// choice of tab also sorts the challenges again.
void UISeasonChallengePanel::SelectTab(int tab) {
    if (m_Tab != nullptr) {
        m_Tab->SetSelectedIndex(tab);
    }
    RefreshPanel(true);
}

// Fills just the tab on show; the others are filled when they are selected. The reorder flag
// matters to the challenge tab alone, and without a controller that tab is the one refreshed.
void UISeasonChallengePanel::RefreshPanel(bool reorder) {
    switch (m_Tab != nullptr ? m_Tab->selectedIndex() : kChallenge) {
        case kChallenge:
            RefreshChallenges(reorder);
            break;
        case kAchievement:
            RefreshAchievements();
            break;
        case kGift:
            RefreshGifts();
            break;
        case kTopup:
            RefreshTopup();
            break;
        case kExchange:
            RefreshExchange();
            break;
        default:
            break;
    }
    // Done whichever tab is open, because a claim or purchase on one tab can change the dots of
    // the others.
    RefreshTabReds();
}

// Puts the groups with something to claim in front and keeps the configured order within both
// halves: of groups 1, 2, 3, 4 with 2 and 4 claimable, the result is 2, 4, 1, 3. Without reorder
// the earlier order stays, so rows don't jump under the player's finger after a claim. An empty
// list is built in either case.
void UISeasonChallengePanel::RefreshChallenges(bool reorder) {
    const RebateData* rebates = Rebates();
    if (reorder || _challengeGroupIdList.empty()) {
        _challengeGroupIdList.clear();
        std::vector<int32_t> rest;
        for (int32_t group : RebateData::_season_challenge_group_id_list) {
            // Without rebate data no group counts as claimable, which leaves the plain configured
            // order.
            const bool claimable = rebates != nullptr && rebates->IsRebateGroupCanCollect(group);
            (claimable ? _challengeGroupIdList : rest).push_back(group);
        }
        _challengeGroupIdList.insert(_challengeGroupIdList.end(), rest.begin(), rest.end());
    }
    if (_itemList0 != nullptr) {
        // Needed even when order and count are unchanged, as no other call here has the list draw
        // its rows with the new progress.
        _itemList0->SetNumItems(static_cast<int>(_challengeGroupIdList.size()));
    }
}

// Finds the step a challenge group is at, namely its first uncollected reward. For rewards 11, 12,
// 13 with 11 collected it gives 12; with all three collected it stays on 13, so the row shows a
// finished challenge. An empty group gives 0, and without rebate data the first reward is
// returned.
int32_t UISeasonChallengePanel::CurrentStep(int32_t groupID) {
    const RebateData* rebates = Rebates();
    const std::vector<int32_t> ids = RebateGroup(groupID);
    for (int32_t id : ids) {
        if (rebates == nullptr || !rebates->IsRebateCollected(id)) {
            return id;
        }
    }
    return ids.empty() ? 0 : ids.back();
}

std::string UISeasonChallengePanel::SeasonCardName() {
    const ConfigManager* config = ConfigManager::Inst;
    const CardSetting* card =
        config != nullptr ? FindRow(&ConfigExport::GetCardSetting, config->GetSeasonCardID())
                          : nullptr;
    // The card is looked up only when config is not null, so a card found here also means config
    // can be used.
    return card != nullptr ? config->GetStr(LAN_TYPE::Card, card->name) : "";
}

// One row stands for a whole group but shows a single step of it. After a claim is synced, the
// next render finds the following step and the same row moves on to it.
void UISeasonChallengePanel::RenderChallenge(int index, Object* obj) {
    auto* row = dynamic_cast<Component*>(obj);
    const RebateData* rebates = Rebates();
    if (row == nullptr || rebates == nullptr || index < 0 ||
        index >= static_cast<int>(_challengeGroupIdList.size())) {
        return;
    }
    const int32_t rebateID = CurrentStep(_challengeGroupIdList[static_cast<std::size_t>(index)]);
    const RebateSetting* rebate = RebateRow(rebateID);
    if (rebate == nullptr) {
        return;
    }
    std::string title = RebateDesc(*rebate);
    static constexpr std::string_view kCardMark = "{seasoncard}";
    const std::string card = SeasonCardName();
    // Puts the season card's name in place of each mark in the text. The search resumes behind the
    // inserted name: with a mark at 4 and a name of 5 bytes it goes on from 9. Starting again from
    // the front would never end if the name itself contained the mark. An empty name simply
    // removes the marks.
    for (std::size_t at = title.find(kCardMark); at != std::string::npos;
         at = title.find(kCardMark, at + card.size())) {
        title.replace(at, kCardMark.size(), card);
    }
    UIComFill::SetText(row, "title", title);
    SetBar(row, *rebate, rebates->GetAchieveCount(rebateID));
    UIComFill::SetPage(row, "status", ClaimState(*rebates, rebateID));
    FillPresent(row, "itemList", rebate->presentid);
    BindClaim(row, rebateID);
}

// Shared by the achievement, top-up and exchange tabs. The IDs must be in place before
// SetNumItems, because the renderers read _rebateIdList by row index through ListedRebate.
void UISeasonChallengePanel::RefreshCommonRebateList(int32_t groupID, List* list) {
    const RebateData* rebates = Rebates();
    const int32_t index = rebates != nullptr ? rebates->GetLoopActivityIndex() : 0;
    _rebateIdList.clear();
    std::vector<int32_t> rest;
    // The exchange keeps its configured order, so goods don't change places as the player's coins
    // come and go. The other two groups put claimable rewards first.
    const bool claimableFirst = groupID != RebateData::SEASON_CHALLENGE_EXCHANGE_GROUP_ID;
    for (int32_t id : RebateGroup(groupID)) {
        const RebateSetting* rebate = RebateRow(id);
        // A recurring index of 0 fits any round, other values just their own: in round 2, rows
        // with 0 and 2 are kept and a row with 1 is dropped. Without rebate data the round counts
        // as 0, leaving rows with 0.
        if (rebate == nullptr || !IsRebateOffered(*rebate) ||
            (rebate->recuractivityindex != 0 && rebate->recuractivityindex != index)) {
            continue;
        }
        // For the exchange this is true for each row, so rest stays empty and the append below
        // adds nothing.
        const bool first =
            !claimableFirst || (rebates != nullptr && rebates->CanGetRebate(id, false, false));
        (first ? _rebateIdList : rest).push_back(id);
    }
    _rebateIdList.insert(_rebateIdList.end(), rest.begin(), rest.end());
    if (list != nullptr) {
        list->SetNumItems(static_cast<int>(_rebateIdList.size()));
    }
}

// Common entry check of the three renderers that use _rebateIdList. A non-null result promises
// that row is set and that Rebates() exists, so callers use both without testing. An index outside
// the list turns into ID 0 and does not read past the end.
const RebateSetting* UISeasonChallengePanel::ListedRebate(int index, Object* obj,
                                                          Component*& row) const {
    row = dynamic_cast<Component*>(obj);
    const int32_t rebateID = index >= 0 && index < static_cast<int>(_rebateIdList.size())
                                 ? _rebateIdList[static_cast<std::size_t>(index)]
                                 : 0;
    return row != nullptr && Rebates() != nullptr ? RebateRow(rebateID) : nullptr;
}

void UISeasonChallengePanel::RefreshAchievements() {
    const RebateData* rebates = Rebates();
    // Without rebate data the earlier score text is left as it is.
    if (_achievementValue != nullptr && rebates != nullptr) {
        _achievementValue->SetText(
            std::to_string(rebates->GetAchieveTypeCount(satSeasonChallegeScore, 0)));
    }
    RefreshCommonRebateList(RebateData::SEASON_CHALLENGE_ACHIEVEMENT_GROUP_ID, _itemList1);
}

void UISeasonChallengePanel::RenderAchievement(int index, Object* obj) {
    Component* row = nullptr;
    const RebateSetting* rebate = ListedRebate(index, obj, row);
    if (rebate == nullptr) {
        return;
    }
    // Can be dereferenced at once because ListedRebate returns null whenever there is no rebate
    // data.
    const RebateData& rebates = *Rebates();
    const int32_t rebateID = rebate->rebateid;
    UIComFill::SetPage(row, "status", ClaimState(rebates, rebateID));
    FillPresent(row, "itemList", rebate->presentid);
    BindClaim(row, rebateID);
    UIComFill::SetText(row, "ptsValue", std::to_string(rebate->achievecount));
}

// The two offers are fixed, so they are filled in place and not through a row renderer. Each has
// its own controller, which goes to page 1 once its redeem is finished and back to 0 otherwise.
void UISeasonChallengePanel::RefreshGifts() {
    const RebateData* rebates = Rebates();
    if (_giftSub == nullptr || rebates == nullptr) {
        return;
    }
    UIItemCom::FullPresentItemList(RedeemPresent(RebateData::SEASON_CHALLENGE_998_REDEEM_ID),
                                   UIBind::Child<List>(_giftSub, "items1"));
    UIItemCom::FullPresentItemList(RedeemPresent(RebateData::SEASON_CHALLENGE_328_REDEEM_ID),
                                   UIBind::Child<List>(_giftSub, "items2"));
    UIComFill::SetPage(_giftSub, "buy998",
                       rebates->IsRedeemFinish(RebateData::SEASON_CHALLENGE_998_REDEEM_ID) ? 1 : 0);
    UIComFill::SetPage(_giftSub, "buy328",
                       rebates->IsRedeemFinish(RebateData::SEASON_CHALLENGE_328_REDEEM_ID) ? 1 : 0);
}

void UISeasonChallengePanel::RefreshTopup() {
    RefreshCommonRebateList(RebateData::SEASON_CHALLENGE_TOPUP_GROUP_ID, _itemList3);
}

void UISeasonChallengePanel::RenderTopup(int index, Object* obj) {
    Component* row = nullptr;
    const RebateSetting* rebate = ListedRebate(index, obj, row);
    if (rebate == nullptr) {
        return;
    }
    const RebateData& rebates = *Rebates();
    const int32_t rebateID = rebate->rebateid;
    UIComFill::SetText(row, "title", RebateDesc(*rebate));
    SetBar(row, *rebate, rebates.GetAchieveCount(rebateID));
    // A goal of 0 or less marks a reward that needs no top-up and selects page 1. For a goal of 0
    // the bar above gets maximum 0 and value 0.
    UIComFill::SetPage(row, "freeShow", rebate->achievecount <= 0 ? 1 : 0);
    UIComFill::SetPage(row, "BtnState", ClaimState(rebates, rebateID));
    FillPresent(row, "items", rebate->presentid);
    BindClaim(row, rebateID);
    if (auto* go = UIBind::Child<Button>(row, "gotoBtn")) {
        // Replaced on each render, like the claim button, so a reused row does not hide the window
        // and open the top-up way several times for one click.
        go->onClick.Set([this] {
            Hide();
            UICommonFun::OnGoldAddBtnClick();
        });
    }
}

void UISeasonChallengePanel::RefreshExchange() {
    RefreshCommonRebateList(RebateData::SEASON_CHALLENGE_EXCHANGE_GROUP_ID, _itemList4);
    if (m_CurrencyValue != nullptr && DataManager::Inst != nullptr) {
        // The balance is read again on each refresh, which a currency sync also triggers, so it
        // follows a purchase made through the confirmation window.
        m_CurrencyValue->SetText(std::to_string(DataManager::Inst->m_Player.GetCurrency(
            static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSeasonCoin))));
    }
}

void UISeasonChallengePanel::RenderExchange(int index, Object* obj) {
    Component* row = nullptr;
    const RebateSetting* rebate = ListedRebate(index, obj, row);
    const PresentSetting* present =
        rebate != nullptr ? FindRow(&ConfigExport::GetPresentSetting, rebate->presentid) : nullptr;
    // Covers a missing reward too, since the present is looked up only when rebate is not null.
    // The lines below rely on this for both pointers and for row.
    if (present == nullptr) {
        return;
    }
    const RebateData& rebates = *Rebates();
    const int32_t rebateID = rebate->rebateid;
    const bool exchanged = rebates.IsRebateCollected(rebateID);
    UIComFill::SetPage(row, "state", exchanged ? 1 : 0);
    if (auto* price = UIBind::Child<TextField>(row, "price")) {
        price->SetText(std::to_string(rebate->costcount));
        // Here the cost is part of the check, unlike in ClaimState. An exchanged reward is tested
        // first and stays white, so a finished row doesn't turn red because the player can no
        // longer get it.
        price->SetColor(exchanged || rebates.CanGetRebate(rebateID, true, false) ? kWhite : kRed);
    }
    DropItem item;
    // The item is an output of PresentFaceItem and is drawn only when that call reports success.
    if (PresentFaceItem(*present, item)) {
        ShopWindowCommon::DrawGoodsFace(row, item);
    }
    UIComFill::SetUrl(row, "n6", UICommonFun::GetCostIcon(rebate->costtype, rebate->costparam));
    // Sold out or not affordable, the confirmation decides and gives the reason.
    row->onClick.Set([rebateID] {
        ShopWindowCommon::Open(UI_WND::WT_ShopConfirmPanel, kConfirmRebate, rebateID);
    });
}

void UISeasonChallengePanel::RefreshTabReds() {
    const RebateData* rebates = Rebates();
    // The size test keeps the fixed indexes below in range if a refresh comes before Init has
    // filled the five slots.
    if (rebates == nullptr || m_TabReds.size() < 5) {
        return;
    }
    // The challenge tab asks about its whole list of groups at once, while the achievement and
    // top-up tabs pass a single group. Gifts and exchange have checks of their own, as their dots
    // do not follow from a claimable reward group.
    SetVisible(m_TabReds[kChallenge], rebates->IsSeasonChallengeRebateGroupRedShow(
                                          RebateData::_season_challenge_group_id_list));
    SetVisible(m_TabReds[kAchievement], rebates->IsSeasonChallengeRebateGroupRedShow(
                                            RebateData::SEASON_CHALLENGE_ACHIEVEMENT_GROUP_ID));
    SetVisible(m_TabReds[kGift], rebates->IsSeasonChallengeRedeemRedShow());
    SetVisible(m_TabReds[kTopup], rebates->IsSeasonChallengeRebateGroupRedShow(
                                      RebateData::SEASON_CHALLENGE_TOPUP_GROUP_ID));
    SetVisible(m_TabReds[kExchange], rebates->IsSeasonChallengeExchangeRedShow());
}

// Shows the model of the configured season card. Without a config or a look for that card nothing
// is touched, and the rest of the window still works.
void UISeasonChallengePanel::ShowModel() {
    const ConfigManager* config = ConfigManager::Inst;
    const NpcRepresent* look =
        config != nullptr ? UICommonFun::GetCardRepresent(config->GetSeasonCardID(), 0) : nullptr;
    if (look == nullptr) {
        return;
    }
    // The handle in _modelObj is kept as a member because RemoveModel needs it, together with the
    // same graph, to give the model back.
    CardWindowCommon::ShowModel(_modelObj, *look, kModelPosition, kModelScale, _model, true);
}

void UISeasonChallengePanel::RemoveModel() {
    // The handle is forgotten once back in the pool: the next show takes one of its own.
    CardWindowCommon::ReleaseModel(_modelObj, _model);
}

}  // namespace game
