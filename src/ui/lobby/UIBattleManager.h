#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "platform/engine/Ref.h"
#include "ui/lobby/UIBattleNpc.h"
#include "ui/lobby/UIBullet.h"

namespace game {

class ConfigExport;
class EngineObj;
class ESfx;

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
    static constexpr float kNpcScale = 0.8f;
    static constexpr int32_t kSelfForce = 1;
    static constexpr int32_t kEnemyForce = 2;
    static constexpr int32_t kMaxSelfNpc = 6;
    // Deck cards fight when their id is at least 1 and below this.
    static constexpr int32_t kMaxFightCardID = 200;
    static constexpr int32_t kFallbackMachineID = 1;
    static constexpr Vector3 kTowerPosition{-4.1f, 0.0f, -4.24f};
    static constexpr Vector3 kPetPosition{-4.32f, 0.0f, 4.24f};
    static constexpr float kPetScale = 2.0f;
    // Of 256 steps per turn.
    static constexpr float kModelDirection = 192.0f;
    // Lobby units per engine unit, and where the plane's origin lies in the engine.
    static constexpr float kUnitsPerEngineUnit = 48.0f;
    static constexpr float kOriginX = -5.0f;
    static constexpr float kOriginZ = -8.5f;

    // The engine position of a point of the lobby plane at a height in lobby units.
    static Vector3 PlaneToEngine(float x, float y, float height);
    // The loaded tables, or null.
    static const ConfigExport* Configs();
    // The world's logic frame; 0 without a world.
    static int32_t GameLoop();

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

    // A fighter or projectile from its pool under the next id, initialised and registered.
    UIBattleNpc* CreateBattleNpc();
    UIBullet* CreateBullet();
    UIBattleNpc* GetBattleNpc(int32_t id) const;
    UIBullet* GetUIBullet(int32_t id) const;
    // The set-up steps of BeginBattle.
    void CreateTowerNpc();
    void CreatePetNpc();
    void CreateSelfNpc();
    // Tops the enemies up to kEnemyCount.
    void CheckCreateEnemyNpc();
    // The nearest living fighter of another force; 0 when there is none.
    int32_t GetMinDisTargetID(const UIBattleNpc& caster, int32_t forceID) const;
    // A free-standing effect at a point of the plane, released when it ends or the fight does.
    void PlayLandingEffect(const std::string& url, float x, float y, float z, int32_t dir);

    // The fighters of both sides and the projectiles in flight, by id; their objects come from
    // their pools and go back there.
    std::map<int32_t, std::unique_ptr<UIBattleNpc>> m_NpcList;
    std::map<int32_t, std::unique_ptr<UIBullet>> m_BulletList;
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
    // The projectiles' landing effects still playing, by a key of their own.
    std::map<int32_t, platform::engine::Ref<ESfx>> m_LandingEffects;
    int32_t _landingEffectID = 0;

    UIBattleManager();
    ~UIBattleManager();
    UIBattleManager(const UIBattleManager&) = delete;
    UIBattleManager& operator=(const UIBattleManager&) = delete;

private:
    void ReleaseModel(std::unique_ptr<EngineObj>& model);
    // Loads the model of a unit template into the handle, made on first use; false when the
    // template or its look is missing.
    bool LoadModel(std::unique_ptr<EngineObj>& model, int32_t npcID);
    void ReleaseLandingEffects();
    // The machine whose tower is shown, or 0 for none; the pet shown, or 0.
    int32_t _towerMachineID = 0;
    int32_t _petID = 0;
    // The cards of the own fighters, for the start line.
    std::vector<int32_t> _selfCardIDs;
};

}  // namespace game
