#include "data/CacheData.h"

namespace game {

void CacheData::ClearData() {}

void CacheData::ClearRequestMap() {}

}  // namespace game
