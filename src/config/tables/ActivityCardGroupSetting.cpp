/*
 * Binds the card group table's columns to its row struct in one schema, built on the first call
 * and shared afterwards.
 */
#include "config/tables/ActivityCardGroupSetting.h"

namespace game {

const TableSchema<ActivityCardGroupSetting>& ActivityCardGroupSettingSchema() {
    static const TableSchema<ActivityCardGroupSetting> schema{
        "GroupID",
        {
            col::Int("GroupID", &ActivityCardGroupSetting::groupid),
            col::IntGroup("CardID", &ActivityCardGroupSetting::cardid),
        }};
    return schema;
}

}  // namespace game
