/*
 * Binds the rotating event's card list columns to the row members.
 */
#include "config/tables/LoopCardGroupSetting.h"

namespace game {

const TableSchema<LoopCardGroupSetting>& LoopCardGroupSettingSchema() {
    // Event index, day and position are ordinary columns; only GroupID is the key, so finding a
    // list by those three takes a search.
    static const TableSchema<LoopCardGroupSetting> schema{
        "GroupID",
        {
            col::Int("GroupID", &LoopCardGroupSetting::groupid),
            col::Int("RecurActivityIndex", &LoopCardGroupSetting::recuractivityindex),
            col::Int("RecurActivityDay", &LoopCardGroupSetting::recuractivityday),
            col::Int("GroupIndex", &LoopCardGroupSetting::groupindex),
            col::IntGroup("CardID", &LoopCardGroupSetting::cardid),
        }};
    return schema;
}

}  // namespace game
