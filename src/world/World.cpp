/*
 * Keeps the client's game state and advances it, with Activate as the logic step and FrameLoop as
 * the rendered one. Objects come from pools and are registered by id; a deleted one is unlinked
 * and unregistered at once but returned to its pool only at the end of the step, so pointers held
 * during the step stay valid. A scene change starts in CreateScene, loads in a coroutine and is
 * finished by ProcessLoadResource, which builds the scene and calls the handler. The load state
 * and a serial number connect these stages and keep an overtaken load from disturbing a newer one.
 */
#include "world/World.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "core/ClampedMath.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvRandom.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "framework/CameraManager.h"
#include "framework/EScene.h"
#include "framework/PreloadAssets.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"
#include "platform/engine/Gc.h"
#include "services/DataAnalytics.h"
#include "services/Loader.h"
#include "services/WebRequestManager.h"

namespace game {

namespace {

// A rotating-event period and a ranking season last 15 days.
constexpr int32_t kPeriodSeconds = 1296000;
// The camera types of the lobby and of a battle's sides.
constexpr int32_t kBottomCameraType = 0;
constexpr int32_t kTopCameraType = 1;
constexpr int32_t kCooperateCameraType = 2;
constexpr int32_t kLobbyCameraType = 3;
// Ids of one validity check message.
constexpr std::size_t kCheckInvalidCount = 16;

// Keeps the order of arrival, which is also the order of sending.
void AppendOnce(std::vector<uint32_t>& list, uint32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) {
        list.push_back(id);
    }
}

// Sends the first ids of the list as one validity check; the sent ones leave the list.
void SendCheckInvalid(SCLIENT_SERVER_PROTOCOL id, std::vector<uint32_t>& list) {
    NetClient* client = NetClient::Ins();
    if (list.empty() || client == nullptr) {
        return;
    }
    const std::size_t count = std::min(kCheckInvalidCount, list.size());
    // The ids leave the list only once the client has accepted them; otherwise they wait for the
    // next check. Of 20 ids the first 16 go out and 4 remain.
    if (client->SendIdList(id, {list.data(), count})) {
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

// Takes an object of T from its pool, registers it and initialises it; on a failure the object
// goes back to its pool.
template <class T>
T* NewObject(ObjectIndex<T>& set, uint32_t id, const char* registerLine, const char* initLine) {
    std::unique_ptr<T> obj = ZvObjectPool<T>::Get();
    // Kept because ownership passes to the set on registration. If that is refused, obj still owns
    // the object and can hand it back to the pool.
    T* created = obj.get();
    uint32_t given = id;
    if (!set.Register(obj, given)) {
        if (registerLine != nullptr) {
            ZvLog::Error(registerLine);
        }
        ZvObjectPool<T>::Return(std::move(obj));
        return nullptr;
    }
    // Set before Init so that the object knows its id there, and because DeleteObject later finds
    // the object in the set by this id.
    created->m_ID = given;
    if (!created->Init()) {
        std::unique_ptr<T> back = set.Unregister(given);
        if (initLine != nullptr) {
            ZvLog::Error(initLine);
        }
        ZvObjectPool<T>::Return(std::move(back));
        return nullptr;
    }
    return created;
}

// Un-initialises and unregisters a deleted object and keeps it until the frame is over; false
// when it is not the object registered under its id.
template <class T>
bool DeleteObject(ObjectIndex<T>& set, T* obj, std::vector<std::unique_ptr<T>>& deleted) {
    // Comparing the pointer as well as the id stops a second delete of the same object, and the
    // delete of an object whose id now belongs to another one.
    if (obj == nullptr || set.GetObj(obj->m_ID) != obj) {
        return false;
    }
    // Unlinked before UnInit, which clears the node's pointer to its object: a node still listed
    // then would give anyone walking the region's list a null object. The object leaves the set
    // last, so it can still be found by id during UnInit.
    obj->m_ObjectNode.Remove();
    obj->UnInit();
    std::unique_ptr<T> owned = set.Unregister(obj->m_ID);
    if (!owned) {
        return false;
    }
    deleted.push_back(std::move(owned));
    return true;
}

template <class T>
void ReturnAll(std::vector<std::unique_ptr<T>>& deleted) {
    // Emptied before anything is returned, so the list is never walked while it changes.
    std::vector<std::unique_ptr<T>> objects = std::move(deleted);
    deleted.clear();
    for (std::unique_ptr<T>& obj : objects) {
        ZvObjectPool<T>::Return(std::move(obj));
    }
}

// The logic position and the tile inside its region.
void PlaceInRegion(SceneObject* obj, int32_t x, int32_t y, int32_t z) {
    obj->m_X = x;
    obj->m_Y = y;
    obj->m_Z = z;
    // A region is 64 tiles of 32 units, 2048 units wide. For x = 2100 the tile over the whole map
    // is 65 and the region is 1, which leaves tile 65 - 64 = 1 within the region.
    obj->m_XTile = x / 32 - (x / 2048) * 64;
    obj->m_YTile = y / 32 - (y / 2048) * 64;
}

template <class T>
std::vector<uint32_t> RegisteredIds(ObjectIndex<T>& set) {
    // The ids are copied out first because the callers delete objects, which changes the set and
    // must not happen during Traverse.
    std::vector<uint32_t> ids;
    set.Traverse([&ids](uint32_t id, T*) {
        ids.push_back(id);
        return true;
    });
    return ids;
}

}  // namespace

World::World() {
    s_World = this;
    ClientWorld::Register(this);
    // Every request to the game server carries the logic frame current when it is written.
    NetUtil::SetGameLoopSource([this] { return static_cast<uint32_t>(m_GameLoop); });
}

World::~World() {
    ReleaseObjects();
    // The source registered by the constructor captures this world, so it must be withdrawn before
    // the world is gone.
    NetUtil::SetGameLoopSource(nullptr);
    ClientWorld::Unregister(this);
    if (s_World == this) {
        s_World = nullptr;
    }
}

bool World::GetClientPlayerLevel(int32_t& level) const {
    const Player* player = GetClientPlayer();
    if (player == nullptr) {
        return false;
    }
    level = player->m_Level;
    return true;
}

void World::ResetSessionFields() {
    m_GameLoop = 0;
    m_ClientMapID = 0;
    m_ClientPlayerID = 0;
    m_StartLoop = 0;
    m_StartTime = 0;
    m_CreatePlayer = false;
    m_FrameLoopUpdate = true;
}

void World::ResetSession() {
    // Taken before the id is cleared: afterwards nothing finds it, and a player left registered
    // would refuse the next login's player of the same id.
    Player* player = GetClientPlayer();
    ResetSessionFields();
    // Deleting the scene also deletes the objects standing in it, so the player is deleted by hand
    // only when there is no scene.
    if (m_ClientScene) {
        Scene* scene = GetScene();
        if (!DeleteScene(scene)) {
            ZvLog::Error("retry delete scene error id:" + std::to_string(scene->m_MapID));
            return;
        }
        m_ClientScene.reset();
    } else if (player != nullptr) {
        DelPlayer(player);
    }
    // Only reports players that are still registered; they are not deleted here.
    if (m_PlayerSet.GetObjCount() != 0) {
        ZvLog::Error("retry player set count is not 0, count:" +
                     std::to_string(m_PlayerSet.GetObjCount()));
    }
}

std::unique_ptr<ConfigManager> World::NewConfigManager() {
    return std::make_unique<ConfigManager>();
}

std::unique_ptr<BulletManager> World::NewBulletManager() {
    return std::make_unique<BulletManager>();
}

std::unique_ptr<EffectManager> World::NewEffectManager() {
    return std::make_unique<EffectManager>();
}

std::unique_ptr<SkillRepresent> World::NewSkillRepresent() {
    return std::make_unique<SkillRepresent>();
}

// The configuration is loaded to the end before any other manager is created. A failing step
// returns at once and leaves the managers made so far in place; UnInit tests each one for null and
// so can clean up after a partial start.
platform::engine::Task<bool> World::Init() {
    const uint32_t loadStart = ZvTime::GetTickCount();
    m_ConfigMgr = NewConfigManager();
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto configLoad = m_ConfigMgr->Init();
    bool configLoaded = co_await configLoad;
    if (!configLoaded) {
        ZvLog::Error("Init ConfitManager Failed.");
        co_return false;
    }
    ZvLog::Info("configuration loaded in " + std::to_string(ZvTime::GetTickCount() - loadStart) +
                " ms");
    m_DataMgr = std::make_unique<DataManager>();
    if (!m_DataMgr->Init()) {
        ZvLog::Error("Init DataManager Failed.");
        co_return false;
    }
    m_BulletMgr = NewBulletManager();
    if (!m_BulletMgr->Init()) {
        ZvLog::Error("Init BulletManager Failed.");
        co_return false;
    }
    m_EffectMgr = NewEffectManager();
    if (!m_EffectMgr->Init()) {
        ZvLog::Error("Init EffectManager Failed.");
        co_return false;
    }
    m_SkillRepresent = NewSkillRepresent();
    if (!m_SkillRepresent->Init()) {
        ZvLog::Error("Init SkillRepresent Failed.");
        co_return false;
    }
    m_ApplyCharacterList.clear();
    m_CheckCharacterInvalids.clear();
    m_CheckDoodadInvalids.clear();
    // Failed is harmless as a starting value, because ProcessLoadResource looks at the state only
    // when m_CreateMapID is not 0.
    m_SceneResState = SCENE_RES_STATE::Failed;
    m_StartLoop = 0;
    m_StartTime = 0;
    m_SyncDoodadSN = 0;
    m_SyncNpcSN = 0;
    m_SyncPlayerSN = 0;
    m_GameLoop = 0;
    m_CurTime = 0;
    m_ServerTimeDiff = 0;
    m_ServerZone = 0;
    m_CreateMapID = 0;
    m_UseDynamicIndex = 0;
    m_ClientMapID = 0;
    m_ClientPlayerID = 0;
    m_CreatePlayer = false;
    m_FrameLoopUpdate = false;
    m_IsBattleSpeed = false;
    m_LoadSceneFinishResponseServer = true;
    if (m_ClientScene) {
        DeleteScene(m_ClientScene.get());
        m_ClientScene.reset();
    }
    m_CreateSceneHandler = nullptr;
    m_CreateSceneLogicBytes.clear();
    ZvRandom::RandomSeed(static_cast<uint32_t>(ZvTime::GetNowUnixTime()));
    m_InitSuccess = true;
    co_return true;
}

// The managers go before the objects, so whatever runs when ReleaseObjects deletes an object must
// cope with null managers and with null ConfigManager::Inst and DataManager::Inst.
void World::UnInit() {
    m_ApplyCharacterList.clear();
    m_CheckCharacterInvalids.clear();
    m_CheckDoodadInvalids.clear();
    if (m_DataMgr) {
        m_DataMgr->UnInit();
        m_DataMgr.reset();
        DataManager::Inst = nullptr;
    }
    if (m_BulletMgr) {
        m_BulletMgr->UnInit();
        m_BulletMgr.reset();
    }
    if (m_EffectMgr) {
        m_EffectMgr->UnInit();
        m_EffectMgr.reset();
    }
    if (m_SkillRepresent) {
        m_SkillRepresent->UnInit();
        m_SkillRepresent.reset();
    }
    if (m_ConfigMgr) {
        m_ConfigMgr->UnInit();
        m_ConfigMgr.reset();
        ConfigManager::Inst = nullptr;
    }
    // A change still loading never resumes into a world that is gone.
    m_LoadTasks.clear();
    m_CreateSceneHandler = nullptr;
    m_CreateSceneLogicBytes.clear();
    Loader::Ins().ReleaseTextAssets();
    // Dropping the scene deletes what stands in it; whatever else is registered goes too, so
    // nothing keeps a link into a scene that is gone.
    ReleaseObjects();
    m_InitSuccess = false;
}

void World::ReleaseObjects() {
    if (m_ClientScene) {
        DeleteScene(m_ClientScene.get());
        m_ClientScene.reset();
    }
    // Each id is looked up again just before its delete. If an earlier delete took that object
    // along, the lookup gives null, which the Del methods turn down.
    for (uint32_t id : RegisteredIds(m_PlayerSet)) {
        DelPlayer(GetPlayer(id));
    }
    for (uint32_t id : RegisteredIds(m_NpcSet)) {
        DelNpc(GetNpc(id));
    }
    for (uint32_t id : RegisteredIds(m_DoodadSet)) {
        DelDoodad(GetDoodad(id));
    }
    // Handed back here directly, as no further frame may follow to do it.
    ReturnDeletedObjects();
}

void World::ReturnDeletedObjects() {
    ReturnAll(m_DeletedPlayers);
    ReturnAll(m_DeletedNpcs);
    ReturnAll(m_DeletedDoodads);
}

void World::FrameLoop(float deltaTime) {
    if (m_DataMgr) {
        m_DataMgr->FrameLoop(deltaTime);
    }
    // Without a client player only the data manager advances; scene, bullets, effects and the
    // shake timer stand still.
    Player* player = GetClientPlayer();
    if (player != nullptr) {
        if (player->m_Scene != nullptr) {
            player->m_Scene->FrameMove(deltaTime);
        }
        if (m_BulletMgr) {
            m_BulletMgr->FrameMove(deltaTime);
        }
        if (m_EffectMgr) {
            m_EffectMgr->FrameMove(deltaTime);
        }
        if (m_CameraShakeAniTime > 0.0f) {
            m_CameraShakeAniTime -= deltaTime;
        }
    }
    ReturnDeletedObjects();
}

// The frame number is added as unsigned because overflow of a signed number is undefined. Deleted
// objects are returned last, after everything in the step that might still point to them.
void World::Activate() {
    // The frame number wraps like the server's 32-bit counter.
    m_GameLoop = static_cast<int32_t>(static_cast<uint32_t>(m_GameLoop) + 1u);
    m_CurTime = ZvTime::GetNowUnixTime();
    // True on every 16th logic frame; SceneActive uses the same test for its slower work.
    if ((m_GameLoop & 15) == 0) {
        ZvRandom::RandomSeed(static_cast<uint32_t>(m_CurTime));
    }
    const Player* player = GetClientPlayer();
    if (player != nullptr && player->m_Scene != nullptr) {
        SceneActive();
        if (m_ClientScene && m_ClientScene->IsSyncScene()) {
            ProcessApplyCharacter();
            // Counting from the player's id shifts the checks, so clients with different ids need
            // not send on the same frame. The difference is taken in 64 bits so that it cannot
            // overflow. With id 100 the character check falls on frames 100, 148 and 196, and the
            // doodad check on 108, 140 and 172. The two never share a frame, since d is a multiple
            // of 16 for the first and 8 more than one for the second.
            const int64_t d =
                static_cast<int64_t>(m_GameLoop) - static_cast<int64_t>(m_ClientPlayerID);
            if (d % 48 == 0) {
                ProcessCheckCharacterInvalid();
            }
            if (d % 32 == 8) {
                ProcessCheckDoodadInvalid();
            }
            ProcessSyncRespond();
        }
        if (m_EffectMgr) {
            m_EffectMgr->Activate();
        }
    }
    ReturnDeletedObjects();
}

void World::SceneActive() {
    Scene* scene = GetScene();
    if (scene == nullptr) {
        return;
    }
    if ((m_GameLoop & 15) == 0) {
        if (m_DataMgr) {
            m_DataMgr->OnSecondPoint();
        }
        const int32_t now = GetServerTime();
        // Moves on by one period per check, not straight to the present. If the finish time lies
        // two periods back, two checks 16 frames apart each raise the index and fire the event.
        if (m_RecurActivityFinishTime < now) {
            ++m_RecurActivityIndex;
            m_RecurActivityFinishTime += kPeriodSeconds;
            EventManager::Inst().FireEvent(EVENT_TYPE_W_OnRecurActivityTimeChange);
        }
        if (m_SeasonFinishTime < now) {
            m_SeasonFinishTime += kPeriodSeconds;
            ++m_SeasonIndex;
            EventManager::Inst().FireEvent(EVENT_TYPE_W_OnSeasonTimeChange);
        }
    }
    // Only the scene's own step depends on its state; queued skill hits and the data manager
    // advance regardless.
    if (scene->m_SceneState == LogicDef::SCENE_STATE::Normal) {
        scene->Activate();
    }
    if (m_SkillRepresent) {
        m_SkillRepresent->Activate();
    }
    if (m_DataMgr) {
        m_DataMgr->Activate();
    }
}

void World::ProcessApplyCharacter() {
    NetClient* client = NetClient::Ins();
    if (m_ApplyCharacterList.empty() || client == nullptr) {
        return;
    }
    const uint32_t id = m_ApplyCharacterList.front();
    // One id is asked for per call, and it leaves the list before the request, whose result is not
    // looked at. Without a client the list stays as it is.
    m_ApplyCharacterList.erase(m_ApplyCharacterList.begin());
    client->DoRequest(c2s_apply_character, {static_cast<int32_t>(id)}, false);
}

void World::ProcessCheckCharacterInvalid() {
    SendCheckInvalid(c2s_check_characters_invalid, m_CheckCharacterInvalids);
}

void World::ProcessCheckDoodadInvalid() {
    SendCheckInvalid(c2s_check_doodads_invalid, m_CheckDoodadInvalids);
}

// A serial of 0 means that nothing waits for an answer. Each one is cleared after its request, so
// the same serial is not answered again in the next frame. Players and NPCs share one request and
// differ in its second value, 1 or 0.
void World::ProcessSyncRespond() {
    NetClient* client = NetClient::Ins();
    if (client == nullptr) {
        return;
    }
    if (m_SyncPlayerSN != 0) {
        client->DoRequest(c2s_sync_new_character_respond, {m_SyncPlayerSN, 1}, false);
        m_SyncPlayerSN = 0;
    }
    if (m_SyncNpcSN != 0) {
        client->DoRequest(c2s_sync_new_character_respond, {m_SyncNpcSN, 0}, false);
        m_SyncNpcSN = 0;
    }
    if (m_SyncDoodadSN != 0) {
        client->DoRequest(c2s_sync_new_doodad_respond, {m_SyncDoodadSN}, false);
        m_SyncDoodadSN = 0;
    }
}

void World::PlayerMove() {
    Player* player = GetClientPlayer();
    if (player == nullptr) {
        return;
    }
    // Saved before the state machine and ProcessMove run, as either may change the position.
    player->m_PreviousX = player->m_X;
    player->m_PreviousY = player->m_Y;
    player->RunStateMachine();
    if (player->m_Scene != nullptr) {
        player->ProcessMove();
    }
}

// Picks up the result of the load that CreateScene started. True means that nothing is pending,
// that the load still runs or that the change is complete; false means that the change failed and
// the client was disconnected.
bool World::ProcessLoadResource() {
    if (m_CreateMapID == 0 || m_SceneResState == SCENE_RES_STATE::Loading) {
        return true;
    }
    const int32_t mapID = m_CreateMapID;
    if (m_SceneResState == SCENE_RES_STATE::Failed) {
        // A loading step raised: the change ends as a build that failed.
        ZvLog::Error("create scene id :" + std::to_string(mapID) + " failed .");
        FailSceneChange();
        return false;
    }
    EventManager& events = EventManager::Inst();
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 96);
    Scene* scene = CreateSceneRaw(static_cast<uint32_t>(mapID), m_CreateSceneLogicBytes);
    if (scene == nullptr) {
        ZvLog::Error("create scene id :" + std::to_string(mapID) + " failed .");
        FailSceneChange();
        return false;
    }
    m_CreateSceneLogicBytes.clear();
    Loader::Ins().ReleaseTextAssets();
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 97);
    // Handler and map id are taken out of the members before the call, so a handler that starts
    // another change with CreateScene does not have its new values wiped afterwards.
    CreateSceneHandler handler = std::move(m_CreateSceneHandler);
    m_CreateSceneHandler = nullptr;
    m_CreateMapID = 0;
    // With no handler the change ends here: the scene stands, but neither the enter request nor
    // the completed event is sent.
    if (!handler) {
        return true;
    }
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 98);
    if (handler(scene)) {
        events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 99);
        // Either the server is asked to let the player in, or entry is announced locally at once.
        if (m_LoadSceneFinishResponseServer) {
            if (NetClient* client = NetClient::Ins()) {
                ZvLog::Info("enter-scene request for map " + std::to_string(mapID));
                client->DoRequest(c2s_apply_enter_scene, {}, false);
            }
        } else {
            events.FireEvent(EVENT_TYPE_N_EnterSceneCompleted);
        }
        return true;
    }
    // The handler turned the scene down, so it is taken back and the connection is closed, much as
    // for a failed build.
    DeleteScene(scene);
    if (NetClient* client = NetClient::Ins()) {
        client->Disconnect();
    }
    ZvLog::Error("create scene call back :" + std::to_string(mapID) + " failed .");
    return false;
}

