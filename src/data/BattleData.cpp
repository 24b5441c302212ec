/*
 * Holds the state of the player's battle, from the room through the stage cards to the result, and
 * turns the player's actions into server requests. OnSyncAllData reads a whole snapshot, refills
 * the player's stage cards and then derives the match groups and the battle of each PvE round.
 * Later calls add, change or remove single cards, which can fire guide hints. Prices and limits
 * are worked out from the stored fields before a request goes out, and FrameLoop runs the waiting
 * and result timers. Both sides' cards are kept in separate lists, chosen by comparing player IDs.
 */
#include "data/BattleData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "config/tables/BattleRound.h"
#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "services/DataAnalytics.h"
#include "world/World.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

// Null without tables as well as for an ID without a row, so each caller has to test the result.
const CardSetting* Card(int32_t cardID) {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
}

int32_t Setting(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetConfig(key) : 0;
}

uint32_t ClientPlayerID() {
    const World* world = World::Current();
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params) {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, true);
    }
}

// Matches the card and its NPC together, so an entry for the same card under another NPC is not
// taken. The pointer leads into the vector and is good only until the vector changes.
BattleData::BattleCardInfo* FindCard(std::vector<BattleData::BattleCardInfo>& cards, int32_t cardID,
                                     uint32_t npcID) {
    auto it = std::find_if(cards.begin(), cards.end(), [&](const BattleData::BattleCardInfo& c) {
        return c.m_CardID == cardID && c.m_NpcID == npcID;
    });
    return it == cards.end() ? nullptr : &*it;
}

void FireGuide(int32_t kind, int32_t occupation) {
    EventManager::Inst().FireEvent(EVENT_TYPE_W_BattleShowGuide, kind, occupation);
}

// Puts commas between the numbers only: {5, 26} gives "5,26" and an empty list gives an empty
// string.
template <class List>
std::string JoinNumbers(const List& list) {
    std::string text;
    for (const auto& n : list) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(n);
    }
    return text;
}

// The player's own value comes first and the partner's second, so callers swap the arguments
// according to who won.
template <class T>
std::string Pair(T own, T partner) {
    return std::to_string(own) + "," + std::to_string(partner);
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// The snapshot's fields, all read before any is stored.
struct Snapshot {
    struct Stage {
        uint8_t cardID = 0;
        uint8_t starLevel = 0;
        uint32_t npcID = 0;
    };
    uint8_t state = 0;
    uint16_t round = 0;
    uint8_t cardCount = 0;
    uint8_t refreshCount = 0;
    std::array<uint8_t, BattleData::HAND_CARD_COUNT> hand{};
    uint8_t matchType = 0;
    uint8_t isBottom = 0;
    uint8_t buff1 = 0;
    uint8_t buff2 = 0;
    uint16_t dummyID = 0;
    uint16_t money = 0;
    int32_t beginFrame = 0;
    int32_t selfLife = 0;
    int32_t selfMaxLife = 0;
    int32_t destLife = 0;
    int32_t destMaxLife = 0;
    int32_t seed = 0;
    uint32_t selfTower = 0;
    uint32_t destTower = 0;
    uint32_t destPlayer = 0;
    std::vector<Stage> stage;

    // Reads the fixed fields in wire order and the stage count last. The && chain stops at the
    // first failure; n then stays 0 unless it was reached, so no stage entries are made.
    bool Read(BinaryReader& br) {
        uint8_t n = 0;
        bool ok = br.ReadUInt8(state) && br.ReadUInt16(round) && br.ReadUInt8(cardCount) &&
                  br.ReadUInt8(refreshCount) && br.ReadUInt8(hand[0]) && br.ReadUInt8(hand[1]) &&
                  br.ReadUInt8(hand[2]) && br.ReadUInt8(matchType) && br.ReadUInt8(isBottom) &&
                  br.ReadUInt8(buff1) && br.ReadUInt8(buff2) && br.ReadUInt16(dummyID) &&
                  br.ReadUInt16(money) && br.ReadInt32(beginFrame) && br.ReadInt32(selfLife) &&
                  br.ReadInt32(selfMaxLife) && br.ReadInt32(destLife) &&
                  br.ReadInt32(destMaxLife) && br.ReadInt32(seed) && br.ReadUInt32(selfTower) &&
                  br.ReadUInt32(destTower) && br.ReadUInt32(destPlayer) && br.ReadUInt8(n);
        // The count is one byte, so at most 255 entries are made before their contents are read.
        stage.resize(n);
        for (Stage& s : stage) {
            // Testing ok first stops further reading once an entry has failed.
            ok =
                ok && br.ReadUInt8(s.cardID) && br.ReadUInt8(s.starLevel) && br.ReadUInt32(s.npcID);
        }
        return ok;
    }
};

}  // namespace

BattleData::BattleData() = default;

