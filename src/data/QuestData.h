#pragma once
#include <cstdint>

namespace game {

// The quest store: daily quests, achievements and the main line.
class QuestData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // The current main-line quest; 0 for none.
    int32_t m_MainLineQuestID = 0;
};

}  // namespace game
