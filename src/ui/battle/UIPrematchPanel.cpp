/*
 * Turns a queue number into a preview and then into the next window. OnShow stores the number in
 * _queueType, from which RefreshPanel picks title, page and scene buffs, and RefreshUseCards fills
 * _showCardList for the list's renderer. TitleKey and ShowCards are static and take the queue as
 * an argument, so the show report can use them before OnShow has run. The match and friend buttons
 * both stop at the deck check; the sweep button goes straight to its offer.
 */
#include "ui/battle/UIPrematchPanel.h"

#include "config/tables/LoopCardGroupSetting.h"
#include "data/BattleData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/MatchWindowCommon.h"
#include "ui/widgets/UICardSmallCom.h"

namespace game {

namespace {

using namespace MatchWindowCommon;

bool IsLoopBossQueue(int32_t queue) {
    // An inclusive range test: it is right only while the numbers between the first and the fourth
    // boss queue belong to boss queues too.
    return queue >= BattleData::smqtActivityLoopBoss1 && queue <= BattleData::smqtActivityLoopBoss4;
}

// The "battleOrCoop" page of a queue; -1 keeps the page shown.
int PageOf(int32_t queue) {
    if (queue == BattleData::smqt1v1Battle) {
        return 0;
    }
    if (queue == BattleData::smqtCooperate) {
        return 1;
    }
    if (IsLoopBossQueue(queue)) {
        return 2;
    }
    return queue == BattleData::smqtActivityLoopTong ? 3 : -1;
}

// Every card ordered through this window plays with the deck in use, whatever it previews.
bool DeckIsFull() {
    CardData* cards = Cards();
    // Missing card data counts as a deck that is not full, so the player sees the error and the
    // button does nothing more.
    if (cards != nullptr && cards->CheckBattleCardFull()) {
        return true;
    }
    UICommonFun::ShowError(UIPrematchPanel::kDeckNotFullError);
    return false;
}

}  // namespace

UIPrematchPanel::UIPrematchPanel() : UIBasePanel(UI_WND::WT_PrematchPanel) {}

void UIPrematchPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _wnd = UIBind::Child<Component>(m_View, "n13");
    _title = UIBind::Child<TextField>(_wnd, "title");
    _useCardList = UIBind::Child<List>(m_View, "cardsList");
    _friendBtn = UIBind::Child<Button>(m_View, "friendBtn");
    _matchBtn = UIBind::Child<Button>(m_View, "battleBtn");
    _coSweepBtn = UIBind::Child<Button>(m_View, "quickBtn");
    _sceneBuff1 = UIBind::Child<Component>(m_View, "sceneBuff1");
    _sceneBuff2 = UIBind::Child<Component>(m_View, "sceneBuff2");
    _battleOrCoop = UIBind::Ctrl(m_View, "battleOrCoop");
    // The close button is looked up in the frame, not in the view, so _wnd must be bound before
    // this.
    if (auto* close = UIBind::Child<Button>(_wnd, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_useCardList != nullptr) {
        _useCardList->itemRenderer = [this](int index, Object* item) {
            _RenderUseCardItem(index, item);
        };
    }
    if (_friendBtn != nullptr) {
        _friendBtn->onClick.Add([this] { OnFriendBtnClick(); });
    }
    if (_matchBtn != nullptr) {
        _matchBtn->onClick.Add([this] { OnMatchBtnClick(); });
    }
    if (_coSweepBtn != nullptr) {
        _coSweepBtn->onClick.Add([this] { OnCoSweepBtnClick(); });
    }
}

void UIPrematchPanel::OnShow() {
    UIBasePanel::OnShow();
    // Must precede RefreshPanel, which works from _queueType; the button handlers read it later as
    // well.
    _queueType = m_ShowParam1;
    RefreshPanel();
}

std::vector<std::string> UIPrematchPanel::GetReportTexts() const {
    // Reads the show parameter directly because _queueType still holds the queue of the previous
    // show until OnShow runs. Eight previewed cards give the text "cards 8".
    return {UICommonFun::GetUIStr(TitleKey(m_ShowParam1)),
            "cards " + std::to_string(ShowCards(m_ShowParam1).size())};
}

std::string UIPrematchPanel::TitleKey(int32_t queue) {
    std::string key = "prematchtitle" + std::to_string(queue);
    if (IsLoopBossQueue(queue)) {
        const DataManager* data = DataManager::Inst;
        const int32_t index = data != nullptr ? data->m_Rebate.GetLoopActivityIndex() : 0;
        // Only index 2 takes "_1"; other values, including the 0 used without a DataManager, take
        // "_2". For a boss queue numbered 7 the keys would be "prematchtitle7_1" and
        // "prematchtitle7_2".
        key += index == kFirstBossEventIndex ? "_1" : "_2";
    }
    return key;
}

std::vector<int32_t> UIPrematchPanel::ShowCards(int32_t queue) {
    // Stays empty for a queue of neither kind below, and also when the card data or the day's card
    // group is missing; the list then shows no items. The result is a copy, so a deck changed
    // later appears only after RefreshUseCards.
    std::vector<int32_t> shown;
    if (queue == BattleData::smqt1v1Battle || queue == BattleData::smqtCooperate) {
        if (CardData* cards = Cards()) {
            const auto& deck = cards->GetUseBattleCardList().m_CardIDs;
            shown.assign(deck.begin(), deck.end());
        }
    } else if (IsLoopBossQueue(queue) || queue == BattleData::smqtActivityLoopTong) {
        DataManager* data = DataManager::Inst;
        const LoopCardGroupSetting* group =
            data != nullptr ? data->m_Activity.GetCurDayLoopCardGroup() : nullptr;
        if (group != nullptr) {
            shown = group->cardid;
        }
    }
    return shown;
}

void UIPrematchPanel::RefreshPanel() {
    if (_title != nullptr) {
        _title->SetText(UICommonFun::GetUIStr(TitleKey(_queueType)));
    }
    if (const int page = PageOf(_queueType); page >= 0 && _battleOrCoop != nullptr) {
        _battleOrCoop->SetSelectedIndex(page);
    }
    if (_queueType == BattleData::smqtCooperate) {
        // Both ids stay 0 when there is no battle data. A buff that is not found leaves its
        // component as it was, and other queues do not touch the two components at all.
        int32_t buff1 = 0;
        int32_t buff2 = 0;
        if (const BattleData* battle = Battle()) {
            battle->GetDaySceneBuffID(buff1, buff2);
        }
        if (const BattleSceneBuffSetting* buff = SceneBuff(buff1)) {
            FillSceneBuff(_sceneBuff1, SceneBuffShown(*buff));
        }
        if (const BattleSceneBuffSetting* buff = SceneBuff(buff2)) {
            FillSceneBuff(_sceneBuff2, SceneBuffShown(*buff));
        }
    }
    RefreshUseCards();
}

void UIPrematchPanel::RefreshUseCards() {
    // The cards are stored before the item count is set, because the renderer reads _showCardList
    // by index.
    _showCardList = ShowCards(_queueType);
    if (_useCardList != nullptr) {
        _useCardList->SetNumItems(static_cast<int>(_showCardList.size()));
    }
}

void UIPrematchPanel::_RenderUseCardItem(int index, platform::ui::Object* item) {
    // An index outside the stored cards leaves the item untouched: with eight cards, 0 to 7 are
    // drawn.
    if (index < 0 || static_cast<std::size_t>(index) >= _showCardList.size()) {
        return;
    }
    UICardSmallCom::ShowCard(_showCardList[index], 0, 0,
                             dynamic_cast<platform::ui::Component*>(item), nullptr, -1);
}

void UIPrematchPanel::OnMatchBtnClick() {
    if (!DeckIsFull()) {
        return;
    }
    // Copied before Hide, so the request and the search window get the same queue whatever hiding
    // does to this panel.
    const int32_t queue = _queueType;
    RequestMatch(queue, true);
    Hide();
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_SearchPanel, queue);
    }
}

void UIPrematchPanel::OnFriendBtnClick() {
    if (!DeckIsFull()) {
        return;
    }
    // No match is requested on this path; the queue is only handed on to the room as its second
    // parameter.
    const int32_t queue = _queueType;
    Hide();
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_BattleRoom, kRoomEntryView, queue);
    }
}

void UIPrematchPanel::OnCoSweepBtnClick() {
    // The deck is not checked here, since this button opens an offer and orders no match.
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_AdMessageBox, kSweepOfferPage);
    }
    Hide();
}

}  // namespace game
