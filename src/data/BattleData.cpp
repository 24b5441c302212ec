#include "data/BattleData.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "world/World.h"

namespace game {

namespace {

BattleData::BattleCardInfo* FindCard(std::vector<BattleData::BattleCardInfo>& cards, int32_t cardID,
                                     uint32_t npcID) {
    auto it = std::find_if(cards.begin(), cards.end(), [&](const BattleData::BattleCardInfo& c) {
        return c.m_CardID == cardID && c.m_NpcID == npcID;
    });
    return it == cards.end() ? nullptr : &*it;
}

}  // namespace

void BattleData::ClearData() {
    // The entries stay, zeroed, so the next stage cards reuse them.
    for (BattleCardInfo& card : m_BattleCards) {
        card = BattleCardInfo{};
    }
    for (BattleCardInfo& card : m_DestBattleCards) {
        card = BattleCardInfo{};
    }
}

void BattleData::FrameLoop(float) {}

void BattleData::GenerateAllMatchGroups() {}

void BattleData::GeneralCooperateBattle() {}

void BattleData::UpdateBattleCard(int32_t cardID, uint32_t npcID, int32_t starLevel) {
    const ConfigManager* config = ConfigManager::Inst;
    const CardSetting* card = config != nullptr && config->m_Configs
                                  ? config->m_Configs->GetCardSetting(cardID)
                                  : nullptr;
    const World* world = World::Current();
    const Npc* npc = world != nullptr ? world->GetNpc(npcID) : nullptr;
    if (card == nullptr || !IsPlayerCard(*card) || npc == nullptr || npc->m_Employer == 0) {
        return;
    }
    if (npc->m_Employer == world->m_ClientPlayerID) {
        if (BattleCardInfo* own = FindCard(m_BattleCards, cardID, npcID)) {
            own->m_StarLevel = starLevel;
        }
        return;
    }
    if (BattleCardInfo* theirs = FindCard(m_DestBattleCards, cardID, npcID)) {
        theirs->m_StarLevel = starLevel;
        return;
    }
    m_DestBattleCards.push_back({cardID, npcID, starLevel});
}

}  // namespace game
