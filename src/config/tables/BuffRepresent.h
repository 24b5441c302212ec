#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// The effects a buff puts on a character while it lasts and when it ends.
struct BuffRepresent {
    int32_t representid = 0;
    std::string effectpath;
    std::string dieeffect;
};

// Read from "BuffRepresent.bytes", keyed by "RepresentID".
const TableSchema<BuffRepresent>& BuffRepresentSchema();

}  // namespace game
