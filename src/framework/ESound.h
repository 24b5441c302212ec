#pragma once
#include <string>

namespace game {

// The presentation framework's sound component: the music and sound volumes that the player's
// settings apply, the music that plays, and the mute switch of the advertisement flow. Muting
// stops the background music; unmuting starts it again.
class ESound {
public:
    static void SetMUTE(bool mute);
    static bool GetMUTE();

    // The music volume, 0 to 1, handed to the music as it plays.
    static void SetBGMVolume(float volume);
    static float GetBGMVolume();
    // The factor of every sound started afterwards; sounds already playing keep theirs.
    static void SetSoundVolume(float volume);
    static float GetSoundVolume();

    // Starts the music of the asset key at the music volume.
    static void PlayBGM(const std::string& key, bool loop);
    // The key and loop flag of the music started last; "" before any.
    static const std::string& GetBGMKey();
    static bool GetBGMLoop();

    // Both volumes 1 and no music started (test teardown).
    static void Reset();

private:
    static inline float s_BGMVolume = 1.0f;
    static inline float s_SoundVolume = 1.0f;
    static inline std::string s_BGMKey;
    static inline bool s_BGMLoop = false;
};

}  // namespace game
