#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// One command button of the debug console: its title, search words, template and parameters.
struct GMCMDSetting {
    int32_t id = 0;
    int32_t isserver = 0;
    int32_t btnname = 0;
    std::string searchkey;
    std::string cmd;
    int32_t paramkeys = 0;
    std::string paramvalues;
};

// Read from "GMCMDSetting.bytes", keyed by "id".
const TableSchema<GMCMDSetting>& GMCMDSettingSchema();

}  // namespace game
