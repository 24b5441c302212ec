#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// A player level: experience, base move speed and touch range.
struct LevelData {
    int32_t level = 0;
    int32_t experience = 0;
    int32_t movespeedbase = 0;
    int32_t touchrange = 0;
};

// Read from "LevelData.bytes", keyed by "Level".
const TableSchema<LevelData>& LevelDataSchema();

}  // namespace game
