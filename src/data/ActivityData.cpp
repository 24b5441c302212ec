#include "data/ActivityData.h"

#include <algorithm>

namespace game {

void ActivityData::ClearData() {}

void ActivityData::Activate() {}

// No rune group is chosen or synced yet, so there is no list to answer.
const ActivityCardGroupSetting* ActivityData::GetRuneDayCardGroup() const {
    return nullptr;
}

// No rotating-event group is chosen or synced yet, so there is no list to answer.
const LoopCardGroupSetting* ActivityData::GetCurDayLoopCardGroup() {
    return nullptr;
}

int32_t ActivityData::GetTBReviveCostGold() const {
    return static_cast<int32_t>(std::min<int64_t>(200 + 200LL * m_TBReviveCount, 2000));
}

}  // namespace game
