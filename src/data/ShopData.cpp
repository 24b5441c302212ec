#include "data/ShopData.h"

namespace game {

void ShopData::ClearData() {}

}  // namespace game
