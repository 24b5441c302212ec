#include "data/CardData.h"

namespace game {

void CardData::ClearData() {}

}  // namespace game
