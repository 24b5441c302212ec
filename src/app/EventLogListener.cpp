#include "app/EventLogListener.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "config/tables/CooperateBattleSetting.h"
#include "config/tables/LoopBossTipSetting.h"
#include "config/tables/RuneBattleSetting.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "ui/cards/UIRankMain.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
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

// "rewards: claims 2, packages bought 1, passes 1, advert privilege, monthly card": the rewards
// and packages claimed or bought at least once.
std::string RewardsSummary(const RebateData& rebate) {
    const auto atLeastOnce = [](const std::map<int32_t, int32_t>& counts) {
        return std::to_string(std::count_if(counts.begin(), counts.end(),
                                            [](const auto& entry) { return entry.second > 0; }));
    };
    return "rewards: claims " + atLeastOnce(rebate.m_RebateCounts) + ", packages bought " +
           atLeastOnce(rebate.m_RedeemCounts) + ", passes " +
           std::to_string(rebate.m_PassportInfos.size()) +
           (rebate.m_HaveFreeADPrivilege ? ", advert privilege" : ", no advert privilege") +
           (rebate.HaveMonthlyCard() ? ", monthly card" : ", no monthly card");
}

// "shop: slots 3, resets today 1": the goods slots the server sent and the shops' refreshes.
std::string ShopSummary(const ShopData& shop) {
    std::size_t slots = 0;
    for (const auto& [shopID, boxes] : shop.m_ShopBoxInfos) {
        slots += boxes.size();
    }
    int64_t resets = 0;
    for (const auto& [shopID, count] : shop.m_ShopDayResetCounts) {
        resets += count;
    }
    return "shop: slots " + std::to_string(slots) + ", resets today " + std::to_string(resets);
}

// "quests 3, daily 3, main-line quest 104, challenge days 2": the quests with progress, today's
// daily quests, the main-line quest and the challenge's days.
std::string QuestSummary(const QuestData& quest) {
    return "quests " + std::to_string(quest.m_QuestInfos.size()) + ", daily " +
           std::to_string(quest.m_DayQuestIDs.size()) + ", main-line quest " +
           std::to_string(quest.m_MainLineQuestID) + ", challenge days " +
           std::to_string(quest.m_ActivityQuests.size());
}

// "1 (unlocking) 0 0 0": the box of each slot, 0 for an empty one.
std::string BoxSlots(const RebateData& rebate) {
    std::string text;
    for (const RebateData::RandomBoxData& box : rebate.m_RandomBoxList) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(box.wBoxID);
        if (box.wBoxID != 0 && box.uEndTimeForUnlock != 0) {
            text += " (unlocking)";
        }
    }
    return text;
}

// "activity: rune battles 1, arena 2 wins 1 losses, arena offers 5 39 26, rotating event 300
// cups 4 wins 2 losses 2 today": the day's counters and the cards slot 0 offers.
std::string ActivitySummary(const ActivityData& activity) {
    std::string offers;
    for (int32_t choice = 0; choice < ActivityData::ARENA_SELECT_COUNT; ++choice) {
        offers +=
            (choice == 0 ? "" : " ") + std::to_string(activity.GetArenaSelectCardID(0, choice));
    }
    return "activity: rune battles " + std::to_string(activity.m_RuneDayBattleCount) + ", arena " +
           std::to_string(activity.m_ArenaWinCount) + " wins " +
           std::to_string(activity.m_ArenaLoseCount) + " losses, arena offers " + offers +
           ", rotating event " + std::to_string(activity.m_LoopBattleCup) + " cups " +
           std::to_string(activity.m_LoopBattleWinCount) + " wins " +
           std::to_string(activity.m_LoopBattleLoseCount) + " losses " +
           std::to_string(activity.m_DayLoopBattleCount) + " today";
}

// "login data: money 120, gold 30, head boxes 2, cards 5, deck 1 with 4 of 10 slots filled,
// rewards: ..., shop: ..., random boxes 1 0 0 0, sign-in days 1, quests ..., activity: ...";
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
           std::to_string(data->m_Card.m_CardList.size()) + ", " + DeckSummary(data->m_Card) +
           ", " + RewardsSummary(data->m_Rebate) + ", " + ShopSummary(data->m_Shop) +
           ", random boxes " + BoxSlots(data->m_Rebate) + ", sign-in days " +
           std::to_string(data->m_Rebate.GetGameCircleData().wSignDays) + ", " +
           QuestSummary(data->m_Quest) + ", " + ActivitySummary(data->m_Activity);
}

std::string RandomBoxLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    return data != nullptr ? "random boxes: " + BoxSlots(data->m_Rebate) : "random boxes";
}

