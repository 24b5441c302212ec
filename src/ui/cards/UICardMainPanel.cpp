/*
 * Runs the card collection window: deck tabs and the slots of the deck in use above, and below
 * them one row per occupation with a nested list of its cards. Decks and ownership stay in
 * CardData; the window sends requests there and redraws from it when events arrive.
 * _curShowGroupIndex picks the page of tabs, _showOccType filters the occupations, and
 * _selectedCardID above 0 puts the window in replace mode, where a click on a slot swaps the card
 * in. These fields must be set before the refresh methods run, because the list renderers read
 * them.
 */
#include "ui/cards/UICardMainPanel.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/ConstConfigKey.h"
#include "config/tables/CardSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/QuestData.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

using namespace CardWindowCommon;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A card counts as owned when its record has a level above 0.
bool IsOwned(const CardData& cards, int32_t cardID) {
    // A card can have a record and still not be owned, so both the pointer and the level are
    // checked.
    const CardData::CardInfo* info = cards.GetCardInfo(cardID);
    return info != nullptr && info->m_Level > 0;
}

// Without the config manager no card counts as a season card, and such cards are then grouped like
// the others.
bool IsSeasonCard(int32_t cardID) {
    return ConfigManager::Inst != nullptr && ConfigManager::Inst->IsSeasonSpecialCard(cardID);
}

// The whole text as a decimal integer; 0 for anything else.
int32_t ReadInt(std::string_view text) {
    int32_t value = 0;
    // from_chars stops at the first character that is not part of the number, so the end is
    // compared too: "3" gives 3, while "3x", an empty text and a number too large for 32 bits give
    // 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

platform::ui::Tweens* GetTweens() {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    return toolkit != nullptr ? &toolkit->GetTweens() : nullptr;
}

// The deck that tab row `index` of a page stands for.
int32_t DeckOfRow(int32_t page, int32_t index) {
    // Decks are numbered from 1 and run on across the pages: row 2 of page 1 is deck 3, and row 2
    // of page 2 is deck 3 + kTabsPerPage.
    return index + 1 + (page == 2 ? UICardMainPanel::kTabsPerPage : 0);
}

}  // namespace

UICardMainPanel::UICardMainPanel() : UIBasePanel(UI_WND::WT_CardMain) {}

// _subWnd is bound first because the lists, texts and buttons below are looked up inside it. Each
// handler is attached only if its widget was found.
void UICardMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    if (auto* back = UIBind::Child<Button>(m_View, "n41.backBtn")) {
        back->onClick.Add([this] { Hide(); });
    }
    _subWnd = UIBind::Child<Component>(m_View, "subwnd");
    _tabList = UIBind::Child<List>(_subWnd, "tabList");
    _usedList = UIBind::Child<List>(_subWnd, "usecard");
    _towerLife = UIBind::Child<TextField>(_subWnd, "n20");
    _haveCount = UIBind::Child<TextField>(_subWnd, "count");
    _cardGroup = UIBind::Child<TextField>(_subWnd, "cardGroup");
    _careerCombo = UIBind::Child<ComboBox>(_subWnd, "careerCombo");
    _cardList = UIBind::Child<List>(_subWnd, "cardList");
    _selectedCard = UIBind::Child<Component>(_subWnd, "selectedCard");
    _switchBtn = UIBind::Child<Button>(_subWnd, "switchBtn");
    _addBtn = UIBind::Child<Button>(_subWnd, "addBtn");
    _modifyNameBtn = UIBind::Child<Button>(_subWnd, "renamebtn");
    _selectedBox = UIBind::Ctrl(_subWnd, "selectedBox");
    if (_tabList != nullptr) {
        // The renderers are set here, before OnShow first gives the lists a number of items to
        // draw.
        _tabList->itemRenderer = [this](int index, Object* row) { TabListOnRender(index, row); };
        _tabList->onClickItem.Add([this] { OnGroupBtnClick(); });
    }
    if (_usedList != nullptr) {
        _usedList->itemRenderer = [this](int index, Object* row) { UsedCardOnRender(index, row); };
    }
    if (_cardList != nullptr) {
        _cardList->itemRenderer = [this](int index, Object* row) { FullOccCardList(index, row); };
    }
    if (_careerCombo != nullptr) {
        _careerCombo->onChanged.Add([this] { OnCareerComboChanged(); });
    }
    if (_switchBtn != nullptr) {
        _switchBtn->onClick.Add([this] { OnSwitchBtnClick(); });
    }
    if (_addBtn != nullptr) {
        _addBtn->onClick.Add([this] { OnAddBtnClick(); });
    }
    if (_modifyNameBtn != nullptr) {
        _modifyNameBtn->onClick.Add([this] { OnModifyNameBtnClick(); });
    }
    if (auto* life = UIBind::Child<Button>(_subWnd, "n30")) {
        life->onClick.Add([this] { OnLifeBtnClick(); });
    }
    if (auto* cancel = UIBind::Child<Button>(_subWnd, "cancelBtn")) {
        cancel->onClick.Add([this] { OnCancelSelectedBtnClick(); });
    }
}

