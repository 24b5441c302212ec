#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// The boss of one boss slot of the rotating event's boss battles.
struct LoopBossTipSetting {
    int32_t index = 0;
    int32_t npcid = 0;
    int32_t bossmaxlife = 0;
    std::string bossicon;
    int32_t name = 0;
    std::vector<int32_t> tips;
};

// Read from "LoopBossTipSetting.bytes", keyed by "Index".
const TableSchema<LoopBossTipSetting>& LoopBossTipSettingSchema();

}  // namespace game
