#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// A machine: a collectible model with an effect value by level, shown as the player's tower in the
// lobby fight.
struct EggMachineSetting {
    int32_t machineid = 0;
    std::string iconname;
    int32_t name = 0;
    int32_t desc = 0;
    std::vector<int32_t> levelparam;
    int32_t dropdesc = 0;
    int32_t npcid = 0;
    std::string bufficon;
    int32_t bgresid = 0;
    int32_t enable = 0;
};

// Read from "EggMachineSetting.bytes", keyed by "MachineID".
const TableSchema<EggMachineSetting>& EggMachineSettingSchema();

// The effect value at a machine level (entry n of "LevelParam" for level n); 0 for a level the
// list does not reach.
int32_t EggMachineLevelParam(const EggMachineSetting& machine, int32_t level);

}  // namespace game
