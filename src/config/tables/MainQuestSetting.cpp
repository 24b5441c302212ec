/*
 * Binds the main quest columns to the row members.
 */
#include "config/tables/MainQuestSetting.h"

namespace game {

const TableSchema<MainQuestSetting>& MainQuestSettingSchema() {
    // Group and Index are plain columns beside the key, so a quest's place in its group comes from
    // them and not from Id. The three Achieve columns together hold its condition.
    static const TableSchema<MainQuestSetting> schema{
        "Id",
        {
            col::Int("Id", &MainQuestSetting::id),
            col::Int("Group", &MainQuestSetting::group),
            col::Int("Index", &MainQuestSetting::index),
            col::Int("PresentID", &MainQuestSetting::presentid),
            col::Int("AchieveType", &MainQuestSetting::achievetype),
            col::Int("AchieveParam", &MainQuestSetting::achieveparam),
            col::Int("AchieveCount", &MainQuestSetting::achievecount),
            col::Int("Desc", &MainQuestSetting::desc),
        }};
    return schema;
}

}  // namespace game
