#include "platform/engine/Audio.h"

namespace platform::engine {

Audio& Audio::Instance() {
    static Audio audio;
    return audio;
}

void Audio::SetMuted(bool muted) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Muted = muted;
    m_Changes.emplace_back(muted ? "mute" : "unmute");
}

bool Audio::IsMuted() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Muted;
}

void Audio::PlayMusic() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Muted) {
        return;
    }
    m_MusicPlaying = true;
    m_Changes.emplace_back("music on");
}

void Audio::StopMusic() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MusicPlaying = false;
    m_Changes.emplace_back("music off");
}

bool Audio::IsMusicPlaying() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_MusicPlaying;
}

std::vector<std::string> Audio::Changes() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Changes;
}

void Audio::Reset() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Muted = false;
    m_MusicPlaying = false;
    m_Changes.clear();
}

}  // namespace platform::engine
