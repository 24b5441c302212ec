/*
 * Keeps the settings and play clock of a particle system. Awake ensures the node has a renderer
 * and may start play, after which Advance moves the clock and ends a run that does not loop.
 * ReadMembers fills the settings from JSON and makes the same renderer check.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/Node.h"
#include "platform/engine/ParticleRenderer.h"

namespace platform::engine {

// The play flag, clock and stop count are not listed, so a copy gets their defaults.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : BehaviourOf(other),
      m_Loop(other.m_Loop),
      m_Duration(other.m_Duration),
      m_StartLifetime(other.m_StartLifetime),
      m_StartDelay(other.m_StartDelay),
      m_SimulationSpeed(other.m_SimulationSpeed),
      m_EmissionEnabled(other.m_EmissionEnabled),
      m_RateOverTime(other.m_RateOverTime),
      m_PlayOnAwake(other.m_PlayOnAwake) {}

void ParticleSystem::Play() {
    if (!m_Playing) {
        m_Playing = true;
        m_Time = 0.0f;
    }
}

void ParticleSystem::Stop() {
    m_Playing = false;
    // Counts every call, even when nothing was playing; a run that ends by itself in Advance adds
    // nothing.
    ++m_StopCount;
}

ParticleRenderer* ParticleSystem::EnsureRenderer() {
    Node* node = GetNode();
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* renderer = node->GetComponent<ParticleRenderer>()) {
        return renderer;
    }
    return node->AddComponent<ParticleRenderer>();
}

void ParticleSystem::Awake() {
    EnsureRenderer();
    if (m_PlayOnAwake) {
        Play();
    }
}

void ParticleSystem::Advance(float deltaTime) {
    // The clock stands still while looping, so switching looping off mid-play counts the full
    // length from where it stood.
    if (!m_Playing || m_Loop) {
        return;
    }
    m_Time += deltaTime * m_SimulationSpeed;
    // With a duration of 5 and a largest lifetime of 5, play ends at 10 simulated seconds, which
    // at speed 2 is 5 seconds of delta time.
    if (m_Time >= m_Duration + m_StartLifetime.GetLargest()) {
        m_Playing = false;
    }
}

void ParticleSystem::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.Read(json, "loop", m_Loop);
    ctx.Read(json, "duration", m_Duration);
    MinMaxCurve::Read(json, "startLifetime", m_StartLifetime, ctx);
    MinMaxCurve::Read(json, "startDelay", m_StartDelay, ctx);
    ctx.Read(json, "simulationSpeed", m_SimulationSpeed);
    if (const Json* emission = ctx.Take(json, "emission")) {
        if (!emission->is_object()) {
            ctx.Fail(json, "emission", "expected {\"enabled\", \"rateOverTime\"}");
        } else {
            ctx.Read(*emission, "enabled", m_EmissionEnabled);
            MinMaxCurve::Read(*emission, "rateOverTime", m_RateOverTime, ctx);
            ctx.CheckMembers(*emission);
        }
    }
    ctx.Read(json, "playOnAwake", m_PlayOnAwake);
    EnsureRenderer();
}

}  // namespace platform::engine
