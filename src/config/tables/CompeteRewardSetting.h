#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// The reward of one rank of a competition type: gold, money and two extra items.
struct CompeteRewardSetting {
    int32_t id = 0;
    int32_t typeid_ = 0;  // "typeid" is taken by the language
    int32_t rank = 0;
    int32_t gold = 0;
    int32_t money = 0;
    int32_t droptype1 = 0;
    int32_t dropparam1 = 0;
    int32_t dropcount1 = 0;
    int32_t droptype2 = 0;
    int32_t dropparam2 = 0;
    int32_t dropcount2 = 0;
};

// Read from "CompeteRewardSetting.bytes", keyed by "Id".
const TableSchema<CompeteRewardSetting>& CompeteRewardSettingSchema();

}  // namespace game
