#include "data/QuestData.h"

namespace game {

void QuestData::ClearData() {}

}  // namespace game
