#pragma once

namespace game {

// The battle store: the state of the current battle, its hand and stage cards, the match queues
// and the battle rooms.
class BattleData {
public:
    // Back to the empty state between logins.
    void ClearData();

    // Counts the battle's timers down by the gathered frame time, in seconds.
    void FrameLoop(float deltaTime);

    // Rebuild the synergy groups of the match queues and the co-op battle lists from the
    // configuration; the card sync asks for both outside the lobby.
    void GenerateAllMatchGroups();
    void GeneralCooperateBattle();
};

}  // namespace game