void World::FailSceneChange() {
    m_CreateMapID = 0;
    // A change still loading never resumes into a world that is gone.
    m_LoadTasks.clear();
    m_CreateSceneHandler = nullptr;
    m_CreateSceneLogicBytes.clear();
    Loader::Ins().ReleaseTextAssets();
    if (NetClient* client = NetClient::Ins()) {
        client->Disconnect();
    }
}

Player* World::NewPlayer(uint32_t id) {
    // The pool never runs dry (it makes a new object), so "create player Failed!" has no path.
    return NewObject(m_PlayerSet, id, "Register Player Failed!", "Init Player Failed!");
}

Npc* World::NewNpc(uint32_t id) {
    return NewObject(m_NpcSet, id, nullptr, nullptr);
}

Doodad* World::NewDoodad(uint32_t id) {
    return NewObject(m_DoodadSet, id, nullptr, nullptr);
}

// The position is set first because the scene picks the player's region by it. UpdatePosition
// follows only once the player has been accepted.
bool World::AddPlayer(Player* player, Scene* scene, int32_t x, int32_t y, int32_t z) {
    if (player == nullptr || scene == nullptr) {
        return false;
    }
    player->m_X = x;
    player->m_Y = y;
    player->m_Z = z;
    if (!scene->AddPlayer(player)) {
        return false;
    }
    player->UpdatePosition(true);
    return true;
}

