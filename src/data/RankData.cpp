#include "data/RankData.h"

namespace game {

void RankData::ClearData() {}

}  // namespace game
