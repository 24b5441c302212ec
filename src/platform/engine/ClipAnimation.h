#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/AnimatedBehaviour.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace platform::engine {

// The clip-list animation component: clips by name, in the order they were added, one playing at
// a time. A playing clip advances by the scaled frame time in each animation step; one that does
// not loop stops when its time reaches its length, a looping one at Stop.
class ClipAnimation final : public BehaviourOf<ClipAnimation, AnimatedBehaviour> {
public:
    struct Request {
        uint64_t frame = 0;
        int32_t componentId = 0;
        // "play" or "stop".
        std::string action;
        std::string name;
    };
    struct State {
        std::string name;
        float length = 0.0f;
    };

    // Under the name (a clip already there under it is replaced in its place); a null clip is
    // refused with a warning.
    bool AddClip(const Ref<AnimationClip>& clip, const std::string& name);
    // Null when there is no clip of that name (or it was released).
    AnimationClip* GetClip(const std::string& name) const;
    // (name, clip length) in insertion order.
    std::vector<State> GetStates() const;
    int GetClipCount() const { return static_cast<int>(m_Clips.size()); }

    // Stops what played and plays the clip from its start; false without such a clip.
    bool Play(const std::string& name);
    // The first clip; false without clips.
    bool PlayDefault();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    // The clip that plays or played last; "" before any.
    const std::string& GetPlayingName() const { return m_PlayingName; }
    // Seconds into the playing clip.
    float GetTime() const { return m_Time; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // "clips" ([{"name", "clip": clip address}]) and "playOnAwake" (the first clip; false).
    void ReadMembers(const Json& json, ReadContext& ctx);
    void VisitRefs(RefVisitor& visitor) override;

    // Plays and stops of every clip animation, oldest first (the newest EngineLog::kRecentMax).
    static std::vector<Request> GetRequests();
    static void ClearRequests();

    ClipAnimation() = default;
    // A copy has the clips and plays nothing yet.
    ClipAnimation(const ClipAnimation& other)
        : BehaviourOf(other), m_Clips(other.m_Clips), m_PlayOnAwake(other.m_PlayOnAwake) {}

protected:
    void Awake() override;
    void Advance(float deltaTime) override;

private:
    void Keep(const char* action, const std::string& name);

    std::vector<std::pair<std::string, Ref<AnimationClip>>> m_Clips;
    bool m_PlayOnAwake = false;
    bool m_Playing = false;
    std::string m_PlayingName;
    float m_Time = 0.0f;
};

}  // namespace platform::engine