bool World::AddNpc(Npc* npc, Scene* scene, int32_t x, int32_t y, int32_t z) {
    if (npc == nullptr || scene == nullptr) {
        return false;
    }
    PlaceInRegion(npc, x, y, z);
    // The scene's own answer is not passed on: true says only that both pointers were given.
    scene->AddNpc(npc);
    return true;
}

bool World::AddDoodad(Doodad* doodad, Scene* scene, int32_t x, int32_t y, int32_t z) {
    if (doodad == nullptr || scene == nullptr) {
        return false;
    }
    PlaceInRegion(doodad, x, y, z);
    scene->AddDoodad(doodad);
    return true;
}

// True even when there was nothing to remove, as with doodads, whereas RemoveNpc reports false for
// an NPC without a scene.
bool World::RemovePlayer(Player* player) {
    if (player != nullptr && player->m_Scene != nullptr) {
        player->m_Scene->RemovePlayer(player);
    }
    return true;
}

bool World::RemoveNpc(Npc* npc) {
    if (npc == nullptr || npc->m_Scene == nullptr) {
        return false;
    }
    return npc->m_Scene->RemoveNpc(npc);
}

bool World::RemoveDoodad(Doodad* doodad) {
    if (doodad != nullptr && doodad->m_Scene != nullptr) {
        doodad->m_Scene->RemoveDoodad(doodad);
    }
    return true;
}

