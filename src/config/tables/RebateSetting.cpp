/*
 * Declares the columns of a claimable reward, covering its condition, limit, resets and cost, and
 * builds the label key of a reward group. The schema only carries the numbers; the inline helpers
 * beside the struct give meaning to the enable flag, the limit, the condition type and the cost.
 */
#include "config/tables/RebateSetting.h"

namespace game {

const TableSchema<RebateSetting>& RebateSettingSchema() {
    static const TableSchema<RebateSetting> schema{
        "RebateID",
        {
            col::Int("RebateID", &RebateSetting::rebateid),
            col::Int("Group", &RebateSetting::group),
            col::Int("Enable", &RebateSetting::enable),
            col::Int("PresentID", &RebateSetting::presentid),
            col::Int("AchieveType", &RebateSetting::achievetype),
            col::Int("AchieveParam", &RebateSetting::achieveparam),
            col::Int("AchieveCount", &RebateSetting::achievecount),
            col::Int("LimitCount", &RebateSetting::limitcount),
            col::Int("RecurActivityReset", &RebateSetting::recuractivityreset),
            col::Int("RecurActivityIndex", &RebateSetting::recuractivityindex),
            col::Int("DailyReset", &RebateSetting::dailyreset),
            col::Int("WeeklyReset", &RebateSetting::weeklyreset),
            col::Int("MonthlyReset", &RebateSetting::monthlyreset),
            col::Int("SeasonReset", &RebateSetting::seasonreset),
            col::Int("CostType", &RebateSetting::costtype),
            col::Int("CostParam", &RebateSetting::costparam),
            col::Int("CostCount", &RebateSetting::costcount),
            col::Int("Desc", &RebateSetting::desc),
        }};
    return schema;
}

std::string RebateGroupTextKey(int32_t group) {
    // Group 3 gives "rebate_group3". The number is appended as it is, without padding or a range
    // check, so a negative group keeps its minus sign.
    return "rebate_group" + std::to_string(group);
}

}  // namespace game
