#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// One card: its class, quality and level cap, the unit it deploys, its base stats,
// icons, name and sound.
struct CardSetting {
    int32_t cardid = 0;
    int32_t race = 0;
    int32_t occupation = 0;
    int32_t isplayercard = 0;
    int32_t employercardid = 0;
    int32_t quality = 0;
    int32_t birthrate = 0;
    int32_t maxlevel = 0;
    int32_t npctemplateid = 0;
    int32_t baseattributeid = 0;
    std::string actionsound;
    int32_t awakebeginattrid = 0;
    int32_t addlife = 0;
    int32_t addattack = 0;
    int32_t addshield = 0;
    std::string iconname;
    std::string bigiconname;
    int32_t name = 0;
    std::string damagetype;
    int32_t orientation = 0;
    std::vector<int32_t> skinid;
};

// Read from "CardSetting.bytes", keyed by "CardID".
const TableSchema<CardSetting>& CardSettingSchema();

struct CardUpLevel;

// A stat at a card level: the card's base value scaled by the level's rate per 10,000, with the
// integer division rounding toward zero. The product is formed in 64 bits so that large bases
// and rates cannot wrap; a result beyond 32 bits is held at the nearest 32-bit value.
int32_t CardStatAtLevel(int32_t base, int32_t ratePer10000);
int32_t CardLifeAtLevel(const CardSetting& card, const CardUpLevel& level);
int32_t CardAttackAtLevel(const CardSetting& card, const CardUpLevel& level);
int32_t CardShieldAtLevel(const CardSetting& card, const CardUpLevel& level);

// Whether players collect and play the card; tower effects, battle cards and reward card lists
// leave the others out.
inline bool IsPlayerCard(const CardSetting& card) {
    return card.isplayercard != 0;
}
// A card at its highest level cannot be upgraded.
inline bool IsCardAtMaxLevel(const CardSetting& card, int32_t level) {
    return level >= card.maxlevel;
}
// The UI text key of the label of an occupation: "occupation" followed by the number.
std::string OccupationTextKey(int32_t occupation);

}  // namespace game
