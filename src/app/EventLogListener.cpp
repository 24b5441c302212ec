#include "app/EventLogListener.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "world/World.h"

namespace game {

namespace {

// "deck 1 with 4 of 10 slots filled". Read as it stands: asking the store for the deck in use
// would tell the server about an invalid one.
std::string DeckSummary(const CardData& cards) {
    const int32_t deck = cards.m_UseBattleCardGroup;
    int32_t filled = 0;
    if (deck >= 1 && deck <= CardData::BATTLE_CARD_GROUP_COUNT) {
        for (int32_t card : cards.m_BattleCardGroups[deck - 1].m_CardIDs) {
            filled += card != 0;
        }
    }
    return "deck " + std::to_string(deck) + " with " + std::to_string(filled) + " of " +
           std::to_string(CardData::BATTLE_CARD_COUNT) + " slots filled";
}

// "login data: money 120, gold 30, head boxes 2, cards 5, deck 1 with 4 of 10 slots filled";
// each store adds what it received.
std::string LoginDataLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "login data";
    }
    const PlayerData& player = data->m_Player;
    return "login data: money " + std::to_string(player.m_Money) + ", gold " +
           std::to_string(player.m_Gold) + ", head boxes " +
           std::to_string(player.m_HeadBoxs.size()) + ", cards " +
           std::to_string(data->m_Card.m_CardList.size()) + ", " + DeckSummary(data->m_Card);
}

std::string DeckChangedLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    return data != nullptr ? "deck changed: " + DeckSummary(data->m_Card) : "deck changed";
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
    {EVENT_TYPE_N_OnChangeBattleCard, DeckChangedLine},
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
