#include "framework/EExten.h"

namespace game {

void EExten::ShowPersonPos(int32_t index) {
    if (shiKuaiBirth != nullptr) {
        shiKuaiBirth->ShowPersonPos(index);
    }
}

}  // namespace game
