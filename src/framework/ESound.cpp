#include "framework/ESound.h"

#include "platform/engine/Audio.h"

namespace game {

using platform::engine::Audio;

void ESound::SetMUTE(bool mute) {
    Audio& audio = Audio::Instance();
    if (mute) {
        audio.SetMuted(true);
        audio.StopMusic();
    } else {
        audio.SetMuted(false);
        audio.PlayMusic();
    }
}

bool ESound::GetMUTE() {
    return Audio::Instance().IsMuted();
}

}  // namespace game
