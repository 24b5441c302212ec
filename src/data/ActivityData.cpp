#include "data/ActivityData.h"

namespace game {

void ActivityData::ClearData() {}

void ActivityData::Activate() {}

}  // namespace game
