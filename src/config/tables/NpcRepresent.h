#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// The model of an NPC: assets for battle and windows, head height, animation speed, scale.
struct NpcRepresent {
    int32_t id = 0;
    int32_t headheight = 0;
    int32_t animovespeed = 0;
    std::string path;
    std::string uipath;
    int32_t enabledir = 0;
    float scale = 0;
};

// Read from "NpcRepresent.bytes", keyed by "id".
const TableSchema<NpcRepresent>& NpcRepresentSchema();

}  // namespace game