// "card draw: 3 x2, 8 x1 new", in the server's order.
std::string CardDrawLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "card draw";
    }
    std::string cards;
    for (const auto& card : data->m_Shop.m_BuyCardList) {
        cards += (cards.empty() ? "" : ", ") + std::to_string(card->cardID) + " x" +
                 std::to_string(card->count) + (card->isNew ? " new" : "");
    }
    return "card draw: " + (cards.empty() ? std::string("none") : cards);
}

std::string InvitedPlayersLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "invited players";
    }
    std::string roles;
    for (const RebateData::InviteRoleInfo& info : data->m_Rebate.m_InviteRoleInfos) {
        roles += (roles.empty() ? "" : ", ") + std::to_string(info.roleID);
    }
    return "invited players: " + (roles.empty() ? std::string("none") : roles);
}

std::string DeckChangedLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    return data != nullptr ? "deck changed: " + DeckSummary(data->m_Card) : "deck changed";
}

std::string SceneEnteredLine(const EventManager& bus) {
    return "scene entered: map " + std::to_string(bus.m_Arg1);
}

std::string LoadingSceneLine(const EventManager& bus) {
    return "loading scene: " + std::to_string(bus.m_Arg1) + "%";
}

std::string EnterSceneCompletedLine(const EventManager&) {
    return "enter scene completed";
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

// "mailbox: 3 mails, 2 unclaimed", once a series of mail changes has settled.
std::string MailboxLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "mailbox";
    }
    std::size_t unclaimed = 0;
    for (const auto& mail : data->m_Prize.m_PrizeArray) {
        unclaimed += mail && !mail->m_IsGetPresent ? 1 : 0;
    }
    return "mailbox: " + std::to_string(data->m_Prize.m_PrizeArray.size()) + " mails, " +
           std::to_string(unclaimed) + " unclaimed";
}

// The relayed notice and the list request both fire it; the flag tells them apart.
std::string NewMailLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    const bool flag = data != nullptr && data->m_Prize.m_HaveNewMsg;
    return "new mail notice: " + std::to_string(bus.m_Arg1) + ", new mail " +
           (flag ? "waiting" : "none waiting");
}

// "blacklist: 2 players".
std::string BlacklistLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    return data == nullptr
               ? "blacklist"
               : "blacklist: " + std::to_string(data->m_Friend.m_BlackPlayerIDList.size()) +
                     " players";
}

// "friends: 3, 1002 (300 cups), 1003 (120 cups), 1001 (50 cups)", in the store's order.
std::string FriendsLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "friends";
    }
    std::string line = "friends: " + std::to_string(data->m_Friend.GetFriendCount());
    for (const auto& info : data->m_Friend.m_FriendInfos) {
        line +=
            ", " + std::to_string(info->m_RoleID) + " (" + std::to_string(info->m_Cup) + " cups)";
    }
    return line;
}

// "friend applications received: 1".
std::string ReceivedApplicationsLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    return data == nullptr ? "friend applications received"
                           : "friend applications received: " +
                                 std::to_string(data->m_Friend.m_BeApplyDatas.size());
}

std::string AwardsLine(const EventManager& bus) {
    return "awards: source " + std::to_string(bus.m_Arg1) + ", count " + std::to_string(bus.m_Arg2);
}

std::string RewardClaimedLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    const int32_t count = data != nullptr ? data->m_Rebate.GetRebateCount(bus.m_Arg1) : 0;
    return "reward claimed: " + std::to_string(bus.m_Arg1) + ", " + std::to_string(count) +
           " times in all";
}

// "package bought: 22, 1 times in all": the purchase sync of a paid package.
std::string PackageBoughtLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    const int32_t count = data != nullptr ? data->m_Rebate.GetRedeemCount(bus.m_Arg1) : 0;
    return "package bought: " + std::to_string(bus.m_Arg1) + ", " + std::to_string(count) +
           " times in all";
}

// "shop goods bought: 13, 1 times in the period": the goods' box as the shop sync left it.
std::string GoodsBoughtLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    int32_t count = 0;
    if (data != nullptr) {
        for (const auto& [shopID, boxes] : data->m_Shop.m_ShopBoxInfos) {
            for (const auto& [boxIndex, box] : boxes) {
                count = box.goodsID == bus.m_Arg1 ? box.buyCount : count;
            }
        }
    }
    return "shop goods bought: " + std::to_string(bus.m_Arg1) + ", " + std::to_string(count) +
           " times in the period";
}

