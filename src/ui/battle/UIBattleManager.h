#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace game {

class EngineObj;
class UIBattleNpc;
class UIBullet;

// The decorative fight in the scene behind the lobby: the registry of its fighters and
// projectiles, its start and stop, and the passes the UI root drives on every logic tick and on
// every gated UI frame. Purely local: nothing is sent, stored or shown in a window.
class UIBattleManager {
public:
    static constexpr int32_t kEnemyCount = 2;
    // UI-frame seconds between enemy top-ups.
    static constexpr float kEnemyCheckTime = 1.5f;
    // UI-frame seconds before the fighters start to act.
    static constexpr float kBeginAIActionTime = 4.0f;

    static UIBattleManager& Ins();

    // Empties both maps and both scratch lists without releasing anything, stops the fight,
    // starts both id counters again and refills the enemy templates.
    void Init();
    // RemoveAll, then stopped.
    void UnInit();
    // Starts the fight, ending a running one first.
    void BeginBattle();
    // RemoveAll, then stopped.
    void EndBattle();
    // One logic tick; nothing while stopped.
    void Activate();
    // One gated UI frame; nothing while stopped.
    void FrameMove(float elapsedTime);
    // Releases the models, every fighter and every projectile. The id counters and the spawn
    // row keep their values.
    void RemoveAll();
    bool IsBattleBegin() const { return _isBattleBegin; }

    // The fighters of both sides and the projectiles in flight, by id; their objects come from
    // their pools and go back there.
    std::map<int32_t, UIBattleNpc*> m_NpcList;
    std::map<int32_t, UIBullet*> m_BulletList;
    // The model handles of the player's tower and pet; not fighters.
    std::unique_ptr<EngineObj> m_TowerObj;
    std::unique_ptr<EngineObj> m_PetObj;

    // Last ids handed out; ids start at 1 and are never reused.
    int32_t _battleNpcBeginID = 0;
    int32_t _bulletBeginID = 0;
    bool _isBattleBegin = false;
    // Spawn row of the next enemy (0 or 1); never reset.
    int32_t _enemyAddPosIndex = 0;
    std::vector<int32_t> _selfNpcIDList;
    std::vector<int32_t> _enemyNpcIDList;
    std::vector<int32_t> _bulletRemoveList;
    std::vector<int32_t> _npcRemoveList;
    float _nextCheckEnemyTime = 0;
    // Counts on below 0 once the fighters act.
    float _beginAIActionTime = 0;
    // The enemies' unit templates.
    std::vector<int32_t> ENEMY_NPC_IDS;

    UIBattleManager();
    ~UIBattleManager();
    UIBattleManager(const UIBattleManager&) = delete;
    UIBattleManager& operator=(const UIBattleManager&) = delete;

private:
    void ReleaseModel(std::unique_ptr<EngineObj>& model);
};

}  // namespace game
