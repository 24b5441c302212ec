#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// A dummy member that fills competition teams: its name, guild name and avatar.
struct CompeteDummySetting {
    int32_t id = 0;
    int32_t typeid_ = 0;  // "typeid" is taken by the language
    int32_t name = 0;
    int32_t guildname = 0;
    int32_t headindex = 0;
    int32_t headboxindex = 0;
};

// Read from "CompeteDummySetting.bytes", keyed by "Id".
const TableSchema<CompeteDummySetting>& CompeteDummySettingSchema();

}  // namespace game
