// The player-state messages from literal bytes through the dispatch of a session over a scripted
// transport: the base snapshot that creates the client player, the store's counters, level,
// nick name, head boxes, currencies, the end of the login data and the tutorial start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/DataAnalytics.h"
#include "tests/support/ClientPlayerTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// The base members are made public because the table's lambdas and the guild helper below are not
// members of this class and could not reach them otherwise.
class PlayerStateMsgTest : public ClientPlayerTest {
public:
    // For the checks of the table's cases.
    using ClientPlayerTest::ClientPlayer;
    using ClientPlayerTest::m_Data;
    using ClientPlayerTest::Notices;

    // The client player from a snapshot of map 1 at level 1 with 120 cups.
    Player& Enter() {
        m_Client->Receive(BaseInfoMessage(7));
        // Not a fatal check, because those can be used just in functions that return nothing, and
        // this one returns a reference.
        EXPECT_NE(ClientPlayer(), nullptr);
        // Entering the map fires events of its own. They are dropped so that a test sees just
        // those of the message it sends next.
        m_Listener->m_Events.clear();
        return *ClientPlayer();
    }
    PlayerData& Store() { return m_Data->m_Player; }
};

// The world and the guild store are first given values that the snapshot must change, so a field
// left untouched cannot pass by chance.
TEST_F(PlayerStateMsgTest, TheBaseSnapshotCreatesTheClientPlayerAndStartsTheClock) {
    // Differs from the snapshot's guild 9, which forces the guild store to start again.
    m_Data->m_Tong.m_TongID = 5;
    m_World->m_FrameLoopUpdate = true;
    // In order: player 7, map 1, level 2, 130 cups, guild 9 and the name.
    m_Client->Receive(BaseInfoMessage(7, 1, 2, 130, 9, "Ann"));
    Player* player = ClientPlayer();
    // Fatal, since the checks that follow read through the pointer.
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(m_World->m_ClientPlayerID, 7u);
    EXPECT_EQ(player->m_NickName, "Ann");
    EXPECT_EQ(player->m_Cup, 130);
    EXPECT_EQ(player->m_X, 1024);
    EXPECT_EQ(player->m_Y, 2048);
    EXPECT_EQ(player->m_HeadIndex, 3);
    EXPECT_EQ(player->m_Level, 2);
    EXPECT_EQ(player->m_MoveSpeedBase, 44);
    EXPECT_EQ(player->m_TouchRange, 72);
    // The current loop and the starting loop take the same value, so the match clock begins at
    // zero elapsed loops.
    EXPECT_EQ(m_World->m_GameLoop, 300);
    EXPECT_EQ(m_World->m_StartLoop, 300);
    EXPECT_TRUE(m_World->m_CreatePlayer);
    // It was switched on above; the snapshot has to stop the frame loop when it starts a new map.
    EXPECT_FALSE(m_World->m_FrameLoopUpdate);
    EXPECT_EQ(m_World->m_ServerTimeDiff, 60);
    EXPECT_EQ(m_World->m_SeasonIndex, 5);
    EXPECT_EQ(m_World->m_RecurActivityIndex, 4);
    EXPECT_EQ(m_World->m_ClientMapID, 1);
    EXPECT_EQ(m_World->m_CreateMapID, 1);
    // The change is under way; without an engine to wait for, its loads end at once.
    EXPECT_NE(m_World->m_SceneResState, World::SCENE_RES_STATE::Failed);
    EXPECT_TRUE(Store().m_IsFirstLogin);
    // The cups are also kept apart from the player, as they stood when the map was loaded.
    EXPECT_EQ(Store().m_LoadMapCup, 130);
    // Another guild than the one the guild store held: the store starts again with the new id.
    EXPECT_EQ(m_Data->m_Tong.m_TongID, 9u);
}

