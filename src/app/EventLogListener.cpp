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
