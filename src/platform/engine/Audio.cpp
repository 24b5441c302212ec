/*
 * Keeps two flags and a bounded list of changes behind one mutex. The public members take the lock
 * and then call Record, so a flag and its entry change together.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/EngineLog.h"

namespace platform::engine {

Audio& Audio::Instance() {
    static Audio audio;
    return audio;
}

// The caller must hold m_Lock; taking it again here would deadlock, as std::mutex is not
// recursive.
void Audio::Record(const char* change) {
    m_Changes.emplace_back(change);
    if (m_Changes.size() > EngineLog::kRecentMax) {
        m_Changes.erase(m_Changes.begin());
    }
}

void Audio::SetMuted(bool muted) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Muted = muted;
    // Recorded even when the flag already had this value.
    Record(muted ? "mute" : "unmute");
}

bool Audio::IsMuted() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Muted;
}

void Audio::PlayMusic() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A request refused while muted leaves no entry either.
    if (m_Muted) {
        return;
    }
    m_MusicPlaying = true;
    Record("music on");
}

void Audio::StopMusic() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_MusicPlaying = false;
    Record("music off");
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
