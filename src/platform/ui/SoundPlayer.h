#pragma once
#include <string>
#include <vector>

namespace platform::ui {

// The UI toolkit's one-shot sound player, headless: nothing is heard; every sound it was asked
// to play is kept in order so tests can see what the windows played. Main thread only.
class SoundPlayer {
public:
    struct Play {
        std::string clip;
        float volumeScale = 1.0f;
        bool operator==(const Play&) const = default;
    };

    static SoundPlayer& Instance();

    // Plays the clip once at the volume scale.
    void PlayOneShot(const std::string& clip, float volumeScale);
    // Every sound played, the oldest first.
    const std::vector<Play>& GetPlays() const { return m_Plays; }

    // Nothing played (test teardown).
    void Reset() { m_Plays.clear(); }

private:
    SoundPlayer() = default;

    std::vector<Play> m_Plays;
};

}  // namespace platform::ui
