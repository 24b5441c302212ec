#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/AnimatedBehaviour.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

// A source that plays one clip at a volume, once or looping. Nothing is heard: a play lasts the
// clip's length in scaled engine time (or until Stop), and every play and stop is kept in the
// history that tests read.
class AudioSource final : public BehaviourOf<AudioSource, AnimatedBehaviour> {
public:
    struct Record {
        uint64_t frame = 0;
        int32_t componentId = 0;
        std::string node;
        // "play" or "stop".
        std::string action;
        // The clip's name; "" without a clip.
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
    };

    AudioClip* GetClip() const { return m_Clip.Get(); }
    void SetClip(const Ref<AudioClip>& clip) { m_Clip = clip; }
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float GetVolume() const { return m_Volume; }
    // Clamped into [0, 1] (not a number reads 0).
    void SetVolume(float volume);

    // From the start of the clip; without a clip nothing plays (the request is still kept).
    void Play();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    // Seconds into the clip.
    float GetTime() const { return m_Time; }

    // "clip" (an audio clip address), "loop", "volume".
    void ReadMembers(const Json& json, ReadContext& ctx);

    // Plays and stops of every source, oldest first (the newest EngineLog::kRecentMax).
    static std::vector<Record> GetHistory();
    static void ClearHistory();

    AudioSource() = default;
    // A copy has the clip, loop and volume and plays nothing yet.
    AudioSource(const AudioSource& other)
        : BehaviourOf(other),
          m_Clip(other.m_Clip),
          m_Loop(other.m_Loop),
          m_Volume(other.m_Volume) {}

protected:
    void Advance(float deltaTime) override;

private:
    void Keep(const char* action);

    Ref<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Volume = 1.0f;
    bool m_Playing = false;
    float m_Time = 0.0f;
};

}  // namespace platform::engine
