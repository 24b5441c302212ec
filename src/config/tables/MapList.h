#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// One map (scene) id: its logic-map and scene assets, type and variant.
struct MapList {
    int32_t id = 0;
    int32_t usedynamicindex = 0;
    std::string logicmappath;
    std::string resourcepath;
    int32_t type = 0;
    int32_t syncscene = 0;
    int32_t useselfmapres = 0;
};

// Read from "MapList.bytes", keyed by "Id".
const TableSchema<MapList>& MapListSchema();

}  // namespace game
