#include "data/PrizeData.h"

namespace game {

void PrizeData::ClearData() {}

void PrizeData::FrameLoop(float) {}

void PrizeData::RequestPrizeList() {}

}  // namespace game
