// Keyframed curves read from their file form and evaluated before, between and after their keys,
// and the particle values (MinMaxCurve) in each of their file forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/MinMaxCurve.h"
#include "platform/engine/ReadContext.h"

using namespace platform::engine;

namespace {

// Wraps the keys in an object because the reader looks them up by member name. A failed read marks
// the test as failed, but the curve is still returned and the caller goes on.
AnimationCurve ReadCurve(const std::string& keys) {
    Json doc = Json::parse(R"({"keys": )" + keys + "}");
    ReadContext ctx("curve", doc);
    AnimationCurve curve;
    EXPECT_TRUE(AnimationCurve::Read(doc, "keys", curve, ctx)) << ctx.GetError();
    return curve;
}

struct CurveCase {
    const char* what;
    const char* keys;
    float time;
    float expected;
};

// A key is [time, value] or [time, value, in tangent, out tangent], and a segment is a cubic
// Hermite curve. Flat tangents at 0.25 give 3 * 0.0625 - 2 * 0.015625 = 0.15625. With an out
// tangent of 2 and an in tangent of 2 between zeros, the result is 2 * 0.140625 - 2 * 0.046875 =
// 0.1875. Where keys share a time, the later one counts from that time on. Outside the keys the
// end values hold.
const CurveCase kCurveCases[] = {
    {"before the first key", "[[0, 0], [1, 2]]", -1.0f, 0.0f},
    {"two keys without tangents make a line", "[[0, 0], [1, 2]]", 0.25f, 0.5f},
    {"between", "[[0, 0], [1, 2]]", 0.5f, 1.0f},
    {"after the last key", "[[0, 0], [1, 2]]", 3.0f, 2.0f},
    {"three keys run straight from key to key", "[[0, 0], [1, 2], [3, 0]]", 2.0f, 1.0f},
    {"keys are sorted when read", "[[1, 2], [0, 0]]", 0.5f, 1.0f},
    {"flat tangents ease in and out", "[[0, 0, 0, 0], [1, 1, 0, 0]]", 0.25f, 0.15625f},
    {"tangents of the slope give the line", "[[0, 0, 1, 1], [1, 1, 1, 1]]", 0.25f, 0.25f},
    {"given tangents shape the segment", "[[0, 0, 0, 2], [1, 0, 2, 0]]", 0.25f, 0.1875f},
    {"one key everywhere", "[[2, 7]]", 0.0f, 7.0f},
    {"keys at one time: before the step", "[[0, 0], [1, 0], [1, 5], [2, 5]]", 0.999f, 0.0f},
    {"keys at one time: at the step", "[[0, 0], [1, 0], [1, 5], [2, 5]]", 1.0f, 5.0f},
    {"keys at one time: after the step", "[[0, 0], [1, 0], [1, 5], [2, 5]]", 1.5f, 5.0f},
    {"only keys at one time", "[[1, 3], [1, 4]]", 1.0f, 4.0f},
    {"no keys", "[]", 0.5f, 0.0f},
};

TEST(CurveTest, EvaluatesEveryCase) {
    for (const CurveCase& c : kCurveCases) {
        AnimationCurve curve = ReadCurve(c.keys);
        float value = curve.Evaluate(c.time);
        EXPECT_NEAR(value, c.expected, 1e-5f) << c.what;
        // Keys at one time span a segment of length 0, where a division by the length would give a
        // non-finite value.
        EXPECT_TRUE(std::isfinite(value)) << c.what;
    }
}

TEST(CurveTest, KeysWithoutTangentsTakeTheSlopeToTheirNeighbours) {
    AnimationCurve curve = ReadCurve("[[0, 0], [1, 2], [3, 0]]");
    ASSERT_EQ(curve.GetKeyCount(), 3);
    // Each side gets the slope of its own segment: (2 - 0) / (1 - 0) = 2 coming in and (0 - 2) /
    // (3 - 1) = -1 going out. They are not averaged, which is what keeps the segments straight.
    EXPECT_FLOAT_EQ(curve.GetKeys()[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.GetKeys()[1].outTangent, -1.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(AnimationCurve().GetKeyCount(), 0);
}

MinMaxCurve ReadValue(const std::string& value) {
    Json doc = Json::parse(R"({"value": )" + value + "}");
    ReadContext ctx("value", doc);
    MinMaxCurve curve;
    EXPECT_TRUE(MinMaxCurve::Read(doc, "value", curve, ctx)) << ctx.GetError();
    EXPECT_TRUE(ctx.CheckMembers(doc)) << ctx.GetError();
    return curve;
}

TEST(CurveTest, MinMaxCurvesComeFromEachFileForm) {
    MinMaxCurve constant = ReadValue("3");
    EXPECT_EQ(constant.GetMode(), MinMaxCurve::Mode::Constant);
    EXPECT_EQ(constant.GetConstant(), 3.0f);
    EXPECT_EQ(constant.GetLargest(), 3.0f);

    // The two values keep the order of the file, so the minimum may be above the maximum.
    // GetLargest can't rely on their names and has to compare them.
    MinMaxCurve two = ReadValue("[4, 1]");
    EXPECT_EQ(two.GetMode(), MinMaxCurve::Mode::TwoConstants);
    EXPECT_EQ(two.GetConstantMin(), 4.0f);
    EXPECT_EQ(two.GetConstantMax(), 1.0f);
    EXPECT_EQ(two.GetLargest(), 4.0f);

    MinMaxCurve curve = ReadValue(R"({"curve": [[0, 1], [1, 3]], "multiplier": 2})");
    EXPECT_EQ(curve.GetMode(), MinMaxCurve::Mode::Curve);
    EXPECT_EQ(curve.GetCurveMax().GetKeyCount(), 2);
    EXPECT_EQ(curve.GetCurveMin().GetKeyCount(), 0);
    EXPECT_EQ(curve.GetCurveMultiplier(), 2.0f);
    // The multiplier counts here: the highest key value 3 times 2 is 6.
    EXPECT_EQ(curve.GetLargest(), 6.0f);

    // "curve" is the upper curve and "curveMin" the lower, and having both selects the mode. The
    // largest value is sought in both: 5 comes from the lower one, while the upper holds only 1. A
    // missing multiplier counts as 1.
    MinMaxCurve curves = ReadValue(R"({"curve": [[0, 1]], "curveMin": [[0, 0], [1, 5]]})");
    EXPECT_EQ(curves.GetMode(), MinMaxCurve::Mode::TwoCurves);
    EXPECT_EQ(curves.GetCurveMin().GetKeyCount(), 2);
    EXPECT_EQ(curves.GetCurveMax().GetKeyCount(), 1);
    EXPECT_EQ(curves.GetCurveMultiplier(), 1.0f);
    EXPECT_EQ(curves.GetLargest(), 5.0f);
}

}  // namespace
