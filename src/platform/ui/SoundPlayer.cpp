/*
 * Appends each sound it is asked for to a list on one shared instance.
 */
#include "platform/ui/SoundPlayer.h"

namespace platform::ui {

SoundPlayer& SoundPlayer::Instance() {
    static SoundPlayer player;
    return player;
}

void SoundPlayer::PlayOneShot(const std::string& clip, float volumeScale) {
    m_Plays.push_back({clip, volumeScale});
}

}  // namespace platform::ui
