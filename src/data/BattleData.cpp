#include "data/BattleData.h"

namespace game {

void BattleData::ClearData() {}

void BattleData::FrameLoop(float) {}

void BattleData::GenerateAllMatchGroups() {}

void BattleData::GeneralCooperateBattle() {}

}  // namespace game
