/*
 * Reads the arena rows, finds the arena for a cup count and unpacks an arena's buff list. The buff
 * ids stay in the row as text and are split anew on each GetShowBuffIDs call.
 */
#include "config/tables/UnLockMapSetting.h"

#include "config/TableLoader.h"

namespace game {

const TableSchema<UnLockMapSetting>& UnLockMapSettingSchema() {
    static const TableSchema<UnLockMapSetting> schema{
        "Id",
        {
            col::Int("Id", &UnLockMapSetting::id),
            col::Int("RequireCup", &UnLockMapSetting::requirecup),
            col::Int("BgResID", &UnLockMapSetting::bgresid),
            col::Int("IslandResID", &UnLockMapSetting::islandresid),
            col::Int("EffectResID", &UnLockMapSetting::effectresid),
            col::Text("ResourcePath", &UnLockMapSetting::resourcepath),
            col::Int("UseDynamicIndex", &UnLockMapSetting::usedynamicindex),
            col::Int("IsBigTemp", &UnLockMapSetting::isbigtemp),
            col::Text("SeasonImg", &UnLockMapSetting::seasonimg),
            col::Int("SeasonLevel", &UnLockMapSetting::seasonlevel),
            col::Int("RebateID", &UnLockMapSetting::rebateid),
            col::Text("ShowBuffIDs", &UnLockMapSetting::showbuffids),
        }};
    return schema;
}

const UnLockMapSetting* FindUnLockMapSetting(const OrderedMap<int32_t, UnLockMapSetting>& maps,
                                             int32_t cup) {
    const UnLockMapSetting* reached = nullptr;
    for (const auto& [id, map] : maps) {
        // The walk stops at the first row out of reach: with requirements 0, 100 and 300, a count
        // of 150 stops at 300 and yields the row for 100.
        if (map.requirecup > cup) {
            break;
        }
        // The result points at the table's own row, so it must not be used after the table is
        // cleared or reloaded.
        reached = &map;
    }
    return reached;
}

std::vector<int32_t> GetShowBuffIDs(const UnLockMapSetting& map) {
    std::vector<int32_t> ids;
    TableLoader::SplitIntList(map.showbuffids, ids);
    return ids;
}

}  // namespace game
