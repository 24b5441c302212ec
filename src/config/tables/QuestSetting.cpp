/*
 * Declares the columns of a quest row and derives two things from a loaded quest: the key of its
 * goal text and whether a progress count is enough.
 */
#include "config/tables/QuestSetting.h"

namespace game {

const TableSchema<QuestSetting>& QuestSettingSchema() {
    static const TableSchema<QuestSetting> schema{
        "QuestID",
        {
            col::Int("QuestID", &QuestSetting::questid),
            col::Int("UseType", &QuestSetting::usetype),
            col::Int("StarLv", &QuestSetting::starlv),
            col::Int("DayReset", &QuestSetting::dayreset),
            col::Int("WeekReset", &QuestSetting::weekreset),
            col::Int("PresentID", &QuestSetting::presentid),
            col::Int("AchieveType", &QuestSetting::achievetype),
            col::Int("AchieveParam", &QuestSetting::achieveparam),
            col::Int("AchieveCount", &QuestSetting::achievecount),
        }};
    return schema;
}

std::string QuestAchieveTextKey(const QuestSetting& quest) {
    std::string key = "quest_ach" + std::to_string(quest.achievetype);
    // Type 58 with parameter 4 gives "quest_ach58_4", while type 7 gives "quest_ach7" whatever its
    // parameter is.
    if (quest.achievetype == QUEST_ACHIEVE_CARD_QUALITY) {
        key += '_';
        key += std::to_string(quest.achieveparam);
    }
    return key;
}

bool IsQuestComplete(const QuestSetting& quest, int32_t count) {
    // A needed count of 0 or less is met by a player count of 0.
    return count >= quest.achievecount;
}

}  // namespace game
