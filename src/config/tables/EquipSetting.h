#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// Equipment of the battle-royale activity, with four levels, and the weekday on which it is the
// day's drop.
struct EquipSetting {
    int32_t equipid = 0;
    std::string icon;
    std::string maxlvicon;
    int32_t dropresid = 0;
    std::vector<int32_t> attrid;
    int32_t name = 0;
    int32_t maxlvname = 0;
    std::vector<int32_t> desc;
    int32_t israndomequip = 0;
    int32_t dropweek = 0;
};

// Read from "EquipSetting.bytes", keyed by "EquipID".
const TableSchema<EquipSetting>& EquipSettingSchema();

// The highest equipment level, which has its own title.
constexpr int32_t EQUIP_MAX_LEVEL = 4;

// The text key of the equipment's title at a level: "MaxLvName" at EQUIP_MAX_LEVEL, "Name" below.
int32_t EquipNameKey(const EquipSetting& equip, int32_t level);
// The text key of the tip at a level (entry n of "Desc" for level n); key 0 for a level the list
// does not reach.
int32_t EquipDescKey(const EquipSetting& equip, int32_t level);
// The day's drop at the given server time: the first row in file order that is not a random
// equipment and whose "DropWeek" is that time's weekday on the local clock (0 Sunday to
// 6 Saturday); nullptr when no row is.
const EquipSetting* FindDayDropEquip(const OrderedMap<int32_t, EquipSetting>& equips,
                                     int32_t serverUnixTime);

}  // namespace game
