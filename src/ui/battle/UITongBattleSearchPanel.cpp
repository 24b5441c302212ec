/*
 * Tells the shared card wait panel which queue a cancel leaves and which cards to draw.
 */
#include "ui/battle/UITongBattleSearchPanel.h"

#include "data/BattleData.h"
#include "data/CardData.h"
#include "ui/shared/MatchWindowCommon.h"

namespace game {

UITongBattleSearchPanel::UITongBattleSearchPanel()
    : UICardWaitPanel(UI_WND::WT_TongBattleSearchPanel) {}

int32_t UITongBattleSearchPanel::CancelQueue() const {
    return BattleData::smqtTongBattle;
}

std::vector<int32_t> UITongBattleSearchPanel::UseCards() const {
    CardData* cards = MatchWindowCommon::Cards();
    if (cards == nullptr) {
        return {};
    }
    // Copies the ids, so the returned list does not change if the deck does.
    const auto& deck = cards->GetUseBattleCardList().m_CardIDs;
    return {deck.begin(), deck.end()};
}

}  // namespace game
