#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/ReadContext.h"

namespace platform::engine {

// A curve of keys evaluated by cubic Hermite segments and clamped outside its keys; no keys
// evaluate to 0. Keys are kept sorted by time; keys at one time make a step (the later one
// holds from that time), so nothing divides by zero.
class AnimationCurve {
public:
    struct Keyframe {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    // Sorted by time (keys at one time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Keys without tangents: each takes the slope to its neighbours, so the curve runs straight
    // from key to key.
    static AnimationCurve Linear(const std::vector<std::pair<float, float>>& points);

    int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }
    const std::vector<Keyframe>& GetKeys() const { return m_Keys; }
    float Evaluate(float time) const;

    // A list of keys, each [time, value] or [time, value, inTangent, outTangent] (not both kinds
    // in one list); false (an error, or absent) leaves the curve as it was.
    static bool Read(const Json& object, std::string_view member, AnimationCurve& curve,
                     ReadContext& ctx);

private:
    std::vector<Keyframe> m_Keys;
};

}  // namespace platform::engine
