#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// An opponent shown when a battle is played against a dummy.
struct DummyBattleSetting {
    int32_t id = 0;
    int32_t showcup = 0;
    int32_t headindex = 0;
    int32_t headboxindex = 0;
    int32_t name = 0;
};

// Read from "DummyBattleSetting.bytes", keyed by "Id".
const TableSchema<DummyBattleSetting>& DummyBattleSettingSchema();

}  // namespace game
