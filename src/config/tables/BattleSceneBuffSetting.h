#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// A scene buff of ranked battles: its icon, the cups from which it applies, its name and
// description.
struct BattleSceneBuffSetting {
    int32_t buffid = 0;
    std::string icon;
    int32_t requirecup = 0;
    int32_t name = 0;
    int32_t desc = 0;
};

// Read from "BattleSceneBuffSetting.bytes", keyed by "BuffID".
const TableSchema<BattleSceneBuffSetting>& BattleSceneBuffSettingSchema();

// The buffs shown to a player with the given cups: the rows whose "RequireCup" the cups reach,
// in file order.
std::vector<const BattleSceneBuffSetting*> ShownBattleSceneBuffs(
    const OrderedMap<int32_t, BattleSceneBuffSetting>& buffs, int32_t cup);

}  // namespace game
