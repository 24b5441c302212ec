#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// One game setting: its single value and its list of values.
struct ConfigSetting {
    int32_t id = 0;
    int32_t value = 0;
    std::vector<int32_t> values;
};

// Read from "ConfigSetting.bytes", keyed by "Id".
const TableSchema<ConfigSetting>& ConfigSettingSchema();

}  // namespace game
