#include "app/EventLogListener.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "world/World.h"

namespace game {

namespace {

// "login data: money 120, gold 30, head boxes 2"; each store adds what it received.
std::string LoginDataLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "login data";
    }
    const PlayerData& player = data->m_Player;
    return "login data: money " + std::to_string(player.m_Money) + ", gold " +
           std::to_string(player.m_Gold) + ", head boxes " +
           std::to_string(player.m_HeadBoxs.size());
}

std::string SceneEnteredLine(const EventManager& bus) {
    return "scene entered: map " + std::to_string(bus.m_Arg1);
}

std::string NickNameLine(const EventManager&) {
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    return "nick name: " + (player != nullptr ? player->m_NickName : std::string());
}

std::string LevelUpLine(const EventManager& bus) {
    return "level up: " + std::to_string(bus.m_Arg1);
}

std::string KickOutLine(const EventManager&) {
    return "account kicked out by the game server";
}

std::string ReconnectedLine(const EventManager&) {
    return "reconnected to the game server";
}

// " at (x, y)" of the scene object the scene names, or "" when it is not registered.
std::string PlaceOf(const SceneObject* obj) {
    return obj != nullptr
               ? " at (" + std::to_string(obj->m_X) + ", " + std::to_string(obj->m_Y) + ")"
               : std::string();
}

uint32_t ObjectID(const EventManager& bus) {
    return static_cast<uint32_t>(bus.m_Arg1);
}

// "scene: npc 1073741825 joins at (900, 1100)".
std::string NpcJoinsLine(const EventManager& bus) {
    const World* world = World::Current();
    return "scene: npc " + std::to_string(ObjectID(bus)) + " joins" +
           PlaceOf(world != nullptr ? world->GetNpc(ObjectID(bus)) : nullptr);
}

std::string NpcLeavesLine(const EventManager& bus) {
    return "scene: npc " + std::to_string(ObjectID(bus)) + " leaves";
}

std::string PlayerJoinsLine(const EventManager& bus) {
    const World* world = World::Current();
    return "scene: player " + std::to_string(ObjectID(bus)) + " joins" +
           PlaceOf(world != nullptr ? world->GetPlayer(ObjectID(bus)) : nullptr);
}

std::string PlayerLeavesLine(const EventManager& bus) {
    return "scene: player " + std::to_string(ObjectID(bus)) + " leaves";
}

std::string DoodadAppearsLine(const EventManager& bus) {
    const World* world = World::Current();
    return "scene: doodad " + std::to_string(ObjectID(bus)) + " appears" +
           PlaceOf(world != nullptr ? world->GetDoodad(ObjectID(bus)) : nullptr);
}

std::string DoodadLeavesLine(const EventManager& bus) {
    return "scene: doodad " + std::to_string(ObjectID(bus)) + " leaves";
}

// The death event carries the killer first, then the character.
std::string DeathLine(const EventManager& bus) {
    return "scene: character " + std::to_string(static_cast<uint32_t>(bus.m_Arg2)) + " killed by " +
           std::to_string(static_cast<uint32_t>(bus.m_Arg1));
}

// The events logged and their lines, read when the event fires.
struct Row {
    int32_t evt;
    std::string (*line)(const EventManager& bus);
};

constexpr Row kRows[] = {
    {EVENT_TYPE_N_OnSyncLoginData, LoginDataLine},
    {EVENT_TYPE_N_OnEnterScene, SceneEnteredLine},
    {EVENT_TYPE_N_OnPlayerNickNameChanged, NickNameLine},
    {EVENT_TYPE_N_OnPlayerLevelUp, LevelUpLine},
    {EVENT_TYPE_N_OnKickAccount, KickOutLine},
    {EVENT_TYPE_N_OnReconnectSuc, ReconnectedLine},
    {EVENT_TYPE_S_RemoveDoodad, DoodadLeavesLine},
    {EVENT_TYPE_S_OnAddDoodad, DoodadAppearsLine},
    {EVENT_TYPE_S_OnRemoveNpc, NpcLeavesLine},
    {EVENT_TYPE_S_OnAddNpc, NpcJoinsLine},
    {EVENT_TYPE_S_OnRemovePlayer, PlayerLeavesLine},
    {EVENT_TYPE_S_OnAddPlayer, PlayerJoinsLine},
    {EVENT_TYPE_N_OnCharacterDeath, DeathLine},
};

}  // namespace

EventLogListener::EventLogListener() {
    Register(this);
}

EventLogListener::~EventLogListener() {
    Unregister(this);
}

void EventLogListener::OnEvent(int32_t evt) {
    for (const Row& row : kRows) {
        if (row.evt == evt) {
            ZvLog::Info(row.line(EventManager::Inst()));
            return;
        }
    }
}

}  // namespace game
