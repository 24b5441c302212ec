#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One level of one card quality: what the step to this level costs and the stat rates
// the level gives.
struct CardUpLevel {
    int32_t id = 0;
    int32_t quality = 0;
    int32_t level = 0;
    int32_t requiremoney = 0;
    int32_t requirestone = 0;
    int32_t requireselfcount = 0;
    int32_t addattackrate = 0;
    int32_t addshieldrate = 0;
    int32_t addliferate = 0;
};

// Read from "CardUpLevel.bytes", keyed by "id".
const TableSchema<CardUpLevel>& CardUpLevelSchema();

}  // namespace game
