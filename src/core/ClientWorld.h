#pragma once
#include <cstdint>

#include "core/Registered.h"

namespace game {

// What the layers below the world (the sessions, the outside services, the configuration) read of
// it and ask of it. The world registers itself for as long as it exists.
class ClientWorld : public Registered<ClientWorld> {
public:
    virtual ~ClientWorld() = default;

    // The id of the client's own player; 0 until the server's player data arrives.
    virtual uint32_t GetClientPlayerID() const = 0;
    // The client player's level; false while the client player does not exist.
    virtual bool GetClientPlayerLevel(int32_t& level) const = 0;
    virtual int32_t GetSeasonIndex() const = 0;
    // The session as a fresh login finds it: the session fields reset and the client scene
    // deleted, or without a scene the client player.
    virtual void ResetSession() = 0;

    // The registered world, or null before start-up and after shut-down.
    static ClientWorld* Current() { return Get(); }
};

}  // namespace game
