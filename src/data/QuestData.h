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
    // The season challenge's quest exp, the progress of its rewards.
    int32_t m_ChallegeQuestExp = 0;
};

}  // namespace game
