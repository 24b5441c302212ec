/*
 * Runs one playback record per controller layer, holding indices into that layer's states. Play
 * and CrossFade look a state up by hash, write the record, log the request and then notify the
 * state's behaviours; Advance moves the records on, and the getters turn them back into state
 * data. The records fit only the controller they were made for, so SetController rebuilds them.
 * The request log is shared by all animators.
 */
#include "platform/engine/Animator.h"

#include <cmath>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/History.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace platform::engine {

namespace {

History<Animator::Request>& Kept() {
    static History<Animator::Request> history;
    return history;
}

// Seconds as normalized time of a state; a state of length 0 reads 1 instead of dividing by 0.
float Normalized(float seconds, float length) {
    return length > 0.0f ? seconds / length : 1.0f;
}

}  // namespace

// The cast to uint8_t keeps bytes above 127 from being sign-extended where char is signed, which
// would change the hash. The arithmetic is unsigned because it must wrap at 32 bits.
int32_t Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

// Layers and parameter values are not taken from the other animator: SetController makes empty
// layers and reloads the controller's defaults. Only the controller and the speed carry over.
Animator::Animator(const Animator& other)
    : BehaviourOf(other), m_Controller(other.m_Controller), m_Speed(other.m_Speed) {
    SetController(m_Controller);
}

// Old state indices would point into the wrong controller's lists, so every layer starts again at
// -1. A null controller leaves no layers, and each later Play or CrossFade is then logged as
// ignored.
void Animator::SetController(const Ref<AnimatorController>& controller) {
    m_Controller = controller;
    m_Stopped = false;
    m_Layers.clear();
    m_Floats.clear();
    if (const AnimatorController* c = controller.Get()) {
        m_Layers.resize(static_cast<std::size_t>(c->GetLayerCount()));
        for (const AnimatorController::Parameter& parameter : c->GetParameters()) {
            m_Floats.emplace_back(parameter.name, parameter.value);
        }
    }
}

// Null stands for "no state" and covers the index -1 of an empty slot. The layer has to exist both
// in the controller and in m_Layers, which was sized when the controller was set.
const AnimatorController::State* Animator::StateAt(int layer, int index) const {
    const AnimatorController* c = m_Controller.Get();
    if (c == nullptr || index < 0 || layer < 0 || layer >= c->GetLayerCount() ||
        static_cast<std::size_t>(layer) >= m_Layers.size()) {
        return nullptr;
    }
    const auto& states = c->GetLayers()[static_cast<std::size_t>(layer)].states;
    return static_cast<std::size_t>(index) < states.size()
               ? &states[static_cast<std::size_t>(index)]
               : nullptr;
}

