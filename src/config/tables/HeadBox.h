#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// An avatar frame: its image, its quality as a reward item and the text key of how it is obtained.
struct HeadBox {
    int32_t headboxid = 0;
    std::string headboxpath;
    int32_t quality = 0;
    int32_t avenue = 0;
};

// Read from "HeadBox.bytes", keyed by "HeadBoxID".
const TableSchema<HeadBox>& HeadBoxSchema();

}  // namespace game
