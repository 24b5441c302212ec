#pragma once
#include <cstdint>

#include "core/EventListener.h"

namespace game {

// Writes an info line for each event of the game server that a player of a headless run wants
// to see (the login data, the scene entered, the nick name, a level up, a kick-out, a
// reconnection, a change of the deck in use or its cards, the mailbox, new mail, awards, role
// notices, a reward claimed, a timed offer, the friends, the received friend applications, the
// blacklist, battle-scene chat lines and the competition teams; in a battle its base information,
// state, hand, money, stage slots, both stages, towers and synergy groups), with what the stores
// then hold. The stores themselves write no such lines. It registers itself as the bus's
// EventListener for as long as it exists.
class EventLogListener : public EventListener {
public:
    EventLogListener();
    ~EventLogListener() override;
    EventLogListener(const EventLogListener&) = delete;
    EventLogListener& operator=(const EventLogListener&) = delete;

    void OnEvent(int32_t evt) override;
};

}  // namespace game
