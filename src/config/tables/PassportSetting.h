#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One level of a season pass: the experience it needs and its free and paid rewards.
struct PassportSetting {
    int32_t id = 0;
    int32_t group = 0;
    int32_t index = 0;
    int32_t requireexp = 0;
    int32_t normalpresentid = 0;
    int32_t specialpresentid = 0;
};

// Read from "PassportSetting.bytes", keyed by "id".
const TableSchema<PassportSetting>& PassportSettingSchema();

// Whether the level's rewards can be claimed with this much pass experience.
inline bool CanClaimPassportLevel(const PassportSetting& level, int32_t exp) {
    return exp >= level.requireexp;
}

}  // namespace game
