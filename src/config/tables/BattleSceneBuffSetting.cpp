/*
 * Maps the scene buff columns to their struct and selects the rows that a cup count unlocks.
 */
#include "config/tables/BattleSceneBuffSetting.h"

namespace game {

const TableSchema<BattleSceneBuffSetting>& BattleSceneBuffSettingSchema() {
    static const TableSchema<BattleSceneBuffSetting> schema{
        "BuffID",
        {
            col::Int("BuffID", &BattleSceneBuffSetting::buffid),
            col::Text("Icon", &BattleSceneBuffSetting::icon),
            col::Int("RequireCup", &BattleSceneBuffSetting::requirecup),
            col::Int("Name", &BattleSceneBuffSetting::name),
            col::Int("Desc", &BattleSceneBuffSetting::desc),
        }};
    return schema;
}

// The bound is inclusive: a buff requiring 100 cups is listed at 100, not at 99. The pointers
// refer to rows inside buffs, so the map must outlive the result and keep those rows in place.
std::vector<const BattleSceneBuffSetting*> ShownBattleSceneBuffs(
    const OrderedMap<int32_t, BattleSceneBuffSetting>& buffs, int32_t cup) {
    std::vector<const BattleSceneBuffSetting*> shown;
    for (const auto& [id, buff] : buffs) {
        if (buff.requirecup <= cup) {
            shown.push_back(&buff);
        }
    }
    return shown;
}

}  // namespace game
