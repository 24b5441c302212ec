/*
 * Holds the column layout of the cards and the arithmetic for their stats at a level. The life,
 * attack and shield functions each pair one base value of the card with the matching rate of a
 * level row and leave the scaling to CardStatAtLevel.
 */
#include "config/tables/CardSetting.h"

#include <algorithm>
#include <limits>

#include "config/tables/CardUpLevel.h"

namespace game {

const TableSchema<CardSetting>& CardSettingSchema() {
    static const TableSchema<CardSetting> schema{
        "CardID",
        {
            col::Int("CardID", &CardSetting::cardid),
            col::Int("Race", &CardSetting::race),
            col::Int("Occupation", &CardSetting::occupation),
            col::Int("IsPlayerCard", &CardSetting::isplayercard),
            col::Int("EmployerCardID", &CardSetting::employercardid),
            col::Int("Quality", &CardSetting::quality),
            col::Int("BirthRate", &CardSetting::birthrate),
            col::Int("MaxLevel", &CardSetting::maxlevel),
            col::Int("NpcTemplateID", &CardSetting::npctemplateid),
            col::Int("BaseAttributeID", &CardSetting::baseattributeid),
            col::Text("ActionSound", &CardSetting::actionsound),
            col::Int("AwakeBeginAttrID", &CardSetting::awakebeginattrid),
            col::Int("AddLife", &CardSetting::addlife),
            col::Int("AddAttack", &CardSetting::addattack),
            col::Int("AddShield", &CardSetting::addshield),
            col::Text("iconName", &CardSetting::iconname),
            col::Text("BigIconName", &CardSetting::bigiconname),
            col::Int("Name", &CardSetting::name),
            col::Text("DamageType", &CardSetting::damagetype),
            col::Int("Orientation", &CardSetting::orientation),
            col::IntGroup("SkinID", &CardSetting::skinid),
        }};
    return schema;
}

// A rate of 10000 leaves the base as it is; base 150 at 12500 gives 1875000 / 10000 = 187. Base
// 2000000000 at 20000 would give 4000000000 and is held at 2147483647.
int32_t CardStatAtLevel(int32_t base, int32_t ratePer10000) {
    const int64_t value = int64_t{base} * ratePer10000 / 10000;
    // The clamp has to come before the cast, which could not keep a larger value. Its type is
    // named because the 64-bit value and the 32-bit limits would not deduce to one type.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The caller picks the level row that fits the card; only its life rate is read here.
int32_t CardLifeAtLevel(const CardSetting& card, const CardUpLevel& level) {
    return CardStatAtLevel(card.addlife, level.addliferate);
}

int32_t CardAttackAtLevel(const CardSetting& card, const CardUpLevel& level) {
    return CardStatAtLevel(card.addattack, level.addattackrate);
}

int32_t CardShieldAtLevel(const CardSetting& card, const CardUpLevel& level) {
    return CardStatAtLevel(card.addshield, level.addshieldrate);
}

std::string OccupationTextKey(int32_t occupation) {
    return "occupation" + std::to_string(occupation);
}

}  // namespace game
