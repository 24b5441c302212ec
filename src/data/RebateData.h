#pragma once
#include <cstdint>
#include <map>

namespace game {

// The daily-limit counters the server keeps per player; sent as one byte.
enum SDAY_LIMIT_COUNT : uint8_t {
    dlcInvalid = 0,
    dlcBattleCount = 1,
    dlcCooperateCount = 2,
    dlcCooperateAddCount = 3,
    dlcPassportExpCount = 4,
    dlcCooperateDayMaxRound = 5,
    dlcTongPassportExpCount = 6,
    dlcChatLimitCount = 7,
    dlcBaseImpactDailyCount = 8,
    dlcTotal = 9,
};

// The reward and benefit store: reward rows, purchases, passes and achievement counters.
class RebateData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // The store keeps nothing on the device.
    void LoadClientData();

    // Once a second: the online-time achievement counter.
    void OnSecondPoint();

    // Today's used count of one daily limit, 0 when the server sent none.
    int32_t GetDayLimitCount(SDAY_LIMIT_COUNT type) const;

    std::map<SDAY_LIMIT_COUNT, int32_t> m_DayLimitCounts;

    // The daily benefit card choices left; costs of drop types 36 and 49 are paid from them.
    int32_t m_DailyBenefitCount = 0;
    int32_t m_DailyBenefitCount2 = 0;
};

}  // namespace game