void UICardMainPanel::OnShow() {
    CardData* cards = Cards();
    // Sorted before the base fires the shown event, whose line reports the collection.
    if (cards != nullptr) {
        cards->SortCardList(0);
    }
    UIBasePanel::OnShow();
    if (cards != nullptr) {
        // Opens on the page that holds the deck in use: decks 1 to 5 open page 1, deck 6 and up
        // page 2.
        _curShowGroupIndex = cards->m_UseBattleCardGroup < 6 ? 1 : 2;
    }
    if (_careerCombo != nullptr) {
        _careerCombo->SetSelectedIndex(0);
    }
    // The filter is reset by hand as well as in the combo box, so it does not depend on the box
    // firing its change event. ResetFullOccTypes then builds the rows from it.
    _showOccType = 0;
    ResetFullOccTypes();
    RefreshPanel();
}

// The guide starts on closing, when the main quest is kGuideMainLineQuest, has progress above 0
// and the run flag is still set.
void UICardMainPanel::OnHide() {
    UIBasePanel::OnHide();
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    data->m_Card.OnCardDataChange();
    const QuestData& quests = data->m_Quest;
    if (quests.m_MainLineQuestID == kGuideMainLineQuest &&
        quests.GetAchieveCount(kGuideMainLineQuest) > 0 &&
        UIManager::RunFlag(&UIRunFlags::m_IsLoginShowGuide43)) {
        // The flag is cleared before the guide begins, so closing the window again does not start
        // it a second time while the flag stays down.
        UIManager::SetRunFlag(&UIRunFlags::m_IsLoginShowGuide43, false);
        UICommonFun::BeginGuide(kGuideID);
    }
    data->m_Rebate.CheckAutoShowSpecialTrigger();
}

// Changes to cards redraw both the deck and the collection, since a card's level, skin and place
// in the deck show in both. A new deck name or rebate count touches only the tabs and the two
// buttons beside them.
void UICardMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_OnAddCard:
        case EVENT_TYPE_N_OnUpCardLevel:
        case EVENT_TYPE_N_OnChangeCardSkin:
        case EVENT_TYPE_N_OnChangeBattleCard:
            RefreshUsedCards();
            RefreshCardsPanel();
            break;
        case EVENT_TYPE_N_OnChangeCardGroupName:
        case EVENT_TYPE_N_OnSyncRebateInfo:
            RefreshTabBtn();
            break;
        default:
            break;
    }
}

// Read from the stores and not from the widgets, so it gives the right line before anything is
// drawn. With 7 of 8 slots filled in deck 2 and 30 of 42 cards owned it gives "deck 2", "7 of 8
// slots" and "(30/42)".
std::vector<std::string> UICardMainPanel::GetReportTexts() const {
    CardData* cards = Cards();
    if (cards == nullptr) {
        return {};
    }
    const CardData::BattleCardList& deck = cards->GetUseBattleCardList();
    const auto filled = std::count_if(deck.m_CardIDs.begin(), deck.m_CardIDs.end(),
                                      [](int32_t id) { return id > 0; });
    const auto owned =
        std::count_if(cards->m_AllCardSortList.begin(), cards->m_AllCardSortList.end(),
                      [cards](int32_t id) { return IsOwned(*cards, id); });
    return {
        "deck " + std::to_string(cards->m_UseBattleCardGroup),
        std::to_string(filled) + " of " + std::to_string(deck.m_CardIDs.size()) + " slots",
        "(" + std::to_string(owned) + "/" + std::to_string(cards->m_AllCardSortList.size()) + ")"};
}

