#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// The asset names that belong to one card.
struct CardRes {
    int32_t cardid = 0;
    std::vector<std::string> res;
};

// Read from "CardRes.bytes", keyed by "CardID".
const TableSchema<CardRes>& CardResSchema();

}  // namespace game
