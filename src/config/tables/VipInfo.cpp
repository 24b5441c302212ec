/*
 * Supplies the column layout for privilege levels. "Privilege" is read as a group into a vector,
 * so one level can carry several privileges.
 */
#include "config/tables/VipInfo.h"

namespace game {

const TableSchema<VipInfo>& VipInfoSchema() {
    static const TableSchema<VipInfo> schema{"VipLevel",
                                             {
                                                 col::Int("VipLevel", &VipInfo::viplevel),
                                                 col::Int("RequireExp", &VipInfo::requireexp),
                                                 col::IntGroup("Privilege", &VipInfo::privilege),
                                             }};
    return schema;
}

}  // namespace game