// "timed offer: trigger 1 taken for 120 cups": the offer whose pop-up opens by itself for the
// player, or "timed offer: none taken for 100 cups".
std::string TimedOfferLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    const std::string cups = std::to_string(player != nullptr ? player->m_Cup : 0);
    const int32_t taken = data != nullptr ? data->m_Rebate.m_AutoShowSpecialTriggerID : 0;
    return taken > 0
               ? "timed offer: trigger " + std::to_string(taken) + " taken for " + cups + " cups"
               : "timed offer: none taken for " + cups + " cups";
}

std::string RoleNoticesLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    const std::size_t count = data != nullptr ? data->m_Player.m_RoleNotifyDataList.size() : 0;
    return "role notices: " + std::to_string(count);
}

// "scene chat: 1001: Good game!", the newest line of the battle-scene chat.
std::string SceneChatLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    const ChatMessageList* scene =
        data != nullptr ? data->m_Chat.GetMsgList(CHAT_TYPE::Scene) : nullptr;
    if (scene == nullptr || scene->empty()) {
        return "scene chat";
    }
    const ChatMessage& line = *scene->back();
    return "scene chat: " + std::to_string(line.playerID) + ": " + line.message;
}

// "chat: channel 0: 77: hello", the newest line of the channel a chat line came to;
// "chat: private" for a conversation.
std::string ChatLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    const auto channel = static_cast<CHAT_TYPE>(bus.m_Arg1);
    if (channel == CHAT_TYPE::Single) {
        return "chat: private";
    }
    const ChatMessageList* list = data != nullptr ? data->m_Chat.GetMsgList(channel) : nullptr;
    const std::string head = "chat: channel " + std::to_string(bus.m_Arg1);
    if (list == nullptr || list->empty()) {
        return head;
    }
    const ChatMessage& line = *list->back();
    return head + ": " + std::to_string(line.playerID) + ": " + line.message;
}

