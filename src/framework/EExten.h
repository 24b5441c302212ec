#pragma once
#include <cstdint>

namespace game {

// The home scene's figure spawner: its hidden figures, by slot, shown one at a time.
class PersonBirth {
public:
    virtual ~PersonBirth() = default;
    // Shows and animates the first hidden figure of that slot; nothing when there is none.
    virtual void ShowPersonPos(int32_t index) = 0;
};

// The bridge to the home scene's own components, refreshed with every scene load; null in
// scenes without them.
class EExten {
public:
    EExten() = delete;

    // Passes on to the scene's figure spawner; nothing without one.
    static void ShowPersonPos(int32_t index);

    static inline PersonBirth* shiKuaiBirth = nullptr;
};

}  // namespace game
