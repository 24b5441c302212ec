#pragma once

namespace game {

// The presentation framework's sound switch. Muting stops the background music; unmuting starts
// it again.
class ESound {
public:
    static void SetMUTE(bool mute);
    static bool GetMUTE();
};

}  // namespace game
