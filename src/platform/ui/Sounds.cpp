/*
 * Logs each clip with the time it ends; a sound is playing while that lies past the clock.
 */
#include "platform/ui/Sounds.h"

#include <algorithm>

namespace platform::ui {

void Sounds::PlayOneShot(const engine::AudioClip& clip, float volumeScale) {
    m_Log.push_back({clip.GetName(), volumeScale, m_Volume, m_Time,
                     m_Time + static_cast<double>(clip.GetLength())});
}

void Sounds::StopAll() {
    for (Play& play : m_Log) {
        // The smaller time is kept, so sounds that had already ended keep their end.
        play.endTime = std::min(play.endTime, m_Time);
    }
}

std::vector<std::string> Sounds::Playing() const {
    std::vector<std::string> names;
    for (const Play& play : m_Log) {
        if (play.endTime > m_Time) {
            names.push_back(play.clip);
        }
    }
    return names;
}

}  // namespace platform::ui
