#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// One privilege level: the experience it needs and the privileges it grants.
struct VipInfo {
    int32_t viplevel = 0;
    int32_t requireexp = 0;
    std::vector<int32_t> privilege;
};

// Read from "VipInfo.bytes", keyed by "VipLevel".
const TableSchema<VipInfo>& VipInfoSchema();

}  // namespace game
