#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// Integer arithmetic on values the server sends (counts, times, frames, amounts). The sums,
// differences and products of two int32 values can leave int32 for values a hostile or broken
// server may send, which is undefined behaviour; these compute in 64 bits and bring the result
// back into int32 at its nearest end. For every result that fits, they give what the plain int32
// expression gives.
namespace ClampedMath {

constexpr int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

constexpr int32_t Add(int64_t a, int64_t b) {
    return ToInt32(a + b);
}

constexpr int32_t Sub(int64_t a, int64_t b) {
    return ToInt32(a - b);
}

// Operands are int32 values (or int64 values of that size), so the product fits in 64 bits.
constexpr int32_t Mul(int64_t a, int64_t b) {
    return ToInt32(a * b);
}

// part x scale / whole, truncated toward zero; 0 for a whole of 0.
constexpr int32_t Ratio(int64_t part, int64_t scale, int64_t whole) {
    return whole == 0 ? 0 : ToInt32(part * scale / whole);
}

}  // namespace ClampedMath

}  // namespace game
