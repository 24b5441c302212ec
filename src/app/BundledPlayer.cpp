#include "app/BundledPlayer.h"

#include <algorithm>
#include <string>

#include "core/ZvLog.h"
#include "data/BattleData.h"

namespace game {

void BundledPlayer::FrameLoop(BattleData& battle) {
    const auto& hand = battle.m_HandCards;
    const bool empty = std::all_of(hand.begin(), hand.end(), [](int32_t c) { return c == 0; });
    // Every battle starts with an empty hand: the next one is played afresh.
    if (empty) {
        m_Step = Step::WaitFirstHand;
        return;
    }
    switch (m_Step) {
        case Step::WaitFirstHand:
            ZvLog::Info("player: refresh the hand");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = Step::WaitNextHand;
            battle.RefreshHandCards();
            break;
        case Step::WaitNextHand:
            if (hand == m_SeenHand && battle.m_RefreshCount == m_SeenRefreshCount) {
                break;
            }
            ZvLog::Info("player: put hand card 1 (card " + std::to_string(hand[0]) +
                        ") on the stage");
            m_Step = Step::Done;
            battle.AddCardInStage(1);
            break;
        case Step::Done:
            break;
    }
}

}  // namespace game
