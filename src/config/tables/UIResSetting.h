#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// A resource path by number: music, sounds, textures and models shown in windows.
struct UIResSetting {
    int32_t id = 0;
    std::string path;
};

// Read from "UIResSetting.bytes", keyed by "Id".
const TableSchema<UIResSetting>& UIResSettingSchema();

}  // namespace game
