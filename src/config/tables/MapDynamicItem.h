#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// A scene element whose asset differs per map variant: one path per variant.
struct MapDynamicItem {
    int32_t id = 0;
    std::vector<std::string> path;
};

// Read from "MapDynamicItem.bytes", keyed by "Id".
const TableSchema<MapDynamicItem>& MapDynamicItemSchema();

}  // namespace game
