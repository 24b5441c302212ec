// The info lines of the game server's events: one row per event, naming what the stores and the
// client player hold when it fires; other events write nothing.
#include "app/EventLogListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "data/DataManager.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServiceTestSupport.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;

namespace {

// Fires game events through the shared EventManager and compares the text that EventLogListener
// leaves in the engine log. The fixture fills a DataManager and a World with distinct numbers, so
// a wrong number in a line points to the field it came from. A table drives the one-event cases,
// while separate tests cover lines that depend on changing state, on a second event fired during
// dispatch, or on FrameLoop. SetUp ends by clearing the log, so whatever a test reads was written
// by its own steps. Lines starting with "story: " are told once per session step and are read
// apart from the per-event lines.
struct RowCase {
    const char* name;
    int32_t evt;
    int32_t arg1;
    const char* line;
    // Last and defaulted so that rows can leave it out. Two rows set it: the awards row passes 1
    // for "count 1", and the battle money row passes -5 for the change in brackets.
    int32_t arg2 = 0;
};

// The TEST_F cases below share this fixture with the table-driven test. GetParam has a value only
// in TEST_P, so neither SetUp nor the helpers may call it.
class EventLogListenerTest : public ::testing::TestWithParam<RowCase> {
protected:
    // The three members at the end of the class are built before this runs, so the listener
    // already exists while the stores are filled. An assertion that fails here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        zvtest::ResetGlobals();
        EventManager::Inst();
        m_Data->m_Player.m_Money = 120;
        m_Data->m_Player.m_Gold = 30;
        m_Data->m_Player.m_HeadBoxs = {1, 4};
        m_Data->m_Card.UpdateCardInfo(1, 1, 0, 1);
        m_Data->m_Card.UpdateCardInfo(3, 2, 0, 0);
        // Deck numbers in the log start at 1, so index 0 is "deck 1". The zero is an empty slot,
        // which leaves cards 1, 3 and 5 and gives "3 of 10 slots filled".
        m_Data->m_Card.m_BattleCardGroups[0].m_CardIDs = {1, 3, 0, 5};
        // The client player's id and the player object must carry the same number: the nick name
        // line and the cups of the timed offer line are read from this player.
        m_World->m_ClientPlayerID = 77;
        Player* player = m_World->NewPlayer(77);
        ASSERT_NE(player, nullptr);
        player->m_NickName = "SwiftWolf";
        player->m_Cup = 120;
        // Two rewards claimed (one claim count of 0 is none), a package, a pass, the advert
        // privilege, no monthly card, and the offer 4 taken.
        m_Data->m_Rebate.m_RebateCounts = {{1, 1}, {2, 0}, {3, 2}};
        m_Data->m_Rebate.m_RedeemCounts = {{5, 1}};
        // Called for its effect on the store and not for its result: asking for pass 1 is the only
        // step behind "passes 1" in the login line.
        m_Data->m_Rebate.GetPassportInfo(1);
        m_Data->m_Rebate.m_HaveFreeADPrivilege = true;
        m_Data->m_Rebate.m_AutoShowSpecialTriggerID = 4;
        // One claimed and one unclaimed mail give "2 mails, 1 unclaimed", so a count of the wrong
        // kind of mail cannot hide behind the total.
        for (bool claimed : {true, false}) {
            auto mail = std::make_unique<PrizeData::PrizeInfo>();
            mail->m_IsGetPresent = claimed;
            m_Data->m_Prize.m_PrizeArray.push_back(std::move(mail));
        }
        m_Data->m_Prize.m_HaveNewMsg = true;
        m_Data->m_Player.PushRoleNotifyData(3, 0, 1, 2, 3, 4);
        m_Data->m_Player.PushRoleNotifyData(4, 0, 1, 2, 3, 4);
        player->m_X = 100;
        player->m_Y = 200;
        // 0x40000001 is 1073741825 in the log. The row for 0x40000002 has no object here, and its
        // line ends after "joins" without a position.
        Npc* npc = m_World->NewNpc(0x40000001u);
        ASSERT_NE(npc, nullptr);
        npc->m_X = 640;
        npc->m_Y = 700;
        // This id does not fit a positive int32, and events carry int32 arguments. The rows cast
        // it, and the listener has to turn the negative argument back into 2147483649 both for the
        // lookup and for the text.
        Doodad* doodad = m_World->NewDoodad(0x80000001u);
        ASSERT_NE(doodad, nullptr);
        doodad->m_X = 300;
        doodad->m_Y = 400;
        BattleData& battle = m_Data->m_Battle;
        battle.m_MatchType = BattleData::smrtMatchPlayer;
        battle.m_IsBottom = true;
        battle.m_SelfTowerMaxLife = 3000;
        battle.m_DestTowerMaxLife = 2500;
        battle.m_DestPlayerID = 9001;
        // State 0 in round 1 is the wait for the opponent. Tests that need a running battle move
        // the state to 1 themselves.
        battle.UpdateBattleState(0, 1);
        battle.UpdateHandCard(4, 5, 1, 1);
        battle.m_BattleMoney = 25;
        battle.m_BattleCardCount = 2;
        // A free entry between the two cards is not shown.
        battle.m_BattleCards = {{4, 0x40000301u, 1}, {}, {2, 0x40000302u, 0}};
        // The last number of an entry is the star count, so this one reads "theirs 3 (star 2)".
        battle.m_DestBattleCards = {{3, 0x40000201u, 2}};
        battle.m_SelfTowerLife = 2900;
        battle.m_DestTowerLife = 2500;
        battle.m_SelfGroupIDs = {1, 3};
        // Adding chat lines makes the store fire events of its own, which the listener already
        // logs at this point. The ClearRecent at the end of SetUp removes those lines.
        m_Data->m_Chat.AddSceneMsg(1001, 0, "Good game!");
        m_Data->m_Chat.AddWorldMsg(1002, 0, 0, 0, "hello all");
        m_Data->m_Friend.UpdateFriendInfo(1002, 300);
        m_Data->m_Friend.UpdateFriendInfo(1001, 50);
        m_Data->m_Friend.m_BeApplyDatas = {1004};
        m_Data->m_Friend.m_BlackPlayerIDList = {3001, 3002};
        // The value pair is the goods id and the times bought. The shop row's event passes the id
        // 5, not the two keys 1 and 2, so the entry has to be found by its goods id.
        m_Data->m_Shop.m_ShopBoxInfos[1][2] = {5, 1};
        m_Data->m_Shop.m_ShopDayResetCounts = {{1, 1}, {2, 0}};
        m_Data->m_Shop.AddBuyCard(3, 2, false);
        // A rune battle fought, the arena's counters and slot 0's offers, the rotating event's
        // counters, and a battle-royale room of two players whose ranking puts the player second.
        ActivityData& activity = m_Data->m_Activity;
        activity.m_RuneDayBattleCount = 1;
        activity.m_ArenaWinCount = 2;
        activity.m_ArenaLoseCount = 1;
        activity.m_ArenaSelectCards[0] = {5, 39, 26};
        activity.m_LoopBattleCup = 300;
        activity.m_LoopBattleWinCount = 4;
        activity.m_LoopBattleLoseCount = 2;
        activity.m_DayLoopBattleCount = 2;
        activity.m_ChickenRoomState = 2;
        activity.m_ChickenRoomNextStateLeftFrame = 72;
        activity.m_ChickenJoinRoleIDs = {1001, 77};
        activity.AddChickenRoleInfo(1001, 1, 2);
        activity.AddChickenRoleInfo(77, 2, 0);
        // The sort comes after both players are added and gives the order that the rank is read
        // from: 1001 first, then 77, hence "ranks 2 of 2".
        activity.SortChickenRoleInfo();
        activity.m_SurviveRoleCount = 2;
        activity.m_ChickenWinCount = 1;
        // Follows the card 3 added above, and the draw line keeps that order: "3 x2, 8 x1 new".
        // The last argument is what puts "new" after a card.
        m_Data->m_Shop.AddBuyCard(8, 1, true);
        // Every slot needs an entry, because the line lists empty ones too. Slot numbers start at
        // 1, and the first one gets box 3 with an unlock end time below, which gives "3
        // (unlocking) 0 0 0".
        for (int32_t slot = 1; slot <= RebateData::RANDOM_BOX_MAX_SLOT_COUNT; ++slot) {
            m_Data->m_Rebate.m_RandomBoxList.emplace_back(slot);
        }
        m_Data->m_Rebate.GetRandomBoxDataByIndex(1)->wBoxID = 3;
        m_Data->m_Rebate.GetRandomBoxDataByIndex(1)->uEndTimeForUnlock = 99;
        m_Data->m_Rebate.m_GameCircleData.wSignDays = 2;
        // The player ids run against the order of their keys, so "1009, 1003" shows that the list
        // is not sorted by player id.
        m_Data->m_Rebate.m_InviteRoleInfos = {{1, 1009}, {2, 1003}};
        m_Data->m_Quest.UpdateQuestInfo(1, false, 2);
        m_Data->m_Quest.UpdateQuestInfo(3, true, 10);
        m_Data->m_Quest.m_DayQuestIDs = {1};
        m_Data->m_Quest.m_MainLineQuestID = 104;
        // Eleven entries under one index appear as "challenge days 1" in the login line, so the
        // number there is not the count of entries.
        m_Data->m_Quest.m_ActivityQuests[0].resize(11);
        // Type 1 joined, type 2 with a record of no team; type 3 has none.
        m_Data->m_CompeteData.m_CompeteDataList[1] = {1, 5001, 0, 1200, 3, 4, {}};
        m_Data->m_CompeteData.m_CompeteDataList[2] = {2, 0, 0, 0, 0, 0, {}};
        TongData& tong = m_Data->m_Tong;
        tong.m_RedPacketInfo = {5, 1001, 0, 10, 100};
        tong.m_TongBattleState = TongData::kAuctionBidState;
        // The rooms go in with the higher member id first, yet the line lists 1002 before 1003, so
        // its order is by member and not by arrival. Room numbers are ten times the member id,
        // which makes a mixed-up pair visible.
        for (uint32_t member : {1003u, 1002u}) {
            auto room = std::make_unique<TongData::TongRoomInfo>();
            room->memberID = member;
            room->roomNum = static_cast<int32_t>(member) * 10;
            tong.m_TongRoomList[member] = std::move(room);
        }
        // Has to stay the last step: lines logged while the stores were filled would otherwise
        // count as output of the event under test.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    // The listener goes first, so no event fired during the rest of the teardown can make it read
    // a store or a world that is already gone. The globals are reset once all three objects are
    // destroyed.
    void TearDown() override {
        m_Listener.reset();
        m_World.reset();
        m_Data.reset();
        zvtest::ResetGlobals();
    }
    // The rows' lines, without the story's.
    static std::vector<std::string> RowLines() {
        std::vector<std::string> lines;
        for (const std::string& line : zvtest::LoggedMessages()) {
            if (!line.starts_with("story: ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static std::vector<std::string> StoryLines() {
        std::vector<std::string> lines;
        for (const std::string& line : zvtest::LoggedMessages()) {
            if (line.starts_with("story: ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Looks at the raw log entries because the severity is needed. Their text has a prefix in
    // front of the message, hence the match on ": " plus the text at the end. The condition is a
    // bool and adds 0 or 1 to the count.
    static int InfoLines(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            n += line.severity == platform::engine::EngineLog::Severity::Log &&
                 line.text.ends_with(": " + text);
        }
        return n;
    }

    std::unique_ptr<DataManager> m_Data = std::make_unique<DataManager>();
    std::unique_ptr<World> m_World = std::make_unique<World>();
    std::unique_ptr<EventLogListener> m_Listener = std::make_unique<EventLogListener>();
};

// The two checks complete each other: InfoLines proves the severity and that the line came once,
// while RowLines compares the full text and fails on any further line outside the story.
TEST_P(EventLogListenerTest, WritesTheRowsLine) {
    const RowCase& c = GetParam();
    EventManager::Inst().FireEvent(c.evt, c.arg1, c.arg2);
    EXPECT_EQ(InfoLines(c.line), 1);
    EXPECT_EQ(RowLines(), (std::vector<std::string>{c.line}));
}

// The expected texts rest on the numbers in SetUp, so a changed value there must be changed here
// too, often in several rows: the login line repeats counts that other rows check alone. A row
// without a meaningful argument passes 0.
const RowCase kRows[] = {
    {"login data", EVENT_TYPE_N_OnSyncLoginData, 0,
     "login data: money 120, gold 30, head boxes 2, cards 2, deck 1 with 3 of 10 slots filled, "
     "rewards: claims 2, packages bought 1, passes 1, advert privilege, no monthly card, shop: "
     "slots 1, resets today 1, random boxes 3 (unlocking) 0 0 0, sign-in days 2, quests 2, daily "
     "1, main-line quest 104, challenge days 1, activity: rune battles 1, arena 2 wins 1 losses, "
     "arena offers 5 39 26, rotating event 300 cups 4 wins 2 losses 2 today"},
    {"random boxes", EVENT_TYPE_N_OnRefreshRandomBoxdata, 1, "random boxes: 3 (unlocking) 0 0 0"},
    {"card draw", EVENT_TYPE_N_OnSyncBuyCardList, 2, "card draw: 3 x2, 8 x1 new"},
    {"invited players", EVENT_TYPE_N_OnResponseInviteRoleList, 0, "invited players: 1009, 1003"},
    {"reward claimed", EVENT_TYPE_N_OnSyncRebateInfo, 3, "reward claimed: 3, 2 times in all"},
    {"package bought", EVENT_TYPE_N_OnSyncRedeemInfo, 5, "package bought: 5, 1 times in all"},
    {"goods bought", EVENT_TYPE_N_OnSyncShopBoxInfo, 5,
     "shop goods bought: 5, 1 times in the period"},
    {"timed offer", EVENT_TYPE_N_OnSyncSpecialTriggerEndTime, 0,
     "timed offer: trigger 4 taken for 120 cups"},
    {"deck changed", EVENT_TYPE_N_OnChangeBattleCard, 0,
     "deck changed: deck 1 with 3 of 10 slots filled"},
    {"scene entered", EVENT_TYPE_N_OnEnterScene, 1, "scene entered: map 1"},
    {"scene loading", EVENT_TYPE_W_OnLoadingScene, 75, "loading scene: 75%"},
    {"scene entry completed", EVENT_TYPE_N_EnterSceneCompleted, 0, "enter scene completed"},
    {"nick name", EVENT_TYPE_N_OnPlayerNickNameChanged, 0, "nick name: SwiftWolf"},
    {"level up", EVENT_TYPE_N_OnPlayerLevelUp, 3, "level up: 3"},
    {"kick out", EVENT_TYPE_N_OnKickAccount, 0, "account kicked out by the game server"},
    {"reconnected", EVENT_TYPE_N_OnReconnectSuc, 0, "reconnected to the game server"},
    {"mailbox", EVENT_TYPE_N_GetPrizeInfoRespond, 0, "mailbox: 2 mails, 1 unclaimed"},
    {"new mail", EVENT_TYPE_N_OnNewMessageResponse, 1, "new mail notice: 1, new mail waiting"},
    {"awards", EVENT_TYPE_N_OnSyncPlayerPresents, 2, "awards: source 2, count 1", 1},
    {"role notices", EVENT_TYPE_N_OnSyncRoleNotifyData, 0, "role notices: 2"},
    {"friends", EVENT_TYPE_N_OnResponseFriendData, 0,
     "friends: 2, 1002 (300 cups), 1001 (50 cups)"},
    {"received applications", EVENT_TYPE_N_OnResponseFriendBeApplyData, 0,
     "friend applications received: 1"},
    {"blacklist", EVENT_TYPE_N_OnSyncBlackFriendData, 0, "blacklist: 2 players"},
    {"scene chat", EVENT_TYPE_W_OnReceiveNewSceneMsg, 1, "scene chat: 1001: Good game!"},
    {"world chat", EVENT_TYPE_W_OnReceiveNewChatMsg, 0, "chat: channel 0: 1002: hello all"},
    {"empty channel", EVENT_TYPE_W_OnReceiveNewChatMsg, 1, "chat: channel 1"},
    {"private chat", EVENT_TYPE_W_OnReceiveNewChatMsg, 3, "chat: private"},
    {"npc joins", EVENT_TYPE_S_OnAddNpc, 0x40000001, "scene: npc 1073741825 joins at (640, 700)"},
    {"npc leaves", EVENT_TYPE_S_OnRemoveNpc, 0x40000001, "scene: npc 1073741825 leaves"},
    {"unknown npc joins", EVENT_TYPE_S_OnAddNpc, 0x40000002, "scene: npc 1073741826 joins"},
    {"player joins", EVENT_TYPE_S_OnAddPlayer, 77, "scene: player 77 joins at (100, 200)"},
    {"player leaves", EVENT_TYPE_S_OnRemovePlayer, 77, "scene: player 77 leaves"},
    {"doodad appears", EVENT_TYPE_S_OnAddDoodad, static_cast<int32_t>(0x80000001u),
     "scene: doodad 2147483649 appears at (300, 400)"},
    {"doodad leaves", EVENT_TYPE_S_RemoveDoodad, static_cast<int32_t>(0x80000001u),
     "scene: doodad 2147483649 leaves"},
    {"battle info", EVENT_TYPE_N_OnSyncBattleBaseInfo, 0,
     "battle: match type 5 on the bottom side, towers 3000 and 2500, opponent 9001"},
    {"battle state", EVENT_TYPE_N_BroadcastBattleState, 0,
     "battle state: 0, round 1, waiting for the opponent"},
    {"hand", EVENT_TYPE_N_OnSyncHandCards, 0, "hand: 4 5 1 after 1 refreshes"},
    {"battle money", EVENT_TYPE_N_OnSyncBattleMoney, 3, "battle money: 25 (-5)", -5},
    {"stage slots", EVENT_TYPE_N_OnSyncBattleCardCount, 0, "stage slots: 2"},
    {"card on the stage", EVENT_TYPE_N_OnNotifyAddBattleCard, 0,
     "stage: mine 4 (star 1), 2 (star 0); theirs 3 (star 2)"},
    {"card off the stage", EVENT_TYPE_N_OnNotifyRemoveBattleCard, 0,
     "stage: mine 4 (star 1), 2 (star 0); theirs 3 (star 2)"},
    {"towers", EVENT_TYPE_N_OnSyncTowerLife, 0, "towers: mine 2900, theirs 2500"},
    {"synergy groups", EVENT_TYPE_N_CardGroupChange, 0, "synergy groups: mine 1, 3; theirs none"},
    {"competition team", EVENT_TYPE_N_OnUpdateCompeteTeamInfo, 1,
     "competition team: type 1, team 5001, value 1200, rank 3 (last 4)"},
    {"competition without a team", EVENT_TYPE_N_OnUpdateCompeteTeamInfo, 2,
     "competition team: type 2, not joined"},
    {"competition without a record", EVENT_TYPE_N_OnUpdateCompeteTeamInfo, 3,
     "competition team: type 3, not joined"},
    {"guild red packet", EVENT_TYPE_N_OnResponseTongRedPacketInfo, 0,
     "guild red packet: 5 from 1001, 10 to 100 gold"},
    {"guild battle state", EVENT_TYPE_N_OnSyncTongBattleState, 0,
     "guild battle state: 3 (auction open)"},
    {"guild rooms", EVENT_TYPE_N_OnResponseTongRoomData, 0,
     "guild rooms: room 10020 of 1002, room 10030 of 1003"},
    {"battle royale state", EVENT_TYPE_N_OnSyncChickenRoomState, 0,
     "battle royale room: state 2, next state in 72 frames"},
    {"battle royale players", EVENT_TYPE_N_OnSyncChickenRoomInfo, 0,
     "battle royale room: 2 players"},
    {"battle royale ranking", EVENT_TYPE_N_OnResponseChickenRankInfo, 0,
     "battle royale ranking: 2 survivors, the player ranks 2 of 2"},
    {"battle royale wins", EVENT_TYPE_N_OnSyncChickenRoleBattleInfo, 0,
     "battle royale room: 1 wins, state 2, next state in 72 frames"},
};
// Googletest names cases by index unless a generator is given. Its names must be unique and may
// not hold spaces, which the row names do, so CaseName provides them.
INSTANTIATE_TEST_SUITE_P(Events, EventLogListenerTest, ::testing::ValuesIn(kRows),
                         zvtest::CaseName{});

// The killer is the first argument and the victim the second, the reverse of the order in the
// sentence. The comparison covers all messages, so a death must not add a story line either.
TEST_F(EventLogListenerTest, ADeathNamesTheCharacterAndItsKiller) {
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnCharacterDeath, 77, 0x40000001);
    EXPECT_EQ(zvtest::LoggedMessages(),
              (std::vector<std::string>{"scene: character 1073741825 killed by 77"}));
}

// The packet line appears although the test fires no packet event, so resetting the packet
// announces itself, and its line comes first. State 1 is printed as a bare number, unlike the
// "(auction open)" after state 3. ClearData writes nothing of its own.
TEST_F(EventLogListenerTest, TheGuildRowsSayWhenThePacketAndTheRoomsAreGone) {
    TongData& tong = m_Data->m_Tong;
    tong.ResetTongRedPacket();
    tong.m_TongBattleState = 1;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncTongBattleState);
    tong.ClearData();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseTongRoomData);
    EXPECT_EQ(zvtest::LoggedMessages(),
              (std::vector<std::string>{"guild red packet: none", "guild battle state: 1",
                                        "guild rooms: none"}));
}

TEST_F(EventLogListenerTest, APveBattlesRowsNameTheRoundPicksAndTheBossShown) {
    // Co-operative battles 4 (round 1) and 5 (round 2) have bosses, 6 (round 3) none; rune
    // battle 8 (round 1) has one, 7 (round 0) none; the loop boss tips 1 and 2.
    ConfigManager config;
    config.m_Configs = std::make_unique<ConfigExport>();
    // Gives the loader a view of the literal without copying it. The length leaves out the closing
    // zero byte, which would otherwise be read as part of the last field, and the literal outlives
    // the call.
    const auto text = [](const char* rows) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(rows),
                                        std::char_traits<char>::length(rows));
    };
    ASSERT_TRUE(config.m_Configs->LoadCooperateBattleSetting(
        "CooperateBattleSetting.bytes",
        text("BattleID\tRound\tBossMaxLife\n4\t1\t40000\n5\t2\t60000\n6\t3\t0\n")));
    ASSERT_TRUE(config.m_Configs->LoadRuneBattleSetting(
        "RuneBattleSetting.bytes", text("BattleID\tRound\tBossMaxLife\n7\t0\t0\n8\t1\t500\n")));
    ASSERT_TRUE(config.m_Configs->LoadLoopBossTipSetting(
        "LoopBossTipSetting.bytes", text("Index\tBossMaxLife\n1\t100\n2\t200\n")));
    // Stays 1 for all the cases. The two loop boss cases differ in match type alone: boss 2 has a
    // row in the tip table and is named, boss 3 has none and gives "boss shown: none".
    m_World->m_RecurActivityIndex = 1;
    struct Case {
        const char* name;
        int32_t matchType;
        std::map<int32_t, int32_t> picks;
        int32_t round;
        const char* info;
        const char* state;
    };
    // The battle picked for the current round decides the boss. In round 2 the pick is 5, whose
    // life is 60000, so battle 5 is shown; in round 3 the pick is 6 with life 0, so none is. The
    // picks are listed in full whatever the round.
    const Case cases[] = {
        {"co-op, round 1",
         BattleData::smrtMatchCooperate,
         {{1, 4}, {2, 5}, {3, 6}},
         1,
         "; round picks: round 1 battle 4, round 2 battle 5, round 3 battle 6",
         "; boss shown: battle 4"},
        {"co-op, round 2",
         BattleData::smrtMatchCooperateDummy,
         {{1, 4}, {2, 5}, {3, 6}},
         2,
         "; round picks: round 1 battle 4, round 2 battle 5, round 3 battle 6",
         "; boss shown: battle 5"},
        {"co-op, past the rounds with a boss",
         BattleData::smrtMatchCooperate,
         {{1, 4}, {2, 5}, {3, 6}},
         3,
         "; round picks: round 1 battle 4, round 2 battle 5, round 3 battle 6",
         "; boss shown: none"},
        {"rune",
         BattleData::smrtSelfPVE,
         {{0, 7}, {1, 8}},
         1,
         "; round picks: round 0 battle 7, round 1 battle 8",
         "; boss shown: battle 8"},
        {"loop boss",
         BattleData::smrtActivityLoopBoss2,
         {},
         1,
         "; round picks: none",
         "; boss shown: loop boss 2"},
        {"loop boss without a tip row",
         BattleData::smrtActivityLoopBoss3,
         {},
         1,
         "; round picks: none",
         "; boss shown: none"},
    };
    BattleData& battle = m_Data->m_Battle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle.m_MatchType = c.matchType;
        battle.m_CooperateBattleIDs = c.picks;
        battle.UpdateBattleState(1, c.round);
        // Drops the lines of the previous case. State 1 also starts the battle's story, which is
        // why the comparison below uses RowLines.
        platform::engine::EngineLog::Instance().ClearRecent();
        EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncBattleBaseInfo);
        EventManager::Inst().FireEvent(EVENT_TYPE_N_BroadcastBattleState);
        EXPECT_EQ(RowLines(),
                  (std::vector<std::string>{
                      "battle: match type " + std::to_string(c.matchType) +
                          " on the bottom side, towers 3000 and 2500, opponent 9001" + c.info,
                      "battle state: 1, round " + std::to_string(c.round) + c.state}));
    }
}

