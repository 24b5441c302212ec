#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// One battle of the co-operative mode: the round it is a candidate of and, for a boss round, its
// boss. Its name and tips are keys of the co-operative texts.
struct CooperateBattleSetting {
    int32_t battleid = 0;
    int32_t round = 0;
    int32_t bossmaxlife = 0;
    int32_t npcid1 = 0;
    std::string bossicon;
    int32_t name = 0;
    std::vector<int32_t> tips;
};

// Read from "CooperateBattleSetting.bytes", keyed by "BattleID".
const TableSchema<CooperateBattleSetting>& CooperateBattleSettingSchema();

}  // namespace game
