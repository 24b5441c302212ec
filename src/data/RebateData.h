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

    // The daily benefit card choices left; costs of drop types 36 and 49 are paid from them.
    int32_t m_DailyBenefitCount = 0;
    int32_t m_DailyBenefitCount2 = 0;
};

}  // namespace game
