/*
 * Describes the machine table and looks up a machine's effect value by level. The lookup works on
 * the row passed in and does not touch the schema.
 */
#include "config/tables/EggMachineSetting.h"

#include "config/tables/LevelEntry.h"

namespace game {

const TableSchema<EggMachineSetting>& EggMachineSettingSchema() {
    static const TableSchema<EggMachineSetting> schema{
        "MachineID",
        {
            col::Int("MachineID", &EggMachineSetting::machineid),
            col::Text("iconName", &EggMachineSetting::iconname),
            col::Int("Name", &EggMachineSetting::name),
            col::Int("Desc", &EggMachineSetting::desc),
            col::IntList("LevelParam", &EggMachineSetting::levelparam),
            col::Int("DropDesc", &EggMachineSetting::dropdesc),
            col::Int("NpcID", &EggMachineSetting::npcid),
            col::Text("buffIcon", &EggMachineSetting::bufficon),
            col::Int("BgResID", &EggMachineSetting::bgresid),
            col::Int("Enable", &EggMachineSetting::enable),
        }};
    return schema;
}

int32_t EggMachineLevelParam(const EggMachineSetting& machine, int32_t level) {
    // LevelEntry does the range check: with a list of 5 and 8, level 2 gives 8, while levels 0 and
    // 3 give 0.
    return LevelEntry(machine.levelparam, level);
}

}  // namespace game