bool BattleData::OnSyncAllData(BinaryReader& br, int32_t) {
    Snapshot s;
    // A short snapshot is refused here, before the first member is changed.
    if (!s.Read(br)) {
        return false;
    }
    UpdateBattleState(s.state, s.round);
    m_BattleCardCount = s.cardCount;
    m_RefreshCount = s.refreshCount;
    std::copy(s.hand.begin(), s.hand.end(), m_HandCards.begin());
    m_MatchType = s.matchType;
    m_IsBottom = s.isBottom != 0;
    m_SceneBuffID1 = s.buff1;
    m_SceneBuffID2 = s.buff2;
    m_DummyID = s.dummyID;
    m_BattleMoney = s.money;
    m_BeginFrame = s.beginFrame;
    m_SelfTowerLife = s.selfLife;
    m_SelfTowerMaxLife = s.selfMaxLife;
    m_DestTowerLife = s.destLife;
    m_DestTowerMaxLife = s.destMaxLife;
    m_CooperateRandomSeed = s.seed;
    m_SelfTowerNpcID = s.selfTower;
    m_DestTowerNpcID = s.destTower;
    m_DestPlayerID = s.destPlayer;
    // AddBattleCard does not look for duplicates, so without this each sync would add the same
    // cards again.
    m_BattleCards.clear();
    const uint32_t self = ClientPlayerID();
    for (const Snapshot::Stage& card : s.stage) {
        AddBattleCard(card.cardID, self, card.npcID, card.starLevel);
    }
    // These two come last because they read the match type and the random seed stored above.
    GenerateAllMatchGroups();
    GeneralCooperateBattle();
    return true;
}

void BattleData::UpdateBattleState(int32_t state, int32_t roundIndex) {
    m_BattleState = state;
    m_RoundIndex = roundIndex;
    // State 0 starts the wait for the other side; a change to another state stops it, so FrameLoop
    // raises no timeout.
    m_WaitDestTime = state == 0 ? WAIT_DEST_TIME : 0;
}

void BattleData::UpdateHandCard(int32_t card1, int32_t card2, int32_t card3, int32_t refreshCount) {
    m_HandCards = {card1, card2, card3};
    m_RefreshCount = refreshCount;
}

// Stores the card in the list of the side it belongs to. For the player's own card it goes on to
// play the sound, recount the occupations and give the guide hints.
void BattleData::AddBattleCard(int32_t cardID, uint32_t playerID, uint32_t npcID,
                               int32_t starLevel) {
    const bool own = playerID == ClientPlayerID();
    std::vector<BattleCardInfo>& cards = own ? m_BattleCards : m_DestBattleCards;
    // An entry with card ID 0 is one that ClearData emptied, and it is filled before the list
    // grows.
    auto slot = std::find_if(cards.begin(), cards.end(),
                             [](const BattleCardInfo& c) { return c.m_CardID == 0; });
    if (slot != cards.end()) {
        *slot = {cardID, npcID, starLevel};
    } else {
        cards.push_back({cardID, npcID, starLevel});
    }
    if (!own) {
        return;
    }
    const CardSetting* card = Card(cardID);
    if (card != nullptr && !card->actionsound.empty()) {
        UICommonFun::PlaySoundPath(card->actionsound);
    }
    ProcessCardGroup(cardID);
    if (card != nullptr) {
        ShowGuide(cardID, *card);
    }
}

// Recounts the occupations of the player's stage cards and then notes cardID as a core card if a
// group that needs an occupation count is built on it. IsShowRecommendDesc reads both results.
void BattleData::ProcessCardGroup(int32_t cardID) {
    // Counted again in place: a deploy that brings no new occupation allocates nothing.
    for (auto& [occupation, count] : m_OccCounts) {
        count = 0;
    }
    for (const BattleCardInfo& entry : m_BattleCards) {
        if (const CardSetting* card = Card(entry.m_CardID)) {
            ++m_OccCounts[card->occupation];
        }
    }
    // Removes occupations that no longer have a card, so the map holds only counts above 0.
    std::erase_if(m_OccCounts, [](const auto& entry) { return entry.second == 0; });
    const ConfigExport* tables = ConfigManager::Tables();
    if (cardID <= 0 || tables == nullptr) {
        return;
    }
    for (const auto& [id, group] : tables->m_CardGroups) {
        if (group.needocccount > 0 && group.cardid == cardID) {
            // The same card can be added more than once, and its ID must stand in the list once.
            if (std::find(m_CoreIDs.begin(), m_CoreIDs.end(), cardID) == m_CoreIDs.end()) {
                m_CoreIDs.push_back(cardID);
            }
            // One matching group settles that the card is a core card, so the other groups built
            // on it need no look.
            return;
        }
    }
}