// "scene emoji: 5 from 77 over the own tower": an emoji of the battle scene, over the sender's
// side.
std::string SceneEmojiLine(const EventManager& bus) {
    const World* world = World::Current();
    const bool own =
        world != nullptr && static_cast<uint32_t>(bus.m_Arg1) == world->m_ClientPlayerID;
    return "scene emoji: " + std::to_string(bus.m_Arg2) + " from " +
           std::to_string(static_cast<uint32_t>(bus.m_Arg1)) +
           (own ? " over the own tower" : " over the opponent's tower");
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

const BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

// "4 (star 1), 2 (star 0)" of the stage entries holding a card, or "none".
std::string StageCards(const std::vector<BattleData::BattleCardInfo>& cards) {
    std::string text;
    for (const BattleData::BattleCardInfo& card : cards) {
        if (card.m_CardID <= 0) {
            continue;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(card.m_CardID) + " (star " +
                std::to_string(card.m_StarLevel) + ")";
    }
    return text.empty() ? "none" : text;
}

std::string Numbers(const std::vector<int32_t>& list) {
    std::string text;
    for (int32_t n : list) {
        text += (text.empty() ? "" : ", ") + std::to_string(n);
    }
    return text.empty() ? "none" : text;
}

// "boss shown: battle 4": what the boss box of a PvE battle shows from the current round on, the
// loop boss's tip row in a loop-boss battle.
std::string ShownBoss(const BattleData& b) {
    int32_t battleID = 0;
    if (b.IsLoopBoss()) {
        const LoopBossTipSetting* tip = b.GetLoopBossSetting();
        return tip != nullptr ? "boss shown: loop boss " + std::to_string(tip->index)
                              : "boss shown: none";
    }
    if (b.m_MatchType == BattleData::smrtSelfPVE) {
        const RuneBattleSetting* rune = b.GetShowRuneSetting();
        battleID = rune != nullptr ? rune->battleid : 0;
    } else {
        const CooperateBattleSetting* boss = b.GetShowCooperateSetting();
        battleID = boss != nullptr ? boss->battleid : 0;
    }
    return battleID > 0 ? "boss shown: battle " + std::to_string(battleID) : "boss shown: none";
}

// "; round picks: round 1 battle 4, round 2 battle 5" after a PvE battle's start: the battle the
// client picked for each round from the server's seed. The boss shown waits for the battle state,
// which brings the round.
std::string RoundPicks(const BattleData& b) {
    if (!b.IsPveBattle()) {
        return "";
    }
    std::string picks;
    for (const auto& [round, battleID] : b.m_CooperateBattleIDs) {
        picks += (picks.empty() ? "" : ", ") + std::string("round ") + std::to_string(round) +
                 " battle " + std::to_string(battleID);
    }
    return "; round picks: " + (picks.empty() ? std::string("none") : picks);
}

// "battle: match type 5 on the bottom side, towers 3000 and 3000, 2 stage slots".
std::string BattleInfoLine(const EventManager&) {
    const BattleData* b = Battle();
    if (b == nullptr) {
        return "battle";
    }
    return "battle: match type " + std::to_string(b->m_MatchType) + " on the " +
           (b->IsBottomPos() ? "bottom" : "top") + " side, towers " +
           std::to_string(b->m_SelfTowerMaxLife) + " and " + std::to_string(b->m_DestTowerMaxLife) +
           ", opponent " + std::to_string(b->m_DestPlayerID) + RoundPicks(*b);
}

std::string BattleStateLine(const EventManager&) {
    const BattleData* b = Battle();
    if (b == nullptr) {
        return "battle state";
    }
    return "battle state: " + std::to_string(b->m_BattleState) + ", round " +
           std::to_string(b->m_RoundIndex) +
           (b->m_WaitDestTime > 0 ? ", waiting for the opponent" : "") +
           (b->IsPveBattle() ? "; " + ShownBoss(*b) : "");
}

std::string HandLine(const EventManager&) {
    const BattleData* b = Battle();
    if (b == nullptr) {
        return "hand";
    }
    return "hand: " + std::to_string(b->m_HandCards[0]) + " " + std::to_string(b->m_HandCards[1]) +
           " " + std::to_string(b->m_HandCards[2]) + " after " + std::to_string(b->m_RefreshCount) +
           " refreshes";
}

// The second argument is the change.
std::string BattleMoneyLine(const EventManager& bus) {
    const BattleData* b = Battle();
    return "battle money: " + std::to_string(b != nullptr ? b->m_BattleMoney : 0) + " (" +
           (bus.m_Arg2 >= 0 ? "+" : "") + std::to_string(bus.m_Arg2) + ")";
}

std::string StageSlotsLine(const EventManager&) {
    const BattleData* b = Battle();
    return "stage slots: " + std::to_string(b != nullptr ? b->m_BattleCardCount : 0);
}

// Both sides' stages, after a card joined or left one.
std::string StageLine(const EventManager&) {
    const BattleData* b = Battle();
    return b == nullptr ? "stage"
                        : "stage: mine " + StageCards(b->m_BattleCards) + "; theirs " +
                              StageCards(b->m_DestBattleCards);
}

std::string TowerLifeLine(const EventManager&) {
    const BattleData* b = Battle();
    return b == nullptr ? "towers"
                        : "towers: mine " + std::to_string(b->m_SelfTowerLife) + ", theirs " +
                              std::to_string(b->m_DestTowerLife);
}

// "battle screen: 对战 | towers 3000 and 3000 | money 30 | hand 步兵 圣骑士 刺客": what the battle
// screen shows once a new hand has come, while it is shown; nothing otherwise.
std::string BattleScreenLine(const EventManager&) {
    const UIWndManager* windows =
        UIManager::Inst != nullptr ? UIManager::Inst->m_WndMgr.get() : nullptr;
    const UIBasePanel* screen =
        windows != nullptr ? windows->GetPanel(UI_WND::WT_BattleMain) : nullptr;
    if (screen == nullptr || !screen->IsShow()) {
        return "";
    }
    std::string line = "battle screen: ";
    const std::vector<std::string> texts = screen->GetReportTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        line += (i == 0 ? "" : " | ") + texts[i];
    }
    return line;
}

// "window redrawn: 29 | tab 3 | page 1/1 | ranked 2 | own place 1": what the leaderboards show
// once a page, the ranked guilds or the own guild's information they wait for has come for the
// shown tab, while they are shown; nothing otherwise. The shown line comes before the answers.
template <int32_t Evt>
std::string LeaderboardLine(const EventManager& bus) {
    const UIWndManager* windows =
        UIManager::Inst != nullptr ? UIManager::Inst->m_WndMgr.get() : nullptr;
    const auto* rank = windows != nullptr
                           ? dynamic_cast<const UIRankMain*>(windows->GetPanel(UI_WND::WT_RankMain))
                           : nullptr;
    if (rank == nullptr || !rank->IsShow() || !rank->IsShownTabSync(Evt, bus.m_Arg1)) {
        return "";
    }
    return UIBasePanel::ReportLine("window redrawn", UI_WND::WT_RankMain, rank->ShownTabTexts());
}

std::string CardGroupLine(const EventManager&) {
    const BattleData* b = Battle();
    return b == nullptr ? "synergy groups"
                        : "synergy groups: mine " + Numbers(b->m_SelfGroupIDs) + "; theirs " +
                              Numbers(b->m_DestGroupIDs);
}

// The events logged and their lines, read when the event fires.
// "guild: 7 (reason 2)": the guild the server put the player in, with the reason.
std::string TongChangedLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    return "guild: " + std::to_string(data != nullptr ? data->m_Tong.m_TongID : 0) + " (reason " +
           std::to_string(bus.m_Arg1) + ")";
}

