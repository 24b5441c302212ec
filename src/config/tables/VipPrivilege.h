#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One privilege: its type and parameter.
struct VipPrivilege {
    int32_t id = 0;
    int32_t type = 0;
    int32_t param = 0;
};

// Read from "VipPrivilege.bytes", keyed by "Id".
const TableSchema<VipPrivilege>& VipPrivilegeSchema();

}  // namespace game
