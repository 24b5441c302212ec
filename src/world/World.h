#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/tables/MapList.h"
#include "core/ClientWorld.h"
#include "core/ObjectIndex.h"
#include "platform/engine/Task.h"
#include "world/BulletManager.h"
#include "world/Doodad.h"
#include "world/EffectManager.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/Scene.h"
#include "world/SkillRepresent.h"

namespace game {

class ConfigManager;
class DataManager;

// The client's copy of the server-run scene and the hub of the battle world: the registries of
// players, NPCs and scene items by the server's ids, the logic-frame clock and server time, the
// current scene, and the managers of the battle's presentation. The application creates it
// during start-up, awaits Init, and drives Activate once per logic frame and FrameLoop once per
// rendered frame.
class World : public ClientWorld {
public:
    enum class SCENE_RES_STATE : int32_t { Loading = 0, Ready = 1, Failed = 2 };
    // Receives the newly built scene; false rejects it.
    using CreateSceneHandler = std::function<bool(Scene*)>;

    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates the configuration, data, bullet and effect managers and the skill presenter in that
    // order; false (with the failing part's line) stops there without undoing what was created.
    virtual platform::engine::Task<bool> Init();
    // Deletes the scene, returns every registered object to its pool and drops the managers.
    // Safe to run twice and after a failed Init.
    virtual void UnInit();
    virtual void FrameLoop(float deltaTime);
    // One logic frame.
    virtual void Activate();
    // The client player's own movement step; nothing without a client player.
    virtual void PlayerMove();
    // Finishes a scene change whose assets have loaded; returns at once when none is pending.
    virtual bool ProcessLoadResource();

    // Registry. New* take an object from its pool, register it under the server's id and Init it;
    // null when the id is taken or Init fails.
    Player* NewPlayer(uint32_t id);
    Npc* NewNpc(uint32_t id);
    Doodad* NewDoodad(uint32_t id);
    // False when the player cannot be placed in the scene at (x, y); its position is kept.
    bool AddPlayer(Player* player, Scene* scene, int32_t x, int32_t y, int32_t z);
    bool AddNpc(Npc* npc, Scene* scene, int32_t x, int32_t y, int32_t z);
    bool AddDoodad(Doodad* doodad, Scene* scene, int32_t x, int32_t y, int32_t z);
    bool RemovePlayer(Player* player);
    bool RemoveNpc(Npc* npc);
    bool RemoveDoodad(Doodad* doodad);
    // Out of its scene, un-initialised and unregistered at once; back in its pool once the
    // current logic frame or rendered frame is over, so that an object may delete itself.
    bool DelPlayer(Player* player);
    bool DelNpc(Npc* npc);
    bool DelDoodad(Doodad* doodad);
    // Players and NPCs by their type; false for anything else (a missile is left alone).
    bool DelCharacter(Character* character);
    // Relation bits (LogicDef::SCENE_OBJ_RELATION_TYPE) from src to dest by the kinds of their
    // ids; 0 unless both are in a scene.
    int32_t GetRelation(const Character* src, const Character* dest) const;
    Player* GetPlayer(uint32_t id) const { return m_PlayerSet.GetObj(id); }
    Npc* GetNpc(uint32_t id) const { return m_NpcSet.GetObj(id); }
    Doodad* GetDoodad(uint32_t id) const { return m_DoodadSet.GetObj(id); }
    Character* GetCharacter(uint32_t id) const;
    // The player whose id is m_ClientPlayerID, or null.
    Player* GetClientPlayer() const { return GetPlayer(m_ClientPlayerID); }
    // The id of the first registered NPC of the template, or 0.
    uint32_t FindNpcID(int32_t npcTemplateID);

    // Clock and time.
    int32_t GetServerTime() const;
    // Keeps the server's time zone (seconds east of UTC) and its offset from the local clock.
    void OnSyncServerTime(int32_t serverTime, int32_t serverZone);
    int32_t GetTimeZoneDiff() const;
    // The device's local midnight at or before the time.
    static int32_t GetDayBeginSecond(int32_t time);

    // Camera.
    // The lobby's camera type; in a battle the type of its sides, then the begin clip.
    void InitCamera();
    void PlayCameraSizeAni(bool isBattleBegin);
    void PlayCameraShakeAni(int32_t dir, int32_t power);

    // Sync queues: each id once.
    void AddApplyCharacter(uint32_t id);
    void AddCheckCharacterInvalid(uint32_t id);
    void AddCheckDoodadInvalid(uint32_t id);

    // Starts the change to the map's scene: false (logged) when the map has no row; otherwise the
    // live effects and bullets go, the handler and the map are kept, the loading state is
    // Loading and the map's art scene and logic-map file load; ProcessLoadResource then builds
    // the scene and hands it to the handler. A change started while another loads supersedes it.
    bool CreateScene(int32_t mapID, CreateSceneHandler handler);
    // The loading of one change: the art scene (the arena the client's cups reached for a map
    // without art of its own), then the logic-map file; ends in state Ready. A step that raises
    // ends the change as failed. Started by CreateScene with the change's serial number; a
    // superseded change stops at its next step.
    platform::engine::Task<> LoadResource(MapList row, uint32_t serial);
    // The logic-map file's bytes, held by the loader until the scene is built; none for an empty
    // path or a missing file (logged).
    platform::engine::Task<std::vector<uint8_t>> LoadSceneLogicRes(std::string logicPath);
    // The client scene, or null.
    Scene* GetScene() const { return m_ClientScene.get(); }
    // Builds the current scene from a logic-map file; null (logged) when there are no bytes or
    // the file does not load.
    Scene* CreateSceneRaw(uint32_t mapID, std::span<const uint8_t> bytes);
    // Un-initialises the scene (its regions and objects deleted); the current scene goes back to
    // its pool.
    bool DeleteScene(Scene* scene);
    // The scene-element variant of the scene being loaded.
    int32_t GetDynamicIndex() const;