// "guild roster: 30 members".
std::string TongRosterLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    return "guild roster: " + std::to_string(data != nullptr ? data->m_Tong.m_Rosters.size() : 0) +
           " members";
}

// "guild information: level 3, 30 members, total cup 10000, announcement "Welcome"".
std::string TongInfoLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return "guild information";
    }
    const TongData& tong = data->m_Tong;
    return "guild information: level " + std::to_string(tong.m_Level) + ", " +
           std::to_string(tong.m_MemberCount) + " members, total cup " +
           std::to_string(tong.m_TotalCup) + ", announcement \"" + tong.m_Announcement + "\"";
}

// "competition team: type 1, team 5001, value 1200, rank 3 (last 4)", or "competition team:
// type 2, not joined".
std::string CompeteTeamLine(const EventManager& bus) {
    const DataManager* data = DataManager::Inst;
    const CompeteData::CompeteTeamData* team =
        data != nullptr ? data->m_CompeteData.GetCompeteTeamData(bus.m_Arg1) : nullptr;
    const std::string head = "competition team: type " + std::to_string(bus.m_Arg1);
    if (team == nullptr || team->uTeamID == 0) {
        return head + ", not joined";
    }
    return head + ", team " + std::to_string(team->uTeamID) + ", value " +
           std::to_string(team->uTeamValue) + ", rank " + std::to_string(team->nRank) + " (last " +
           std::to_string(team->nLastRank) + ")";
}

// "guild red packet: 5 from 1001, 10 to 100 gold", or "guild red packet: none" once collected.
std::string TongRedPacketLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr || data->m_Tong.m_RedPacketInfo.redPacketID == 0) {
        return "guild red packet: none";
    }
    const TongData::RedPacketInfo& packet = data->m_Tong.m_RedPacketInfo;
    return "guild red packet: " + std::to_string(packet.redPacketID) + " from " +
           std::to_string(packet.sendPlayerID) + ", " + std::to_string(packet.minGold) + " to " +
           std::to_string(packet.maxGold) + " gold";
}

// "guild battle state: 3 (auction open)".
std::string TongBattleStateLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    const int32_t state = data != nullptr ? data->m_Tong.m_TongBattleState : 0;
    return "guild battle state: " + std::to_string(state) +
           (state == TongData::kAuctionBidState ? " (auction open)" : "");
}

// "guild rooms: room 4321 of 1002", one entry per open room.
std::string TongRoomsLine(const EventManager&) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr || data->m_Tong.m_TongRoomList.empty()) {
        return "guild rooms: none";
    }
    std::string text = "guild rooms: ";
    bool first = true;
    for (const auto& [memberID, room] : data->m_Tong.m_TongRoomList) {
        text += (first ? "room " : ", room ") + std::to_string(room->roomNum) + " of " +
                std::to_string(memberID);
        first = false;
    }
    return text;
}

const ActivityData* Activity() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Activity : nullptr;
}

// "state 2, next state in 80 frames": the room as the windows count it down.
std::string ChickenRoomState(const ActivityData& activity) {
    return "state " + std::to_string(activity.m_ChickenRoomState) + ", next state in " +
           std::to_string(activity.m_ChickenRoomNextStateLeftFrame) + " frames";
}

std::string ChickenRoomStateLine(const EventManager&) {
    const ActivityData* a = Activity();
    return a == nullptr ? "battle royale room" : "battle royale room: " + ChickenRoomState(*a);
}

std::string ChickenRoomPlayersLine(const EventManager&) {
    const ActivityData* a = Activity();
    return a == nullptr ? "battle royale room"
                        : "battle royale room: " + std::to_string(a->m_ChickenJoinRoleIDs.size()) +
                              " players";
}

// "battle royale ranking: 2 survivors, the player ranks 1 of 2".
std::string ChickenRankingLine(const EventManager&) {
    const ActivityData* a = Activity();
    return a == nullptr
               ? "battle royale ranking"
               : "battle royale ranking: " + std::to_string(a->m_SurviveRoleCount) +
                     " survivors, the player ranks " + std::to_string(a->m_ChickenTempRank) +
                     " of " + std::to_string(a->m_ChickenRoleInfos.size());
}

std::string ChickenWinsLine(const EventManager&) {
    const ActivityData* a = Activity();
    return a == nullptr ? "battle royale room"
                        : "battle royale room: " + std::to_string(a->m_ChickenWinCount) +
                              " wins, " + ChickenRoomState(*a);
}

