/*
 * Checks easing curves, which take a time t, a start b, a change c and a duration d, at their
 * ends, at inner points and against each other. AllCurves puts the curves it lists behind one
 * four-argument signature, so that two of the tests can loop over them or find one by name. The
 * tests that need exact equality, or the extra elastic arguments, call ZvEase directly.
 */
#include "core/ZvEase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace game;

namespace {

using Curve = std::function<float(float t, float b, float c, float d)>;

// The name is more than a label: InnerValues looks curves up by it, and the end-point test uses it
// to single out ExpoIn.
struct NamedCurve {
    std::string name;
    Curve curve;
};

// The expected Back values hold for this overshoot alone. BackIn at 0.5 is 0.25 * (2.70158 * 0.5 -
// 1.70158) = -0.0876975.
constexpr float kBack = 1.70158f;

// The Back curves take a fifth argument and the Elastic curves two more, so lambdas bind them. The
// two zeros passed to the Elastic curves stand for amplitude and period and select the defaults
// that ElasticDefaults checks.
std::vector<NamedCurve> AllCurves() {
    return {
        {"LinearNone", ZvEase::LinearNone},
        {"LinearIn", ZvEase::LinearIn},
        {"LinearOut", ZvEase::LinearOut},
        {"LinearInOut", ZvEase::LinearInOut},
        {"QuadIn", ZvEase::QuadIn},
        {"QuadOut", ZvEase::QuadOut},
        {"QuadInOut", ZvEase::QuadInOut},
        {"CubicIn", ZvEase::CubicIn},
        {"CubicOut", ZvEase::CubicOut},
        {"CubicInOut", ZvEase::CubicInOut},
        {"QuartIn", ZvEase::QuartIn},
        {"QuartOut", ZvEase::QuartOut},
        {"QuartInOut", ZvEase::QuartInOut},
        {"QuintIn", ZvEase::QuintIn},
        {"QuintOut", ZvEase::QuintOut},
        {"QuintInOut", ZvEase::QuintInOut},
        {"StrongIn", ZvEase::StrongIn},
        {"StrongOut", ZvEase::StrongOut},
        {"StrongInOut", ZvEase::StrongInOut},
        {"SineIn", ZvEase::SineIn},
        {"SineOut", ZvEase::SineOut},
        {"SineInOut", ZvEase::SineInOut},
        {"ExpoIn", ZvEase::ExpoIn},
        {"ExpoOut", ZvEase::ExpoOut},
        {"ExpoInOut", ZvEase::ExpoInOut},
        {"CircIn", ZvEase::CircIn},
        {"CircOut", ZvEase::CircOut},
        {"CircInOut", ZvEase::CircInOut},
        {"BackIn",
         [](float t, float b, float c, float d) { return ZvEase::BackIn(t, b, c, d, kBack); }},
        {"BackOut",
         [](float t, float b, float c, float d) { return ZvEase::BackOut(t, b, c, d, kBack); }},
        {"BackInOut",
         [](float t, float b, float c, float d) { return ZvEase::BackInOut(t, b, c, d, kBack); }},
        {"BounceIn", ZvEase::BounceIn},
        {"BounceOut", ZvEase::BounceOut},
        {"BounceInOut", ZvEase::BounceInOut},
        {"ElasticIn",
         [](float t, float b, float c, float d) { return ZvEase::ElasticIn(t, b, c, d, 0, 0); }},
        {"ElasticOut",
         [](float t, float b, float c, float d) { return ZvEase::ElasticOut(t, b, c, d, 0, 0); }},
        {"ElasticInOut",
         [](float t, float b, float c, float d) { return ZvEase::ElasticInOut(t, b, c, d, 0, 0); }},
    };
}

struct Span {
    float b, c, d;
};
// The spans cover the unit case, a long duration, a start away from zero, a negative start with a
// duration below 1, and a negative change, which makes the curve fall.
const Span kSpans[] = {{0, 1, 1}, {0, 1, 500}, {10, 5, 2}, {-3, 7.5f, 0.25f}, {4, -2, 3}};

TEST(ZvEaseTest, EveryCurveStartsAtBAndEndsAtBPlusC) {
    for (const NamedCurve& nc : AllCurves()) {
        for (const Span& s : kSpans) {
            SCOPED_TRACE(::testing::Message()
                         << nc.name << " b " << s.b << " c " << s.c << " d " << s.d);
            // Rounding error grows with the size of the values, so the tolerance does too: 1e-6
            // for b = 0, c = 1, and 1.05e-5 for b = -3, c = 7.5.
            float tolerance = 1e-6f * (std::fabs(s.b) + std::fabs(s.c));
            EXPECT_NEAR(nc.curve(0, s.b, s.c, s.d), s.b, tolerance);
            // ExpoIn subtracts 0.001 of c from its power of two and does not correct for it at t =
            // d, so it stops short: b = 10, c = 5 ends at 14.995 instead of 15.
            float end = nc.name == "ExpoIn" ? s.b + 0.999f * s.c : s.b + s.c;
            EXPECT_NEAR(nc.curve(s.d, s.b, s.c, s.d), end, tolerance);
        }
    }
}

// The curves that special-case their ends return them exactly.
TEST(ZvEaseTest, SpecialCasedEndsAreExact) {
    for (const Span& s : kSpans) {
        SCOPED_TRACE(::testing::Message() << "b " << s.b << " c " << s.c << " d " << s.d);
        EXPECT_EQ(ZvEase::ExpoIn(0, s.b, s.c, s.d), s.b);
        EXPECT_EQ(ZvEase::ExpoOut(s.d, s.b, s.c, s.d), s.b + s.c);
        EXPECT_EQ(ZvEase::ExpoInOut(0, s.b, s.c, s.d), s.b);
        EXPECT_EQ(ZvEase::ExpoInOut(s.d, s.b, s.c, s.d), s.b + s.c);
        // Amplitude 0 takes the default. Amplitude 3 is above |c| in the spans with c = 1 and c =
        // -2 and below it for 5 and 7.5, so the ends are checked on both sides of that choice.
        for (float a : {0.0f, 3.0f}) {
            EXPECT_EQ(ZvEase::ElasticIn(0, s.b, s.c, s.d, a, 0), s.b);
            EXPECT_EQ(ZvEase::ElasticIn(s.d, s.b, s.c, s.d, a, 0), s.b + s.c);
            EXPECT_EQ(ZvEase::ElasticOut(0, s.b, s.c, s.d, a, 0), s.b);
            EXPECT_EQ(ZvEase::ElasticOut(s.d, s.b, s.c, s.d, a, 0), s.b + s.c);
            EXPECT_EQ(ZvEase::ElasticInOut(0, s.b, s.c, s.d, a, 0), s.b);
            EXPECT_EQ(ZvEase::ElasticInOut(s.d, s.b, s.c, s.d, a, 0), s.b + s.c);
        }
    }
}

// Values inside the span over b = 0, c = 1, d = 1, worked out by hand from each formula.
TEST(ZvEaseTest, InnerValues) {
    struct Case {
        std::string name;
        float t;
        float expected;
    };
    // Most InOut rows follow from the In and Out rows: the first half is In at double speed and
    // half height, the second half is Out. QuadInOut at 0.25 is 0.25 / 2 = 0.125, and at 0.75 it
    // is 0.5 + 0.75 / 2 = 0.875. BackInOut at 0.25 differs, because its value needs the overshoot
    // multiplied by 1.525. The four BounceOut times fall in the four arcs of the curve; at 0.2 the
    // first arc gives 7.5625 * 0.04 = 0.3025.
    const Case cases[] = {
        {"LinearNone", 0.5f, 0.5f},         {"QuadIn", 0.5f, 0.25f},
        {"QuadOut", 0.5f, 0.75f},           {"QuadInOut", 0.25f, 0.125f},
        {"QuadInOut", 0.75f, 0.875f},       {"CubicIn", 0.5f, 0.125f},
        {"CubicOut", 0.5f, 0.875f},         {"CubicInOut", 0.25f, 0.0625f},
        {"CubicInOut", 0.75f, 0.9375f},     {"QuartIn", 0.5f, 0.0625f},
        {"QuartOut", 0.5f, 0.9375f},        {"QuartInOut", 0.25f, 0.03125f},
        {"QuartInOut", 0.75f, 0.96875f},    {"QuintIn", 0.5f, 0.03125f},
        {"QuintOut", 0.5f, 0.96875f},       {"QuintInOut", 0.25f, 0.015625f},
        {"QuintInOut", 0.75f, 0.984375f},   {"SineIn", 0.5f, 0.29289322f},
        {"SineOut", 0.5f, 0.70710677f},     {"SineInOut", 0.25f, 0.14644661f},
        {"SineInOut", 0.5f, 0.5f},          {"ExpoIn", 0.5f, 0.03125f - 0.001f},
        {"ExpoOut", 0.5f, 0.96875f},        {"ExpoInOut", 0.25f, 0.015625f},
        {"ExpoInOut", 0.75f, 0.984375f},    {"CircIn", 0.5f, 0.13397460f},
        {"CircOut", 0.5f, 0.86602540f},     {"CircInOut", 0.25f, 0.066987298f},
        {"CircInOut", 0.5f, 0.5f},          {"BackIn", 0.5f, -0.0876975f},
        {"BackOut", 0.5f, 1.0876975f},      {"BackInOut", 0.25f, -0.09968184f},
        {"BackInOut", 0.5f, 0.5f},          {"BounceOut", 0.5f, 0.765625f},
        {"BounceOut", 0.2f, 0.3025f},       {"BounceOut", 0.8f, 0.94f},
        {"BounceOut", 0.95f, 0.98453125f},  {"BounceIn", 0.5f, 0.234375f},
        {"BounceInOut", 0.25f, 0.1171875f}, {"BounceInOut", 0.75f, 0.8828125f},
    };
    std::vector<NamedCurve> curves = AllCurves();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " at " << c.t);
        auto it = std::find_if(curves.begin(), curves.end(),
                               [&](const NamedCurve& nc) { return nc.name == c.name; });
        // A name in the table that AllCurves does not list must stop the test here, since the next
        // line dereferences the iterator.
        ASSERT_NE(it, curves.end());
        EXPECT_NEAR(it->curve(c.t, 0, 1, 1), c.expected, 2e-6f);
    }
}

