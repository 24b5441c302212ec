#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace platform::engine {

// The engine's sound output, headless: whether the sound channels are muted and whether the
// background music plays. Nothing is heard; every change is recorded so tests can see whether
// the sound was touched at all.
class Audio {
public:
    static Audio& Instance();

    void SetMuted(bool muted);
    bool IsMuted() const;
    // The background music; a muted output keeps it stopped.
    void PlayMusic();
    void StopMusic();
    bool IsMusicPlaying() const;

    // Every change in order: "mute", "unmute", "music on", "music off"; the newest
    // EngineLog::kRecentMax are kept.
    std::vector<std::string> Changes() const;
    // Unmuted, no music, nothing recorded (test teardown).
    void Reset();

private:
    Audio() = default;
    void Record(const char* change);

    mutable std::mutex m_Lock;
    bool m_Muted = false;
    bool m_MusicPlaying = false;
    std::vector<std::string> m_Changes;
};

}  // namespace platform::engine
