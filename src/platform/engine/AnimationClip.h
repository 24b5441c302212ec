#pragma once
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// An animation clip: a name, a length and whether it loops. No curves: the game reads names,
// lengths and play states, never a pose.
class AnimationClip final : public Object {
public:
    static constexpr const char* kFormat = "clip/1";

    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop)
        : Object(std::move(name)), m_Length(length), m_Loop(loop) {}

    float GetLength() const { return m_Length; }
    bool IsLooping() const { return m_Loop; }

    // {"format": "clip/1", "length": seconds (0 or more), "loop": bool}; named by its address
    // unless it has a "name".
    static std::unique_ptr<AnimationClip> Read(const Json& doc, ReadContext& ctx);

private:
    float m_Length = 0.0f;
    bool m_Loop = false;
};

}  // namespace platform::engine
