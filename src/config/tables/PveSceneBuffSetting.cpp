/*
 * Declares the columns of a day slot's buffs and picks the slot for a season day by cycling
 * through the rows.
 */
#include "config/tables/PveSceneBuffSetting.h"

namespace game {

const TableSchema<PveSceneBuffSetting>& PveSceneBuffSettingSchema() {
    static const TableSchema<PveSceneBuffSetting> schema{
        "Index",
        {
            col::Int("Index", &PveSceneBuffSetting::index),
            col::Int("BuffID1", &PveSceneBuffSetting::buffid1),
            col::Int("BuffID2", &PveSceneBuffSetting::buffid2),
        }};
    return schema;
}

PveDayBuffs GetPveDayBuffs(const OrderedMap<int32_t, PveSceneBuffSetting>& buffs,
                           int32_t seasonDay) {
    // Without this return the remainder below would divide by zero.
    if (buffs.Empty()) {
        return {};
    }
    const auto rows = static_cast<int64_t>(buffs.Size());
    // With 7 rows, day 9 looks up Index 2, so the cycle relies on Index values running from 0
    // without gaps.
    const PveSceneBuffSetting* day = buffs.Find(static_cast<int32_t>(seasonDay % rows));
    if (!day) {
        return {};
    }
    return {day->buffid1, day->buffid2};
}

}  // namespace game
