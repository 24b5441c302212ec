#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// The cards of one card list of the rotating event, by event index, day and position within the
// day.
struct LoopCardGroupSetting {
    int32_t groupid = 0;
    int32_t recuractivityindex = 0;
    int32_t recuractivityday = 0;
    int32_t groupindex = 0;
    std::vector<int32_t> cardid;
};

// Read from "LoopCardGroupSetting.bytes", keyed by "GroupID".
const TableSchema<LoopCardGroupSetting>& LoopCardGroupSettingSchema();

}  // namespace game