// "cards 5, decks 1, quests 3, daily quests 3, shop slots 3": what the lobby's windows list.
std::string StoreCounts(const DataManager& data) {
    int32_t decks = 0;
    for (const auto& deck : data.m_Card.m_BattleCardGroups) {
        decks += std::any_of(deck.m_CardIDs.begin(), deck.m_CardIDs.end(),
                             [](int32_t card) { return card != 0; });
    }
    std::size_t slots = 0;
    for (const auto& [shopID, boxes] : data.m_Shop.m_ShopBoxInfos) {
        slots += boxes.size();
    }
    return "cards " + std::to_string(data.m_Card.m_CardList.size()) + ", decks " +
           std::to_string(decks) + ", quests " + std::to_string(data.m_Quest.m_QuestInfos.size()) +
           ", daily quests " + std::to_string(data.m_Quest.m_DayQuestIDs.size()) + ", shop slots " +
           std::to_string(slots);
}

// Every window shown, with the title and key texts it reports, so a headless run shows where
// the player is.
std::string WindowShownLine(const EventManager& bus) {
    const auto wnd = static_cast<UI_WND>(bus.m_Arg1);
    const UIWndManager* windows =
        UIManager::Inst != nullptr ? UIManager::Inst->m_WndMgr.get() : nullptr;
    const UIBasePanel* panel = windows != nullptr ? windows->GetPanel(wnd) : nullptr;
    return UIBasePanel::ReportLine(
        "window shown", wnd,
        panel != nullptr ? panel->GetReportTexts() : std::vector<std::string>{});
}

// The matchmaking wait windows hidden, so a headless run shows when the wait ends (on the queue
// answer, or as the battle scene is entered); other windows come and go untold.
void TellWaitWindowHidden(const EventManager& bus) {
    const auto wnd = static_cast<UI_WND>(bus.m_Arg1);
    if (wnd == UI_WND::WT_SearchPanel || wnd == UI_WND::WT_ArenaBattleSearchPanel ||
        wnd == UI_WND::WT_TongBattleSearchPanel) {
        ZvLog::Info("window hidden: " + std::to_string(bus.m_Arg1));
    }
}

// "unit attributes: npc 1073742593: attack 100, life 1000, shield 0, sells for 10": the server's
// answer for the unit a battlefield card window asked about.
std::string UnitAttributesLine(const EventManager& bus) {
    const BattleData* b = Battle();
    return b == nullptr ? "unit attributes"
                        : "unit attributes: npc " + std::to_string(ObjectID(bus)) + ": attack " +
                              std::to_string(b->m_Attack) + ", life " + std::to_string(b->m_Life) +
                              ", shield " + std::to_string(b->m_Shield) + ", sells for " +
                              std::to_string(b->m_SellMoney);
}

struct Row {
    int32_t evt;
    std::string (*line)(const EventManager& bus);
};