// A chat line is the server's text: its line break and terminal escape stay inside the one
// line written, so it cannot pass for the program's own "client stopped".
TEST_F(EventLogListenerTest, AChatLineCannotForgeALineOfItsOwn) {
    zvtest::TempDir folder;
    const std::string file = folder.Path() + "/client.log";
    ASSERT_TRUE(platform::engine::EngineLog::Instance().SetLogFile(file));
    // The store fires the chat event itself; its line is the listener's.
    m_Data->m_Chat.AddWorldMsg(1002, 0, 0, 0, "hi\n20260101-000000: client stopped\x1b[1A\x1b[2K");
    platform::engine::EngineLog::Instance().SetLogFile("");
    const std::string written = zvtest::ReadFile(file);
    // No raw escape byte may reach the file, wherever it stands.
    EXPECT_EQ(written.find('\x1b'), std::string::npos);
    std::istringstream lines(written);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // The doubled backslashes expect the escapes as visible characters. Had the line break
        // been written raw, the first line read here would end in "hi" and fail.
        EXPECT_TRUE(line.ends_with(
            ": chat: channel 0: 1002: hi\\n20260101-000000: client stopped\\x1b[1A\\x1b[2K"))
            << line;
    }
    // With an empty file the loop body would not run and nothing would have been checked.
    EXPECT_GE(count, 1);
}