// A result of 0 or more also proves that the layer is in range, which Play and CrossFade rely on
// when they index m_Layers without a check of their own.
int Animator::IndexOf(int layer, int32_t hash) const {
    const AnimatorController* c = m_Controller.Get();
    if (c == nullptr || layer < 0 || layer >= c->GetLayerCount() ||
        static_cast<std::size_t>(layer) >= m_Layers.size()) {
        return -1;
    }
    const auto& states = c->GetLayers()[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Animator::HasState(int layer, int32_t hash) const {
    return IndexOf(layer, hash) >= 0;
}

// A NaN or infinite start would stay in the record for good, since Advance only adds to it.
float Animator::Finite(float value, const char* call) {
    if (std::isfinite(value)) {
        return value;
    }
    std::string node = GetNode() != nullptr ? GetNode()->GetName() : std::string();
    EngineLog::Instance().Write(EngineLog::Severity::Warning,
                                std::string("Animator.") + call + " on " + node +
                                    ": normalized time is not a finite number; starting at 0");
    return 0.0f;
}

// Play and CrossFade call this last, once the record is written. A behaviour that starts another
// state from OnStateEnter therefore sees the new state, and its own request is not overwritten
// afterwards.
void Animator::Enter(int layer, int index) {
    const AnimatorController::State* state = StateAt(layer, index);
    if (state == nullptr) {
        return;
    }
    // Behaviours may play other states; they are called on the ones listed now.
    for (const auto& behaviour : state->behaviours) {
        StateBehaviour* b = behaviour.get();
        Guarded("OnStateEnter", [this, b] { b->OnStateEnter(*this); });
    }
}

void Animator::Play(int32_t hash, int layer, float normalizedTime) {
    int index = IndexOf(layer, hash);
    if (index < 0) {
        Keep("ignored", hash, normalizedTime);
        return;
    }
    float time = Finite(normalizedTime, "Play");
    Playing& playing = m_Layers[static_cast<std::size_t>(layer)];
    playing = Playing{};
    playing.current = index;
    playing.time = time;
    m_Stopped = false;
    Keep("play", hash, time);
    Enter(layer, index);
}

void Animator::CrossFade(int32_t hash, float normalizedDuration, int layer,
                         float normalizedOffset) {
    int index = IndexOf(layer, hash);
    if (index < 0) {
        Keep("ignored", hash, normalizedDuration);
        return;
    }
    float offset = Finite(normalizedOffset, "CrossFade");
    Playing& playing = m_Layers[static_cast<std::size_t>(layer)];
    const AnimatorController::State* source = StateAt(layer, playing.current);
    // The fade is measured in the current state's length: 0.25 of a 2 second state is 0.5 seconds.
    // With no current state, or one of length 0, the result is 0 and the switch below is
    // immediate.
    float seconds = source != nullptr && std::isfinite(normalizedDuration) && normalizedDuration > 0
                        ? normalizedDuration * source->length
                        : 0.0f;
    m_Stopped = false;
    Keep("crossfade", hash, normalizedDuration);
    if (source == nullptr || !(seconds > 0.0f)) {
        playing = Playing{};
        playing.current = index;
        playing.time = offset;
    } else {
        // current and time are left alone, so the source plays on during the fade. A second fade
        // started meanwhile still measures from that same source, not from the target it replaces.
        playing.next = index;
        playing.elapsed = 0.0f;
        playing.duration = seconds;
        playing.offset = offset;
        playing.nextTime = offset;
    }
    Enter(layer, index);
}

// The records keep their positions, so the getters still report them. One flag covers all layers:
// a successful Play or CrossFade on one layer sets every layer moving again.
void Animator::StopPlayback() {
    m_Stopped = true;
    Keep("stop", 0, 0.0f);
}

void Animator::Advance(float deltaTime) {
    if (m_Stopped || !m_Controller) {
        return;
    }
    float step = deltaTime * m_Speed;
    for (std::size_t layer = 0; layer < m_Layers.size(); ++layer) {
        Playing& playing = m_Layers[layer];
        const AnimatorController::State* current =
            StateAt(static_cast<int>(layer), playing.current);
        // A layer without a current state has no fade to run either, because CrossFade switches at
        // once when there is no source.
        if (current == nullptr) {
            continue;
        }
        playing.time = current->length > 0.0f ? playing.time + step / current->length : 1.0f;
        const AnimatorController::State* next = StateAt(static_cast<int>(layer), playing.next);
        if (next == nullptr) {
            continue;
        }
        playing.elapsed += step;
        float target =
            next->length > 0.0f ? Normalized(playing.elapsed, next->length) + playing.offset : 1.0f;
        // The target's time comes from the whole elapsed time, so overshoot is kept. A 0.5 second
        // fade to a 2 second state with offset 0.1, ending at elapsed 0.6, gives 0.6 / 2 + 0.1 =
        // 0.4. Behaviours are not called here, as they were told when the fade began.
        if (playing.elapsed >= playing.duration) {
            // The index has to be saved before the reset below clears next.
            int index = playing.next;
            playing = Playing{};
            playing.current = index;
            playing.time = target;
        } else {
            playing.nextTime = target;
        }
    }
}

Animator::StateInfo Animator::Info(int layer, int index, float time) const {
    const AnimatorController::State* state = StateAt(layer, index);
    if (state == nullptr) {
        return {};
    }
    return {state->hash, time, state->length, state->loop};
}

Animator::StateInfo Animator::GetCurrentState(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_Layers.size()) {
        return {};
    }
    const Playing& playing = m_Layers[static_cast<std::size_t>(layer)];
    return Info(layer, playing.current, playing.time);
}

Animator::StateInfo Animator::GetNextState(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= m_Layers.size()) {
        return {};
    }
    const Playing& playing = m_Layers[static_cast<std::size_t>(layer)];
    return Info(layer, playing.next, playing.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return GetNextState(layer).shortNameHash != 0;
}

// A name the controller does not declare is added, and lasts until SetController clears the list.
void Animator::SetFloat(const std::string& name, float value) {
    for (auto& [held, v] : m_Floats) {
        if (held == name) {
            v = value;
            return;
        }
    }
    m_Floats.emplace_back(name, value);
}

float Animator::GetFloat(const std::string& name) const {
    for (const auto& [held, v] : m_Floats) {
        if (held == name) {
            return v;
        }
    }
    return 0.0f;
}

void Animator::Keep(const char* action, int32_t state, float value) {
    Kept().Add({Time::GetFrameCount(), GetInstanceId(), action, state, value});
}

// When the controller is absent or fails to read, the present one stays and its playback is not
// reset.
void Animator::ReadMembers(const Json& json, ReadContext& ctx) {
    Ref<AnimatorController> controller;
    if (ctx.ReadAsset<AnimatorController>(json, "controller", controller)) {
        SetController(controller);
    }
}

std::vector<Animator::Request> Animator::GetRequests() {
    return Kept().Get();
}

void Animator::ClearRequests() {
    Kept().Clear();
}

}  // namespace platform::engine
