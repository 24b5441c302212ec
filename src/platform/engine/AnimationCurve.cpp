/*
 * Holds a value over time as sorted keys and blends between the two keys around the asked time.
 * Both ways of building a curve pass through the sorting constructor, and Evaluate's binary search
 * depends on that order. Read turns JSON rows into keys, and takes tangents from the rows or lets
 * Linear derive them.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform::engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const auto& [time, value] : points) {
        keys.push_back({time, value, 0.0f, 0.0f});
    }
    // Sorting comes first, so the slopes below join neighbours in time, whatever order the points
    // were given in.
    AnimationCurve curve(std::move(keys));
    std::vector<Keyframe>& k = curve.m_Keys;
    // The slope of the segment from key i to key i + 1; a segment of no length is flat.
    auto slope = [&k](std::size_t i) {
        float span = k[i + 1].time - k[i].time;
        return span > 0.0f ? (k[i + 1].value - k[i].value) / span : 0.0f;
    };
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        float s = slope(i);
        k[i].outTangent = s;
        k[i + 1].inTangent = s;
    }
    // Evaluate clamps outside the keys and so never reads these two outer tangents; they are
    // filled for callers of GetKeys.
    if (k.size() >= 2) {
        k.front().inTangent = k.front().outTangent;
        k.back().outTangent = k.back().inTangent;
    }
    return curve;
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) {
        return 0.0f;
    }
    // NaN compares false with every key and would otherwise come out as the last value. Past this
    // test at least one key is at or before the time, so next - 1 below exists.
    if (std::isnan(time) || time < m_Keys.front().time) {
        return m_Keys.front().value;
    }
    // The first key after the time, and the last one at or before it: a segment of positive
    // length, so keys at one time are a step.
    auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    if (next == m_Keys.end()) {
        return m_Keys.back().value;
    }
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    // Tangents are slopes per unit of time, so span scales them to the segment. Keys (0, 0) and
    // (2, 4) with slope 2, at time 1: u = 0.5, and 0 + 0.5 + 2 - 0.5 = 2, the straight line's
    // midpoint.
    float u = (time - a.time) / span;
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h01 = -2.0f * u3 + 3.0f * u2;
    float h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

bool AnimationCurve::Read(const Json& object, std::string_view member, AnimationCurve& curve,
                          ReadContext& ctx) {
    std::vector<std::vector<float>> rows;
    if (!ctx.Read(object, member, rows)) {
        return false;
    }
    const Json& list = *object.find(member);
    std::vector<std::pair<float, float>> points;
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<float>& row = rows[i];
        // The first row settles the kind: once one list has an entry, a row of the other kind
        // falls through to the error. An empty list passes and gives a curve without keys.
        if (row.size() == 2 && keys.empty()) {
            points.emplace_back(row[0], row[1]);
        } else if (row.size() == 4 && points.empty()) {
            keys.push_back({row[0], row[1], row[2], row[3]});
        } else {
            ctx.Fail(list, std::to_string(i),
                     row.size() == 2 || row.size() == 4
                         ? "expected every key with tangents or every key without"
                         : "expected a key [time, value] or [time, value, inTangent, outTangent]");
            return false;
        }
    }
    curve = keys.empty() ? Linear(points) : AnimationCurve(std::move(keys));
    return true;
}

}  // namespace platform::engine
