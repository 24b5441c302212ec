#pragma once

#include "platform/engine/AnimatedBehaviour.h"
#include "platform/engine/MinMaxCurve.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

class ParticleRenderer;

// A particle system's settings and play state; nothing is simulated. It plays until Stop, or,
// when it does not loop, until its duration plus the largest start lifetime have passed in
// scaled engine time times its simulation speed. Each system has a ParticleRenderer on its node
// (made with it when missing).
class ParticleSystem final : public BehaviourOf<ParticleSystem, AnimatedBehaviour> {
public:
    bool IsLooping() const { return m_Loop; }
    void SetLooping(bool loop) { m_Loop = loop; }
    float GetDuration() const { return m_Duration; }
    void SetDuration(float seconds) { m_Duration = seconds; }
    const MinMaxCurve& GetStartLifetime() const { return m_StartLifetime; }
    void SetStartLifetime(const MinMaxCurve& curve) { m_StartLifetime = curve; }
    const MinMaxCurve& GetStartDelay() const { return m_StartDelay; }
    void SetStartDelay(const MinMaxCurve& curve) { m_StartDelay = curve; }
    float GetSimulationSpeed() const { return m_SimulationSpeed; }
    void SetSimulationSpeed(float speed) { m_SimulationSpeed = speed; }
    bool IsEmissionEnabled() const { return m_EmissionEnabled; }
    void SetEmissionEnabled(bool enabled) { m_EmissionEnabled = enabled; }
    const MinMaxCurve& GetRateOverTime() const { return m_RateOverTime; }
    void SetRateOverTime(const MinMaxCurve& curve) { m_RateOverTime = curve; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }

    // From the start unless it plays already.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    // Stop calls so far.
    int GetStopCount() const { return m_StopCount; }
    // Seconds of simulated time since Play.
    float GetTime() const { return m_Time; }

    // The node's ParticleRenderer, made when missing; null without a node.
    ParticleRenderer* EnsureRenderer();

    // "loop", "duration", "startLifetime", "startDelay", "simulationSpeed", "emission"
    // ({"enabled", "rateOverTime"}), "playOnAwake".
    void ReadMembers(const Json& json, ReadContext& ctx);

    ParticleSystem() = default;
    // A copy has the settings and plays nothing yet.
    ParticleSystem(const ParticleSystem& other);

protected:
    void Awake() override;
    void Advance(float deltaTime) override;

private:
    bool m_Loop = true;
    float m_Duration = 5.0f;
    MinMaxCurve m_StartLifetime{5.0f};
    MinMaxCurve m_StartDelay{0.0f};
    float m_SimulationSpeed = 1.0f;
    bool m_EmissionEnabled = true;
    MinMaxCurve m_RateOverTime{10.0f};
    bool m_PlayOnAwake = true;
    bool m_Playing = false;
    float m_Time = 0.0f;
    int m_StopCount = 0;
};

}  // namespace platform::engine
