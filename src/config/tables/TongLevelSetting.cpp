/*
 * Supplies the column layout for guild level rows, created once on the first call. Each level is
 * one row, so its member limit and daily limits are read together.
 */
#include "config/tables/TongLevelSetting.h"

namespace game {

const TableSchema<TongLevelSetting>& TongLevelSettingSchema() {
    static const TableSchema<TongLevelSetting> schema{
        "Level",
        {
            col::Int("Level", &TongLevelSetting::level),
            col::Int("MaxMemberCount", &TongLevelSetting::maxmembercount),
            col::Int("RequireExp", &TongLevelSetting::requireexp),
            col::Int("DayExpLimit", &TongLevelSetting::dayexplimit),
            col::Int("DayPassportExpLimit", &TongLevelSetting::daypassportexplimit),
        }};
    return schema;
}

}  // namespace game
