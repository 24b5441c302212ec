#pragma once

namespace game {

// The name cache: other players' profiles and guilds' names by id, and the ids asked of the
// server and not yet answered.
class CacheData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // Forgets the queued and pending requests; what is cached stays.
    void ClearRequestMap();
};

}  // namespace game
