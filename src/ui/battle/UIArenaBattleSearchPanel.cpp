/*
 * Supplies the arena's answers to the shared card wait panel: the queue to cancel, and a fresh
 * copy of the picked card ids that is empty while no DataManager exists.
 */
#include "ui/battle/UIArenaBattleSearchPanel.h"

#include "data/BattleData.h"
#include "data/DataManager.h"

namespace game {

UIArenaBattleSearchPanel::UIArenaBattleSearchPanel()
    : UICardWaitPanel(UI_WND::WT_ArenaBattleSearchPanel) {}

int32_t UIArenaBattleSearchPanel::CancelQueue() const {
    return BattleData::smqtArenaBattle;
}

std::vector<int32_t> UIArenaBattleSearchPanel::UseCards() const {
    if (DataManager::Inst == nullptr) {
        return {};
    }
    const auto& picked = DataManager::Inst->m_Activity.m_ArenaUseCardIDs;
    return {picked.begin(), picked.end()};
}

}  // namespace game
