#pragma once
#include <cstdint>

namespace game {

// The reward and benefit store: reward rows, purchases, passes and achievement counters.
class RebateData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // The store keeps nothing on the device.
    void LoadClientData();

    // Once a second: the online-time achievement counter.
    void OnSecondPoint();
};

}  // namespace game
