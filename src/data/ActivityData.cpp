#include "data/ActivityData.h"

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

}  // namespace game
