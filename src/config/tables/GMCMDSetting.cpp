/*
 * Binds the debug command columns to the row members.
 */
#include "config/tables/GMCMDSetting.h"

namespace game {

const TableSchema<GMCMDSetting>& GMCMDSettingSchema() {
    // Column names are spelled with mixed case, as in id and IsServer. ParamKeys is a single
    // integer while ParamValues is text, so the two members differ in type.
    static const TableSchema<GMCMDSetting> schema{
        "id",
        {
            col::Int("id", &GMCMDSetting::id),
            col::Int("IsServer", &GMCMDSetting::isserver),
            col::Int("BtnName", &GMCMDSetting::btnname),
            col::Text("SearchKey", &GMCMDSetting::searchkey),
            col::Text("cmd", &GMCMDSetting::cmd),
            col::Int("ParamKeys", &GMCMDSetting::paramkeys),
            col::Text("ParamValues", &GMCMDSetting::paramvalues),
        }};
    return schema;
}

}  // namespace game