TEST(ZvEaseTest, StrongIsQuintAndTheLinearsAgree) {
    // The step 0.125 is exact in binary, so t reaches 2 without drift. For the spans with d = 1
    // and d = 0.25 this runs past the end, so the curves must agree there as well.
    for (float t = 0; t <= 2.0f; t += 0.125f) {
        for (const Span& s : kSpans) {
            SCOPED_TRACE(::testing::Message() << "t " << t << " d " << s.d);
            EXPECT_EQ(ZvEase::StrongIn(t, s.b, s.c, s.d), ZvEase::QuintIn(t, s.b, s.c, s.d));
            EXPECT_EQ(ZvEase::StrongOut(t, s.b, s.c, s.d), ZvEase::QuintOut(t, s.b, s.c, s.d));
            EXPECT_EQ(ZvEase::StrongInOut(t, s.b, s.c, s.d), ZvEase::QuintInOut(t, s.b, s.c, s.d));
            float linear = ZvEase::LinearNone(t, s.b, s.c, s.d);
            EXPECT_EQ(ZvEase::LinearIn(t, s.b, s.c, s.d), linear);
            EXPECT_EQ(ZvEase::LinearOut(t, s.b, s.c, s.d), linear);
            EXPECT_EQ(ZvEase::LinearInOut(t, s.b, s.c, s.d), linear);
        }
    }
}

