/*
 * Fills the statistics window of a finished battle from the battle store. Init looks up the view's
 * children and hangs a renderer on each list; OnShow runs RefreshPanel, which works out the
 * client's result and sets the list lengths, and the lists then call the renderers back slot by
 * slot. The store keeps cards by winner and loser while the window shows own side and other side,
 * so _isWin maps one onto the other and has to be set before a list gets its count. GetReportTexts
 * builds the detail rows as text without touching the view.
 */
#include "ui/battle/UIBattleResultDetail.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardSkinSetting.h"
#include "config/tables/DummyBattleSetting.h"
#include "data/BattleData.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/battle/BattleResultText.h"
#include "ui/battle/UIBattleMainText.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UICardSmallCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

using BattleMainText::SetText;

// Points into the DataManager singleton, and is null while that does not exist; the callers test
// for it and do nothing then.
const BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

// A slot counts when its id is above 0, so {12, 7, 0, 0} gives 2.
template <std::size_t N>
int CountCards(const std::array<int32_t, N>& cards) {
    return static_cast<int>(
        std::count_if(cards.begin(), cards.end(), [](int32_t c) { return c > 0; }));
}

// Row 3's card of one side: its icon and quality frame; a card without a row clears the icon
// and leaves the frame, and a quality outside the frame table leaves it too.
void ShowMaxDamageCard(const platform::ui::Component* row, const char* icon, const char* frame,
                       int32_t cardID) {
    const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, cardID);
    if (card == nullptr) {
        UIComFill::SetUrl(row, icon, "");
        return;
    }
    UIComFill::SetUrl(
        row, icon,
        std::string(UICardSmallCom::kPkgUrl) + ConfigManager::Inst->GetCardIcon(card, 0));
    // Qualities start at 1 and the frame table at 0: quality 1 takes BG_PATH[0], and a table of 5
    // frames accepts qualities 1 to 5.
    if (card->quality >= 1 &&
        card->quality <= static_cast<int32_t>(UICardSmallCom::BG_PATH.size())) {
        UIComFill::SetUrl(
            row, frame,
            std::string(UICardSmallCom::kPkgUrl) + UICardSmallCom::BG_PATH[card->quality - 1]);
    }
}

}  // namespace

UIBattleResultDetail::UIBattleResultDetail() : UIBasePanel(UI_WND::WT_BattleResultDetail) {}

void UIBattleResultDetail::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _cardList1 = UIBind::Child<List>(m_View, "selfBox");
    _cardList2 = UIBind::Child<List>(m_View, "destBox");
    _name1 = UIBind::Child<TextField>(m_View, "selfName");
    _name2 = UIBind::Child<TextField>(m_View, "destName");
    _detailList = UIBind::Child<List>(m_View, "resultDetail");
    _result = UIBind::Ctrl(m_View, "result");
    _state = UIBind::Ctrl(m_View, "state");
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    // A list missing from the view stays null; it gets no renderer here and RefreshPanel skips its
    // count.
    if (_cardList1 != nullptr) {
        _cardList1->itemRenderer = [this](int index, Object* item) {
            OnSelfListRender(index, item);
        };
    }
    if (_cardList2 != nullptr) {
        _cardList2->itemRenderer = [this](int index, Object* item) {
            OnDestListRender(index, item);
        };
    }
    if (_detailList != nullptr) {
        _detailList->itemRenderer = [this](int index, Object* item) {
            OnDetailListRender(index, item);
        };
    }
}

void UIBattleResultDetail::OnShow() {
    UIBasePanel::OnShow();
    RefreshPanel();
}

void UIBattleResultDetail::RefreshPanel() {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    // Comes before the counts below, because the card renderers read _isWin to pick the winner's
    // or the loser's arrays.
    _isWin = BattleResultText::ClientWon(*battle);
    if (_result != nullptr) {
        _result->SetSelectedIndex(_isWin ? 0 : 1);
    }
    // Counted by winner and loser, then swapped to the window's sides: with 8 winning and 6 losing
    // cards, a client that lost gets 6 in its own list and 8 in the other.
    const int win = CountCards(battle->m_WinBattleCards);
    const int lose = CountCards(battle->m_LoseBattleCards);
    if (_cardList1 != nullptr) {
        _cardList1->SetNumItems(_isWin ? win : lose);
    }
    if (_cardList2 != nullptr) {
        _cardList2->SetNumItems(_isWin ? lose : win);
    }
    const World* world = World::Current();
    if (const Player* me = world != nullptr ? world->GetClientPlayer() : nullptr) {
        SetText(_name1, me->m_NickName);
    }
    // A dummy id above 0 means the opponent comes from the config table and has no role to look
    // up. Otherwise the other side's role id is the loser's when the client won and the winner's
    // when it lost.
    if (battle->m_DummyID <= 0) {
        // Only what the cache holds: the result window has asked for the rest already.
        const uint32_t role = _isWin ? battle->m_LosePlayerID : battle->m_WinPlayerID;
        if (const CacheData::RoleNameCache* profile =
                DataManager::Inst->m_Cache.GetRoleCache(role)) {
            SetText(_name2, profile->RoleName);
        }
    } else if (const DummyBattleSetting* dummy =
                   FindRow(&ConfigExport::GetDummyBattleSetting, battle->m_DummyID)) {
        SetText(_name2, ConfigManager::Inst->GetStr(LAN_TYPE::DummyTB, dummy->name));
    }
    if (_state != nullptr) {
        // Page 0 is for a cooperative battle, page 1 for the others.
        _state->SetSelectedIndex(battle->IsCooperate() ? 0 : 1);
    }
    if (_detailList != nullptr) {
        _detailList->SetNumItems(BattleResultText::kDetailRows);
    }
}

