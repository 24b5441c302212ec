/*
 * Tests the integer and float maths of the game: a circle of 256 directions, sine scaled by 4096,
 * coordinate conversion, object id bits, distances, and parabolas. The tables come first because
 * later expectations rest on them: the tangent table decides where one direction ends and the next
 * begins, and the sine table gives the values of Sin and Cos. Many cases use the limits of
 * int32_t, where differences, absolute values and squares need 64 bits.
 */
#include "core/ZvMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace game;

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

TEST(ZvMathTables, SineRowsAndRule) {
    struct Row {
        int index;
        int32_t value;
    };
    for (Row r : {Row{0, 0}, Row{1, 101}, Row{2, 201}, Row{16, 1567}, Row{32, 2896}, Row{48, 3784},
                  Row{63, 4095}, Row{64, 4096}}) {
        EXPECT_EQ(ZvMath::SIN_VALUES[r.index], r.value) << r.index;
    }
    // The table covers a quarter circle in 64 steps and has a 65th entry for the full 90 degrees.
    // Entry 32 is sin(45 degrees) * 4096 = 2896.3, stored as 2896.
    for (int i = 0; i < 65; ++i) {
        EXPECT_EQ(ZvMath::SIN_VALUES[i], std::lround(std::sin(i * std::numbers::pi / 128) * 4096))
            << i;
    }
}

TEST(ZvMathTables, TangentRowsRuleAndTwoExceptions) {
    struct Row {
        int index;
        int32_t value;
    };
    for (Row r : {Row{0, 50}, Row{1, 151}, Row{2, 252}, Row{31, 3997}, Row{32, 4198},
                  Row{61, 66670}, Row{62, 111207}, Row{63, 333752}}) {
        EXPECT_EQ(ZvMath::TAN_VALUES[r.index], r.value) << r.index;
    }
    // An entry is the slope halfway between two directions, scaled by 4096. One direction is 2 *
    // pi / 256 wide, so the boundary after direction i lies at (2i + 1) * pi / 256. For i = 0 this
    // gives 50.3, stored as 50.
    for (int i = 0; i < 64; ++i) {
        long rule = std::lround(std::tan((2 * i + 1) * std::numbers::pi / 256) * 4096);
        // Entries 61 and 63 hold 66670 and 333752, as checked above, and not the rounded results
        // 66671 and 333755. Filling the table from the formula would change both.
        if (i == 61) {
            EXPECT_EQ(rule, 66671);
        } else if (i == 63) {
            EXPECT_EQ(rule, 333755);
        } else {
            EXPECT_EQ(ZvMath::TAN_VALUES[i], rule) << i;
        }
        // The entries must rise strictly, because a search for the first entry at least as large
        // as a value needs sorted input.
        if (i > 0) {
            EXPECT_LT(ZvMath::TAN_VALUES[i - 1], ZvMath::TAN_VALUES[i]) << i;
        }
    }
}

TEST(ZvMathLowerBound, FirstEntryAtLeastValueOrLastIndex) {
    const int32_t values[] = {10, 20, 30};
    struct Case {
        int32_t endIndex;
        int32_t value;
        int32_t expected;
    };
    // When no entry up to the end index is large enough, the answer is that end index: end 1 with
    // value 35 gives 1. A negative end index gives 0.
    for (Case c : {Case{2, 5, 0}, Case{2, 10, 0}, Case{2, 20, 1}, Case{2, 25, 2}, Case{2, 30, 2},
                   Case{2, 35, 2}, Case{2, 11, 1}, Case{1, 35, 1}, Case{0, 35, 0}, Case{0, 5, 0},
                   Case{-1, 20, 0}, Case{-5, 35, 0},
                   // an end index past the array is held to its last entry
                   Case{9, 35, 2}, Case{9, 15, 1}}) {
        EXPECT_EQ(ZvMath::LowerBound(values, c.endIndex, c.value), c.expected)
            << "end " << c.endIndex << " value " << c.value;
    }
    // An empty span also gives 0, which is no valid index there, so a caller cannot tell this case
    // from the result.
    EXPECT_EQ(ZvMath::LowerBound(std::span<const int32_t>{}, 3, 7), 0);
}

