#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// The model asset of a player.
struct PlayerRepresent {
    int32_t id = 0;
    std::string path;
};

// Read from "PlayerRepresent.bytes", keyed by "id".
const TableSchema<PlayerRepresent>& PlayerRepresentSchema();

}  // namespace game
