// The server-value arithmetic: what fits is the plain int32 result, what does not stops at the
// nearer end of int32 instead of overflowing.
#include "core/ClampedMath.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace game;

namespace {

// Both ends are spelled out because the clamped cases expect exactly these values, not merely
// something large or negative.
constexpr int32_t kMax = INT32_MAX;
constexpr int32_t kMin = INT32_MIN;

TEST(ClampedMathTest, SumsDifferencesAndProductsStopAtTheEndsOfInt32) {
    // The calls run while the table is being built, so each row already holds its result. The
    // ratio of huge counts needs more than 32 bits twice: its divisor is 2147483654, above int32,
    // and its product is 214748364700. Dividing them gives 99.99, which truncates to 99.
    struct Case {
        const char* name;
        int32_t got;
        int32_t expected;
    } cases[] = {
        {"sum that fits", ClampedMath::Add(1'700'000'000, 600), 1'700'000'600},
        {"sum past the top", ClampedMath::Add(kMax, 600), kMax},
        {"sum past the bottom", ClampedMath::Add(kMin, -1), kMin},
        {"difference that fits", ClampedMath::Sub(1'700'604'800, 1'700'000'000), 604'800},
        {"end time far behind a late clock", ClampedMath::Sub(kMin, 1'700'000'000), kMin},
        {"end time far ahead of an early clock", ClampedMath::Sub(kMax, -1'700'000'000), kMax},
        {"product that fits", ClampedMath::Mul(-3, 7), -21},
        {"product past the top", ClampedMath::Mul(kMax, kMax), kMax},
        {"product past the bottom", ClampedMath::Mul(kMax, kMin), kMin},
        {"ratio", ClampedMath::Ratio(1, 100, 3), 33},
        {"ratio of huge counts", ClampedMath::Ratio(kMax, 100, int64_t{kMax} + 7), 99},
        {"ratio over zero", ClampedMath::Ratio(5, 100, 0), 0},
        {"ratio past the top", ClampedMath::Ratio(kMax, 100, 1), kMax},
        {"ratio truncates toward zero", ClampedMath::Ratio(-1, 100, 3), -33},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports each failing row by name.
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

}  // namespace
