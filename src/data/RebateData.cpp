#include "data/RebateData.h"

namespace game {

void RebateData::ClearData() {
    m_DailyBenefitCount = 0;
    m_DailyBenefitCount2 = 0;
}

void RebateData::LoadClientData() {}

void RebateData::OnSecondPoint() {}

}  // namespace game
