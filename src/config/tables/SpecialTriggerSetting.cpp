/*
 * Supplies the column layout for the timed offer rows; IsCardTrigger and IsRebateTrigger then read
 * the condition and type columns.
 */
#include "config/tables/SpecialTriggerSetting.h"

namespace game {

const TableSchema<SpecialTriggerSetting>& SpecialTriggerSettingSchema() {
    // Spellings such as "TriggeID" and "TriggetCondition" are the column names themselves, so
    // correcting one here would change which column is asked for.
    static const TableSchema<SpecialTriggerSetting> schema{
        "TriggeID",
        {
            col::Int("TriggeID", &SpecialTriggerSetting::triggeid),
            col::Int("TriggetCondition", &SpecialTriggerSetting::triggetcondition),
            col::Int("TriggetParam1", &SpecialTriggerSetting::triggetparam1),
            col::Int("TriggetParam2", &SpecialTriggerSetting::triggetparam2),
            col::Int("TriggerTime", &SpecialTriggerSetting::triggertime),
            col::Int("TriggerType", &SpecialTriggerSetting::triggertype),
            col::Int("TriggerTypeID", &SpecialTriggerSetting::triggertypeid),
        }};
    return schema;
}

}  // namespace game