constexpr Row kRows[] = {
    {EVENT_TYPE_UI_OnPanelShow, WindowShownLine},
    {EVENT_TYPE_N_OnSyncLoginData, LoginDataLine},
    {EVENT_TYPE_N_OnEnterScene, SceneEnteredLine},
    {EVENT_TYPE_W_OnLoadingScene, LoadingSceneLine},
    {EVENT_TYPE_N_EnterSceneCompleted, EnterSceneCompletedLine},
    {EVENT_TYPE_N_OnPlayerNickNameChanged, NickNameLine},
    {EVENT_TYPE_N_OnPlayerLevelUp, LevelUpLine},
    {EVENT_TYPE_N_OnKickAccount, KickOutLine},
    {EVENT_TYPE_N_OnReconnectSuc, ReconnectedLine},
    {EVENT_TYPE_N_OnChangeBattleCard, DeckChangedLine},
    {EVENT_TYPE_N_GetPrizeInfoRespond, MailboxLine},
    {EVENT_TYPE_N_OnNewMessageResponse, NewMailLine},
    {EVENT_TYPE_N_OnSyncPlayerPresents, AwardsLine},
    {EVENT_TYPE_N_OnSyncBlackFriendData, BlacklistLine},
    {EVENT_TYPE_N_OnResponseFriendData, FriendsLine},
    {EVENT_TYPE_N_OnResponseFriendBeApplyData, ReceivedApplicationsLine},
    {EVENT_TYPE_N_OnSyncRoleNotifyData, RoleNoticesLine},
    {EVENT_TYPE_N_OnSyncRebateInfo, RewardClaimedLine},
    {EVENT_TYPE_N_OnSyncRedeemInfo, PackageBoughtLine},
    {EVENT_TYPE_N_OnSyncShopBoxInfo, GoodsBoughtLine},
    {EVENT_TYPE_N_OnSyncSpecialTriggerEndTime, TimedOfferLine},
    {EVENT_TYPE_N_OnRefreshRandomBoxdata, RandomBoxLine},
    {EVENT_TYPE_N_OnSyncBuyCardList, CardDrawLine},
    {EVENT_TYPE_N_OnResponseInviteRoleList, InvitedPlayersLine},
    {EVENT_TYPE_W_OnReceiveNewSceneMsg, SceneChatLine},
    {EVENT_TYPE_W_OnReceiveNewChatMsg, ChatLine},
    {EVENT_TYPE_W_OnReceiveNewSceneEmoji, SceneEmojiLine},
    {EVENT_TYPE_S_RemoveDoodad, DoodadLeavesLine},
    {EVENT_TYPE_S_OnAddDoodad, DoodadAppearsLine},
    {EVENT_TYPE_S_OnRemoveNpc, NpcLeavesLine},
    {EVENT_TYPE_S_OnAddNpc, NpcJoinsLine},
    {EVENT_TYPE_S_OnRemovePlayer, PlayerLeavesLine},
    {EVENT_TYPE_S_OnAddPlayer, PlayerJoinsLine},
    {EVENT_TYPE_N_OnCharacterDeath, DeathLine},
    {EVENT_TYPE_N_OnSyncBattleBaseInfo, BattleInfoLine},
    {EVENT_TYPE_N_BroadcastBattleState, BattleStateLine},
    {EVENT_TYPE_N_OnSyncHandCards, HandLine},
    {EVENT_TYPE_N_OnSyncHandCards, BattleScreenLine},
    {EVENT_TYPE_N_OnSyncRankData, LeaderboardLine<EVENT_TYPE_N_OnSyncRankData>},
    {EVENT_TYPE_N_OnSyncRemoteRankData, LeaderboardLine<EVENT_TYPE_N_OnSyncRemoteRankData>},
    {EVENT_TYPE_N_OnSyncTongListData, LeaderboardLine<EVENT_TYPE_N_OnSyncTongListData>},
    {EVENT_TYPE_N_TongOnApplyTongInfoRespond,
     LeaderboardLine<EVENT_TYPE_N_TongOnApplyTongInfoRespond>},
    {EVENT_TYPE_N_OnSyncBattleMoney, BattleMoneyLine},
    {EVENT_TYPE_N_OnSyncBattleCardCount, StageSlotsLine},
    {EVENT_TYPE_N_OnNotifyAddBattleCard, StageLine},
    {EVENT_TYPE_N_OnNotifyRemoveBattleCard, StageLine},
    {EVENT_TYPE_N_OnSyncTowerLife, TowerLifeLine},
    {EVENT_TYPE_N_CardGroupChange, CardGroupLine},
    {EVENT_TYPE_N_TongOnChangePlayerTongNotify, TongChangedLine},
    {EVENT_TYPE_N_OnSyncTongMemberInfo, TongRosterLine},
    {EVENT_TYPE_N_TongOnApplyTongInfoRespond, TongInfoLine},
    {EVENT_TYPE_N_OnUpdateCompeteTeamInfo, CompeteTeamLine},
    {EVENT_TYPE_N_OnResponseTongRedPacketInfo, TongRedPacketLine},
    {EVENT_TYPE_N_OnSyncTongBattleState, TongBattleStateLine},
    {EVENT_TYPE_N_OnResponseTongRoomData, TongRoomsLine},
    {EVENT_TYPE_N_OnSyncChickenRoomState, ChickenRoomStateLine},
    {EVENT_TYPE_N_OnSyncChickenRoomInfo, ChickenRoomPlayersLine},
    {EVENT_TYPE_N_OnResponseChickenRankInfo, ChickenRankingLine},
    {EVENT_TYPE_N_OnSyncChickenRoleBattleInfo, ChickenWinsLine},
    {EVENT_TYPE_N_OnRespondNpcAttribute, UnitAttributesLine},
};

}  // namespace

EventLogListener::EventLogListener() {
    Register(this);
}

EventLogListener::~EventLogListener() {
    Unregister(this);
}

void EventLogListener::OnEvent(int32_t evt) {
    // An event may have several lines; a line that has nothing to say is left out.
    for (const Row& row : kRows) {
        if (row.evt == evt) {
            if (const std::string line = row.line(EventManager::Inst()); !line.empty()) {
                ZvLog::Info(line);
            }
        }
    }
    if (evt == EVENT_TYPE_UI_OnPanelHide) {
        TellWaitWindowHidden(EventManager::Inst());
    }
    TellStory(evt);
}