// Picks a hint for each match group whose core card shares the new card's occupation. If the core
// is the card just added, fewer than 3 of the occupation give kind 1, otherwise kind 2. If the
// core already stands on the stage, exactly 3 give kind 2, and exactly 5 with the core at full
// stars give kind 4. If the core is absent, 2 or more give kind 3.
void BattleData::ShowGuide(int32_t cardID, const CardSetting& card) {
    const int32_t occupation = card.occupation;
    // The hints are gathered first: a window that hears one may change the groups.
    std::vector<int32_t> kinds;
    for (const auto& [core, cards] : m_AllMatchGroupCards) {
        const CardSetting* coreCard = Card(core);
        if (coreCard == nullptr || coreCard->occupation != occupation) {
            continue;
        }
        const int32_t count = GetOtherAddOccCount() + GetStageOccCount(occupation);
        if (core == cardID) {
            kinds.push_back(count < 3 ? 1 : 2);
        } else if (IsCardInState(core)) {
            // Equality makes the hint appear when the count reaches the step; with >= it would
            // come back on each further card.
            if (count == 5 && IsCardMaxStarLv(core)) {
                kinds.push_back(4);
            } else if (count == 3) {
                kinds.push_back(2);
            }
        } else if (count > 1) {
            kinds.push_back(3);
        }
    }
    for (int32_t kind : kinds) {
        FireGuide(kind, occupation);
    }
}

// Takes the first entry with the card ID, whatever its NPC. A card that is not found changes no
// list, and only the player's own cards can be core cards.
void BattleData::RemoveBattleCard(uint32_t playerID, int32_t cardID) {
    const bool own = playerID == ClientPlayerID();
    std::vector<BattleCardInfo>& cards = own ? m_BattleCards : m_DestBattleCards;
    auto it = std::find_if(cards.begin(), cards.end(),
                           [cardID](const BattleCardInfo& c) { return c.m_CardID == cardID; });
    if (it != cards.end()) {
        cards.erase(it);
    }
    if (own) {
        std::erase(m_CoreIDs, cardID);
    }
}

// The NPC's employer decides whose card this is. Without a player card's row, or an NPC that has
// an employer, the update is ignored.
void BattleData::UpdateBattleCard(int32_t cardID, uint32_t npcID, int32_t starLevel) {
    const CardSetting* card = Card(cardID);
    const World* world = World::Current();
    const Npc* npc = world != nullptr ? world->GetNpc(npcID) : nullptr;
    if (card == nullptr || !IsPlayerCard(*card) || npc == nullptr || npc->m_Employer == 0) {
        return;
    }
    if (npc->m_Employer == world->m_ClientPlayerID) {
        BattleCardInfo* own = FindCard(m_BattleCards, cardID, npcID);
        // The player's own cards enter through AddBattleCard, so an update for one that is not
        // listed is ignored rather than added.
        if (own == nullptr) {
            return;
        }
        own->m_StarLevel = starLevel;
        // Reaching star 4 can complete a group after its last card was placed: four cards of the
        // occupation plus a bonus of 1 make 5 and fire the hint.
        if (starLevel == 4 && m_AllMatchGroupCards.Contains(cardID) &&
            GetOtherAddOccCount() + GetStageOccCount(card->occupation) > 4) {
            FireGuide(4, card->occupation);
        }
        return;
    }
    if (BattleCardInfo* theirs = FindCard(m_DestBattleCards, cardID, npcID)) {
        theirs->m_StarLevel = starLevel;
        return;
    }
    // For the other side an update may be the first news of a card, so an unknown one is added.
    m_DestBattleCards.push_back({cardID, npcID, starLevel});
}

void BattleData::ShowResultWnd() {
    World* world = World::Current();
    if (world != nullptr && world->m_ClientMapID == LogicDef::CITY_MAP_ID) {
        // The timer counts milliseconds, so in the city the window opens on the first frame of 1
        // ms or more, without the longer wait and the camera movement used elsewhere.
        m_ShowResultWndTime = 1.0f;
        return;
    }
    m_ShowResultWndTime = SHOW_RESULT_WND_TIME;
    if (world != nullptr) {
        world->PlayCameraSizeAni(false);
    }
}

