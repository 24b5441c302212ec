#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AnimatedBehaviour.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace platform::engine {

// Plays a controller's states by the hash of their names, at once or by a cross-fade. Normalized
// time grows in each animation step by the scaled frame time times the speed over the state's
// length, past 1 whether it loops or not; a state of length 0 reads 1 from its first step.
// During a cross-fade the source stays current and the target is the next state; when the
// transition has run, the target is current at (time since it began) / its length + offset.
class Animator final : public BehaviourOf<Animator, AnimatedBehaviour> {
public:
    struct StateInfo {
        // 0 when there is no such state.
        int32_t shortNameHash = 0;
        float normalizedTime = 0.0f;
        float length = 0.0f;
        bool loop = false;
    };
    struct Request {
        uint64_t frame = 0;
        int32_t componentId = 0;
        // "play", "crossfade", "ignored" (an unknown state or layer, or no controller), "stop".
        std::string action;
        int32_t state = 0;
        // The normalized time of a play, the normalized duration of a cross-fade.
        float value = 0.0f;
    };

    // FNV-1a (32 bits) of the UTF-8 name.
    static int32_t StringToHash(std::string_view name);

    AnimatorController* GetController() const { return m_Controller.Get(); }
    // Starts again with no state playing, and the controller's parameter defaults.
    void SetController(const Ref<AnimatorController>& controller);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool HasState(int layer, int32_t hash) const;

    // The state is current at once at that normalized time (not finite: 0, with a warning); an
    // unknown state is ignored and recorded. Cancels a cross-fade.
    void Play(int32_t hash, int layer = 0, float normalizedTime = 0.0f);
    // A transition of normalizedDuration x the current state's length (0 without one); a
    // negative or non-finite duration is immediate. A new cross-fade replaces the target.
    void CrossFade(int32_t hash, float normalizedDuration, int layer = 0,
                   float normalizedOffset = 0.0f);
    // No advance until the next Play or CrossFade.
    void StopPlayback();

    StateInfo GetCurrentState(int layer = 0) const;
    // The target of a running cross-fade; a zero hash when none runs.
    StateInfo GetNextState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    void SetFloat(const std::string& name, float value);
    // 0 for a parameter never set that the controller does not declare.
    float GetFloat(const std::string& name) const;

    // "controller": a controller address.
    void ReadMembers(const Json& json, ReadContext& ctx);
    void VisitRefs(RefVisitor& visitor) override { visitor(m_Controller); }

    // Requests of every animator, oldest first (the newest EngineLog::kRecentMax).
    static std::vector<Request> GetRequests();
    static void ClearRequests();

    Animator() = default;
    // A copy plays nothing yet.
    Animator(const Animator& other);

protected:
    void Advance(float deltaTime) override;

private:
    struct Playing {
        // Indices into the layer's states; -1 for none.
        int current = -1;
        float time = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float offset = 0.0f;
    };

    const AnimatorController::State* StateAt(int layer, int index) const;
    int IndexOf(int layer, int32_t hash) const;
    StateInfo Info(int layer, int index, float time) const;
    void Enter(int layer, int index);
    void Keep(const char* action, int32_t state, float value);
    float Finite(float value, const char* call);

    Ref<AnimatorController> m_Controller;
    float m_Speed = 1.0f;
    bool m_Stopped = false;
    std::vector<Playing> m_Layers;
    std::vector<std::pair<std::string, float>> m_Floats;
};

}  // namespace platform::engine
