#include "framework/SoundTag.h"

#include "framework/ESfx.h"
#include "framework/ESound.h"
#include "platform/engine/Random.h"

namespace game {

void SoundTag::OnBind() {
    const SfxSound* record = _soundTag.Get();
    const ESfx* effect = Effect();
    if (record == nullptr || effect == nullptr || effect->mute) {
        return;
    }
    platform::engine::Ref<platform::engine::AudioClip> clip = record->audioClip;
    if (!record->randomClips.empty()) {
        int count = static_cast<int>(record->randomClips.size());
        clip = record->randomClips[platform::engine::Random::Range(0, count)];
    }
    ESound* sound = ESound::Instance.Get();
    _index = sound != nullptr ? sound->PlaySound(clip, record->volume, record->loop) : -1;
    _initCount = sound != nullptr ? sound->InitCount() : 0;
}

void SoundTag::OnDispose() {
    const ESfx* effect = Effect();
    bool muted = effect != nullptr && effect->mute;
    if (!(muted && _index == -1)) {
        if (ESound* sound = ESound::Instance.Get()) {
            // An effect that outlived a scene switch (its old scene's nodes go after the switch
            // has freed every channel) must not free its channel a second time: by now it may
            // be another effect's.
            if (_index >= 0 && _initCount != sound->InitCount()) {
                sound->ReleaseReclaimedSound(_index);
            } else {
                sound->ReleaseSound(_index);
            }
        }
    }
    _index = -1;
}

}  // namespace game
