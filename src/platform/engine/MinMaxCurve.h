#pragma once
#include <string_view>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// A particle property's value: a constant, a random pick between two constants, a curve or a
// pick between two curves, each curve scaled by the multiplier.
class MinMaxCurve {
public:
    enum class Mode { Constant, TwoConstants, Curve, TwoCurves };

    MinMaxCurve() = default;
    explicit MinMaxCurve(float constant) : m_Max(constant) {}
    MinMaxCurve(float min, float max) : m_Mode(Mode::TwoConstants), m_Min(min), m_Max(max) {}
    MinMaxCurve(float multiplier, AnimationCurve curve)
        : m_Mode(Mode::Curve), m_Multiplier(multiplier), m_CurveMax(std::move(curve)) {}
    MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
        : m_Mode(Mode::TwoCurves),
          m_Multiplier(multiplier),
          m_CurveMin(std::move(min)),
          m_CurveMax(std::move(max)) {}

    Mode GetMode() const { return m_Mode; }
    // The constant of Constant mode (the maximum's slot, as the engine keeps it).
    float GetConstant() const { return m_Max; }
    float GetConstantMin() const { return m_Min; }
    float GetConstantMax() const { return m_Max; }
    // Empty outside the curve modes (the minimum also in Curve mode).
    const AnimationCurve& GetCurveMin() const { return m_CurveMin; }
    const AnimationCurve& GetCurveMax() const { return m_CurveMax; }
    float GetCurveMultiplier() const { return m_Multiplier; }
    // The largest value it can take: the larger constant, or the largest key value times the
    // multiplier (0 for curves without keys).
    float GetLargest() const;

    // A number (Constant), [min, max] (TwoConstants), or {"curve": keys, "curveMin": keys,
    // "multiplier": number (1)} (Curve, or TwoCurves with "curveMin").
    static bool Read(const Json& object, std::string_view member, MinMaxCurve& curve,
                     ReadContext& ctx);

private:
    Mode m_Mode = Mode::Constant;
    float m_Min = 0.0f;
    float m_Max = 0.0f;
    float m_Multiplier = 1.0f;
    AnimationCurve m_CurveMin;
    AnimationCurve m_CurveMax;
};

}  // namespace platform::engine