// Reports the finished battle for finish types up to 2. The results are stored by winner and
// loser, so they are turned round here to put the player's own values first.
void BattleData::ProcessDataAnalytics() {
    if (m_FinishType > 2) {
        return;
    }
    // A player who is not the winner is treated as the loser, which also picks the card lists
    // below.
    const bool won = ClientPlayerID() == m_WinPlayerID;
    const auto& mine = won ? m_WinBattleCards : m_LoseBattleCards;
    const auto& theirs = won ? m_LoseBattleCards : m_WinBattleCards;
    DataAnalytics& analytics = DataAnalytics::Ins();
    analytics.ClearLogProperty();
    std::string deck;
    if (DataManager* data = DataManager::Inst) {
        deck = JoinNumbers(data->m_Card.GetUseBattleCardList().m_CardIDs);
    }
    analytics.AddLogProperty("InitCards", deck);
    analytics.AddLogProperty("UseCards", JoinNumbers(mine));
    switch (m_FinishType) {
        case 2:
            analytics.AddLogProperty("KillBossCount", m_WinKillBossCount);
            analytics.AddLogProperty("TotalDamage", m_WinTotalDamage);
            analytics.ReportLog("finish_pve");
            break;
        case 1:
            analytics.AddLogProperty("DestUseCards", JoinNumbers(theirs));
            analytics.AddLogProperty("FinishRoundCount", m_FinishRoundCount);
            analytics.AddLogProperty("CoKillBossCount",
                                     won ? Pair(m_WinKillBossCount, m_LoseKillBossCount)
                                         : Pair(m_LoseKillBossCount, m_WinKillBossCount));
            analytics.AddLogProperty("CoTotalDamage",
                                     won ? Pair(m_WinTotalDamage, m_LoseTotalDamage)
                                         : Pair(m_LoseTotalDamage, m_WinTotalDamage));
            analytics.AddLogProperty("CoMaxDamageCard",
                                     won ? Pair(m_WinMaxDamageCardID, m_LoseMaxDamageCardID)
                                         : Pair(m_LoseMaxDamageCardID, m_WinMaxDamageCardID));
            analytics.AddLogProperty("CoMaxDamage", won ? Pair(m_WinMaxDamage, m_LoseMaxDamage)
                                                        : Pair(m_LoseMaxDamage, m_WinMaxDamage));
            analytics.ReportLog("finish_cooperate");
            break;
        default:
            analytics.ReportLog("finish_battle");
            break;
    }
}

// Does nothing when the world or the tower's NPC is not there.
void BattleData::TowerPlayAddBattleCountAni() {
    World* world = World::Current();
    if (Npc* tower = world != nullptr ? world->GetNpc(m_SelfTowerNpcID) : nullptr) {
        tower->PlayAnimation("attack01", "");
    }
}

void BattleData::ClearData() {
    m_BattleMoney = 0;
    m_BattleCardCount = 0;
    m_RefreshCount = 0;
    m_SceneBuffID1 = 0;
    m_SceneBuffID2 = 0;
    m_SelfEquipID = 0;
    m_SelfEquipQuality = 0;
    m_DestEquipID = 0;
    m_DestEquipQuality = 0;
    m_WaitDestTime = 0;
    m_SelfGroupIDs.clear();
    m_DestGroupIDs.clear();
    m_SelfGroupBuffLvs.clear();
    m_DestGroupBuffLvs.clear();
    m_CooperateBattleIDs.clear();
    m_OccCounts.clear();
    m_CoreIDs.clear();
    m_AllMatchGroupCards.Clear();
    // The entries stay, zeroed, so the next stage cards reuse them.
    for (BattleCardInfo& card : m_BattleCards) {
        card = BattleCardInfo{};
    }
    for (BattleCardInfo& card : m_DestBattleCards) {
        card = BattleCardInfo{};
    }
    m_HandCards.fill(0);
    // Also ends a room that is still open, which sends requests to the server; without a room it
    // does nothing.
    DeleteBattleRoom();
}

// Takes seconds and runs the timers in milliseconds. The waiting timer is an integer and drops
// fractions, so a frame of 0.0167 s takes 16 ms off it, while the result timer is a float and
// keeps them.
void BattleData::FrameLoop(float deltaTime) {
    if (m_WaitDestTime > 0) {
        m_WaitDestTime -= static_cast<int32_t>(deltaTime * 1000.0f);
        if (m_WaitDestTime <= 0) {
            // Set to 0 before the calls below, so the timeout fires once and a wait they might
            // start is not overwritten.
            m_WaitDestTime = 0;
            // The sender is optional; the message is shown with or without it.
            if (s_BackCitySender != nullptr) {
                s_BackCitySender();
            }
            UICommonFun::ShowMsgBoxOk(UICommonFun::GetUIStr("waittimeout"), nullptr);
        }
    }
    if (m_ShowResultWndTime > 0.0f) {
        m_ShowResultWndTime -= deltaTime * 1000.0f;
        if (m_ShowResultWndTime <= 0.0f) {
            // Back at exactly 0, the timer is idle and the window is not shown again on the next
            // frame.
            m_ShowResultWndTime = 0.0f;
            WindowSink::Show(UI_WND::WT_BattleResult);
        }
    }
}

