/*
 * Forwards calls to the scene components registered in the static pointers, testing each pointer
 * first because a scene may not have that component.
 */
#include "framework/EExten.h"

#include "framework/DisplayCabinet.h"
#include "framework/PersonBirth.h"

namespace game {

void EExten::ShowPersonPos(int32_t index) {
    if (shiKuaiBirth != nullptr) {
        shiKuaiBirth->ShowPersonPos(index);
    }
}

platform::engine::Vec3 EExten::DisplayPosition(int32_t index) {
    return displayCabinet != nullptr ? displayCabinet->DisplayPosition(index)
                                     : platform::engine::Vec3{};
}

}  // namespace game
