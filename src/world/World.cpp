#include "world/World.h"

#include <string>

#include "config/ConfigManager.h"
#include "core/ZvLog.h"
#include "core/ZvRandom.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetUtil.h"
#include "services/Loader.h"

namespace game {

World::World() {
    s_World = this;
    ClientWorld::Register(this);
    // Every request to the game server carries the logic frame current when it is written.
    NetUtil::SetGameLoopSource([this] { return static_cast<uint32_t>(m_GameLoop); });
}

World::~World() {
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
    ResetSessionFields();
    if (m_ClientScene) {
        Scene* scene = GetScene();
        if (!DeleteScene(scene)) {
            ZvLog::Error("retry delete scene error id:" + std::to_string(scene->m_MapID));
            return;
        }
        m_ClientScene.reset();
    }
}

std::unique_ptr<ConfigManager> World::NewConfigManager() {
    return std::make_unique<ConfigManager>();
}

platform::engine::Task<bool> World::Init() {
    const uint32_t loadStart = ZvTime::GetTickCount();
    m_ConfigManager = NewConfigManager();
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto configLoad = m_ConfigManager->Init();
    bool configLoaded = co_await configLoad;
    if (!configLoaded) {
        ZvLog::Error("Init ConfitManager Failed.");
        co_return false;
    }
    ZvLog::Info("configuration loaded in " + std::to_string(ZvTime::GetTickCount() - loadStart) +
                " ms");
    m_DataManager = std::make_unique<DataManager>();
    if (!m_DataManager->Init()) {
        ZvLog::Error("Init DataManager Failed.");
        co_return false;
    }
    m_GameLoop = 0;
    m_StartLoop = 0;
    m_StartTime = 0;
    m_FrameLoopUpdate = false;
    ZvRandom::RandomSeed(static_cast<uint32_t>(ZvTime::GetNowUnixTime()));
    m_InitSuccess = true;
    co_return true;
}

void World::UnInit() {
    m_ApplyCharacterList.clear();
    m_CheckCharacterInvalids.clear();
    m_CheckDoodadInvalids.clear();
    if (m_DataManager) {
        m_DataManager->UnInit();
        m_DataManager.reset();
        DataManager::Inst = nullptr;
    }
    if (m_ConfigManager) {
        m_ConfigManager->UnInit();
        m_ConfigManager.reset();
        ConfigManager::Inst = nullptr;
    }
    Loader::Ins().ReleaseTextAssets();
    m_ClientScene.reset();
    m_InitSuccess = false;
}

void World::FrameLoop(float) {}

void World::Activate() {
    // The frame number wraps like the server's 32-bit counter.
    m_GameLoop = static_cast<int32_t>(static_cast<uint32_t>(m_GameLoop) + 1u);
    m_CurTime = ZvTime::GetNowUnixTime();
    if ((m_GameLoop & 15) == 0) {
        ZvRandom::RandomSeed(static_cast<uint32_t>(m_CurTime));
    }
    // The scene's frame, with the once-a-second work, runs only while the client player is in a
    // scene; there is none before the scene registry exists.
}

void World::PlayerMove() {}

bool World::ProcessLoadResource() {
    return false;
}

Player* World::NewPlayer(uint32_t id) {
    auto player = std::make_unique<Player>();
    Player* created = player.get();
    if (!m_PlayerSet.Register(player, id)) {
        ZvLog::Error("Register Player Failed!");
        return nullptr;
    }
    created->m_ID = id;
    return created;
}

bool World::DelPlayer(Player* player) {
    if (player != nullptr) {
        m_PlayerSet.Unregister(player->m_ID);
    }
    return true;
}

bool World::DeleteScene(Scene* scene) {
    if (scene != nullptr) {
        scene->UnInit();
    }
    return true;
}

void World::OnSyncServerTime(int32_t serverTime, int32_t serverZone) {
    m_ServerZone = serverZone;
    m_ServerTimeDiff = static_cast<int32_t>(static_cast<uint32_t>(serverTime) -
                                            static_cast<uint32_t>(ZvTime::GetNowUnixTime()));
}

}  // namespace game