// Over d = 500 the defaults are the period 150 (225 for InOut) and the amplitude c; an amplitude
// below |c| also falls back to c.
TEST(ZvEaseTest, ElasticDefaults) {
    // At t = 450 the time left is a tenth of d, so the factor is 2^-1. The sine is taken at (-50 -
    // 37.5) / 150 of a turn, which is -210 degrees and gives 0.5, hence -0.25. The shift 37.5 is a
    // quarter of the period 150.
    EXPECT_NEAR(ZvEase::ElasticIn(450, 0, 1, 500, 0, 0), -0.25f, 1e-6f);
    EXPECT_NEAR(ZvEase::ElasticOut(50, 0, 1, 500, 0, 0), 1.25f, 1e-6f);
    EXPECT_NEAR(ZvEase::ElasticInOut(250, 0, 1, 500, 0, 0), 0.5f, 1e-6f);
    // The times leave out 0 and 500, where the curve returns its end values whatever the period is
    // and a wrong default would go unnoticed.
    for (float t : {1.0f, 100.0f, 333.0f, 450.0f, 499.0f}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(ZvEase::ElasticIn(t, 0, 1, 500, 0, 0),
                  ZvEase::ElasticIn(t, 0, 1, 500, 0.5f, 150));
        EXPECT_EQ(ZvEase::ElasticOut(t, 0, 1, 500, 0, 0),
                  ZvEase::ElasticOut(t, 0, 1, 500, 0.5f, 150));
        EXPECT_EQ(ZvEase::ElasticInOut(t, 0, 1, 500, 0, 0),
                  ZvEase::ElasticInOut(t, 0, 1, 500, 0.5f, 225));
    }
}

// With a above |c| the phase shift is p / 2pi * asin(c / a): a = 2, c = 1, p = 150 gives 12.5.
TEST(ZvEaseTest, ElasticWithLargeAmplitude) {
    // 2 * 2^-1 * sin(37.5 / 150 turns) + 1
    EXPECT_NEAR(ZvEase::ElasticOut(50, 0, 1, 500, 2, 150), 2.0f, 1e-5f);
    // -(2 * 2^-1 * sin(-62.5 / 150 turns))
    EXPECT_NEAR(ZvEase::ElasticIn(450, 0, 1, 500, 2, 150), 0.5f, 1e-5f);
}

}  // namespace
