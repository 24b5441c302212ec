#pragma once
#include <cstdint>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// The two scene buffs of one day slot of PvE battles.
struct PveSceneBuffSetting {
    int32_t index = 0;
    int32_t buffid1 = 0;
    int32_t buffid2 = 0;
};

// Read from "PveSceneBuffSetting.bytes", keyed by "Index".
const TableSchema<PveSceneBuffSetting>& PveSceneBuffSettingSchema();

// The two scene buffs of one day of PvE battles.
struct PveDayBuffs {
    int32_t buffID1 = 1;
    int32_t buffID2 = 2;
    bool operator==(const PveDayBuffs&) const = default;
};

// The buffs of a day of the season: those of the row whose "Index" is the day number modulo the
// number of rows (a signed remainder, so a negative day matches no row); buffs 1 and 2 without
// such a row, and for an empty table.
PveDayBuffs GetPveDayBuffs(const OrderedMap<int32_t, PveSceneBuffSetting>& buffs,
                           int32_t seasonDay);

}  // namespace game
