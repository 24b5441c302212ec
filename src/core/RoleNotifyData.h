#pragma once
#include <cstdint>

namespace game {

// A role notification as the server sends it (rank changes, a season's result): the player store
// queues them and the notice layer's banner shows them. Kinds 1 and 2 are ranking notices whose
// nParam1 is the new value and nParam2 the value it is compared against.
struct RoleNotifyData {
    uint8_t byType = 0;
    uint8_t bySubType = 0;
    int32_t nParam1 = 0;
    int32_t nParam2 = 0;
    int32_t nParam3 = 0;
    int32_t nParam4 = 0;
};

}  // namespace game
