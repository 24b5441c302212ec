/*
 * Lends numbered sound channels to borrowers and runs one separate music source. PlaySound takes
 * the front number of the free queue, and the two release methods end the loan, so a number is
 * either waiting in the queue or held by a borrower. Awake has to run first: it publishes the
 * instance that the static accessors use and fills the queue. Music has its own source and takes
 * no channel.
 */
#include "framework/ESound.h"

#include <algorithm>

#include "framework/ELoader.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/EngineLog.h"

namespace game {

using platform::engine::AudioClip;
using platform::engine::AudioSource;
using platform::engine::Ref;

void ESound::Awake() {
    Instance = Ref<ESound>(this);
    playingIndex.clear();
    Init();
}

void ESound::Init() {
    // A borrower that noted the count when it took a channel can compare it later: a different
    // value means the queue was rebuilt and its number is free already.
    ++_initCount;
    playingIndex.clear();
    for (int32_t i = 0; i < maxIndex; ++i) {
        playingIndex.push_back(i);
    }
}

void ESound::BGMVolume(float volume) {
    bgmVolume = volume;
    if (bgmSource) {
        bgmSource->SetVolume(volume);
    }
}

void ESound::MUTE(bool value) {
    _mute = value;
    if (!bgmSource) {
        return;
    }
    if (value) {
        bgmSource->Stop();
    } else {
        bgmSource->Play();
    }
}

// The key is taken by value so that it lives in the coroutine's frame; a reference could dangle
// while the load is awaited.
platform::engine::Task<> ESound::PlayBGM(std::string key, bool loop) {
    if (mute) {
        co_return;
    }
    // The component may die while the clip loads; it is read again afterwards.
    Ref<ESound> self(this);
    Ref<AudioClip> clip = co_await ELoader::LoadAsset<AudioClip>(key);
    if (!self || !self->bgmSource) {
        co_return;
    }
    AudioSource& source = *self->bgmSource;
    source.SetClip(clip);
    source.SetLoop(loop);
    // Read after the wait, so a volume set while the clip was loading is the one applied.
    source.SetVolume(self->bgmVolume);
    source.Play();
}

int32_t ESound::PlaySound(const Ref<AudioClip>& clip, float volume, bool loop) {
    if (mute || !clip) {
        return -1;
    }
    canPlayCount = static_cast<int32_t>(playingIndex.size());
    if (canPlayCount == 0) {
        return -1;
    }
    // First in, first out: after Init two calls get 0 and 1, and a released 0 queues behind 7, so
    // the next call gets 2.
    _soundIndex = playingIndex.front();
    playingIndex.erase(playingIndex.begin());
    // A number without a live source still counts as borrowed: nothing sounds, but the index is
    // returned and has to be released.
    if (Source source = Channel(_soundIndex)) {
        source->SetClip(clip);
        source->SetLoop(loop);
        source->SetVolume(soundVolume * volume);
        source->Play();
    }
    return _soundIndex;
}

void ESound::ReleaseSound(int32_t index) {
    if (index < 0 || index >= maxIndex) {
        return;
    }
    if (Source source = Channel(index)) {
        source->Stop();
    }
    // Queuing a number twice would hand one channel to two borrowers.
    if (IsFree(index)) {
        platform::engine::EngineLog::Instance().Write(platform::engine::EngineLog::Severity::Log,
                                                      "error release sound.");
        return;
    }
    playingIndex.push_back(index);
}

void ESound::ReleaseReclaimedSound(int32_t index) {
    if (index < 0 || index >= maxIndex || !IsFree(index)) {
        return;
    }
    if (Source source = Channel(index)) {
        source->Stop();
    }
}

bool ESound::IsFree(int32_t index) const {
    return std::find(playingIndex.begin(), playingIndex.end(), index) != playingIndex.end();
}

void ESound::Stop() {
    for (const Source& source : audioSources) {
        if (source) {
            source->Stop();
        }
    }
}

ESound::Source ESound::Channel(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= audioSources.size()) {
        return {};
    }
    return audioSources[static_cast<std::size_t>(index)];
}

void ESound::SetMUTE(bool value) {
    if (ESound* sound = Instance.Get()) {
        sound->MUTE(value);
    }
}

bool ESound::GetMUTE() {
    ESound* sound = Instance.Get();
    return sound != nullptr && sound->MUTE();
}

void ESound::SetBGMVolume(float volume) {
    if (ESound* sound = Instance.Get()) {
        sound->BGMVolume(volume);
    }
}

float ESound::GetBGMVolume() {
    ESound* sound = Instance.Get();
    return sound != nullptr ? sound->BGMVolume() : 0.0f;
}

void ESound::SetSoundVolume(float volume) {
    if (ESound* sound = Instance.Get()) {
        sound->SoundVolume(volume);
    }
}

float ESound::GetSoundVolume() {
    ESound* sound = Instance.Get();
    return sound != nullptr ? sound->SoundVolume() : 0.0f;
}

void ESound::ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx) {
    ctx.Read(json, "mute", mute);
    std::vector<std::string> channels;
    if (ctx.Read(json, "audioSources", channels)) {
        audioSources.clear();
        for (const std::string& path : channels) {
            // A path's place in the list is its channel number, so reordering the authored list
            // renumbers the channels.
            audioSources.emplace_back(ctx.Component<AudioSource>(path));
        }
    }
    ctx.ReadComponent(json, "bgmSource", bgmSource);
}

}  // namespace game
