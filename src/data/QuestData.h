#pragma once

namespace game {

// The quest store: daily quests, achievements and the main line.
class QuestData {
public:
    // Back to the empty state between logins.
    void ClearData();
};

}  // namespace game
