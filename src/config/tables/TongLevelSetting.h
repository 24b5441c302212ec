#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One guild level: its member limit, its experience and its daily limits.
struct TongLevelSetting {
    int32_t level = 0;
    int32_t maxmembercount = 0;
    int32_t requireexp = 0;
    int32_t dayexplimit = 0;
    int32_t daypassportexplimit = 0;
};

// Read from "TongLevelSetting.bytes", keyed by "Level".
const TableSchema<TongLevelSetting>& TongLevelSettingSchema();

}  // namespace game
