/*
 * Spaces out guild battle state requests with a countdown that any pass before the phase's end
 * resets to zero.
 */
#include "ui/guild/TongPhaseEndPoll.h"

#include "data/DataManager.h"

namespace game {

void TongPhaseEndPoll::Tick(bool ended, float dt) {
    if (!ended) {
        m_Wait = 0.0f;
        return;
    }
    m_Wait -= dt;
    if (m_Wait > 0.0f) {
        return;
    }
    m_Wait = kInterval;
    if (DataManager* data = DataManager::Inst) {
        data->m_Tong.RequestTongBattleState(true);
    }
}

}  // namespace game
