#pragma once
#include <cstdint>

#include "core/Registered.h"

namespace game {

// A listener of every event of the bus beside the window side, for work above the core that is
// no window's (the application's log of what the game server did). It registers itself for as
// long as it exists; the bus hands it each event before the windows, while the arguments are
// still the event's own.
class EventListener : public Registered<EventListener> {
public:
    virtual ~EventListener() = default;

    virtual void OnEvent(int32_t evt) = 0;
};

}  // namespace game
