#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// The cards of one card list of activity battles, in the order shown.
struct ActivityCardGroupSetting {
    int32_t groupid = 0;
    std::vector<int32_t> cardid;
};

// Read from "ActivityCardGroupSetting.bytes", keyed by "GroupID".
const TableSchema<ActivityCardGroupSetting>& ActivityCardGroupSettingSchema();

}  // namespace game
