#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// The flight and effects of a bullet.
struct BulletRepresent {
    int32_t id = 0;
    int32_t velocity = 0;
    int32_t ispassthrough = 0;
    int32_t tracktype = 0;
    int32_t height = 0;
    std::string path;
    std::string hiteffectpath;
    std::string dieeffectpath;
    int32_t durationframe = 0;
    std::string birthpos1;
    std::string birthpos2;
    std::string targeteffect;
    std::string lineeffect;
};

// Read from "BulletRepresent.bytes", keyed by "id".
const TableSchema<BulletRepresent>& BulletRepresentSchema();

}  // namespace game