TEST(ZvMathDirection, VectorCases) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t expected;
    };
    // The slope t = |y| * 4096 / |x| is looked up in the tangent table, which gives a step s
    // within the quadrant. The signs then turn it into s, 128 - s, 128 + s or 256 - s. For (5,
    // -1), t is 819, which lies between entries 7 and 8, so s = 8 and the direction is 256 - 8 =
    // 248.
    for (Case c : {
             // axes and the zero vector
             Case{1, 0, 0},
             Case{0, 1, 64},
             Case{-1, 0, 128},
             Case{0, -1, 192},
             Case{0, 0, 0},
             // diagonals of each quadrant: t = 4096 falls between entries 31 and 32
             Case{1, 1, 32},
             Case{-1, 1, 96},
             Case{-1, -1, 160},
             Case{1, -1, 224},
             // the first boundary: t = 49 < 50, t = 50 on it, t = 53 past it
             Case{1000, 12, 0},
             Case{4096, 50, 0},
             Case{4096, 51, 1},
             Case{1000, 13, 1},
             // just below the +x axis stays 0, never 256
             Case{1000, -12, 0},
             Case{1000, -13, 255},
             Case{5, -1, 248},
             Case{-1000, 12, 128},
             Case{-1000, -13, 129},
             // steeper than the last boundary: one step short of the axis
             Case{1, 1000, 63},
             Case{-1, 1000, 65},
             Case{-1, -1000, 191},
             Case{1, -1000, 193},
             // large values: the slope product needs 64 bits, |INT_MIN| does not fit 32
             Case{kIntMax, kIntMax, 32},
             Case{1, kIntMax, 63},
             Case{kIntMin, 0, 128},
             Case{kIntMin, -1, 128},
             Case{kIntMin, kIntMin, 160},
             Case{kIntMax, kIntMin, 224},
         }) {
        int32_t d = ZvMath::GetDirection(c.x, c.y);
        EXPECT_EQ(d, c.expected) << c.x << "," << c.y;
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 255);
    }
}

TEST(ZvMathDirection, FromSourceToDestination) {
    EXPECT_EQ(ZvMath::GetDirection(10, 10, 10, 20), 64);
    EXPECT_EQ(ZvMath::GetDirection(10, 10, 5, 9), 136);  // (-5, -1): t = 819, 128 + 8
    // The difference of two int32 values is taken without overflow.
    EXPECT_EQ(ZvMath::GetDirection(kIntMin, 0, kIntMax, 0), 0);
    EXPECT_EQ(ZvMath::GetDirection(kIntMax, 0, kIntMin, 0), 128);
    EXPECT_EQ(ZvMath::GetDirection(0, kIntMax, 0, kIntMin), 192);
}

TEST(ZvMathDirection, FloatDifferencesAreTruncatedTowardZero) {
    struct Case {
        float sx, sy, dx, dy;
        int32_t expected;
    };
    // The difference is taken first and truncated afterwards: from 0.5 to 1.4 it is 0.9, which
    // becomes 0, so the vector is zero and the direction 0. Truncating the points first would give
    // (1, 1) and direction 32. A difference of 3e9, too large for int32_t, still points along +x,
    // and a NaN in x counts as 0.
    for (Case c :
         {Case{0, 0, 0.9f, 5.0f, 64}, Case{0, 0, -0.5f, -3.7f, 192}, Case{0, 0, 1.9f, 1.9f, 32},
          Case{0.5f, 0.5f, 1.4f, 1.4f, 0}, Case{0, 0, -1.9f, 1.2f, 96}, Case{0, 0, 3e9f, 0, 0},
          Case{0, 0, std::nanf(""), 1.0f, 64}}) {
        EXPECT_EQ(ZvMath::GetDirection(c.sx, c.sy, c.dx, c.dy), c.expected)
            << c.dx - c.sx << "," << c.dy - c.sy;
    }
}

TEST(ZvMathTrig, SineAndCosineOfAnyDirection) {
    struct Case {
        int32_t direction;
        int32_t sin;
    };
    // Directions wrap at 256, so 300 equals 44, and -1 equals 255. The second half circle is the
    // negated first half: 160 is 128 + 32 and gives -2896. INT_MIN is a multiple of 256 and so
    // acts as direction 0, while INT_MAX acts as 255.
    for (Case c :
         {Case{0, 0}, Case{64, 4096}, Case{128, 0}, Case{192, -4096}, Case{-64, -4096},
          Case{300, 3612}, Case{44, 3612}, Case{96, 2896}, Case{160, -2896}, Case{224, -2896},
          Case{255, -101}, Case{256, 0}, Case{-1, -101}, Case{kIntMin, 0}, Case{kIntMax, -101}}) {
        EXPECT_EQ(ZvMath::Sin(c.direction), c.sin) << c.direction;
    }
    EXPECT_EQ(ZvMath::Cos(0), 4096);
    EXPECT_EQ(ZvMath::Cos(64), 0);
    EXPECT_EQ(ZvMath::Cos(128), -4096);
    EXPECT_EQ(ZvMath::Cos(32), 2896);
    EXPECT_EQ(ZvMath::Cos(kIntMin), 4096);  // 64 - INT_MIN is taken without overflow
    for (int d = -300; d <= 300; d += 7) {
        EXPECT_EQ(ZvMath::Cos(d), ZvMath::Sin(64 - d)) << d;
    }
}

