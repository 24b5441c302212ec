/*
 * Lists the columns of a pass level, each with the member that takes its value. The column names
 * are literals, so renaming a member does not change the name of its column.
 */
#include "config/tables/PassportSetting.h"

namespace game {

const TableSchema<PassportSetting>& PassportSettingSchema() {
    static const TableSchema<PassportSetting> schema{
        "id",
        {
            col::Int("id", &PassportSetting::id),
            col::Int("Group", &PassportSetting::group),
            col::Int("Index", &PassportSetting::index),
            col::Int("RequireExp", &PassportSetting::requireexp),
            col::Int("NormalPresentID", &PassportSetting::normalpresentid),
            col::Int("SpecialPresentID", &PassportSetting::specialpresentid),
        }};
    return schema;
}

}  // namespace game
