#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// An arena of the season road: the cups that unlock it, its lobby look, its battle scene and what
// its entry shows.
struct UnLockMapSetting {
    int32_t id = 0;
    int32_t requirecup = 0;
    int32_t bgresid = 0;
    int32_t islandresid = 0;
    int32_t effectresid = 0;
    std::string resourcepath;
    int32_t usedynamicindex = 0;
    int32_t isbigtemp = 0;
    std::string seasonimg;
    int32_t seasonlevel = 0;
    int32_t rebateid = 0;
    std::string showbuffids;
};

// Read from "UnLockMapSetting.bytes", keyed by "Id".
const TableSchema<UnLockMapSetting>& UnLockMapSettingSchema();

// The arena a cup count reaches: the last row, walking in file order, before the first row that
// needs more cups; nullptr when the first row already does. The rows are meant to rise in
// "RequireCup"; the walk does not sort them.
const UnLockMapSetting* FindUnLockMapSetting(const OrderedMap<int32_t, UnLockMapSetting>& maps,
                                             int32_t cup);
// The scene buffs shown for the arena: the numbers of "ShowBuffIDs", pieces that are not numbers
// left out.
std::vector<int32_t> GetShowBuffIDs(const UnLockMapSetting& map);

}  // namespace game
