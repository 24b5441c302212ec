#pragma once

namespace game {

// The mailbox store: the player's mails and the rewards attached to them.
class PrizeData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // Counts the store's own timers down by the gathered frame time, in seconds.
    void FrameLoop(float deltaTime);

    // Refreshes the whole mailbox from the server.
    void RequestPrizeList();
};

}  // namespace game
