#pragma once

namespace game {

// The rank store: the leaderboards and their rewards.
class RankData {
public:
    // Back to the empty state between logins.
    void ClearData();
};

}  // namespace game
