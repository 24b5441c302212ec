#pragma once

namespace game {

// The activity store: the timed activities and their rooms.
class ActivityData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // Once per logic frame: the rooms' state timers.
    void Activate();
};

}  // namespace game