// The guild store holds guild 9 with a member and an announcement when the snapshot names
// guildID; true when the store kept them.
bool GuildStoreKept(PlayerStateMsgTest& t, TestClient& client, uint32_t tongID) {
    // The store is filled by hand before the snapshot arrives. The caller's guild number decides
    // the outcome: 9 matches what the store holds, and another number replaces it.
    TongData& tong = t.m_Data->m_Tong;
    tong.m_TongID = 9;
    tong.m_Rosters.push_back(std::make_unique<TongData::TongMemberInfo>());
    tong.m_Announcement = "held";
    client.Receive(BaseInfoMessage(7, 1, 1, 120, tongID));
    // The id has to be the snapshot's in both outcomes, so the return value speaks for the
    // contents alone.
    EXPECT_EQ(tong.m_TongID, tongID);
    // False as soon as either the roster or the announcement is gone. The test for another guild
    // therefore checks separately that both are empty.
    return tong.m_Rosters.size() == 1 && tong.m_Announcement == "held";
}

TEST_F(PlayerStateMsgTest, TheGuildStoreStaysWhenTheSnapshotNamesItsGuild) {
    EXPECT_TRUE(GuildStoreKept(*this, *m_Client, 9));
}

TEST_F(PlayerStateMsgTest, TheGuildStoreIsClearedWhenTheSnapshotNamesAnotherGuild) {
    EXPECT_FALSE(GuildStoreKept(*this, *m_Client, 10));
    EXPECT_TRUE(m_Data->m_Tong.m_Rosters.empty());
    EXPECT_TRUE(m_Data->m_Tong.m_Announcement.empty());
}

TEST_F(PlayerStateMsgTest, ASnapshotOfAMapWithoutARowLeavesNoClientPlayer) {
    // Map 40 has no row in the map table, so the scene cannot be created. The snapshot is undone:
    // no player 7, no client player id and no map marked as being created.
    m_Client->Receive(BaseInfoMessage(7, 40));
    EXPECT_EQ(CountLines("create scene, error id: 40"), 1);
    EXPECT_EQ(CountLines("Create Scene Error! mapID = 40"), 1);
    EXPECT_EQ(m_World->GetPlayer(7), nullptr);
    EXPECT_EQ(m_World->m_ClientPlayerID, 0u);
    EXPECT_EQ(m_World->m_CreateMapID, 0);
    // The id is free again: a later snapshot of the same player succeeds.
    m_Client->Receive(BaseInfoMessage(7));
    EXPECT_NE(ClientPlayer(), nullptr);
}

