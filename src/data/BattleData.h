#pragma once
#include <cstdint>
#include <vector>

namespace game {

// The battle store: the state of the current battle, its hand and stage cards, the match queues
// and the battle rooms.
class BattleData {
public:
    // One stage slot; an entry whose card id is 0 is free for reuse.
    struct BattleCardInfo {
        int32_t m_CardID = 0;
        uint32_t m_NpcID = 0;
        // The card stands on the stage only above 0.
        int32_t m_StarLevel = 0;
    };

    // Back to the empty state between logins.
    void ClearData();

    // Counts the battle's timers down by the gathered frame time, in seconds.
    void FrameLoop(float deltaTime);

    // Rebuild the synergy groups of the match queues and the co-op battle lists from the
    // configuration; the card sync asks for both outside the lobby.
    void GenerateAllMatchGroups();
    void GeneralCooperateBattle();

    // A unit of a player card appeared or rose a star: the star level of its stage slot. Nothing
    // for a card that is no player card, an NPC the world does not know or one without employer.
    void UpdateBattleCard(int32_t cardID, uint32_t npcID, int32_t starLevel);

    std::vector<BattleCardInfo> m_BattleCards;
    std::vector<BattleCardInfo> m_DestBattleCards;
    // The NPC ids of the player's tower and of the other side's.
    uint32_t m_SelfTowerNpcID = 0;
    uint32_t m_DestTowerNpcID = 0;
};

}  // namespace game
