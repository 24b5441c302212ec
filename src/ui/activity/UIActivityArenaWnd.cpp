/*
 * Shows the player's arena run and turns clicks into server requests. RefreshInfo is the centre:
 * it looks for the first empty deck slot in the activity store and from that chooses the pick
 * view, filled by RefreshSelectInfo, or the run view, filled by RefreshBattleInfo. It runs on each
 * show and again on the store's sync events. Clicks on cards and pick buttons find their card in
 * the id the last refresh left on the object, so drawing and clicking are tied together through
 * that data.
 */
#include "ui/activity/UIActivityArenaWnd.h"

#include <algorithm>
#include <any>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

DataManager* Data() {
    return DataManager::Inst;
}

// The fallback of 0 matters to the callers: without a config the level cap is 0, and the loss
// limit of 0 makes the run count as over.
int32_t Setting(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetConfig(key) : 0;
}

void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, p1, p2, p3, p4);
    }
}

void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params, bool isCheckState) {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, isCheckState);
    }
}

const std::vector<int32_t>* RewardGroup() {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetRebateGroup(UIActivityArenaWnd::kRebateGroup)
               : nullptr;
}

int32_t CardOf(const platform::ui::Object* object) {
    // The pointer form of any_cast gives null instead of throwing when the object holds no data or
    // another type. The ids must therefore be stored as int32_t exactly; anything else reads as 0,
    // which the click handlers ignore.
    const auto* id = object != nullptr ? std::any_cast<int32_t>(&object->data()) : nullptr;
    return id != nullptr ? *id : 0;
}

void ShowCard(int32_t cardID, platform::ui::Component* com) {
    UICardCom::ShowBattleCard(cardID, UIActivityArenaWnd::GetCardShowLevel(cardID),
                              UIActivityArenaWnd::GetCardShowSkin(cardID), com);
}

}  // namespace

void UIActivityArenaWnd::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bgPic = UIBind::Child<Loader>(m_View, "picBg");
    _useCards = UIBind::Child<List>(m_View, "useCards");
    _cardCount = UIBind::Child<TextField>(m_View, "cardCount");
    _cardGroup = UIBind::Child<TextField>(m_View, "cardGroup");
    _winCount = UIBind::Child<TextField>(m_View, "winCount");
    _dropList1 = UIBind::Child<List>(m_View, "dropList1");
    _dropList2 = UIBind::Child<List>(m_View, "dropList2");
    for (const char* name : {"selectCard", "loseCount", "monthCard", "canCol", "finish"}) {
        UIBind::Ctrl(m_View, name);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        _cardComs[i] = UIBind::Child<Component>(m_View, "card" + n);
        _useBtns[i] = UIBind::Child<Button>(m_View, "btn" + n);
        if (Component* card = _cardComs[i]) {
            // The handler keeps the component and reads its id at click time, so a refresh can
            // change the offer without binding again.
            card->onClick.Add([this, card] { OnCardClick(CardOf(card)); });
        }
        if (Button* use = _useBtns[i]) {
            use->onClick.Add([this, use] { OnUseBtnClick(CardOf(use)); });
        }
    }
    if (_useCards != nullptr) {
        _useCards->itemRenderer = [this](int index, Object* row) {
            UseCardsListRender(index, row);
        };
        _useCards->onClickItem.Add([this](EventContext& context) {
            // The event carries the clicked row as an Object pointer; data of another type is
            // ignored.
            if (auto* const* row = std::any_cast<Object*>(&context.data)) {
                OnCardClick(CardOf(*row));
            }
        });
    }
    // Returns the button for the fields that keep it, or null, with no handler added, when the
    // view has none of that name.
    const auto bind = [this](const char* name, auto action) {
        Button* button = UIBind::Child<Button>(m_View, name);
        if (button != nullptr) {
            button->onClick.Add(action);
        }
        return button;
    };
    _battleBtn = bind("battleBtn", [this] { OnBattleBtnClick(); });
    _monthBtn = bind("monthBtn", [this] { OnMonthBtnClick(); });
    _shopBtn = bind("ShopBtn", [] { Open(UI_WND::WT_ActivityShopPanel, kArenaShop); });
    _rewardBtn = bind("RewardBtn", [] { Open(UI_WND::WT_ActivityAwardPanel, 0); });
    bind("bg.ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
    bind("bg.backBtn", [this] { Hide(); });
}