TEST(ZvMathCoordinates, LogicAndEngineConversions) {
    // One engine unit is 32 logic units, and the second and third axes change places. Logic height
    // is counted from 2048, so height 2112 becomes (2112 - 2048) / 32 = 2 on the engine's y axis.
    EXPECT_EQ(ZvMath::LOGIC_TO_ENGINE(64, 32, 2048), (Vector3{2, 0, 1}));
    EXPECT_EQ(ZvMath::ENGINE_TO_LOGIC(2, 0, 1), (Vector3{64, 32, 2048}));
    EXPECT_EQ(ZvMath::LOGIC_TO_ENGINE(16, -48, 2112), (Vector3{0.5f, 2.0f, -1.5f}));
    // Each logic coordinate is truncated toward zero.
    EXPECT_EQ(ZvMath::ENGINE_TO_LOGIC(0.99f, -0.01f, -0.99f), (Vector3{31, -31, 2047}));
    EXPECT_EQ(ZvMath::ENGINE_TO_LOGIC(-1.5f, 0.5f, 2.7f), (Vector3{-48, 86, 2064}));
    struct Case {
        float dir;
        float degrees;
    };
    // Despite the name the result is in degrees: 450 - dir * 360 / 256. Direction 64 gives 450 -
    // 90 = 360. The angle is not folded into one turn, as direction 0 gives 450.
    for (Case c : {Case{0, 450}, Case{64, 360}, Case{128, 270}, Case{192, 180}, Case{256, 90}}) {
        EXPECT_FLOAT_EQ(ZvMath::DIRECTION_TO_RADIAN(c.dir), c.degrees) << c.dir;
    }
}

TEST(ZvMathIds, KindBitsAndRemoteFlag) {
    struct Case {
        uint32_t id;
        bool player, npc, doodad, ui, remote;
    };
    // The top two bits tell the kind: 00 player, 01 NPC, 10 doodad, 11 UI character. Among
    // players, bit 29 marks a remote one, as in 0x20000005.
    for (Case c : {Case{0x00000001u, true, false, false, false, false},
                   Case{0x20000005u, true, false, false, false, true},
                   Case{0x3FFFFFFFu, true, false, false, false, true},
                   Case{0x40000001u, false, true, false, false, false},
                   Case{0x80000000u, false, false, true, false, false},
                   Case{0xC0000007u, false, false, false, true, false}}) {
        EXPECT_EQ(ZvMath::IS_PLAYER(c.id), c.player) << std::hex << c.id;
        EXPECT_EQ(ZvMath::IS_NPC(c.id), c.npc) << std::hex << c.id;
        EXPECT_EQ(ZvMath::IS_DOODAD(c.id), c.doodad) << std::hex << c.id;
        EXPECT_EQ(ZvMath::IS_UI_CHARACTER(c.id), c.ui) << std::hex << c.id;
        EXPECT_EQ(ZvMath::IS_REMOTE_PLAYER(c.id), c.remote) << std::hex << c.id;
    }
    EXPECT_EQ(ZvMath::CLEAR_NPC_ID_PREFIX(0x40000001u), 1u);
    EXPECT_EQ(ZvMath::CLEAR_NPC_ID_PREFIX(0x7FFFFFFFu), 0x3FFFFFFFu);
}

