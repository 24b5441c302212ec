#pragma once
#include "platform/engine/Application.h"

namespace game {

// The presentation framework's settings: the running platform and the player's power-save choice.
class Setting {
public:
    // The framework's idea of the running platform.
    static inline platform::engine::RuntimePlatform platform =
        platform::engine::RuntimePlatform::Android;
    // The last power-save choice.
    static inline bool powerSave = false;

    // Applies the power-save choice; the Windows player keeps its own.
    static void PowerModel(bool on) {
        if (platform == platform::engine::RuntimePlatform::WindowsPlayer) {
            return;
        }
        powerSave = on;
    }
};

}  // namespace game