// Takes the player out of the scene first, while it is still initialised and registered, and then
// gives up its registration. The pointer stays valid until the deleted objects are returned.
bool World::DelPlayer(Player* player) {
    if (player == nullptr) {
        return false;
    }
    if (player->m_Scene != nullptr) {
        RemovePlayer(player);
    }
    return DeleteObject(m_PlayerSet, player, m_DeletedPlayers);
}

bool World::DelNpc(Npc* npc) {
    if (npc == nullptr) {
        return false;
    }
    if (npc->m_Scene != nullptr) {
        // Fired before the removal, so listeners can still find the NPC by its id and in its
        // scene. An NPC that stands in no scene goes without the event.
        EventManager::Inst().FireEvent(EVENT_TYPE_W_OnRemoveNpc, static_cast<int32_t>(npc->m_ID));
        RemoveNpc(npc);
    }
    return DeleteObject(m_NpcSet, npc, m_DeletedNpcs);
}

bool World::DelDoodad(Doodad* doodad) {
    if (doodad == nullptr) {
        return false;
    }
    if (doodad->m_Scene != nullptr) {
        RemoveDoodad(doodad);
    }
    return DeleteObject(m_DoodadSet, doodad, m_DeletedDoodads);
}

// Chooses by m_ObjectType, not by the id. The casts below are unchecked, so the type must match
// the object's real class.
bool World::DelCharacter(Character* character) {
    if (character == nullptr) {
        return false;
    }
    switch (character->m_ObjectType) {
        case LogicDef::SCENE_OBJ_TYPE::Npc:
            return DelNpc(static_cast<Npc*>(character));
        case LogicDef::SCENE_OBJ_TYPE::Player:
            return DelPlayer(static_cast<Player*>(character));
        default:
            return false;
    }
}

