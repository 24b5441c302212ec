/*
 * Reads a particle value from JSON in one of its accepted shapes and works out the largest value
 * it can reach. Read picks the mode from the JSON type and assigns the output only after
 * everything has parsed, so a failed or absent member leaves the caller's curve as it was.
 */
#include "platform/engine/MinMaxCurve.h"

#include <algorithm>
#include <string>

namespace platform::engine {

float MinMaxCurve::GetLargest() const {
    switch (m_Mode) {
        case Mode::Constant:
            return m_Max;
        case Mode::TwoConstants:
            return std::max(m_Min, m_Max);
        case Mode::Curve:
        case Mode::TwoCurves:
            break;
    }
    bool any = false;
    float largest = 0.0f;
    for (const AnimationCurve* curve : {&m_CurveMin, &m_CurveMax}) {
        for (const AnimationCurve::Keyframe& key : curve->GetKeys()) {
            // Scaling comes before comparing because a negative multiplier reverses the order:
            // keys 1 and 3 with -1 give -1, not -3.
            float value = key.value * m_Multiplier;
            // The first key replaces the starting 0, so a curve that stays below zero reports its
            // own negative maximum.
            largest = any ? std::max(largest, value) : value;
            any = true;
        }
    }
    return largest;
}

bool MinMaxCurve::Read(const Json& object, std::string_view member, MinMaxCurve& curve,
                       ReadContext& ctx) {
    if (!object.is_object() || !ctx.Ok()) {
        return false;
    }
    auto found = object.find(member);
    // An absent member returns false without recording a failure.
    if (found == object.end()) {
        return false;
    }
    const Json* value = &*found;
    if (value->is_number()) {
        float constant = 0.0f;
        if (!ctx.Read(object, member, constant)) {
            return false;
        }
        curve = MinMaxCurve(constant);
        return true;
    }
    if (value->is_array()) {
        Vec2 range;
        if (!ctx.Read(object, member, range)) {
            return false;
        }
        curve = MinMaxCurve(range.x, range.y);
        return true;
    }
    ctx.Take(object, member);
    if (!value->is_object()) {
        ctx.Fail(object, member, "expected a number, [min, max] or a curve record");
        return false;
    }
    AnimationCurve max;
    AnimationCurve min;
    float multiplier = 1.0f;
    bool hasMax = AnimationCurve::Read(*value, "curve", max, ctx);
    bool hasMin = AnimationCurve::Read(*value, "curveMin", min, ctx);
    ctx.Read(*value, "multiplier", multiplier);
    // A missing curve is reported only when nothing has failed before it.
    if (ctx.Ok() && !hasMax) {
        ctx.Fail(*value, "curve", "missing, expected a list of keys");
    }
    if (!ctx.CheckMembers(*value) || !ctx.Ok()) {
        return false;
    }
    curve = hasMin ? MinMaxCurve(multiplier, std::move(min), std::move(max))
                   : MinMaxCurve(multiplier, std::move(max));
    return true;
}

}  // namespace platform::engine
