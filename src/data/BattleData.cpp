#include "data/BattleData.h"

namespace game {

void BattleData::ClearData() {}

void BattleData::FrameLoop(float) {}

}  // namespace game
