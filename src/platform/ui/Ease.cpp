/*
 * Maps elapsed time to progress with one formula per curve and no stored state, so times can be
 * asked for in any order.
 */
#include "platform/ui/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::ui {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Returns the end value directly, so it does not depend on rounding in the formulas.
    if (t >= 1.0f) {
        return 1.0f;
    }
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    constexpr float kOvershoot = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::SineIn:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::SineOut:
            return std::sin(t * kHalfPi);
        case Ease::SineInOut:
            return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1.0f);
        case Ease::QuadOut:
            return t * (2.0f - t);
        case Ease::BackOut: {
            // At t = 0.5, u is -0.5 and the result about 1.088, already past the end.
            const float u = t - 1.0f;
            return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
        }
    }
    return t;
}

}  // namespace platform::ui