// Each message alone, with or without the client player standing in the world.
TEST_F(PlayerStateMsgTest, MessagesAsATable) {
    // A message with its id in front, the exact events it must fire, in order, and an optional
    // look at the result. An empty event list means that nothing may fire.
    struct Case {
        const char* name;
        bool clientPlayer;
        Bytes message;
        std::vector<int32_t> events;
        std::function<void(PlayerStateMsgTest&)> check;
    };
    // After the id come two single bytes, the second being the count of name changes, then stamina
    // as two bytes. Among the 4-byte numbers, 100 is gold, 1000 money, 3 the wins and 150 the
    // highest cups; the remaining counters close the message.
    const Bytes state = Cat({U16(25),
                             {0, 2},
                             U16(20),
                             U16(3),
                             U32(50),
                             U32(100),
                             U32(1000),
                             U32(0),
                             U32(3),
                             U32(2),
                             U32(150),
                             U16(5),
                             {1, 0, 1}});
    // Cups 130 come first, then 4 wins. The 2-byte 6 near the end is the count of rounds.
    const Bytes battle = Cat({U16(43), U32(130), U32(4), U32(2), U32(150), U16(6), {2, 0}});
    // The name is a field of fixed size, 32 bytes filled up with zeros. Index 2 is its first byte,
    // right after the id, and the name ends at the first zero, which leaves "B".
    Bytes nick = Cat({U16(30), Bytes(32, 0)});
    nick[2] = 'B';
    // State, nick name, vip, head and battle data are dropped without an event while no client
    // player exists, but a level message still fires its change event. Level 3 is above the
    // snapshot's 1, so a level-up event comes ahead of the change; level 0 fires the change alone.
    // Where a length follows the id, it counts the whole message. A list whose count runs past
    // that length fires the error event and stores nothing, not even the entries that did arrive.
    const Case cases[] = {
        {"state without a client player",
         false,
         state,
         {},
         [](auto& t) { EXPECT_EQ(t.Store().m_Money, 0); }},
        {"state",
         true,
         state,
         {EVENT_TYPE_N_OnStateChange},
         [](auto& t) {
             EXPECT_EQ(t.ClientPlayer()->m_ChangeNickName, 2);
             EXPECT_EQ(t.Store().m_Stamina, 20);
             EXPECT_EQ(t.Store().m_Gold, 100);
             EXPECT_EQ(t.Store().m_Money, 1000);
             EXPECT_EQ(t.Store().m_TotalWinCount, 3u);
             EXPECT_EQ(t.Store().m_HistoryCupCount, 150);
             EXPECT_EQ(t.Store().m_FinishGuideCount, 1);
         }},
        {"nick name without a client player", false, nick, {}, nullptr},
        {"nick name in map 1",
         true,
         nick,
         {EVENT_TYPE_N_OnPlayerNickNameChanged},
         [](auto& t) {
             EXPECT_EQ(t.ClientPlayer()->m_NickName, "B");
             // The notice belongs to the rename itself, as the message carries no text but the
             // name.
             EXPECT_EQ(t.Notices(), std::vector<std::string>{"renamed"});
         }},
        {"vip without a client player", false, Cat({U16(37), U32(80)}), {}, nullptr},
        {"vip",
         true,
         Cat({U16(37), U32(80)}),
         {EVENT_TYPE_N_OnSyncPlayerVipChange},
         [](auto& t) { EXPECT_EQ(t.ClientPlayer()->m_VipExp, 80); }},
        {"head without a client player", false, Cat({U16(42), {6, 7}}), {}, nullptr},
        {"head",
         true,
         Cat({U16(42), {6, 7}}),
         {EVENT_TYPE_N_OnSyncPlayerHeadChange},
         [](auto& t) {
             EXPECT_EQ(t.ClientPlayer()->m_HeadIndex, 6);
             EXPECT_EQ(t.ClientPlayer()->m_HeadBoxIndex, 7);
         }},
        {"battle data without a client player",
         false,
         battle,
         {},
         [](auto& t) { EXPECT_EQ(t.Store().m_TotalWinCount, 0u); }},
        {"battle data",
         true,
         battle,
         {EVENT_TYPE_N_OnSyncPlayerBattleData},
         [](auto& t) {
             EXPECT_EQ(t.ClientPlayer()->m_Cup, 130);
             EXPECT_EQ(t.Store().m_TotalWinCount, 4u);
             EXPECT_EQ(t.Store().m_HistoryRoundCount, 6);
             // The old value is the 120 cups of the snapshot, so it has to be read before the
             // player's cups are overwritten with 130.
             EXPECT_EQ(DataAnalytics::Ins().m_LogProperties,
                       (nlohmann::json{{"cup", 130}, {"old_cup", 120}}));
         }},
        {"battle data with cups -1",
         true,
         Cat({U16(43), U32(0xFFFFFFFFu), U32(4), U32(2), U32(150), U16(6), {2, 0}}),
         {EVENT_TYPE_N_OnSyncPlayerBattleData},
         [](auto& t) {
             // The four bytes 0xFF are read as a signed number. The -1 is stored on the player
             // like other values, but no cup change is handed to the analytics.
             EXPECT_EQ(t.ClientPlayer()->m_Cup, -1);
             EXPECT_TRUE(DataAnalytics::Ins().m_LogProperties.empty());
         }},
        {"level lower",
         true,
         Cat({U16(38), U16(0), U32(0), U32(0)}),
         {EVENT_TYPE_N_OnSyncPlayerLevelChange},
         [](auto& t) { EXPECT_EQ(t.ClientPlayer()->m_Level, 0); }},
        {"level higher",
         true,
         Cat({U16(38), U16(3), U32(0), U32(0)}),
         {EVENT_TYPE_N_OnPlayerLevelUp, EVENT_TYPE_N_OnSyncPlayerLevelChange},
         [](auto& t) { EXPECT_EQ(t.ClientPlayer()->m_Level, 3); }},
        {"level without a client player",
         false,
         Cat({U16(38), U16(3), U32(0), U32(0)}),
         {EVENT_TYPE_N_OnSyncPlayerLevelChange},
         nullptr},
        {"head boxes appended",
         true,
         Cat({U16(41), U16(8), {0, 2, 5, 9}}),
         {},
         [](auto& t) {
             // The first byte chooses between adding and replacing. Here it is 0, so 5 and 9 join
             // the 1 that the loop below puts in; with 1 the old list goes and just the new box
             // remains. The second byte is the count.
             EXPECT_EQ(t.Store().m_HeadBoxs, (std::vector<int32_t>{1, 5, 9}));
         }},
        {"head boxes replaced",
         true,
         Cat({U16(41), U16(7), {1, 1, 5}}),
         {},
         [](auto& t) { EXPECT_EQ(t.Store().m_HeadBoxs, std::vector<int32_t>{5}); }},
        {"head boxes counted past the body",
         true,
         Cat({U16(41), U16(7), {1, 3, 5}}),
         {EVENT_TYPE_UI_LogError},
         [](auto& t) { EXPECT_EQ(t.Store().m_HeadBoxs, std::vector<int32_t>{1}); }},
        {"no currencies",
         true,
         Cat({U16(33), U16(5), {0}}),
         {EVENT_TYPE_N_OnSyncPlayerCurrency},
         [](auto& t) { EXPECT_EQ(t.Store().GetCurrency(8), 0); }},
        {"currencies, one above the last type",
         true,
         Cat({U16(33), U16(15), {2, 8}, U32(50), {15}, U32(7)}),
         {EVENT_TYPE_N_OnSyncPlayerCurrency},
         [](auto& t) {
             // Each entry is a type byte and a 4-byte amount. Type 8 is stored, while type 15 lies
             // above the last type and is passed over without failing the message, so its event
             // still fires.
             EXPECT_EQ(t.Store().GetCurrency(8), 50);
             EXPECT_EQ(t.Store().GetCurrency(15), 0);
         }},
        {"currencies counted past the body",
         true,
         Cat({U16(33), U16(10), {2, 8}, U32(50)}),
         {EVENT_TYPE_UI_LogError},
         [](auto& t) { EXPECT_EQ(t.Store().GetCurrency(8), 0); }},
        {"login data sent in full",
         true,
         {0x22, 0x00, 0x01},
         {EVENT_TYPE_N_OnSyncLoginData},
         [](auto& t) { EXPECT_TRUE(t.m_Data->m_IsLoadLoginData); }},
        {"login data not sent in full",
         true,
         {0x22, 0x00, 0x00},
         {},
         [](auto& t) { EXPECT_FALSE(t.m_Data->m_IsLoadLoginData); }},
        {"money",
         false,
         Cat({U16(31), U32(77)}),
         {EVENT_TYPE_N_OnSyncPlayerMoney},
         [](auto& t) { EXPECT_EQ(t.Store().m_Money, 77); }},
        {"custom data",
         false,
         Cat({U16(29),
              U16(232),
              U32(0x20),
              {9},
              Bytes(31, 0),
              U16(300),
              Bytes(62, 0),
              U32(70000),
              Bytes(124, 0)}),
         {},
         [](auto& t) {
             // The flags are one 32-bit word and 0x20 is bit 5. The getter returns the bit in its
             // place, 32, rather than 1, so callers should test it against zero.
             EXPECT_EQ(t.Store().GetCustomData(PlayerData::kCustomFlags, 5), 32);
             EXPECT_EQ(t.Store().GetCustomData(PlayerData::kCustomUint8s, 0), 9);
             // The message holds 32 values of each width after the flags: 4 + 4 + 32 + 64 + 128
             // gives the length of 232. A value of 300 does not fit one byte and 70000 does not
             // fit two, so a wrong width would show as a different number.
             EXPECT_EQ(t.Store().GetCustomData(PlayerData::kCustomUint16s, 0), 300);
             EXPECT_EQ(t.Store().GetCustomData(PlayerData::kCustomUint32s, 0), 70000);
         }},
        {"error notice",
         false,
         Cat({U16(40), U32(77)}),
         {},
         [](auto& t) { EXPECT_EQ(t.Notices(), std::vector<std::string>{"no such card"}); }},
        {"error notice without a text",
         false,
         Cat({U16(40), U32(78)}),
         {},
         [](auto& t) { EXPECT_TRUE(t.Notices().empty()); }},
        {"tutorial while the guide window is shown",
         false,
         Cat({U16(44), U16(12)}),
         {EVENT_TYPE_N_OnNotifyPlayerBeginGuide},
         [](auto&) { EXPECT_EQ(EventManager::Inst().m_Arg1, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world and store. The framework has already run the set-up once
        // before this body and tears down once after it, so tearing down first keeps the pairs
        // balanced.
        TearDown();
        SetUp();
        DataAnalytics::Ins().m_IsInitSuccess = true;
        // The analytics object is shared by the process and outlives the fixture. Without this
        // reset, the case with -1 cups would find the properties logged by the case before it.
        DataAnalytics::Ins().m_LogProperties = nlohmann::json::object();
        if (c.clientPlayer) {
            Enter();
            // One box is held in advance, so that adding, replacing and a refused message lead to
            // three different lists.
            Store().m_HeadBoxs = {1};
        }
        m_Client->Receive(c.message);
        // Compared before the case's own check runs, and in order, so a missing, extra or swapped
        // event fails.
        EXPECT_EQ(m_Listener->m_Events, c.events);
        // Cases whose event list says everything leave the check null, and calling an empty
        // function object would throw.
        if (c.check) {
            c.check(*this);
        }
        // Switched off again so that tests which run later do not log through the shared object.
        DataAnalytics::Ins().m_IsInitSuccess = false;
    }
}

// The counterpart of the table's last case: with the window shown the message fires its event,
// with the window hidden it opens the window and passes the guide number as the show parameter.
TEST_F(PlayerStateMsgTest, TheTutorialOpensTheGuideWindowWhenItIsNotShown) {
    m_UI->m_WndMgr->HidePanel(UI_WND::WT_GuidePanel);
    // Clears what hiding the panel may have fired, so the count below covers the message alone.
    m_Listener->m_Events.clear();
    m_Client->Receive(Cat({U16(44), U16(12)}));
    EXPECT_TRUE(m_Listener->IsShow());
    EXPECT_EQ(m_Listener->m_ShowParam1, 12);
    // Just this one event must be absent; the test leaves open what else opening the window fires.
    EXPECT_EQ(std::count(m_Listener->m_Events.begin(), m_Listener->m_Events.end(),
                         EVENT_TYPE_N_OnNotifyPlayerBeginGuide),
              0);
}

TEST_F(PlayerStateMsgTest, DisplayDataSetsTheLevelOfThatPlayerOnly) {
    Player& self = Enter();
    // Player 8 is not the client player, so the level in the message must not reach player 7, who
    // stays at 1.
    m_Client->Receive(Cat({U16(26), U32(8), U16(2)}));
    EXPECT_EQ(self.m_Level, 1);
    m_Client->Receive(Cat({U16(26), U32(7), U16(2)}));
    EXPECT_EQ(self.m_Level, 2);
    // The same base speed that a snapshot at level 2 gives, so the level's attributes are applied
    // together with the number.
    EXPECT_EQ(self.m_MoveSpeedBase, 44);
    // Unlike the level message 38, this one changes the level without firing an event.
    EXPECT_TRUE(m_Listener->m_Events.empty());
}

}  // namespace
