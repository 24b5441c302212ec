#include "data/QuestData.h"

namespace game {

void QuestData::ClearData() {
    m_MainLineQuestID = 0;
}

}  // namespace game
