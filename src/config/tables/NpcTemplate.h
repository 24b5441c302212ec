#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// The template of an NPC (card unit, tower, pet, boss): speeds, ranges, model and skills.
struct NpcTemplate {
    int32_t id = 0;
    int32_t movespeed = 0;
    int32_t touchrange = 0;
    int32_t representid = 0;
    int32_t bisskillnpc = 0;
    int32_t attackspeed = 0;
    int32_t attackrange = 0;
    int32_t skillid_1 = 0;
    int32_t skillid_2 = 0;
    int32_t skillid_3 = 0;
    int32_t actionidonbirth = 0;
};

// Read from "NpcTemplate.bytes", keyed by "Id".
const TableSchema<NpcTemplate>& NpcTemplateSchema();

}  // namespace game
