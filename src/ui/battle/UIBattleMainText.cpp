/*
 * Reads battle state, config rows and the current world for the battle screen, and turns them into
 * plain values and texts. Nothing is cached: each call goes back to the singletons, and a missing
 * one gives null, a fallback text or false. FindBoss is the largest piece, reducing three kinds of
 * config row to one BossRecord.
 */
#include "ui/battle/UIBattleMainText.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CooperateBattleSetting.h"
#include "config/tables/LoopBossTipSetting.h"
#include "config/tables/RuneBattleSetting.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "platform/ui/TextField.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

namespace game::BattleMainText {

namespace {

// Works for any row type with these field names, which the rune and co-op rows share. The table is
// kept because the row's name and tips are only numbers.
template <class Row>
BossRecord FromRow(const Row& row, LAN_TYPE table) {
    BossRecord boss;
    boss.table = table;
    boss.round = row.round;
    boss.bossMaxLife = row.bossmaxlife;
    boss.npcTemplateID = row.npcid1;
    boss.bossIcon = row.bossicon;
    boss.name = row.name;
    boss.tips = row.tips;
    return boss;
}

}  // namespace

const BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

const CardSetting* Card(int32_t cardID) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs != nullptr
               ? config->m_Configs->GetCardSetting(cardID)
               : nullptr;
}

std::string CardName(int32_t cardID) {
    const CardSetting* card = Card(cardID);
    // A non-null card proves ConfigManager::Inst is set, since Card checked it. An unknown card
    // shows its id, so 1234 gives "1234".
    return card != nullptr ? ConfigManager::Inst->GetCardName(card, 0) : std::to_string(cardID);
}

std::string PhaseTitle(const BattleData& battle) {
    if (!battle.IsPveBattle()) {
        return UICommonFun::GetUIStr("battle");
    }
    return UICommonFun::GetUIStr(battle.IsCooperate() ? "cooperate" : "single");
}

int32_t TowerLifeFraction(int32_t life) {
    return std::clamp(life, 0, 65535);
}

std::string TowerLife(int32_t life, int32_t maxLife) {
    // Multiplies before dividing, since dividing first would give 0 for any fraction below 65535.
    // With a maximum of 1000, a life of 32768 gives 500 and 65535 gives 1000; the remainder is
    // dropped.
    const uint64_t value = static_cast<uint64_t>(TowerLifeFraction(life)) *
                           static_cast<uint64_t>(std::max(maxLife, 0)) / 65535u;
    return std::to_string(value);
}

std::optional<BossRecord> FindBoss(const BattleData& battle) {
    if (battle.m_MatchType == BattleData::smrtSelfPVE) {
        const RuneBattleSetting* rune = battle.GetShowRuneSetting();
        return rune != nullptr ? std::optional(FromRow(*rune, LAN_TYPE::RuneTB)) : std::nullopt;
    }
    // Tested before the co-op case, so a battle that counts as both gets the loop boss. Its row
    // names its fields differently (npcid, not npcid1) and sets no round, which stays 0.
    if (battle.IsLoopBoss()) {
        const LoopBossTipSetting* tip = battle.GetLoopBossSetting();
        if (tip == nullptr) {
            return std::nullopt;
        }
        BossRecord boss;
        boss.table = LAN_TYPE::LoopBossTB;
        boss.isLoopBoss = true;
        boss.bossMaxLife = tip->bossmaxlife;
        boss.npcTemplateID = tip->npcid;
        boss.bossIcon = tip->bossicon;
        boss.name = tip->name;
        boss.tips = tip->tips;
        return boss;
    }
    if (battle.IsCooperate()) {
        const CooperateBattleSetting* coop = battle.GetShowCooperateSetting();
        return coop != nullptr ? std::optional(FromRow(*coop, LAN_TYPE::CooperateTB))
                               : std::nullopt;
    }
    return std::nullopt;
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

bool OnGuideMap() {
    const World* world = World::Current();
    return world != nullptr && (world->m_ClientMapID == 2 || world->m_ClientMapID == 3);
}

}  // namespace game::BattleMainText