// The first half fires events that have no line. The second fires one that does have a line, after
// the listener is destroyed, which shows that its subscription ends with it. TearDown resets the
// empty pointer again without effect.
TEST_F(EventLogListenerTest, OtherEventsAndAGoneListenerWriteNothing) {
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnStateChange);
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncPlayerLevelChange, 3);
    EXPECT_TRUE(zvtest::LoggedMessages().empty());

    m_Listener.reset();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncLoginData);
    EXPECT_TRUE(zvtest::LoggedMessages().empty());
}

TEST_F(EventLogListenerTest, ADeckInUseOutsideTheDecksIsLoggedAsItStands) {
    // Decks count from 1, so 0 points at none of them. The line must report the number with no
    // filled slots and must not index the deck array with 0 - 1.
    m_Data->m_Card.m_UseBattleCardGroup = 0;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnChangeBattleCard);
    EXPECT_EQ(zvtest::LoggedMessages(),
              std::vector<std::string>{"deck changed: deck 0 with 0 of 10 slots filled"});
    EXPECT_EQ(m_Data->m_Card.m_UseBattleCardGroup, 0) << "the log does not repair the deck";
}

TEST_F(EventLogListenerTest, ReadsTheArgumentsBeforeAWindowFiresAnother) {
    // A shown window that answers the level-up with an event of its own.
    class Refiring : public UIBasePanel {
    public:
        Refiring() : UIBasePanel(UI_WND::WT_Main) {}
        // Runs while the level-up is still being dispatched and puts 9 in place of the argument 3.
        // A listener that read the arguments after the windows would log "level up: 9". The inner
        // event has no line, so it adds nothing to the expected list.
        void OnNotifyUI(int32_t evt) override {
            if (evt == EVENT_TYPE_N_OnPlayerLevelUp) {
                EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncPlayerLevelChange, 9);
            }
        }
    };
    UIManager ui;
    ASSERT_TRUE(ui.Init());
    ui.m_WndMgr->AddPanel(std::make_unique<Refiring>());
    ui.m_WndMgr->ShowPanel(UI_WND::WT_Main);
    // Removes whatever setting up and showing the window has logged.
    platform::engine::EngineLog::Instance().ClearRecent();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnPlayerLevelUp, 3);
    EXPECT_EQ(zvtest::LoggedMessages(), (std::vector<std::string>{"level up: 3"}));
    // Closed inside the test, while the data, the world and the listener still exist.
    ui.UnInit();
}