int32_t World::GetRelation(const Character* src, const Character* dest) const {
    if (src == nullptr || dest == nullptr || src->m_Scene == nullptr || dest->m_Scene == nullptr) {
        return 0;
    }
    // By the kinds of the ids; an object whose class does not match its id has no relation.
    const auto* srcPlayer =
        ZvMath::IS_PLAYER(src->m_ID) ? dynamic_cast<const Player*>(src) : nullptr;
    const auto* srcNpc = ZvMath::IS_PLAYER(src->m_ID) ? nullptr : dynamic_cast<const Npc*>(src);
    const auto* destPlayer =
        ZvMath::IS_PLAYER(dest->m_ID) ? dynamic_cast<const Player*>(dest) : nullptr;
    const auto* destNpc = ZvMath::IS_PLAYER(dest->m_ID) ? nullptr : dynamic_cast<const Npc*>(dest);
    // The source is asked for the relation, so the result is its view of the other; swapping the
    // arguments asks the other object instead.
    if (srcPlayer != nullptr) {
        return destPlayer != nullptr ? srcPlayer->GetPlayerRelation(destPlayer)
                                     : srcPlayer->GetNpcRelation(destNpc);
    }
    if (srcNpc != nullptr) {
        return destPlayer != nullptr ? srcNpc->GetPlayerRelation(destPlayer)
                                     : srcNpc->GetNpcRelation(destNpc);
    }
    return 0;
}

