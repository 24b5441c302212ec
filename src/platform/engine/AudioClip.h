#pragma once
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// A sound asset. Nothing is decoded: its length comes from a tiny JSON body, or is half a second
// for any other bytes.
class AudioClip final : public Object {
public:
    static constexpr float kDefaultLength = 0.5f;

    AudioClip() = default;
    AudioClip(std::string name, float length) : Object(std::move(name)), m_Length(length) {}

    // Seconds.
    float GetLength() const { return m_Length; }

    // The bytes as {"length": seconds (0 or more)}, else kDefaultLength.
    static std::unique_ptr<AudioClip> Read(const Json& doc, ReadContext& ctx);

private:
    float m_Length = kDefaultLength;
};

}  // namespace platform::engine