// Leaves replace mode first, because UsedCardOnRender makes the slots shake while _selectedCardID
// is above 0.
void UICardMainPanel::RefreshPanel() {
    _selectedCardID = 0;
    SetPage(_selectedBox, 0);
    RefreshTabBtn();
    RefreshUsedCards();
    RefreshCardsPanel();
}

void UICardMainPanel::RefreshTabBtn() {
    if (_tabList != nullptr) {
        _tabList->SetNumItems(kTabsPerPage);
        // The selection is rebuilt from the deck in use, not from the last click. If that deck
        // lies on the other page, no tab is selected.
        _tabList->ClearSelection();
        const CardData* cards = Cards();
        // Without card data the deck is 0, which no row stands for, as DeckOfRow starts at 1.
        const int32_t deck = cards != nullptr ? cards->m_UseBattleCardGroup : 0;
        for (int32_t i = 0; i < kTabsPerPage; ++i) {
            if (DeckOfRow(_curShowGroupIndex, i) == deck) {
                _tabList->AddSelection(i);
            }
        }
    }
    // Claiming the unlock rebate swaps the two buttons: before it the add button offers the
    // purchase, afterwards the switch button turns to the second page.
    const bool claimed = DataManager::Inst != nullptr &&
                         DataManager::Inst->m_Rebate.GetRebateCount(kUnlockRebateID) > 0;
    SetVisible(_addBtn, !claimed);
    SetVisible(_switchBtn, claimed);
}

void UICardMainPanel::TabListOnRender(int index, platform::ui::Object* row) {
    auto* tab = dynamic_cast<platform::ui::Button*>(row);
    const CardData* cards = Cards();
    if (tab == nullptr || cards == nullptr) {
        return;
    }
    const int32_t deck = DeckOfRow(_curShowGroupIndex, index);
    // Rows are named after what they show, so a finger finds them by path.
    tab->SetName("deck" + std::to_string(deck));
    const std::string name = cards->GetBattleCardGroupName(deck);
    // A deck without a name of its own shows its number.
    tab->SetTitle(name.empty() ? std::to_string(deck) : name);
    SetVisible(UIBind::Child<platform::ui::Object>(tab, "red"), false);
}

// The row index is turned into a deck with the page now shown, so the same row asks for a
// different deck on each page. The refreshes then draw whichever deck the store holds as the one
// in use.
void UICardMainPanel::OnGroupBtnClick() {
    CardData* cards = Cards();
    if (cards == nullptr || _tabList == nullptr || _tabList->selectedIndex() < 0) {
        return;
    }
    cards->RequestChangeUseCardGroup(DeckOfRow(_curShowGroupIndex, _tabList->selectedIndex()));
    RefreshTabBtn();
    RefreshUsedCards();
    RefreshCardsPanel();
}

void UICardMainPanel::OnSwitchBtnClick() {
    // Only the page of tabs turns; the deck in use, its slots and the collection stay as they are.
    _curShowGroupIndex = _curShowGroupIndex == 1 ? 2 : 1;
    RefreshTabBtn();
}

void UICardMainPanel::OnAddBtnClick() {
    // The row is needed for the price in the question, so without it no box opens. The request is
    // sent only from the confirm callback.
    const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, kUnlockRebateID);
    if (reward == nullptr) {
        return;
    }
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::FormatStr(UICommonFun::GetUIStr("unlockcardgroup"), reward->costcount),
        [this] { RequestUnlock(); }, nullptr);
}

void UICardMainPanel::RequestUnlock() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Rebate.RequestRebate(kUnlockRebateID, 0, 1);
    }
}

void UICardMainPanel::OnModifyNameBtnClick() {
    const CardData* cards = Cards();
    if (UIWndManager* windows = UIManager::Windows(); windows != nullptr && cards != nullptr) {
        // The deck number goes along as a parameter, so the name window knows which deck is being
        // renamed.
        windows->ShowPanel(UI_WND::WT_ChangeName, 2, cards->m_UseBattleCardGroup, 0, 0);
    }
}

void UICardMainPanel::OnLifeBtnClick() {
    const CardData* cards = Cards();
    if (cards == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    const int32_t base = ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskTowerBaseLife);
    // The tip splits the tower's life into the configured base and the rest: with a base of 1000
    // and a total of 1250 it shows 1000 and 250.
    UICommonFun::ShowTip(UICommonFun::GetUIStr("lifetiptitle"),
                         UICommonFun::FormatStr(UICommonFun::GetUIStr("lifetipcontent"), base,
                                                cards->GetTowerLife() - base));
}