void UIActivityArenaWnd::UnInit() {
    // A window destroyed while shown still gives its background back.
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

void UIActivityArenaWnd::OnShow() {
    UIBasePanel::OnShow();
    RefreshInfo();
    // Loaded for each show and released in OnHide, so a hidden window does not hold the texture.
    _bgTexture.Load(_bgPic, UICommonFun::Scale9Grid{0, 1, 828, 2});
}

void UIActivityArenaWnd::OnHide() {
    UIBasePanel::OnHide();
    _bgTexture.Release();
}

void UIActivityArenaWnd::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncRebateBaseData:
        case EVENT_TYPE_N_OnResponseSetArenaBattleCard:
        case EVENT_TYPE_N_OnSyncArenaBattleData:
            // The click handlers change nothing in the window themselves; a new pick or result
            // appears when one of these events makes the window read the store again.
            RefreshInfo();
            break;
        default:
            break;
    }
}

namespace {

// The player's record of the card when the player owns it (a record at level 0 does not count).
const CardData::CardInfo* OwnedCard(int32_t cardID) {
    const DataManager* data = Data();
    const CardData::CardInfo* card = data != nullptr ? data->m_Card.GetCardInfo(cardID) : nullptr;
    return card != nullptr && card->m_Level > 0 ? card : nullptr;
}

}  // namespace

int32_t UIActivityArenaWnd::GetCardShowLevel(int32_t cardID) {
    const CardData::CardInfo* card = OwnedCard(cardID);
    if (card == nullptr) {
        // Returned before the season rule, so a season special card that is not owned still shows
        // at level 1.
        return 1;
    }
    int32_t level = card->m_Level;
    if (ConfigManager::Inst != nullptr && ConfigManager::Inst->IsSeasonSpecialCard(cardID)) {
        level = std::max(level, Setting(Key::cskSeasonSpecialCardLevel));
    }
    // The cap comes last so that it also limits the season's level: a card at level 4 with a
    // season level of 10 and a cap of 9 is raised to 10, then shown at 9.
    return std::min(level, Setting(Key::cksMaxArenaBattleCardLevel));
}

int32_t UIActivityArenaWnd::GetCardShowSkin(int32_t cardID) {
    const CardData::CardInfo* card = OwnedCard(cardID);
    // A negative skin id is shown as 0, the same as for a card not owned.
    return card != nullptr && card->m_UseSkinID >= 0 ? card->m_UseSkinID : 0;
}

void UIActivityArenaWnd::RefreshInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const auto& deck = data->m_Activity.m_ArenaUseCardIDs;
    if (_useCards != nullptr) {
        _useCards->SetNumItems(static_cast<int>(deck.size()));
    }
    // Both are cleared because the loop below only sets the index when it meets an empty slot and
    // only adds to the counts.
    _curSelectIndex = -1;
    _occCounts.fill(0);
    for (std::size_t slot = 0; slot < deck.size(); ++slot) {
        if (deck[slot] == 0) {
            // The zero-based slot is also the number of cards before it: a deck starting 12, 30, 0
            // gives 2, which is shown as the count. Later slots are not looked at, so they do not
            // enter the class counts either.
            _curSelectIndex = static_cast<int32_t>(slot);
            break;
        }
        const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, deck[slot]);
        // The occupation indexes a fixed array of nine, so a card without a config row or with a
        // value outside 0 to 8 is left out of the counts.
        if (card != nullptr && card->occupation >= 0 &&
            card->occupation < static_cast<int32_t>(_occCounts.size())) {
            ++_occCounts[static_cast<std::size_t>(card->occupation)];
        }
    }
    if (_curSelectIndex >= 0) {
        UIComFill::SetPage(m_View, "selectCard", 0);
        // Needs _curSelectIndex from the loop above, since the offers belong to that slot.
        RefreshSelectInfo();
        if (_cardCount != nullptr) {
            _cardCount->SetVar("Count", std::to_string(_curSelectIndex));
        }
    } else {
        UIComFill::SetPage(m_View, "selectCard", 1);
        RefreshBattleInfo();
        if (_cardCount != nullptr) {
            // No empty slot was found, so the full deck size is written out; it has to change
            // together with the size of the deck.
            _cardCount->SetVar("Count", "10");
        }
    }
    std::string group;
    for (std::size_t occupation = 0; occupation < _occCounts.size(); ++occupation) {
        if (_occCounts[occupation] > 0) {
            // Two cards of occupation 1 and one of occupation 4 give the two class names followed
            // by "x2 " and "x1 ", in order of occupation; classes without a card are skipped.
            group += UICommonFun::GetUIStr("occupation" + std::to_string(occupation)) + "x" +
                     std::to_string(_occCounts[occupation]) + " ";
        }
    }
    if (_cardGroup != nullptr) {
        _cardGroup->SetText(group);
    }
}

