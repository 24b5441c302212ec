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

void ESound::SetBGMVolume(float volume) {
    s_BGMVolume = volume;
}

float ESound::GetBGMVolume() {
    return s_BGMVolume;
}

void ESound::SetSoundVolume(float volume) {
    s_SoundVolume = volume;
}

float ESound::GetSoundVolume() {
    return s_SoundVolume;
}

// Headless, the music is the key it would load; nothing is heard.
void ESound::PlayBGM(const std::string& key, bool loop) {
    s_BGMKey = key;
    s_BGMLoop = loop;
}

const std::string& ESound::GetBGMKey() {
    return s_BGMKey;
}

bool ESound::GetBGMLoop() {
    return s_BGMLoop;
}

void ESound::Reset() {
    s_BGMVolume = 1.0f;
    s_SoundVolume = 1.0f;
    s_BGMKey.clear();
    s_BGMLoop = false;
}

}  // namespace game
