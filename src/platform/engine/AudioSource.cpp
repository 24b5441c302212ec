/*
 * Models playback as a clock. Play rewinds and starts it, Advance adds the elapsed time and ends
 * or wraps it, and Stop halts it where it is. Play and Stop each add a snapshot to one history
 * shared by all sources.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/History.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace platform::engine {

namespace {

History<AudioSource::Record>& Kept() {
    static History<AudioSource::Record> history;
    return history;
}

}  // namespace

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would hand it back unchanged: its comparisons are all
    // false.
    m_Volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    m_Time = 0.0f;
    m_Playing = m_Clip.Get() != nullptr;
    Keep("play");
}

void AudioSource::Stop() {
    m_Playing = false;
    Keep("stop");
}

void AudioSource::Advance(float deltaTime) {
    if (!m_Playing) {
        return;
    }
    const AudioClip* clip = m_Clip.Get();
    if (clip == nullptr) {
        m_Playing = false;  // the clip was released under it
        return;
    }
    m_Time += deltaTime;
    if (m_Time < clip->GetLength()) {
        return;
    }
    // With a length of 0.5 a time of 1.2 wraps to 0.2, keeping the overshoot. A looping clip of
    // length 0 skips fmod, which would give NaN, and stays playing.
    if (m_Loop && clip->GetLength() > 0.0f) {
        m_Time = std::fmod(m_Time, clip->GetLength());
    } else if (!m_Loop) {
        m_Playing = false;
    }
}

void AudioSource::Keep(const char* action) {
    const AudioClip* clip = m_Clip.Get();
    // Names are stored as text, so an entry stays readable after its node or clip is gone.
    Kept().Add({Time::GetFrameCount(), GetInstanceId(),
                GetNode() != nullptr ? GetNode()->GetName() : std::string(), action,
                clip != nullptr ? clip->GetName() : std::string(), m_Volume, m_Loop});
}

void AudioSource::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.ReadAsset<AudioClip>(json, "clip", m_Clip);
    ctx.Read(json, "loop", m_Loop);
    float volume = m_Volume;
    if (ctx.Read(json, "volume", volume)) {
        SetVolume(volume);
    }
}

std::vector<AudioSource::Record> AudioSource::GetHistory() {
    return Kept().Get();
}

void AudioSource::ClearHistory() {
    Kept().Clear();
}

}  // namespace platform::engine