// The id itself tells which set to search, so a player's id is never looked up among the NPCs.
Character* World::GetCharacter(uint32_t id) const {
    if (ZvMath::IS_PLAYER(id)) {
        return GetPlayer(id);
    }
    return GetNpc(id);
}

// Returning false ends the walk at the first match, so with several NPCs of one template the
// result depends on the order of the set. 0 means none was found.
uint32_t World::FindNpcID(int32_t npcTemplateID) {
    _searchNpcTemplateID = npcTemplateID;
    _searchResultID = 0;
    m_NpcSet.Traverse([this](uint32_t id, Npc* npc) {
        if (npc->m_TemplateID == _searchNpcTemplateID) {
            _searchResultID = id;
            return false;
        }
        return true;
    });
    return _searchResultID;
}

// Adds the offset from OnSyncServerTime to the local time stored by the last Activate, so the
// result stands still between logic frames. If the server said 1005 when the local clock said
// 1000, the offset is 5 and a stored 1010 gives 1015. Unsigned sums wrap where signed ones would
// be undefined.
int32_t World::GetServerTime() const {
    return static_cast<int32_t>(static_cast<uint32_t>(m_CurTime) +
                                static_cast<uint32_t>(m_ServerTimeDiff));
}

void World::OnSyncServerTime(int32_t serverTime, int32_t serverZone) {
    m_ServerZone = serverZone;
    m_ServerTimeDiff = static_cast<int32_t>(static_cast<uint32_t>(serverTime) -
                                            static_cast<uint32_t>(ZvTime::GetNowUnixTime()));
}

int32_t World::GetTimeZoneDiff() const {
    // The server's zone is its own number: any value of it must not overflow the difference.
    return ClampedMath::Sub(ZvTime::GetTimeZone(), m_ServerZone);
}

// Shifts to local time, cuts down to whole days of 86400 seconds and shifts back. With a zone of
// 3600 and time 90000, 93600 is cut to 86400 and the result is 82800. The 64-bit sum keeps a late
// time plus the zone from overflowing. The zone is the local one, not the server's.
int32_t World::GetDayBeginSecond(int32_t time) {
    const int64_t tz = ZvTime::GetTimeZone();
    return static_cast<int32_t>((static_cast<int64_t>(time) + tz) / 86400 * 86400 - tz);
}

void World::InitCamera() {
    CameraManager* camera = CameraManager::Instance();
    // The lobby sets its camera type and leaves early, so the battle's opening size animation does
    // not play there.
    if (m_ClientMapID == LogicDef::CITY_MAP_ID) {
        if (camera != nullptr) {
            camera->SetCameraType(kLobbyCameraType);
        }
        return;
    }
    if (camera != nullptr && DataManager::Inst != nullptr) {
        const BattleData& battle = DataManager::Inst->m_Battle;
        // Cooperation is tested first, so in such a battle the player's side does not affect the
        // camera.
        camera->SetCameraType(battle.IsCooperate()   ? kCooperateCameraType
                              : battle.IsBottomPos() ? kBottomCameraType
                                                     : kTopCameraType);
    }
    PlayCameraSizeAni(true);
}