    // The current world for the layers that may know it (the message files and the windows); the
    // layers below the world see it as ClientWorld::Current(). Null when there is none.
    static World* Current() { return s_World; }

    uint32_t GetClientPlayerID() const override { return m_ClientPlayerID; }
    bool GetClientPlayerLevel(int32_t& level) const override;
    int32_t GetSeasonIndex() const override { return m_SeasonIndex; }
    void ResetSession() override;
    // The session fields as a fresh login finds them; the logic-frame catch-up then runs one
    // frame per step until the server's player data arrives.
    void ResetSessionFields();

    int32_t _searchNpcTemplateID = 0;
    uint32_t _searchResultID = 0;
    std::vector<uint32_t> m_ApplyCharacterList;
    std::unique_ptr<BulletManager> m_BulletMgr;
    std::vector<uint32_t> m_CheckCharacterInvalids;
    std::vector<uint32_t> m_CheckDoodadInvalids;
    int32_t m_ClientMapID = 0;
    uint32_t m_ClientPlayerID = 0;
    std::unique_ptr<Scene> m_ClientScene;
    std::unique_ptr<ConfigManager> m_ConfigMgr;
    int32_t m_CreateMapID = 0;
    // The serial number of the latest scene change.
    uint32_t m_CreateSceneSerial = 0;
    bool m_CreatePlayer = false;
    CreateSceneHandler m_CreateSceneHandler;
    std::vector<uint8_t> m_CreateSceneLogicBytes;
    // The Unix second of the latest logic frame.
    int32_t m_CurTime = 0;
    std::unique_ptr<DataManager> m_DataMgr;
    ObjectIndex<Doodad> m_DoodadSet{16};
    std::unique_ptr<EffectManager> m_EffectMgr;
    // While set, the fixed step runs at most one logic frame.
    bool m_FrameLoopUpdate = false;
    // The logic-frame clock: m_GameLoop is the current frame; m_StartLoop was current at tick
    // m_StartTime. The frame numbers wrap as the server's do.
    int32_t m_GameLoop = 0;
    bool m_InitSuccess = false;
    bool m_IsBattleSpeed = false;
    bool m_LoadSceneFinishResponseServer = true;
    ObjectIndex<Npc> m_NpcSet{32};
    ObjectIndex<Player> m_PlayerSet{2};
    SCENE_RES_STATE m_SceneResState = SCENE_RES_STATE::Failed;
    int32_t m_SeasonFinishTime = 0;
    int32_t m_SeasonIndex = 0;
    // Server time is the local Unix time plus this.
    int32_t m_ServerTimeDiff = 0;
    int32_t m_ServerZone = 0;
    std::unique_ptr<SkillRepresent> m_SkillRepresent;
    int32_t m_StartLoop = 0;
    uint32_t m_StartTime = 0;
    int32_t m_SyncDoodadSN = 0;
    int32_t m_SyncNpcSN = 0;
    // Seconds left of the current camera shake.
    float m_CameraShakeAniTime = 0.0f;
    int32_t m_RecurActivityIndex = 0;
    int32_t m_RecurActivityFinishTime = 0;
    int32_t m_SyncPlayerSN = 0;
    int32_t m_UseDynamicIndex = 0;

protected:
    // The managers Init creates; tests hand in their own.
    virtual std::unique_ptr<ConfigManager> NewConfigManager();
    virtual std::unique_ptr<BulletManager> NewBulletManager();
    virtual std::unique_ptr<EffectManager> NewEffectManager();
    virtual std::unique_ptr<SkillRepresent> NewSkillRepresent();

private:
    void SceneActive();
    void ProcessApplyCharacter();
    void ProcessCheckCharacterInvalid();
    void ProcessCheckDoodadInvalid();
    void ProcessSyncRespond();
    // The scene and every registered object, deleted and back in their pools.
    void ReleaseObjects();
    // Gives the objects deleted since the last call back to their pools.
    void ReturnDeletedObjects();

    // The loading of a change; a finished one goes with the next change. Superseded ones
    // run on to their next step, where they stop.
    platform::engine::Task<> LoadResourceSteps(MapList row, uint32_t serial);
    // False (logged) when a newer change replaced the one of the serial number.
    bool IsCurrentChange(uint32_t serial, int32_t mapID) const;
    // The change ended without a scene: forgotten, the held files released, the session closed.
    void FailSceneChange();

    std::vector<platform::engine::Task<>> m_LoadTasks;
    std::vector<std::unique_ptr<Player>> m_DeletedPlayers;
    std::vector<std::unique_ptr<Npc>> m_DeletedNpcs;
    std::vector<std::unique_ptr<Doodad>> m_DeletedDoodads;

    static inline World* s_World = nullptr;
};

}  // namespace game