void UIBattleResultDetail::RenderCard(bool winnerSide, int index,
                                      platform::ui::Object* item) const {
    const BattleData* battle = Battle();
    // One bound serves the card and the level arrays, which are read with the same index below.
    if (battle == nullptr || index < 0 || index >= BattleData::RESULT_CARD_COUNT) {
        return;
    }
    const int32_t card =
        winnerSide ? battle->m_WinBattleCards[index] : battle->m_LoseBattleCards[index];
    const int32_t star =
        winnerSide ? battle->m_WinBattleCardLevels[index] : battle->m_LoseBattleCardLevels[index];
    const std::vector<int32_t>& skins =
        winnerSide ? battle->m_WinUseSkinIDs : battle->m_LoseUseSkinIDs;
    int32_t skin = 0;
    // The skin list does not run parallel to the cards: each id is resolved to its config row, and
    // the first whose cardid equals this card wins. With no match the skin stays 0.
    for (int32_t id : skins) {
        const CardSkinSetting* row = FindRow(&ConfigExport::GetCardSkinSetting, id);
        if (row != nullptr && row->cardid == card) {
            skin = id;
            break;
        }
    }
    UICardSmallCom::ShowCard(card, star, 0, dynamic_cast<platform::ui::Component*>(item), nullptr,
                             skin);
}

void UIBattleResultDetail::OnSelfListRender(int index, platform::ui::Object* item) {
    RenderCard(_isWin, index, item);
}

void UIBattleResultDetail::OnDestListRender(int index, platform::ui::Object* item) {
    // The other side won exactly when the client did not, hence the negation.
    RenderCard(!_isWin, index, item);
}

void UIBattleResultDetail::OnDetailListRender(int index, platform::ui::Object* item) {
    const BattleData* battle = Battle();
    auto* row = dynamic_cast<platform::ui::Component*>(item);
    if (battle == nullptr || row == nullptr || index < 0 ||
        index >= BattleResultText::kDetailRows) {
        return;
    }
    // The row's figures come already sorted into mine and theirs, so nothing is swapped after this
    // call.
    const BattleResultText::DetailRow shown = BattleResultText::DetailOf(*battle, _isWin, index);
    UIComFill::SetText(row, "title", BattleResultText::DetailTitle(index));
    UIComFill::SetPage(row, "state", index);
    UIComFill::SetText(row, "value1", std::to_string(shown.mine));
    UIComFill::SetText(row, "value2", std::to_string(shown.theirs));
    if (auto* bar = UIBind::Child<platform::ui::ProgressBar>(row, "bar")) {
        bar->SetValue(shown.bar);
    }
    // Only the row with index 3 also shows a card for each side; the other rows leave the icons
    // untouched.
    if (index == 3) {
        ShowMaxDamageCard(row, "icon1", "bg1", shown.mineCard);
        ShowMaxDamageCard(row, "icon2", "bg2", shown.theirCard);
    }
}

std::vector<std::string> UIBattleResultDetail::GetReportTexts() const {
    const BattleData* battle = Battle();
    if (battle == nullptr) {
        return {};
    }
    // Worked out afresh instead of read from _isWin, so the texts do not depend on RefreshPanel
    // having run.
    const bool isWin = BattleResultText::ClientWon(*battle);
    std::vector<std::string> rows;
    for (int row = 0; row < BattleResultText::kDetailRows; ++row) {
        const BattleResultText::DetailRow shown = BattleResultText::DetailOf(*battle, isWin, row);
        // Values 120 and 80 give the row's title followed by "120 and 80", the client's side
        // first.
        rows.push_back(BattleResultText::DetailTitle(row) + " " + std::to_string(shown.mine) +
                       " and " + std::to_string(shown.theirs));
    }
    return rows;
}

}  // namespace game
