/*
 * Binds the ConfigSetting columns to the row, with value as one integer and values as a separate
 * list of integers.
 */
#include "config/tables/ConfigSetting.h"

namespace game {

const TableSchema<ConfigSetting>& ConfigSettingSchema() {
    static const TableSchema<ConfigSetting> schema{
        "Id",
        {
            col::Int("Id", &ConfigSetting::id),
            col::Int("value", &ConfigSetting::value),
            col::IntList("values", &ConfigSetting::values),
        }};
    return schema;
}

}  // namespace game
