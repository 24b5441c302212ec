/*
 * Supplies the column layout for single privileges, built on the first call and returned by
 * reference from then on. Type and parameter are both plain integers.
 */
#include "config/tables/VipPrivilege.h"

namespace game {

const TableSchema<VipPrivilege>& VipPrivilegeSchema() {
    static const TableSchema<VipPrivilege> schema{"Id",
                                                  {
                                                      col::Int("Id", &VipPrivilege::id),
                                                      col::Int("Type", &VipPrivilege::type),
                                                      col::Int("Param", &VipPrivilege::param),
                                                  }};
    return schema;
}

}  // namespace game
