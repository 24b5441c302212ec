#pragma once

namespace platform::engine {

// A linear colour; components may exceed 1 (a rim light brighter than white).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform::engine
