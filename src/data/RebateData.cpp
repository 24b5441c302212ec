#include "data/RebateData.h"

namespace game {

void RebateData::ClearData() {}

void RebateData::LoadClientData() {}

void RebateData::OnSecondPoint() {}

}  // namespace game