// Finds which cards the player can bring in this match type, then maps each core card among them
// to the cards of the occupation it needs. ShowGuide and UpdateBattleCard base their hints on the
// result.
void BattleData::GenerateAllMatchGroups() {
    // Cleared before the checks, so a cooperative battle ends up with no groups rather than those
    // of the battle before.
    m_AllMatchGroupCards.Clear();
    DataManager* data = DataManager::Inst;
    const ConfigExport* tables = ConfigManager::Tables();
    if (IsCooperate() || data == nullptr || tables == nullptr) {
        return;
    }
    std::vector<int32_t> list;
    switch (m_MatchType) {
        case smrtArenaBattle:
        case smrtArenaBattleDummy:
            list.assign(data->m_Activity.m_ArenaUseCardIDs.begin(),
                        data->m_Activity.m_ArenaUseCardIDs.end());
            break;
        case smrtActivityLoopBattle:
        case smrtActivityLoopBattleDummy:
            // This call may reset the rotating event's list index and send a request, so it is
            // more than a lookup.
            if (const LoopCardGroupSetting* group = data->m_Activity.GetCurDayLoopCardGroup()) {
                list = group->cardid;
            }
            break;
        case smrtSelfPVE:
            if (const ActivityCardGroupSetting* group = data->m_Activity.GetRuneDayCardGroup()) {
                list = group->cardid;
            }
            break;
        default: {
            const auto& deck = data->m_Card.GetUseBattleCardList().m_CardIDs;
            list.assign(deck.begin(), deck.end());
            break;
        }
    }
    // Comes before the matching, so that core cards and group members are both taken from the
    // adjusted list.
    data->m_Card.TryReplaceListCardBySeasonUnlockCheck(list);
    for (const auto& [id, group] : tables->m_CardGroups) {
        // Skips groups without an occupation count, cores the player does not bring, and cores
        // already entered: several groups may share a core, and the first one decides its cards.
        if (group.needocccount <= 0 || m_AllMatchGroupCards.Contains(group.cardid) ||
            std::find(list.begin(), list.end(), group.cardid) == list.end()) {
            continue;
        }
        std::vector<int32_t> cards;
        for (int32_t cardID : list) {
            const CardSetting* card = Card(cardID);
            if (card != nullptr && card->occupation == group.needocctype) {
                cards.push_back(cardID);
            }
        }
        m_AllMatchGroupCards.Insert(group.cardid, std::move(cards));
    }
}

// Draws one battle for each round from the synced seed, so the client reaches the server's choice
// without being sent it. Seed 1 with three candidates: b = 203450, modulo 3000 leaves 2450, and
// 2450 / 1000 picks index 2. The next seed is 203450 % 65535 = 6845.
void BattleData::GeneralCooperateBattle() {
    const ConfigExport* tables = ConfigManager::Tables();
    if (!IsPveBattle()) {
        return;
    }
    m_CooperateBattleIDs.clear();
    m_TempBattleIDs.clear();
    if (tables == nullptr) {
        return;
    }
    const std::vector<BattleRoundRun> runs =
        m_MatchType == smrtSelfPVE ? CollectRoundRuns(tables->m_RuneBattleSettings)
                                   : CollectRoundRuns(tables->m_CooperateBattleSettings);
    int32_t seed = m_CooperateRandomSeed;
    for (const BattleRoundRun& run : runs) {
        m_TempBattleIDs = run.battleIDs;
        const auto count = static_cast<int32_t>(m_TempBattleIDs.size());
        // A single candidate is taken without a draw. Moving the seed here would shift the picks
        // of the rounds after it.
        if (count == 1) {
            m_CooperateBattleIDs[run.round] = m_TempBattleIDs.front();
            continue;
        }
        // The server's generator wraps around in 32 bits; unsigned arithmetic gives the same bits
        // without overflowing.
        const auto b = static_cast<int32_t>(static_cast<uint32_t>(seed) * 23877u + 179573u);
        const int32_t pick = (b % (count * 1000)) / 1000;
        seed = b % 65535;
        // A remainder takes the sign of b, so a negative b can give a negative index. The round is
        // then left without a battle, which ShowBoss steps over, and the seed has already moved on
        // for the next round.
        if (pick < 0) {
            // Only a seed outside what the server hands out draws below the list.
            ZvLog::Warning("round " + std::to_string(run.round) + " draws " + std::to_string(pick) +
                           " from seed " + std::to_string(b));
            continue;
        }
        m_CooperateBattleIDs[run.round] = m_TempBattleIDs[static_cast<size_t>(pick)];
    }
    m_TempBattleIDs.clear();
}