// Redraws the slots and counts the deck's occupations from the same list, so the line of text
// always matches the deck in use. Without card data the list is emptied and the text becomes
// blank.
void UICardMainPanel::RefreshUsedCards() {
    CardData* cards = Cards();
    const CardData::BattleCardList* deck =
        cards != nullptr ? &cards->GetUseBattleCardList() : nullptr;
    if (_usedList != nullptr) {
        _usedList->SetNumItems(deck != nullptr ? static_cast<int>(deck->m_CardIDs.size()) : 0);
    }
    // The counts are a member that outlives this call, so they start from zero each time or an
    // earlier deck would be added in.
    _occCounts.fill(0);
    std::string makeUp;
    if (deck != nullptr) {
        for (int32_t id : deck->m_CardIDs) {
            // Slots without a card hold an ID of 0 or less and are not looked up.
            const CardSetting* card = id > 0 ? Card(id) : nullptr;
            // An occupation outside the table's range counts nowhere.
            if (card != nullptr && card->occupation >= 0 && card->occupation < kOccupationCount) {
                ++_occCounts[card->occupation];
            }
        }
    }
    for (int32_t occ = 0; occ < kOccupationCount; ++occ) {
        if (_occCounts[occ] > 0) {
            // The parts follow the occupation's number, not the order of the slots: two cards of
            // occupation 1 and one of occupation 3 give the first name with "x2", then the third's
            // with "x1".
            makeUp += UICommonFun::GetUIStr(OccupationTextKey(occ)) + "x" +
                      std::to_string(_occCounts[occ]) + " ";
        }
    }
    SetText(_cardGroup, makeUp);
}

void UICardMainPanel::UsedCardOnRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    CardData* cards = Cards();
    if (row == nullptr || cards == nullptr) {
        return;
    }
    const CardData::BattleCardList& deck = cards->GetUseBattleCardList();
    const int32_t cardID = index >= 0 && static_cast<std::size_t>(index) < deck.m_CardIDs.size()
                               ? deck.m_CardIDs[index]
                               : 0;
    // Slot names count from 1 while the index counts from 0, so the first row is "slot1".
    row->SetName("slot" + std::to_string(index + 1));
    if (cardID < 1) {
        UICardCom::ShowEmptyCard(row);
    } else {
        UICardCom::ShowSelfCard(cardID, row, true);
    }
    // The card ID is captured by value, but the mode is read at the click: the same row opens the
    // details in normal use and takes the selected card in replace mode.
    row->onClick.Set([this, cardID] {
        if (_selectedCardID > 0) {
            ReplaceUseCard(cardID);
        } else {
            ShowCardDetail(cardID, true);
        }
    });
    // RefreshUsedCards runs after _selectedCardID changes, so this test sees the new mode for each
    // row.
    if (_selectedCardID > 0) {
        PlayShakeAni(row);
    }
}

void UICardMainPanel::PlayShakeAni(platform::ui::Object* row) {
    platform::ui::Tweens* tweens = GetTweens();
    if (row == nullptr || tweens == nullptr) {
        return;
    }
    // The row may be drawn again while it is still shaking, so its running tweens are ended before
    // new ones start; otherwise two would pull at the same rotation.
    tweens->Kill(row);
    // The first tween brings the row to kShakeAngle. The second waits just as long and then swings
    // between that angle and its negative without end, so it takes over where the first stops.
    tweens->To(row->Weak(), platform::ui::TweenProperty::Rotation, kShakeAngle, kShakeInTime);
    tweens
        ->To(row->Weak(), platform::ui::TweenProperty::Rotation, kShakeAngle, -kShakeAngle,
             kShakeSwingTime)
        .SetEase(platform::ui::Ease::Linear)
        .SetDelay(kShakeInTime)
        .SetRepeat(-1, true);
}

