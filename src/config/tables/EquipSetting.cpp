/*
 * Describes the equipment table and answers questions about its rows: which text key suits a level
 * and which equipment is the drop of a given day. The lookups use only the rows and time handed to
 * them.
 */
#include "config/tables/EquipSetting.h"

#include <chrono>

#include "config/tables/LevelEntry.h"
#include "core/ZvTime.h"

namespace game {

const TableSchema<EquipSetting>& EquipSettingSchema() {
    static const TableSchema<EquipSetting> schema{
        "EquipID",
        {
            col::Int("EquipID", &EquipSetting::equipid),
            col::Text("Icon", &EquipSetting::icon),
            col::Text("MaxLvIcon", &EquipSetting::maxlvicon),
            col::Int("DropResID", &EquipSetting::dropresid),
            col::IntGroup("AttrID", &EquipSetting::attrid),
            col::Int("Name", &EquipSetting::name),
            col::Int("MaxLvName", &EquipSetting::maxlvname),
            col::IntGroup("Desc", &EquipSetting::desc),
            col::Int("IsRandomEquip", &EquipSetting::israndomequip),
            col::Int("DropWeek", &EquipSetting::dropweek),
        }};
    return schema;
}

int32_t EquipNameKey(const EquipSetting& equip, int32_t level) {
    // Levels above the maximum also get the top title, and levels below 1 get the plain one.
    return level >= EQUIP_MAX_LEVEL ? equip.maxlvname : equip.name;
}

int32_t EquipDescKey(const EquipSetting& equip, int32_t level) {
    return LevelEntry(equip.desc, level);
}

const EquipSetting* FindDayDropEquip(const OrderedMap<int32_t, EquipSetting>& equips,
                                     int32_t serverUnixTime) {
    const auto local = ZvTime::GetDateTime(serverUnixTime).m_Local;
    // The local time is floored to whole days first because a weekday is made from a day count;
    // doing this on UTC would switch the drop at the wrong hour.
    const auto weekday = std::chrono::weekday(std::chrono::floor<std::chrono::days>(local));
    const auto today = static_cast<int32_t>(weekday.c_encoding());
    for (const auto& [id, equip] : equips) {
        // A DropWeek of 0 means Sunday, not "no day". The result points at the row inside equips,
        // so it must not outlive that map.
        if (equip.israndomequip == 0 && equip.dropweek == today) {
            return &equip;
        }
    }
    return nullptr;
}

}  // namespace game