void UIActivityArenaWnd::UseCardsListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    const DataManager* data = Data();
    // The conditional yields a temporary array, either a copy of the deck or all zeroes, and the
    // const reference keeps it alive to the end of the method. Without a store, each row is thus
    // drawn as an empty card.
    const auto& deck = data != nullptr ? data->m_Activity.m_ArenaUseCardIDs
                                       : std::array<int32_t, ActivityData::ARENA_CARD_COUNT>{};
    if (row == nullptr || index < 0 || index >= static_cast<int>(deck.size())) {
        return;
    }
    const int32_t cardID = deck[static_cast<std::size_t>(index)];
    if (cardID < 1) {
        UICardCom::ShowEmptyCard(row);
    } else {
        ShowCard(cardID, row);
    }
    // Set for empty slots too: a reused row would otherwise keep its former card, and a click
    // would open that one. The 0 makes OnCardClick do nothing.
    row->SetData(cardID);
}

void UIActivityArenaWnd::RefreshSelectInfo() {
    const DataManager* data = Data();
    for (std::size_t choice = 0; choice < 3; ++choice) {
        const int32_t cardID = data != nullptr ? data->m_Activity.GetArenaSelectCardID(
                                                     _curSelectIndex, static_cast<int32_t>(choice))
                                               : 0;
        if (platform::ui::Component* card = _cardComs[choice]) {
            ShowCard(cardID, card);
            card->SetData(cardID);
        }
        if (platform::ui::Button* use = _useBtns[choice]) {
            // Card and button get the same id because they act differently: the card opens the
            // details, the button makes the pick.
            use->SetData(cardID);
        }
    }
}

void UIActivityArenaWnd::RefreshBattleInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const ActivityData& activity = data->m_Activity;
    const RebateData& rebate = data->m_Rebate;
    UIComFill::SetPage(m_View, "loseCount", activity.m_ArenaLoseCount);
    if (_winCount != nullptr) {
        _winCount->SetText(std::to_string(activity.m_ArenaWinCount));
    }
    UIComFill::SetPage(
        m_View, "monthCard",
        rebate.HaveMonthlyCard() ? (activity.m_DayClearArenaLoseCount != 0 ? 2 : 0) : 1);
    const std::vector<int32_t>* group = RewardGroup();
    int32_t next = 0;
    _curShowRebateID = 0;
    if (group != nullptr && !group->empty()) {
        const auto it = std::find_if(group->begin(), group->end(),
                                     [&](int32_t id) { return !rebate.IsRebateCollected(id); });
        // The step shown is the first one not collected, or the last one when all are. In a group
        // 501, 502, 503 with 501 collected, 502 is shown and 503 is next; with 502 collected as
        // well, 503 is shown and next stays 0.
        _curShowRebateID = it != group->end() ? *it : group->back();
        // The next step in group order; none after the last, where the list stays as it was.
        if (it != group->end() && it + 1 != group->end()) {
            next = *(it + 1);
        }
    }
    if (const RebateSetting* shown = FindRow(&ConfigExport::GetRebateSetting, _curShowRebateID)) {
        UIItemCom::FullPresentItemList(shown->presentid, _dropList1);
    }
    if (const RebateSetting* after = FindRow(&ConfigExport::GetRebateSetting, next)) {
        UIItemCom::FullPresentItemList(after->presentid, _dropList2);
    }
    // The same test decides in OnBattleBtnClick whether the button collects, so the view and the
    // click agree.
    UIComFill::SetPage(m_View, "canCol",
                       rebate.CanGetRebate(_curShowRebateID, true, false) ? 1 : 0);
    // Either end closes the run: the losses are used up or the whole reward group is collected.
    const bool over = activity.m_ArenaLoseCount >= Setting(Key::cksMaxArenaBattleLoseCount) ||
                      rebate.IsRebateGroupCollected(kRebateGroup);
    UIComFill::SetPage(m_View, "finish", over ? 0 : 1);
}