void World::PlayCameraSizeAni(bool isBattleBegin) {
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->SetCameraAnimation(isBattleBegin);
    }
}

void World::PlayCameraShakeAni(int32_t dir, int32_t power) {
    // The timer is set even without a camera, and FrameLoop counts it down in seconds. A direction
    // of 64 becomes 64 / 256 * 360 = 90 degrees, and a power of 7 becomes 0.4375.
    m_CameraShakeAniTime = 0.4f;
    if (CameraManager* camera = CameraManager::Instance()) {
        // In floating point: whole-number division would turn every direction below a full turn
        // into 0 degrees.
        camera->CameraShark(static_cast<float>(dir) / 256.0f * 360.0f,
                            static_cast<float>(power) / 16.0f);
    }
}

void World::AddApplyCharacter(uint32_t id) {
    AppendOnce(m_ApplyCharacterList, id);
}

void World::AddCheckCharacterInvalid(uint32_t id) {
    AppendOnce(m_CheckCharacterInvalids, id);
}

void World::AddCheckDoodadInvalid(uint32_t id) {
    AppendOnce(m_CheckDoodadInvalids, id);
}

// Only starts the change: true means that the load is under way, and the handler is called later
// from ProcessLoadResource. The scene in place stays until CreateSceneRaw replaces it. An unknown
// map also drops the pending map id and handler.
bool World::CreateScene(int32_t mapID, CreateSceneHandler handler) {
    UICommonFun::ReleaseAllLoadedAudio();
    const ConfigManager* config = ConfigManager::Inst;
    const MapList* row =
        config != nullptr && config->m_Configs ? config->m_Configs->GetMapList(mapID) : nullptr;
    if (row == nullptr) {
        ZvLog::Error("create scene, error id: " + std::to_string(mapID));
        m_CreateMapID = 0;
        m_CreateSceneHandler = nullptr;
        return false;
    }
    if (m_EffectMgr) {
        m_EffectMgr->RemoveAllEffect();
    }
    if (m_BulletMgr) {
        m_BulletMgr->RemoveAllBullet();
    }
    // Set before the load starts. Should the load run through without waiting, a later assignment
    // of Loading would overwrite its Ready or Failed and the change would never finish.
    m_CreateSceneHandler = std::move(handler);
    m_CreateMapID = mapID;
    m_SceneResState = SCENE_RES_STATE::Loading;
    // Finished loads are cleared away here. An overtaken one that still runs is kept until it
    // wakes, sees its old serial and ends by itself.
    std::erase_if(m_LoadTasks, [](const platform::engine::Task<>& task) { return task.IsDone(); });
    m_LoadTasks.push_back(LoadResource(*row, ++m_CreateSceneSerial));
    return true;
}

// Compares serials, not map ids, because the same map can be requested twice in a row and only the
// later load may deliver.
bool World::IsCurrentChange(uint32_t serial, int32_t mapID) const {
    if (serial == m_CreateSceneSerial) {
        return true;
    }
    ZvLog::Warning("scene change of map " + std::to_string(mapID) +
                   " superseded by a newer one, its load is dropped.");
    return false;
}

platform::engine::Task<> World::LoadResource(MapList row, uint32_t serial) {
    // Copied out because row is moved into the steps below, while the error message still needs
    // the id.
    const int32_t mapID = row.id;
    try {
        // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
        auto steps = LoadResourceSteps(std::move(row), serial);
        co_await steps;
        co_return;
    } catch (const std::exception& error) {
        // A failure of an overtaken load must not mark the newer change as failed, so it ends
        // without touching the shared state.
        if (serial != m_CreateSceneSerial) {
            co_return;
        }
        ZvLog::Error("scene change of map " + std::to_string(mapID) +
                     " failed while loading: " + error.what());
    }
    WebRequestManager::SetApplicationBackgroundLoadingPriority(false);
    // Only the state is set here. The clean-up clears m_LoadTasks, which holds the task of this
    // very coroutine, so it is left to ProcessLoadResource.
    m_SceneResState = SCENE_RES_STATE::Failed;
}

