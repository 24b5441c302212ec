#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ClientWorld.h"
#include "core/ObjectIndex.h"
#include "platform/engine/Task.h"
#include "world/Player.h"
#include "world/Scene.h"

namespace game {

class ConfigManager;
class DataManager;

// The client's copy of the server-run scene and its logic-frame clock. The application creates
// it during start-up; it owns the configuration and the data stores. So far it runs the logic-frame
// clock; the scene, the actors and their presentation join it as they are built.
class World : public ClientWorld {
public:
    World();
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Loads the configuration, then creates the data stores; false (with the failing part's
    // line) stops there without undoing what was created.
    virtual platform::engine::Task<bool> Init();
    // Safe to run twice and after a failed Init.
    virtual void UnInit();
    virtual void FrameLoop(float dt);
    // One logic frame.
    virtual void Activate();
    // The client player's own movement step; nothing without a client player.
    virtual void PlayerMove();
    // Finishes a scene change whose assets have loaded; returns at once when none is pending.
    virtual bool ProcessLoadResource();

    // Registers a new player under the id; null (logged) when the id is taken.
    Player* NewPlayer(uint32_t id);
    // Unregisters the player; always true.
    bool DelPlayer(Player* player);
    Player* GetPlayer(uint32_t id) const { return m_PlayerSet.GetObj(id); }
    // The player whose id is m_ClientPlayerID, or null.
    Player* GetClientPlayer() const { return GetPlayer(m_ClientPlayerID); }

    // The client scene, or null.
    Scene* GetScene() const { return m_ClientScene.get(); }
    // Un-initialises the scene; always true. The client scene stays until it is forgotten.
    bool DeleteScene(Scene* scene);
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

    // Keeps the server's time zone (seconds east of UTC) and its offset from the local clock.
    void OnSyncServerTime(int32_t serverTime, int32_t serverZone);

    // The logic-frame clock: m_GameLoop is the current frame; m_StartLoop was current at tick
    // m_StartTime. The frame numbers wrap as the server's do.
    int32_t m_GameLoop = 0;
    int32_t m_StartLoop = 0;
    uint32_t m_StartTime = 0;
    // While set, the fixed step runs at most one logic frame.
    bool m_FrameLoopUpdate = false;

    int32_t m_ClientMapID = 0;
    uint32_t m_ClientPlayerID = 0;
    bool m_CreatePlayer = false;
    bool m_LoadSceneFinishResponseServer = true;
    bool m_InitSuccess = false;
    // The Unix second of the latest logic frame.
    int32_t m_CurTime = 0;

    int32_t m_SeasonIndex = 0;
    int32_t m_SeasonFinishTime = 0;
    int32_t m_RecurActivityIndex = 0;
    int32_t m_RecurActivityFinishTime = 0;

    int32_t m_ServerZone = 0;
    // Server time is the local Unix time plus this.
    int32_t m_ServerTimeDiff = 0;

    std::unique_ptr<Scene> m_ClientScene;

    std::vector<uint32_t> m_ApplyCharacterList;
    std::vector<uint32_t> m_CheckCharacterInvalids;
    std::vector<uint32_t> m_CheckDoodadInvalids;

    ObjectIndex<Player> m_PlayerSet{2};

    std::unique_ptr<ConfigManager> m_ConfigManager;
    std::unique_ptr<DataManager> m_DataManager;

protected:
    // The configuration manager Init loads; tests hand in their own.
    virtual std::unique_ptr<ConfigManager> NewConfigManager();

private:
    static inline World* s_World = nullptr;
};

}  // namespace game
