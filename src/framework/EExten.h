#pragma once
#include <cstdint>

#include "framework/PersonBirth.h"
#include "platform/engine/MathVector.h"

namespace game {

class DisplayCabinet;

// The bridge to the home scene's own components, refreshed with every scene load; null in
// scenes without them. The components clear their entry when they go.
class EExten {
public:
    EExten() = delete;

    // Passes on to the scene's figure spawner; nothing without one.
    static void ShowPersonPos(int32_t index);
    // The cabinet's display position; the zero vector without a cabinet.
    static platform::engine::Vec3 DisplayPosition(int32_t index);

    static inline PersonBirth* shiKuaiBirth = nullptr;
    static inline DisplayCabinet* displayCabinet = nullptr;
};

}  // namespace game