// Takes the row by value because the coroutine outlives the call that started it; a reference to
// the configuration row could dangle after a wait.
platform::engine::Task<> World::LoadResourceSteps(MapList row, uint32_t serial) {
    EventManager& events = EventManager::Inst();
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 50);
    std::string sceneKey = row.resourcepath;
    m_UseDynamicIndex = row.usedynamicindex;
    // A map without resources of its own takes those of the setting found for the player's cup
    // value. If there is none, the map's own path and index remain in use.
    if (row.useselfmapres == 0 && ConfigManager::Inst != nullptr) {
        const int32_t cup =
            DataManager::Inst != nullptr ? DataManager::Inst->m_Player.m_LoadMapCup : 0;
        if (const UnLockMapSetting* arena = ConfigManager::Inst->GetUnlockMapSetting(cup)) {
            sceneKey = arena->resourcepath;
            m_UseDynamicIndex = arena->usedynamicindex;
        }
    }
    WebRequestManager::SetApplicationBackgroundLoadingPriority(true);
    // The logic map loads whether or not the art scene did.
    auto sceneLoad = EScene::Load(sceneKey);
    const bool sceneLoaded = co_await sceneLoad;
    // Checked after each wait, because CreateScene may have run in the meantime. From then on the
    // bytes, the state and the loading priority belong to the newer load.
    if (!IsCurrentChange(serial, row.id)) {
        co_return;
    }
    ZvLog::Info("scene " + sceneKey + (sceneLoaded ? " loaded" : " not loaded") + " for map " +
                std::to_string(row.id));
    if (PreloadAssets* display = PreloadAssets::Instance()) {
        if (row.type == static_cast<int32_t>(LogicDef::MAP_TYPE::emtBirthMap)) {
            display->InitLoad();
        } else {
            display->UnloadCards();
        }
    }
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 70);
    // The change is not stopped here: an empty path yields empty bytes, the state still becomes
    // Ready, and CreateSceneRaw then refuses the empty data.
    if (row.logicmappath.empty()) {
        ZvLog::Error("get map logic map path is null:" + std::to_string(row.id) + ".");
    }
    auto logicLoad = LoadSceneLogicRes(row.logicmappath);
    std::vector<uint8_t> bytes = co_await logicLoad;
    if (!IsCurrentChange(serial, row.id)) {
        co_return;
    }
    m_CreateSceneLogicBytes = std::move(bytes);
    WebRequestManager::SetApplicationBackgroundLoadingPriority(false);
    // Set only after the bytes are in place, since ProcessLoadResource builds from them as soon as
    // it sees this state.
    m_SceneResState = SCENE_RES_STATE::Ready;
    DataAnalytics::Ins().ReportFlowLogOnce(9, "scene_load_success");
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 75);
    platform::engine::Gc::Collect();
    events.FireEvent(EVENT_TYPE_W_OnLoadingScene, 80);
}

platform::engine::Task<std::vector<uint8_t>> World::LoadSceneLogicRes(std::string logicPath) {
    if (logicPath.empty()) {
        co_return std::vector<uint8_t>{};
    }
    auto load = Loader::Ins().LoadTextAssetAsync(logicPath, true);
    Loader::AssetPtr asset = co_await load;
    if (!asset) {
        ZvLog::Error("load scene logic res : path error." + logicPath);
        co_return std::vector<uint8_t>{};
    }
    // Returns a copy, so the bytes do not depend on the asset, which ReleaseTextAssets may drop.
    co_return asset->m_Bytes;
}

// Builds the scene as the current one from the start, so each failure after that point hands it
// back through DeleteScene and returns null. The bytes are needed only during the call.
Scene* World::CreateSceneRaw(uint32_t mapID, std::span<const uint8_t> bytes) {
    if (bytes.empty()) {
        ZvLog::Error("create scene error logic data:" + std::to_string(mapID) + ".");
        return nullptr;
    }
    // A scene left from before would be dropped with objects still linked into it.
    if (m_ClientScene) {
        DeleteScene(m_ClientScene.get());
    }
    m_ClientScene = ZvObjectPool<Scene>::Get();
    Scene* scene = m_ClientScene.get();
    if (!scene->Init()) {
        DeleteScene(scene);
        ZvLog::Error("create scene error id:" + std::to_string(mapID) + ".");
        return nullptr;
    }
    // Both values are set after Init, which resets them, and before LoadScene, which works with
    // the map id. A broadcast value of 0 makes ValidateRegion use radius 0 + 1 = 1, a square of 3
    // by 3 regions.
    scene->m_MapID = mapID;
    scene->m_BroadcastRegion = 0;
    if (!scene->LoadScene(bytes)) {
        ZvLog::Error("scene load error id:" + std::to_string(mapID) + ".");
        DeleteScene(scene);
        return nullptr;
    }
    // Set last, because SceneActive steps a scene only in this state.
    scene->m_SceneState = LogicDef::SCENE_STATE::Normal;
    return scene;
}

// Uninitialises any scene it is given but returns only the current one to the pool. Afterwards the
// caller's pointer no longer belongs to it and must not be used.
bool World::DeleteScene(Scene* scene) {
    if (scene == nullptr) {
        return false;
    }
    scene->UnInit();
    if (m_ClientScene.get() == scene) {
        ZvObjectPool<Scene>::Return(std::move(m_ClientScene));
    }
    return true;
}

// A positive index chosen by the last load wins, as it may come from the cup setting and not from
// the map. Otherwise the current map's row decides, and without a row the result is 1.
int32_t World::GetDynamicIndex() const {
    if (m_UseDynamicIndex > 0) {
        return m_UseDynamicIndex;
    }
    const ConfigManager* config = ConfigManager::Inst;
    const MapList* row = config != nullptr && config->m_Configs
                             ? config->m_Configs->GetMapList(m_ClientMapID)
                             : nullptr;
    return row != nullptr ? row->usedynamicindex : 1;
}

}  // namespace game