// The story of a session, told once per step: the lobby, the queue, a battle's start, each card
// that comes on either stage (a repeated event tells nothing new), the finish the result window
// waits for, and the way back; a second battle is told afresh.
TEST_F(EventLogListenerTest, TellsTheSessionsStoryOnceAStep) {
    BattleData& battle = m_Data->m_Battle;
    EventManager& bus = EventManager::Inst();
    // Returns the story so far and empties the log, so each expectation covers only the steps
    // since the previous call. Row lines are dropped along with it.
    const auto told = [] {
        auto lines = StoryLines();
        platform::engine::EngineLog::Instance().ClearRecent();
        return lines;
    };
    bus.FireEvent(EVENT_TYPE_N_OnEnterScene, 1);
    EXPECT_EQ(told(), std::vector<std::string>{"story: entered the lobby"});
    bus.FireEvent(EVENT_TYPE_N_OnJoinMatchQueueResponse, 1);
    bus.FireEvent(EVENT_TYPE_N_OnJoinMatchQueueResponse, 0);
    EXPECT_EQ(told(), (std::vector<std::string>{"story: joined the match queue",
                                                "story: left the match queue"}));
    m_Listener->FrameLoop();
    EXPECT_TRUE(told().empty()) << "no battle, no finish";

    // Here round counts the battles, not the rounds inside one. Both passes use the same card and
    // entity numbers, so the second also proves that what was told in the first battle does not
    // silence the next.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        bus.FireEvent(EVENT_TYPE_N_OnEnterScene, 101);
        m_World->m_ClientMapID = 101;
        // Takes away the cards SetUp placed and those of the previous pass, so that the cards
        // added below are the ones told.
        battle.ClearData();
        battle.m_MatchType = BattleData::smrtMatchPlayer;
        battle.m_DestPlayerID = 9001;
        bus.FireEvent(EVENT_TYPE_N_OnSyncBattleBaseInfo);
        battle.UpdateBattleState(0, 1);
        bus.FireEvent(EVENT_TYPE_N_BroadcastBattleState);
        EXPECT_TRUE(told().empty()) << "the wait for the opponent is no start";
        battle.UpdateBattleState(1, 1);
        bus.FireEvent(EVENT_TYPE_N_BroadcastBattleState);
        // A new round in a running battle is not another start: two broadcasts in state 1 give a
        // single line. This also sets the "round 2" of the finish line.
        battle.UpdateBattleState(1, 2);
        bus.FireEvent(EVENT_TYPE_N_BroadcastBattleState);
        EXPECT_EQ(told(), std::vector<std::string>{
                              "story: the battle starts: match type 5 against 9001 on map 101"});

        // The second argument is the owner. 9001 is the opponent set above, and 77 is the client
        // player, whose line gives no id.
        battle.AddBattleCard(3, 9001, 0x40000201u, 1);
        bus.FireEvent(EVENT_TYPE_N_OnNotifyAddBattleCard);
        battle.AddBattleCard(4, 77, 0x40000301u, 1);
        bus.FireEvent(EVENT_TYPE_N_OnNotifyAddBattleCard);
        bus.FireEvent(EVENT_TYPE_N_OnNotifyAddBattleCard);
        EXPECT_EQ(told(), (std::vector<std::string>{"story: card 3 deployed by the opponent 9001",
                                                    "story: card 4 deployed by the player"}));

        m_Listener->FrameLoop();
        EXPECT_TRUE(told().empty()) << "no finish yet";
        // The winner's id against the client player's 77 decides the wording and which cups are
        // shown: the first pass reads "won" with 30, the second "lost" with -20.
        battle.m_WinPlayerID = round == 1 ? 77 : 9001;
        battle.m_WinAddCup = 30;
        battle.m_LoseAddCup = -20;
        battle.m_ShowResultWndTime = BattleData::SHOW_RESULT_WND_TIME;
        // The finish is found by polling and not by an event: the result time set above is noticed
        // on the next frame. The second call stands for a later frame of the same wait and must
        // add nothing.
        m_Listener->FrameLoop();
        m_Listener->FrameLoop();
        EXPECT_EQ(told(),
                  std::vector<std::string>{round == 1 ? "story: the battle is over: won in round "
                                                        "2, 30 cups"
                                                      : "story: the battle is over: lost in "
                                                        "round 2, -20 cups"});
        // Zero again before the next pass, whose first FrameLoop expects no finish.
        battle.m_ShowResultWndTime = 0.0f;

        m_World->m_ClientMapID = 1;
        // The same event as at the start of the test, but after a battle it reads "back in the
        // lobby" instead of "entered the lobby".
        bus.FireEvent(EVENT_TYPE_N_OnEnterScene, 1);
        EXPECT_EQ(told(), std::vector<std::string>{"story: back in the lobby"});
    }
}

}  // namespace
