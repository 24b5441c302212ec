/*
 * Works out distances, directions and coordinate changes for a space where a full turn has 256
 * directions, 0 along +x and 64 along +y. Range tests compare squares, so no root is taken. The
 * GetDirection overloads end in DirectionOf, which finds the angle within a quarter turn by
 * searching TAN_VALUES with LowerBound and then unfolds it by the signs of x and y. Sin and Cos
 * both go through SinOf, which mirrors the quarter wave in SIN_VALUES. The two constant tables are
 * the only shared data.
 */
#include "core/ZvMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/LogicDef.h"

namespace game {

namespace {

// Squares and sums wrap like the server's 32- and 64-bit integers instead of overflowing.
int32_t WrapSquare32(int32_t a, int32_t b) {
    // A negative difference still squares correctly modulo 2^32: -3 becomes 2^32 - 3, whose square
    // wraps to 9. A difference of 50000 exceeds int32 when squared and comes back as -1794967296.
    uint32_t d = static_cast<uint32_t>(a) - static_cast<uint32_t>(b);
    return static_cast<int32_t>(d * d);
}

uint64_t WrapSquare64(int64_t a, int64_t b) {
    uint64_t d = static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
    return d * d;
}

int64_t Distance3Of(int64_t x1, int64_t y1, int64_t z1, int64_t x2, int64_t y2, int64_t z2) {
    // Equals the true squared distance while the sum stays below 2^63, which holds for differences
    // up to 1.75 billion per axis; larger ones wrap.
    return static_cast<int64_t>(WrapSquare64(x1, x2) + WrapSquare64(y1, y2) + WrapSquare64(z1, z2));
}

int64_t Square64(int32_t v) {
    // Widened before multiplying, so the square of any int32 fits. The sign is lost, so a range of
    // -5 acts like 5.
    return static_cast<int64_t>(v) * v;
}

// Truncation toward zero to int32 that stays defined for values outside its range and for NaN.
int32_t TruncateToInt32(float v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    // The largest int32 has no exact float form; 2^31 is the next float up, so >= catches whatever
    // would not fit.
    if (v >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

int32_t DirectionOf(int64_t x, int64_t y) {
    // A vertical vector has no slope to divide. Directions 64 and 192 come from here alone, since
    // the search below ends at index 63.
    if (x == 0) {
        if (y > 0) {
            return 64;
        }
        return y < 0 ? 192 : 0;
    }
    // Callers pass differences of two int32 values, below 2^32 in magnitude, so the slope
    // product fits in 64 bits.
    int64_t slope = std::llabs(y) * LogicDef::TAN_PRECISION / std::llabs(x);
    // With x = 1 and a large y the slope exceeds int32, so it is capped before narrowing. The cap
    // is far above the last table entry and still selects index 63.
    int32_t t = static_cast<int32_t>(std::min<int64_t>(slope, std::numeric_limits<int32_t>::max()));
    // Index i is the first boundary not below the slope. A scaled slope of 4096 lies between 3997
    // at index 31 and 4198 at index 32, so it gives 32.
    int32_t i = ZvMath::LowerBound(ZvMath::TAN_VALUES, 63, t);
    if (x > 0) {
        if (y >= 0) {
            return i;
        }
        // Index 0 is handled apart because 256 - 0 would leave the range 0 to 255.
        return i == 0 ? 0 : 256 - i;
    }
    // Mirrors the quarter-turn angle about direction 128: an index of 32 becomes 96 for positive y
    // and 160 for negative y.
    return y >= 0 ? 128 - i : 128 + i;
}

int32_t SinOf(int64_t direction) {
    // The remainder takes the sign of the dividend, so -64 stays -64 here and the next step moves
    // it to 192.
    int32_t d = static_cast<int32_t>(direction % 256);
    if (d < 0) {
        d += 256;
    }
    if (d <= 64) {
        return ZvMath::SIN_VALUES[d];
    }
    // The second quarter reads the table backwards and the last two repeat the first two negated:
    // 100 reads entry 28, 150 negates entry 22 and 200 negates entry 56.
    if (d <= 128) {
        return ZvMath::SIN_VALUES[128 - d];
    }
    if (d <= 192) {
        return -ZvMath::SIN_VALUES[d - 128];
    }
    return -ZvMath::SIN_VALUES[256 - d];
}

}  // namespace

// Entry 64, the peak, is stored as well because SinOf reads it for directions 64 and 192; hence 65
// entries.
const std::array<int32_t, 65> ZvMath::SIN_VALUES = {
    0,    101,  201,  301,  401,  501,  601,  700,  799,  897,  995,  1092, 1189,
    1285, 1380, 1474, 1567, 1660, 1751, 1842, 1931, 2019, 2106, 2191, 2276, 2359,
    2440, 2520, 2598, 2675, 2751, 2824, 2896, 2967, 3035, 3102, 3166, 3229, 3290,
    3349, 3406, 3461, 3513, 3564, 3612, 3659, 3703, 3745, 3784, 3822, 3857, 3889,
    3920, 3948, 3973, 3996, 4017, 4036, 4052, 4065, 4076, 4085, 4091, 4095, 4096};

// The rule round(tan((2i + 1) * pi / 256) * 4096) gives every entry except 61 (rule 66671) and
// 63 (rule 333755), which keep the values the server was built with.
const std::array<int32_t, 64> ZvMath::TAN_VALUES = {
    50,    151,   252,   353,   454,   556,   659,   763,   867,   973,   1080,   1188,  1298,
    1409,  1523,  1638,  1756,  1876,  1999,  2125,  2254,  2387,  2524,  2665,   2810,  2961,
    3116,  3278,  3446,  3622,  3805,  3997,  4198,  4409,  4632,  4868,  5118,   5383,  5667,
    5970,  6296,  6647,  7028,  7442,  7895,  8392,  8943,  9555,  10242, 11019,  11906, 12929,
    14124, 15540, 17247, 19348, 22000, 25457, 30158, 36935, 47564, 66670, 111207, 333752};

int32_t ZvMath::GetDistance2(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return static_cast<int32_t>(static_cast<uint32_t>(WrapSquare32(x1, x2)) +
                                static_cast<uint32_t>(WrapSquare32(y1, y2)));
}

float ZvMath::GetDistance2(float x1, float y1, float x2, float y2) {
    float dx = x1 - x2;
    float dy = y1 - y2;
    return dx * dx + dy * dy;
}

// Extends a squared plane distance by the height difference: 25 with heights 12 apart gives 169.
// Passing an unsquared distance would give a meaningless sum.
int32_t ZvMath::GetDistance3(int32_t distance2, int32_t z1, int32_t z2) {
    return static_cast<int32_t>(static_cast<uint32_t>(distance2) +
                                static_cast<uint32_t>(WrapSquare32(z1, z2)));
}

float ZvMath::GetDistance3(float x1, float y1, float z1, float x2, float y2, float z2) {
    float dx = x1 - x2;
    float dy = y1 - y2;
    float dz = z1 - z2;
    return dx * dx + dy * dy + dz * dz;
}

int64_t ZvMath::GetDistance3(int64_t x1, int64_t y1, int64_t z1, int64_t x2, int64_t y2,
                             int64_t z2) {
    return Distance3Of(x1, y1, z1, x2, y2, z2);
}

bool ZvMath::InRange(int32_t xA, int32_t yA, int32_t zA, int32_t xB, int32_t yB, int32_t zB,
                     int32_t range) {
    // The limit itself counts as in range: an offset of (3, 4, 0) with range 5 compares 25 >= 25.
    return Square64(range) >= Distance3Of(xA, yA, zA, xB, yB, zB);
}

ZvMath::IN_RANGE_RESULT ZvMath::InRange(int32_t xA, int32_t yA, int32_t zA, int32_t xB, int32_t yB,
                                        int32_t zB, int32_t minRange, int32_t maxRange) {
    int64_t d = Distance3Of(xA, yA, zA, xB, yB, zB);
    // Both limits are inclusive. The near limit is tested first, so it decides if minRange is
    // larger than maxRange.
    if (d < Square64(minRange)) {
        return IN_RANGE_RESULT::tooClose;
    }
    if (d > Square64(maxRange)) {
        return IN_RANGE_RESULT::tooFar;
    }
    return IN_RANGE_RESULT::inRange;
}

int32_t ZvMath::LowerBound(std::span<const int32_t> array, int32_t endIndex, int32_t value) {
    if (endIndex < 0 || array.empty()) {
        return 0;
    }
    // Never read past the array, whatever the caller passes as its last index.
    int32_t lo = 0;
    // The negative case has to be gone by now, since it would turn into a huge size_t.
    int32_t hi = static_cast<int32_t>(std::min<size_t>(endIndex, array.size() - 1));
    // Halves lo to hi until one index is left. An equal entry ends the search at once, so entries
    // must be distinct for the result to be the first match. For {10, 20, 30} and 15, mid = 1 sets
    // hi = 1, mid = 0 sets lo = 1, and index 1 is returned.
    for (;;) {
        int32_t mid = (lo + hi) / 2;
        int32_t entry = array[mid];
        if (entry == value) {
            return mid;
        }
        if (entry > value) {
            if (lo == hi) {
                return mid;
            }
            // mid stays in the interval because its larger entry may be the answer; a smaller
            // entry is ruled out, so lo moves past it.
            hi = mid;
        } else {
            if (mid >= hi) {
                return mid;
            }
            lo = mid + 1;
        }
    }
}

int32_t ZvMath::GetDirection(int32_t x, int32_t y) {
    return DirectionOf(x, y);
}

int32_t ZvMath::GetDirection(int32_t sourceX, int32_t sourceY, int32_t destX, int32_t destY) {
    // Widened before subtracting, as two int32 coordinates can lie further apart than int32 can
    // hold.
    return DirectionOf(static_cast<int64_t>(destX) - sourceX,
                       static_cast<int64_t>(destY) - sourceY);
}

int32_t ZvMath::GetDirection(float sourceX, float sourceY, float destX, float destY) {
    // Points less than one unit apart on both axes truncate to the zero vector and give direction
    // 0.
    return DirectionOf(TruncateToInt32(destX - sourceX), TruncateToInt32(destY - sourceY));
}

int32_t ZvMath::Sin(int32_t direction) {
    return SinOf(direction);
}

int32_t ZvMath::Cos(int32_t direction) {
    // Uses cos(d) = sin(64 - d); the wider type keeps the subtraction from overflowing for the
    // lowest int32.
    return SinOf(64 - static_cast<int64_t>(direction));
}

Vector3 ZvMath::LOGIC_TO_ENGINE(float x, float y, float z) {
    // Height and y trade places: (64, 32, 2080) becomes (2, 1, 1).
    return Vector3{x / 32.0f, (z - 2048.0f) / 32.0f, y / 32.0f};
}

Vector3 ZvMath::ENGINE_TO_LOGIC(float x, float y, float z) {
    // Here y is the engine's up axis and z its depth. Truncation drops the part below one logic
    // unit: 1.99 becomes 63, not 63.68.
    return Vector3{std::trunc(x * 32.0f), std::trunc(z * 32.0f), std::trunc(y * 32.0f + 2048.0f)};
}

float ZvMath::DIRECTION_TO_RADIAN(float dir) {
    // The angle is not reduced to one turn: direction 0 gives 450, 64 gives 360 and 128 gives 270.
    return (256.0f - dir) / 256.0f * 360.0f + 90.0f;
}

int32_t ZvMath::MAKE_IN_RANGE(int32_t value, int32_t min, int32_t max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

void ZvMath::GetParabolaParam(int32_t height, int32_t minHeight, int32_t destHeight, int32_t t,
                              float& a, float& b, float& c, bool useFixHeight) {
    c = 0.0f;
    // The divisor for b below equals -t^3 / 4, so a zero t must leave before it.
    if (t == 0) {
        a = 0.0f;
        b = 0.0f;
        return;
    }
    float tf = static_cast<float>(t);
    float h = static_cast<float>(height);
    if (!useFixHeight) {
        // The sixth is taken in whole numbers, as the server takes it.
        h = static_cast<float>(height + t / 6);
        if (h < static_cast<float>(minHeight)) {
            h = static_cast<float>(minHeight);
        }
    }
    float dest = static_cast<float>(destHeight);
    float f = tf / 2.0f;
    // Eliminates a from the conditions at t / 2 and t. With h = 10, t = 4 and destHeight = 4, b =
    // -176 / -16 = 11.
    b = (-dest * f * f - h * tf * tf) / (tf * f * f - f * tf * tf);
    // Solves the midpoint condition a * f^2 + b * f = h for a, so b must be known first. The same
    // example gives a = -3, and the arc passes through 10 at 2 and -4 at 4.
    a = (-h - (-f) * b) / (-(f * f));
}

float ZvMath::Lerp(float left, float right, float amount) {
    // The amount is not clamped, so values outside 0 to 1 extrapolate: 10 and 20 at 1.5 give 25.
    return right * amount + (1.0f - amount) * left;
}

bool ZvMath::NearEqual(float left, float right) {
    // The tolerance is absolute, whatever the size of the operands, and a NaN on either side
    // compares as not equal.
    return std::fabs(left - right) < 0.01f;
}

}  // namespace game