// Places a card into the deck in use. A free slot takes it at once; in a full deck the window goes
// into replace mode and waits for the player to pick the slot to give up. A card without a record
// is ignored.
void UICardMainPanel::ShowUseCard(int32_t cardID) {
    CardData* cards = Cards();
    if (cards == nullptr || cards->GetCardInfo(cardID) == nullptr) {
        return;
    }
    if (_subWnd != nullptr) {
        if (auto* pane = _subWnd->scrollPane()) {
            pane->ScrollTop();
        }
    }
    const int32_t slot = cards->GetNotUseBattleCardIndex();
    if (slot > 0) {
        cards->RequestChangeBattleCard(cardID, slot);
    } else {
        RefreshSelectedBox(cardID);
    }
}

void UICardMainPanel::RefreshSelectedBox(int32_t cardID) {
    SetPage(_selectedBox, 1);
    // Set before RefreshUsedCards, whose renderer reads it to start the shaking.
    _selectedCardID = cardID;
    UICardCom::ShowSelfCard(cardID, _selectedCard, true);
    if (_selectedCard != nullptr) {
        // A click on the card in the box itself calls the replacement off.
        _selectedCard->onClick.Set([this] { OnCancelSelectedBtnClick(); });
    }
    RefreshUsedCards();
}

// The card being replaced is given by its ID and turned into a slot here, so the request uses its
// place at the time of the click.
void UICardMainPanel::ReplaceUseCard(int32_t replaceCardID) {
    CardData* cards = Cards();
    const int32_t slot = cards != nullptr ? cards->GetBattleCardIndex(replaceCardID) : 0;
    if (slot > 0 && _selectedCardID > 0) {
        cards->RequestChangeBattleCard(_selectedCardID, slot);
    }
    // Replace mode ends even if the card has no slot. This must follow the request, because it
    // sets _selectedCardID back to 0.
    OnCancelSelectedBtnClick();
}

void UICardMainPanel::OnCancelSelectedBtnClick() {
    SetPage(_selectedBox, 0);
    _selectedCardID = 0;
    RefreshUsedCards();
}

// Decides which occupation rows exist. With filter 0 they come from the combo box's values,
// leaving out those that read as 0: "0", "1", "2" give the rows 1 and 2. Any other filter gives
// that single row.
void UICardMainPanel::ResetFullOccTypes() {
    _allOccTypes.clear();
    if (_showOccType == 0) {
        if (_careerCombo != nullptr) {
            for (const std::string& value : _careerCombo->values()) {
                if (const int32_t occ = ReadInt(value); occ != 0) {
                    _allOccTypes.push_back(occ);
                }
            }
        }
    } else {
        _allOccTypes.push_back(_showOccType);
    }
    if (_cardList != nullptr) {
        // The count is set last, because FullOccCardList finds a row's occupation in _allOccTypes.
        _cardList->SetNumItems(static_cast<int>(_allOccTypes.size()));
    }
}

void UICardMainPanel::OnCareerComboChanged() {
    // A value that is not a whole number reads as 0 and so shows all the box's occupations.
    _showOccType = _careerCombo != nullptr ? ReadInt(_careerCombo->value()) : 0;
    ResetFullOccTypes();
    RefreshCardsPanel();
}

void UICardMainPanel::RefreshCardsPanel() {
    const CardData* cards = Cards();
    if (cards == nullptr) {
        return;
    }
    SetText(_towerLife, std::to_string(cards->GetTowerLife()));
    if (_cardList != nullptr) {
        // The rows that exist are filled again in place. A child's position is mapped to its item
        // index first, since that index is what picks the occupation.
        for (int i = 0; i < _cardList->numChildren(); ++i) {
            FullOccCardList(_cardList->ChildIndexToItemIndex(i), _cardList->GetChildAt(i));
        }
        // Filling a row can change its height, so the outer list is fitted after the loop.
        _cardList->ResizeToFit();
    }
    const auto owned =
        std::count_if(cards->m_AllCardSortList.begin(), cards->m_AllCardSortList.end(),
                      [cards](int32_t id) { return IsOwned(*cards, id); });
    SetText(_haveCount, "(" + std::to_string(owned) + "/" +
                            std::to_string(cards->m_AllCardSortList.size()) + ")");
}

