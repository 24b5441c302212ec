#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// How a skill is presented: cast mode, timing, bullet, cast animations with their effect
// descriptions, and cast and hit effects.
struct Skill {
    int32_t id = 0;
    int32_t castmode = 0;
    int32_t prepareframes = 0;
    int32_t recoverframes = 0;
    int32_t bulletid = 0;
    int32_t canspeed = 0;
    int32_t usefuse = 0;
    std::vector<std::string> animname;
    std::vector<std::string> tagname;
    int32_t effecttype = 0;
    std::string effectname;
    int32_t durationframe = 0;
    std::string hiteffect;
    int32_t arearadius = 0;
    int32_t anicount = 0;
};

// Read from "Skill.bytes", keyed by "Id".
const TableSchema<Skill>& SkillSchema();

}  // namespace game
