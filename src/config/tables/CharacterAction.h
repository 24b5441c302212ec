#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// The effect and animation played at an NPC's birth.
struct CharacterAction {
    int32_t id = 0;
    int32_t fadein = 0;
    std::string effectpath;
    std::string aniname;
};

// Read from "CharacterAction.bytes", keyed by "Id".
const TableSchema<CharacterAction>& CharacterActionSchema();

}  // namespace game
