#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace game {

// The game's one sound component: a music source and eight sound channels that effects borrow
// while their sound tags live, the player's music and sound volumes, and the mute switch of the
// advertisement flow. It plays only through its audio sources. Main thread only.
class ESound final : public platform::engine::BehaviourOf<ESound> {
public:
    using Source = platform::engine::Ref<platform::engine::AudioSource>;

    float bgmVolume = 1.0f;
    float soundVolume = 1.0f;
    // Authored: silences PlayBGM and PlaySound.
    bool mute = false;
    std::vector<Source> audioSources;
    Source bgmSource;
    int32_t canPlayCount = 10;
    // The free channels, in the order they are handed out.
    std::vector<int32_t> playingIndex;
    bool _mute = false;
    int32_t _soundIndex = 0;
    int32_t maxIndex = 8;

    // The component the engine created last; null before the boot scene.
    static inline platform::engine::Ref<ESound> Instance;

    // Every channel free again; channels still sounding go on.
    void Init();
    float BGMVolume() const { return bgmVolume; }
    // Also applied to the music source.
    void BGMVolume(float volume);
    float SoundVolume() const { return soundVolume; }
    // For sounds started afterwards.
    void SoundVolume(float volume) { soundVolume = volume; }
    bool MUTE() const { return _mute; }
    // On stops the music, off starts it again from the beginning; sounds are not touched.
    void MUTE(bool value);
    // Loads the clip of the key and plays it on the music source (no clip when the load
    // failed). An error raised by the load ends the task.
    platform::engine::Task<> PlayBGM(std::string key, bool loop);
    // The channel that plays the clip, or -1 when muted, without a clip or without a free one.
    int32_t PlaySound(const platform::engine::Ref<platform::engine::AudioClip>& clip, float volume,
                      bool loop);
    // Stops the channel and frees it; a channel already free only logs.
    void ReleaseSound(int32_t index);
    // How many times Init has freed every channel. A channel taken before the latest Init was
    // freed by it: its borrower gives it back with ReleaseReclaimedSound.
    uint32_t InitCount() const { return _initCount; }
    // A channel borrowed before the latest Init: it is free already, so it is not freed again;
    // its sound is stopped unless a newer borrower plays on it now.
    void ReleaseReclaimedSound(int32_t index);
    // Stops every channel; the music goes on.
    void Stop();

    // The instance's switches and volumes; without an instance nothing happens, GetMUTE answers
    // false and the volumes read 0.
    static void SetMUTE(bool value);
    static bool GetMUTE();
    static void SetBGMVolume(float volume);
    static float GetBGMVolume();
    static void SetSoundVolume(float volume);
    static float GetSoundVolume();

    // "mute", "audioSources" (node paths) and "bgmSource" (a node path).
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);

protected:
    void Awake() override;

private:
    Source Channel(int32_t index) const;
    bool IsFree(int32_t index) const;

    uint32_t _initCount = 0;
};

}  // namespace game
