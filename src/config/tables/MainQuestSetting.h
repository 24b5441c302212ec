#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// A main-line quest: its group, position, reward and condition.
struct MainQuestSetting {
    int32_t id = 0;
    int32_t group = 0;
    int32_t index = 0;
    int32_t presentid = 0;
    int32_t achievetype = 0;
    int32_t achieveparam = 0;
    int32_t achievecount = 0;
    int32_t desc = 0;
};

// Read from "MainQuestSetting.bytes", keyed by "Id".
const TableSchema<MainQuestSetting>& MainQuestSettingSchema();

}  // namespace game