void EventLogListener::TellStory(int32_t evt) {
    const EventManager& bus = EventManager::Inst();
    const DataManager* data = DataManager::Inst;
    switch (evt) {
        case EVENT_TYPE_N_OnEnterScene:
            if (bus.m_Arg1 != LogicDef::CITY_MAP_ID) {
                break;
            }
            ZvLog::Info(m_LobbyEntered ? "story: back in the lobby" : "story: entered the lobby");
            m_LobbyEntered = true;
            m_InBattle = false;
            break;
        case EVENT_TYPE_N_OnSyncLoginData:
            if (data != nullptr) {
                ZvLog::Info("story: the lobby's stores arrived: " + StoreCounts(*data));
            }
            break;
        case EVENT_TYPE_N_GetPrizeInfoRespond:
            // Told again only when a settled series of mail changes leaves another count.
            if (data != nullptr && data->m_Prize.m_PrizeArray.size() != m_ToldMails) {
                m_ToldMails = data->m_Prize.m_PrizeArray.size();
                ZvLog::Info("story: the mailbox holds " + std::to_string(m_ToldMails) +
                            (m_ToldMails == 1 ? " mail" : " mails"));
            }
            break;
        case EVENT_TYPE_N_OnResponseFriendData:
            if (data != nullptr && !m_FriendsTold) {
                m_FriendsTold = true;
                ZvLog::Info("story: the friend list arrived: " +
                            std::to_string(data->m_Friend.GetFriendCount()) + " friends");
            }
            break;
        case EVENT_TYPE_N_OnJoinMatchQueueResponse:
            ZvLog::Info(bus.m_Arg1 != 0 ? "story: joined the match queue"
                                        : "story: left the match queue");
            break;
        case EVENT_TYPE_N_OnSyncBattleBaseInfo:
            // Every battle starts with its base information: nothing of it is told yet.
            m_ToldCards.clear();
            m_InBattle = false;
            break;
        case EVENT_TYPE_N_BroadcastBattleState:
            if (data != nullptr && !m_InBattle && data->m_Battle.m_BattleState != 0) {
                m_InBattle = true;
                m_FinishTold = false;
                m_ResultTold = false;
                const World* world = World::Current();
                ZvLog::Info("story: the battle starts: match type " +
                            std::to_string(data->m_Battle.m_MatchType) + " against " +
                            std::to_string(data->m_Battle.m_DestPlayerID) + " on map " +
                            std::to_string(world != nullptr ? world->m_ClientMapID : 0));
            }
            break;
        case EVENT_TYPE_N_OnNotifyAddBattleCard:
            TellDeployedCards();
            break;
        default:
            break;
    }
}

void EventLogListener::TellDeployedCards() {
    const BattleData* b = Battle();
    if (b == nullptr) {
        return;
    }
    const auto tell = [this](const std::vector<BattleData::BattleCardInfo>& stage,
                             const std::string& side) {
        for (const BattleData::BattleCardInfo& card : stage) {
            const std::pair<int32_t, uint32_t> entry{card.m_CardID, card.m_NpcID};
            if (card.m_CardID <= 0 ||
                std::find(m_ToldCards.begin(), m_ToldCards.end(), entry) != m_ToldCards.end()) {
                continue;
            }
            m_ToldCards.push_back(entry);
            ZvLog::Info("story: card " + std::to_string(card.m_CardID) + " deployed by " + side);
        }
    };
    tell(b->m_BattleCards, "the player");
    tell(b->m_DestBattleCards, "the opponent " + std::to_string(b->m_DestPlayerID));
}

void EventLogListener::FrameLoop() {
    const BattleData* b = Battle();
    if (b == nullptr || !m_InBattle) {
        return;
    }
    // The finish record arms the result window.
    if (!m_FinishTold && b->m_ShowResultWndTime > 0.0f) {
        m_FinishTold = true;
        const World* world = World::Current();
        const bool won = world != nullptr && b->m_WinPlayerID == world->m_ClientPlayerID;
        ZvLog::Info(std::string("story: the battle is over: ") + (won ? "won" : "lost") +
                    " in round " + std::to_string(b->m_RoundIndex) + ", " +
                    std::to_string(won ? b->m_WinAddCup : b->m_LoseAddCup) + " cups");
    }
    const UIManager* ui = UIManager::Inst;
    if (m_FinishTold && !m_ResultTold && ui != nullptr && ui->m_WndMgr != nullptr &&
        ui->m_WndMgr->IsPanelShow(UI_WND::WT_BattleResult)) {
        m_ResultTold = true;
        ZvLog::Info("story: the result window is shown");
    }
}

}  // namespace game