void UIActivityArenaWnd::OnCardClick(int32_t cardID) {
    if (cardID <= 0) {
        return;
    }
    const CardData::CardInfo* card = OwnedCard(cardID);
    Open(UI_WND::WT_CardDetailBattle, cardID, card != nullptr ? card->m_UseSkinID : 0, 0,
         GetCardShowLevel(cardID));
}

void UIActivityArenaWnd::OnUseBtnClick(int32_t cardID) {
    if (cardID > 0) {
        // The request counts slots from 1 while the index counts from 0, so index 2 is sent as 3.
        Send(c2s_request_set_arena_battle_card, {_curSelectIndex + 1, cardID}, true);
    }
}

void UIActivityArenaWnd::OnBattleBtnClick() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    RebateData& rebate = data->m_Rebate;
    // Collecting comes before the other checks, so a reached step can still be claimed with all
    // losses used or the arena closed. The click ends there; joining the queue takes another one.
    // The id is the one RefreshBattleInfo last chose.
    if (rebate.CanGetRebate(_curShowRebateID, true, false)) {
        rebate.RequestRebate(_curShowRebateID, 0, 1);
        return;
    }
    if (data->m_Activity.m_ArenaLoseCount >= Setting(Key::cksMaxArenaBattleLoseCount)) {
        UICommonFun::ShowError(kLossesUsedError);
        return;
    }
    if (!data->m_Activity.IsArenaOpen()) {
        UICommonFun::ShowError(kClosedError);
        return;
    }
    Open(UI_WND::WT_ArenaBattleSearchPanel);
    // A match request is never parked: a late join would match a player who has moved on.
    Send(c2s_request_match_battle, {kArenaQueue, 1}, false);
}

void UIActivityArenaWnd::OnMonthBtnClick() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // Without the card the click leads to the shop; with it, the losses can be cleared only while
    // today's counter is still 0.
    if (!data->m_Rebate.HaveMonthlyCard()) {
        Open(UI_WND::WT_ShopPanel, kShopStoreTab);
    } else if (data->m_Activity.m_DayClearArenaLoseCount != 0) {
        UICommonFun::ShowError(kResetUsedError);
    } else {
        Send(c2s_request_clear_arena_lose_count, {}, true);
    }
}

std::vector<std::string> UIActivityArenaWnd::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Read from the store: the line is told as the window shows, before its first refresh.
    const ActivityData& activity = data->m_Activity;
    const auto& deck = activity.m_ArenaUseCardIDs;
    const auto empty = std::find(deck.begin(), deck.end(), 0);
    if (empty != deck.end()) {
        // With the third slot empty and offers 12, 30 and 45, the texts are "pick slot 3 of 10"
        // and "offers 12 30 45". The slot is searched for here because _curSelectIndex is only set
        // by a refresh.
        const auto slot = static_cast<int32_t>(empty - deck.begin());
        std::string offers;
        for (int32_t choice = 0; choice < 3; ++choice) {
            offers += " " + std::to_string(activity.GetArenaSelectCardID(slot, choice));
        }
        return {"pick slot " + std::to_string(slot + 1) + " of 10", "offers" + offers};
    }
    return {"run: " + std::to_string(activity.m_ArenaWinCount) + " wins " +
            std::to_string(activity.m_ArenaLoseCount) + " losses"};
}

}  // namespace game
