#pragma once
#include "platform/engine/Application.h"

namespace game {

// The presentation framework's settings.
class Setting {
public:
    // The framework's idea of the running platform.
    static inline platform::engine::RuntimePlatform platform =
        platform::engine::RuntimePlatform::Android;
};

}  // namespace game