// Builds one occupation's row. The _temp lists are shared by the rows and hold only the one filled
// last, so they are cleared on entry, even when the row turns out to be invalid.
void UICardMainPanel::FullOccCardList(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(item);
    CardData* cards = Cards();
    _tempSeasonCardList.clear();
    _tempShowCardIDs.clear();
    _tempOwnerList.clear();
    _tempNoHaveList.clear();
    _tempAllCardIDs.clear();
    if (row == nullptr || cards == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= _allOccTypes.size()) {
        return;
    }
    const int32_t occ = _allOccTypes[index];
    row->SetName("occ" + std::to_string(occ));
    for (int32_t id : cards->m_AllCardSortList) {
        const CardSetting* card = Card(id);
        if (card == nullptr || card->occupation != occ) {
            continue;
        }
        // Being in the deck is tested before ownership, and a season card goes to its own group
        // whether it is in the deck or merely owned. Season cards that are not owned join the
        // other missing ones.
        if (cards->GetBattleCardIndex(id) > 0) {
            (IsSeasonCard(id) ? _tempSeasonCardList : _tempShowCardIDs).push_back(id);
        } else if (!IsOwned(*cards, id)) {
            _tempNoHaveList.push_back(id);
        } else if (IsSeasonCard(id)) {
            _tempSeasonCardList.push_back(id);
        } else {
            _tempOwnerList.push_back(id);
        }
    }
    // The groups are joined as season, in deck, owned, missing, and each keeps the collection's
    // sort order. From 11, 12, 13, 14, with 12 in the deck, 13 an owned season card and 14
    // missing, comes 13, 12, 11, 14.
    for (const auto* group :
         {&_tempSeasonCardList, &_tempShowCardIDs, &_tempOwnerList, &_tempNoHaveList}) {
        _tempAllCardIDs.insert(_tempAllCardIDs.end(), group->begin(), group->end());
    }
    auto* list = UIBind::Child<List>(row, "CardList");
    if (list != nullptr) {
        list->itemRenderer = [this](int i, Object* card) { CardListOnRender(i, card); };
        // The joined list must be complete by now, as CardListOnRender takes its card from it by
        // index.
        list->SetNumItems(static_cast<int>(_tempAllCardIDs.size()));
        list->ResizeToFit();
    }
    SetText(UIBind::Child<TextField>(row, "title"),
            UICommonFun::GetUIStr("occDesc" + std::to_string(occ)));
    if (list != nullptr) {
        // The height is taken after the list was fitted, and scaled because the list may be drawn
        // smaller than its own size: a height of 600 at scale 0.5 makes the row 400 high.
        row->SetHeight(list->height() * list->scaleY() + 100.0f);
    }
}

void UICardMainPanel::CardListOnRender(int index, platform::ui::Object* item) {
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    CardData* cards = Cards();
    if (row == nullptr || cards == nullptr) {
        return;
    }
    // Reads the lists of the row being built. The click handlers below capture the ID itself, so
    // they stay right after the lists are refilled for another occupation.
    const int32_t cardID = index >= 0 && static_cast<std::size_t>(index) < _tempAllCardIDs.size()
                               ? _tempAllCardIDs[index]
                               : 0;
    row->SetName("card" + std::to_string(cardID));
    if (Contains(_tempNoHaveList, cardID)) {
        UICardCom::ShowNotHaveCard(cardID, row);
        // A missing card opens its details without the operation buttons.
        row->onClick.Set([this, cardID] { ShowCardDetail(cardID, false); });
    } else {
        UICardCom::ShowSelfCard(cardID, row, true);
        row->onClick.Set([this, cardID] { ShowCardDetail(cardID, true); });
        // The season group mixes cards in the deck with cards merely owned, so being in that list
        // is not enough and the deck is asked again. The other deck cards are known by their group
        // alone.
        if (Contains(_tempShowCardIDs, cardID) ||
            (Contains(_tempSeasonCardList, cardID) && cards->GetBattleCardIndex(cardID) > 0)) {
            UIComFill::SetPage(row, "used", 0);
        }
    }
    // Runs for missing cards as well as owned ones, and hides the mark as well as showing it, so a
    // reused row does not keep the mark of the card before.
    UIComFill::SetVisible(row, "red", cards->IsShowCardSkinNotice(cardID));
}

void UICardMainPanel::ShowCardDetail(int32_t cardID, bool showOperate) {
    UICommonFun::PlaySound(kDetailSound);
    if (UIWndManager* windows = UIManager::Windows()) {
        // The flag travels as 1 or 0 in the second parameter and tells the detail window whether
        // to offer its operations.
        windows->ShowPanel(UI_WND::WT_CardDetail, cardID, showOperate ? 1 : 0, 0, 0);
    }
}

}  // namespace game