TEST(ZvMathDistance, SquaredDistancesAndRanges) {
    EXPECT_EQ(ZvMath::GetDistance2(0, 0, 3, 4), 25);
    EXPECT_EQ(ZvMath::GetDistance2(-3, 7, 0, 3), 25);
    EXPECT_FLOAT_EQ(ZvMath::GetDistance2(0.5f, 0.0f, 0.0f, 1.0f), 1.25f);
    // This form takes a squared distance in the plane and two heights: 25 + (13 - 1)^2 = 169.
    EXPECT_EQ(ZvMath::GetDistance3(25, 1, 13), 169);
    EXPECT_FLOAT_EQ(ZvMath::GetDistance3(0.0f, 0.0f, 0.0f, 3.0f, 4.0f, 12.0f), 169.0f);
    EXPECT_EQ(ZvMath::GetDistance3(int64_t{0}, 0, 0, 100000, 100000, 100000), 30000000000LL);

    // The distance is exactly 13, and a range of 13 still counts as inside.
    EXPECT_TRUE(ZvMath::InRange(0, 0, 0, 3, 4, 12, 13));
    EXPECT_FALSE(ZvMath::InRange(0, 0, 0, 3, 4, 12, 12));
    // 100000 units apart on each axis exceed 32 bits squared; the test is done in 64.
    EXPECT_TRUE(ZvMath::InRange(0, 0, 0, 100000, 100000, 100000, 173206));
    // The true distance is about 173205.08, so the two radii lie just above and just below it.
    EXPECT_FALSE(ZvMath::InRange(0, 0, 0, 100000, 100000, 100000, 173204));

    using R = ZvMath::IN_RANGE_RESULT;
    struct Case {
        int32_t minRange, maxRange;
        R expected;
    };
    // Both limits belong to the range, as the row 13 to 13 shows for a distance of 13.
    for (Case c : {Case{5, 20, R::inRange}, Case{13, 13, R::inRange}, Case{14, 20, R::tooClose},
                   Case{0, 12, R::tooFar}}) {
        EXPECT_EQ(ZvMath::InRange(0, 0, 0, 3, 4, 12, c.minRange, c.maxRange), c.expected)
            << c.minRange << ".." << c.maxRange;
    }
}

TEST(ZvMathFloat, ParabolaPassesThroughItsThreePoints) {
    struct Case {
        int32_t height, minHeight, destHeight, t;
        bool fixed;
        float peak;
    };
    // The curve starts at 0, reaches its peak at t / 2 and comes down to -destHeight at t. With
    // fixed set, the peak is height itself; otherwise it is height + t / 6, but at least
    // minHeight. For height 120 and t = 1000 that is 120 + 166 = 286; for -200 and t = 60 it would
    // be -190, so the minimum 10 applies.
    for (Case c : {Case{100, 0, 0, 100, true, 100}, Case{100, 10, 40, 300, true, 100},
                   Case{10, 10, 20, 600, false, 110},    // height + t / 6
                   Case{120, 10, 0, 1000, false, 286},   // the sixth in whole numbers
                   Case{-200, 10, 0, 60, false, 10}}) {  // raised to the minimum
        // The outputs start at 1 so that a coefficient left unwritten cannot pass for a computed
        // 0.
        float a = 1, b = 1, c0 = 1;
        ZvMath::GetParabolaParam(c.height, c.minHeight, c.destHeight, c.t, a, b, c0, c.fixed);
        auto y = [&](float x) { return a * x * x + b * x + c0; };
        EXPECT_FLOAT_EQ(c0, 0.0f);
        EXPECT_NEAR(y(c.t / 2.0f), c.peak, 1e-3f * std::max(1.0f, std::fabs(c.peak)));
        EXPECT_NEAR(y(static_cast<float>(c.t)), -c.destHeight, 1e-2f);
    }
    float a = 1, b = 1, c = 1;
    // With t = 0 there is no curve to fit, since its two later points fall on the start. The three
    // coefficients come back as 0 instead of the result of a division by zero.
    ZvMath::GetParabolaParam(120, 10, 0, 0, a, b, c, false);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
}

TEST(ZvMathFloat, ClampLerpAndNearEqual) {
    EXPECT_EQ(ZvMath::MAKE_IN_RANGE(-5, 0, 10), 0);
    EXPECT_EQ(ZvMath::MAKE_IN_RANGE(15, 0, 10), 10);
    EXPECT_EQ(ZvMath::MAKE_IN_RANGE(7, 0, 10), 7);
    EXPECT_FLOAT_EQ(ZvMath::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(ZvMath::Lerp(4.0f, 8.0f, 1.0f), 8.0f);
    // The tolerance is absolute and lies between 0.009 and 0.02. The 0.98 case shows that a
    // smaller second value is measured the same way as a larger one.
    EXPECT_TRUE(ZvMath::NearEqual(1.0f, 1.009f));
    EXPECT_FALSE(ZvMath::NearEqual(1.0f, 1.02f));
    EXPECT_FALSE(ZvMath::NearEqual(1.0f, 0.98f));
}

}  // namespace
