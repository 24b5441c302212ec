#pragma once
#include <cstdint>

namespace game {

// The guild store: the player's guild, its members, history, battle and auction.
class TongData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // Restores the auction watch list from the device.
    void LoadClientData();

    // Counts the guild's cool-downs and coalesced events down by the gathered frame time, in
    // seconds.
    void FrameLoop(float elapsedTime);

    // The player's guild; 0 without one.
    uint32_t m_TongID = 0;
    // The guild pass's exp.
    int32_t m_PassportExp = 0;
};

}  // namespace game
