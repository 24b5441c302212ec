#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// Where the highlighted circle, the tip box and the pointing hand of one tutorial step stand.
struct GuideSetting {
    int32_t guideid = 0;
    std::string align;
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 0;
    std::string tipalign;
    int32_t tipx = 0;
    int32_t tipy = 0;
    std::string handalign;
    int32_t handx = 0;
    int32_t handy = 0;
    int32_t desc = 0;
};

// Read from "GuideSetting.bytes", keyed by "GuideID".
const TableSchema<GuideSetting>& GuideSettingSchema();

}  // namespace game