namespace {

// Looks from fromRound upwards, that round included, for the first round whose picked battle has a
// boss with life. The number of rows bounds the search, and rounds without a pick are passed over.
// Null means no boss is left.
template <class R>
const R* ShowBoss(const OrderedMap<int32_t, R>& rows, const std::map<int32_t, int32_t>& picks,
                  int32_t fromRound) {
    const auto last = static_cast<int32_t>(rows.Size()) - 1;
    for (int32_t round = fromRound; round <= last; ++round) {
        auto pick = picks.find(round);
        if (pick == picks.end()) {
            continue;
        }
        const R* row = rows.Find(pick->second);
        if (row != nullptr && row->bossmaxlife > 0) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

const CooperateBattleSetting* BattleData::GetShowCooperateSetting() const {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr
               ? ShowBoss(tables->m_CooperateBattleSettings, m_CooperateBattleIDs, m_RoundIndex)
               : nullptr;
}

// The picks of both PvE modes share one map, and in a rune battle its IDs belong to the rune
// table, so this getter fits only that mode.
const RuneBattleSetting* BattleData::GetShowRuneSetting() const {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr
               ? ShowBoss(tables->m_RuneBattleSettings, m_CooperateBattleIDs, m_RoundIndex)
               : nullptr;
}

const LoopBossTipSetting* BattleData::GetLoopBossSetting() const {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr) {
        return nullptr;
    }
    // Slot 1 is also the answer for match types outside the boss range.
    int32_t slot = 1;
    if (m_MatchType >= smrtActivityLoopBoss1 && m_MatchType <= smrtActivityLoopBossDummy4) {
        // The boss types run in rounds of four, so type and dummy type share a slot: an offset of
        // 6 from the first gives 6 % 4 + 1 = 3, which becomes 7 in the second boss event.
        slot = (m_MatchType - smrtActivityLoopBoss1) % 4 + 1;
    }
    // Index 4 is the second boss event, whose bosses fill slots 5 to 8.
    const DataManager* data = DataManager::Inst;
    if (data != nullptr && data->m_Rebate.GetLoopActivityIndex() == 4) {
        slot += 4;
    }
    return tables->m_LoopBossTipSettings.Find(slot);
}

void BattleData::GetDaySceneBuffID(int32_t& buffID1, int32_t& buffID2) const {
    // The defaults are written first, so both outputs are set even when tables, world or rows are
    // missing.
    buffID1 = 1;
    buffID2 = 2;
    const ConfigExport* tables = ConfigManager::Tables();
    const World* world = World::Current();
    if (tables == nullptr || world == nullptr || tables->m_PveSceneBuffSettings.Empty()) {
        return;
    }
    // Fifteen days a season; in 64 bits so that a large season index cannot overflow.
    constexpr int64_t kSeasonSeconds = 1296000;
    // Counts days across seasons, so the buffs do not restart with each one. Season index 2 with
    // three days to go: (2592000 - 259200) / 86400 = 27, and with ten rows that is row 7.
    const int64_t day =
        (world->m_SeasonIndex * kSeasonSeconds + world->m_CurTime - world->m_SeasonFinishTime) /
        86400;
    const auto rows = static_cast<int64_t>(tables->m_PveSceneBuffSettings.Size());
    const PveDayBuffs buffs =
        GetPveDayBuffs(tables->m_PveSceneBuffSettings, static_cast<int32_t>(day % rows));
    buffID1 = buffs.buffID1;
    buffID2 = buffs.buffID2;
}

// A room type of 0 or more marks a room as requested or open, and -1 marks none, so type 0 is a
// valid room. False means one is already there.
bool BattleData::CreateBattleRoom(int32_t uiType, int32_t roomType) {
    if (m_CreateRoomType >= 0) {
        return false;
    }
    // The first number is the operation: 1 creates a room, 2 deletes it and 3 joins one.
    Send(c2s_request_operate_battle_room, {1, roomType, 0});
    m_CreateRoomUIType = uiType;
    m_CreateRoomType = roomType;
    // Stays 0 until OnCreateBattleRoom brings the ID.
    m_CreateRoomID = 0;
    m_CreateRoomTime = ZvTime::GetNowUnixTime();
    return true;
}

void BattleData::JoinBattleRoom(int32_t roomType, int32_t roomID) {
    // The player's own room has to be deleted before joining another.
    if (m_CreateRoomType >= 0) {
        UICommonFun::ShowError(98);
        return;
    }
    Send(c2s_request_operate_battle_room, {3, roomType, roomID});
}

void BattleData::OnCreateBattleRoom(int32_t roomID) {
    // An answer that arrives after the room was deleted is ignored.
    if (m_CreateRoomType < 0) {
        return;
    }
    m_CreateRoomID = roomID;
    DataManager* data = DataManager::Inst;
    // A room opened from UI type 2 is also registered as a tong room, which needs the room's ID
    // and so has to wait for this answer.
    if (m_CreateRoomUIType == 2) {
        Send(c2s_request_create_tong_room, {m_CreateRoomType, roomID});
        if (data != nullptr) {
            data->m_Tong.RequestTongHistory();
        }
    }
}

void BattleData::DeleteBattleRoom() {
    if (m_CreateRoomType < 0) {
        return;
    }
    DataManager* data = DataManager::Inst;
    if (data != nullptr) {
        // The chat type depends on the room: 1v1 and cooperative rooms use Social and the others
        // Activity.
        data->m_Chat.ShareDelRoom(m_CreateRoomType == smqt1v1Battle ||
                                          m_CreateRoomType == smqtCooperate
                                      ? CHAT_TYPE::Social
                                      : CHAT_TYPE::Activity);
    }
    Send(c2s_request_operate_battle_room, {2, m_CreateRoomType, 0});
    if (m_CreateRoomUIType == 2) {
        Send(c2s_request_delete_tong_room, {});
        if (data != nullptr) {
            data->m_Tong.RequestTongHistory();
        }
    }
    // Reset last, because the requests above still need the room and UI types. Setting the type to
    // -1 is what allows a new room.
    m_CreateRoomUIType = 0;
    m_CreateRoomType = -1;
    m_CreateRoomID = 0;
    m_CreateRoomTime = 0;
}

// The price of one more stage place, looked up by the number of places the player has. At the
// maximum it is 0, which means nothing is for sale; AddBattleCardCount tests the maximum first for
// that reason.
int32_t BattleData::GetAddCountCostMoney() const {
    if (m_BattleCardCount >= Setting(Key::cskMaxStageCardCount)) {
        return 0;
    }
    int32_t price =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetMultConfig(Key::cskAddCardCountCostMoney, m_BattleCardCount)
            : 0;
    // Each of the two scene buffs halves the price on its own, rounding down: with both at 4, a
    // price of 15 becomes 7 and then 3.
    if (m_SceneBuffID1 == 4) {
        price /= 2;
    }
    if (m_SceneBuffID2 == 4) {
        price /= 2;
    }
    return price;
}

// The price grows with the refreshes already made, so the first one is free, and it is capped by a
// setting of the match type.
int32_t BattleData::GetRefreshCostMoney() const {
    const int32_t refreshes = m_RefreshCount;
    const int32_t step = Setting(Key::cskRefreshHandCardCostAdd);
    int32_t price = step * refreshes;
    int32_t cap = 0;
    if (IsCooperate()) {
        cap = Setting(Key::cskRefreshHandCardMaxCostCooperate);
        const int32_t open = Setting(Key::cksRefreshHandCard2OpenCount);
        if (refreshes > open) {
            // Past the open count, each further refresh costs the second step. With step 2, open
            // count 5 and second step 3, eight refreshes give 5 * 2 + 3 * 3 = 19 before the cap.
            price = open * step + (refreshes - open) * Setting(Key::cksRefreshHandCard2CostAdd);
        }
    } else {
        cap = Setting(m_MatchType == smrtSelfPVE ? Key::cskRefreshHandCardMaxCostSelfPve
                                                 : Key::cskRefreshHandCardMaxCost1v1);
    }
    return std::min(price, cap);
}

// Only asks the server: neither the money nor the number of places is changed here.
void BattleData::AddBattleCardCount() {
    if (m_BattleCardCount >= Setting(Key::cskMaxStageCardCount)) {
        UICommonFun::ShowError(9);
        return;
    }
    if (m_BattleMoney < GetAddCountCostMoney()) {
        UICommonFun::ShowError(10);
        return;
    }
    Send(c2s_add_battle_card_count_request, {});
}

void BattleData::RefreshHandCards() {
    if (m_BattleMoney < GetRefreshCostMoney()) {
        UICommonFun::ShowError(8);
        return;
    }
    Send(c2s_refresh_hand_cards_request, {});
}

// The index counts hand slots from 1, and goes to the server in that form together with the card
// ID.
void BattleData::AddCardInStage(int32_t index) {
    // The slot is checked before it picks a hand card.
    if (index < 1 || index > HAND_CARD_COUNT || m_HandCards[index - 1] == 0) {
        UICommonFun::ShowError(1);
        return;
    }
    const int32_t cardID = m_HandCards[index - 1];
    const int32_t used = GetUseBattleCardCount();
    const bool onStage = GetBattleCardInfo(cardID) != nullptr;
    const CardSetting* card = Card(cardID);
    // A full stage refuses a new card, but not one of occupation coMech or one that already stands
    // on the stage.
    if (card != nullptr &&
        card->occupation != static_cast<int32_t>(LogicDef::CARD_OCCUPATION::coMech) && !onStage &&
        used >= m_BattleCardCount) {
        UICommonFun::ShowError(14);
        return;
    }
    Send(c2s_add_card_in_stage_request, {index, cardID});
}

void BattleData::SellBattleCard(int32_t cardID) {
    Send(c2s_sell_battle_card_request, {cardID});
}

// Counts entries with a card ID, not the list's size, because ClearData keeps zeroed entries in
// the list.
int32_t BattleData::GetUseBattleCardCount() const {
    return static_cast<int32_t>(
        std::count_if(m_BattleCards.begin(), m_BattleCards.end(),
                      [](const BattleCardInfo& c) { return c.m_CardID > 0; }));
}

const BattleData::BattleCardInfo* BattleData::GetBattleCardInfo(int32_t cardID) const {
    auto it = std::find_if(m_BattleCards.begin(), m_BattleCards.end(),
                           [cardID](const BattleCardInfo& c) { return c.m_CardID == cardID; });
    return it == m_BattleCards.end() ? nullptr : &*it;
}

// 0 stands for a card that is not listed as well as for one without stars.
int32_t BattleData::GetCardStarLv(int32_t cardID) const {
    const BattleCardInfo* info = GetBattleCardInfo(cardID);
    return info != nullptr ? info->m_StarLevel : 0;
}

// Asks for a star level above 0, so it is stricter than GetBattleCardInfo, which finds an entry at
// any level.
bool BattleData::IsCardInState(int32_t cardID) const {
    return std::any_of(
        m_BattleCards.begin(), m_BattleCards.end(),
        [cardID](const BattleCardInfo& c) { return c.m_CardID == cardID && c.m_StarLevel > 0; });
}

// Star level 4 and above counts as full.
bool BattleData::IsCardMaxStarLv(int32_t cardID) const {
    return std::any_of(
        m_BattleCards.begin(), m_BattleCards.end(),
        [cardID](const BattleCardInfo& c) { return c.m_CardID == cardID && c.m_StarLevel >= 4; });
}

// Leaves out cards without stars, unlike m_OccCounts, which counts those too, so the two can
// differ.
int32_t BattleData::GetStageOccCount(int32_t occupation) const {
    return static_cast<int32_t>(std::count_if(
        m_BattleCards.begin(), m_BattleCards.end(), [occupation](const BattleCardInfo& c) {
            const CardSetting* card = c.m_StarLevel > 0 ? Card(c.m_CardID) : nullptr;
            return card != nullptr && card->occupation == occupation;
        }));
}

// The bonus that one special card adds to occupation counts: 0 while it is not on the stage, 1
// when it is, and 2 when the player's own copy is above the doubling level. Callers add it to
// GetStageOccCount, whichever occupation they ask about.
int32_t BattleData::GetOtherAddOccCount() const {
    if (!IsCardInState(OTHER_ADD_OCC_CARD_ID)) {
        return 0;
    }
    const DataManager* data = DataManager::Inst;
    const CardData::CardInfo* owned =
        data != nullptr ? data->m_Card.GetCardInfo(OTHER_ADD_OCC_CARD_ID) : nullptr;
    return owned != nullptr && owned->m_Level > OTHER_ADD_OCC_DOUBLE_LEVEL ? 2 : 1;
}

// Recommends a card that would help a core card's group along: its occupation must have a core
// card and 1 or 2 cards so far, and no other core's occupation may have more. With 2 cards in its
// own occupation, another at 2 still allows it and one at 3 does not.
bool BattleData::IsShowRecommendDesc(int32_t cardID) const {
    const CardSetting* card = Card(cardID);
    if (IsCooperate() || card == nullptr || IsCardInState(cardID)) {
        return false;
    }
    auto occCount = [this](int32_t occupation) {
        auto it = m_OccCounts.find(occupation);
        return it != m_OccCounts.end() ? it->second : 0;
    };
    // Stays 0 when no core card shares the occupation, and the final test then fails.
    int32_t own = 0;
    int32_t best = 0;
    for (int32_t core : m_CoreIDs) {
        const CardSetting* coreCard = Card(core);
        if (coreCard == nullptr) {
            continue;
        }
        if (coreCard->occupation == card->occupation) {
            own = occCount(coreCard->occupation);
        } else {
            best = std::max(best, occCount(coreCard->occupation));
        }
    }
    return (own == 1 || own == 2) && own >= best;
}

// Looks through the player's groups for one with both the core card and the skill index; an ID
// without a row counts as no match.
bool BattleData::IsActiveGroup(int32_t coreCardID, int32_t skillIndex) const {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr) {
        return false;
    }
    return std::any_of(m_SelfGroupIDs.begin(), m_SelfGroupIDs.end(), [&](int32_t id) {
        const CardGroup* group = tables->GetCardGroup(id);
        return group != nullptr && group->cardid == coreCardID &&
               group->cardskillindex == skillIndex;
    });
}

// Boss battles of the rotating event count as cooperative, so they share its refresh prices and
// get no match groups.
bool BattleData::IsCooperate() const {
    return m_MatchType == smrtMatchCooperate || m_MatchType == smrtMatchCooperateDummy ||
           IsLoopBoss();
}

// Adds the rune battle, which draws its rounds in the same way but is not cooperative.
bool BattleData::IsPveBattle() const {
    return IsCooperate() || m_MatchType == smrtSelfPVE;
}

// Relies on the boss types and their dummies lying together in the enum, from the first boss to
// the last dummy.
bool BattleData::IsLoopBoss() const {
    return InRange(m_MatchType, smrtActivityLoopBoss1, smrtActivityLoopBossDummy4);
}

}  // namespace game
