#pragma once
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace platform::ui {

// The toolkit's one-shot sound player, headless: nothing is heard, each clip counts as playing
// for its length of toolkit time, and every play is kept in order so tests can see what the
// windows played and how loud. Main thread only.
class Sounds {
public:
    struct Play {
        std::string clip;
        float volumeScale = 1.0f;
        // The toolkit volume when it started.
        float volume = 1.0f;
        double startTime = 0.0;
        // Its start plus its length, or the time StopAll cut it short.
        double endTime = 0.0;
    };

    // Plays the clip once at the toolkit volume times the volume scale.
    void PlayOneShot(const engine::AudioClip& clip, float volumeScale = 1.0f);
    // Every sound still playing ends now.
    void StopAll();
    void SetVolume(float volume) { m_Volume = volume; }
    float Volume() const { return m_Volume; }

    // Every sound played, the oldest first.
    const std::vector<Play>& Log() const { return m_Log; }
    // Sounds still playing, by clip name.
    std::vector<std::string> Playing() const;
    double Time() const { return m_Time; }

    // Toolkit time moves on.
    void Update(float dt) { m_Time += dt; }

private:
    std::vector<Play> m_Log;
    float m_Volume = 1.0f;
    double m_Time = 0.0;
};

}  // namespace platform::ui
