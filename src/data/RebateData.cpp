#include "data/RebateData.h"

namespace game {

void RebateData::ClearData() {
    m_DayLimitCounts.clear();
    m_DailyBenefitCount = 0;
    m_DailyBenefitCount2 = 0;
}

void RebateData::LoadClientData() {}

void RebateData::OnSecondPoint() {}

int32_t RebateData::GetDayLimitCount(SDAY_LIMIT_COUNT type) const {
    auto it = m_DayLimitCounts.find(type);
    return it == m_DayLimitCounts.end() ? 0 : it->second;
}

}  // namespace game
