// The name cache's answers (profiles, a fetched profile, guild names) and the game server's chat
// message (system texts, scene lines, emoji), from literal bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testpeer/BundledGameServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UINotifyPanel.h"

using namespace game;
using namespace zvtest;

namespace {

// Adds no terminator and no padding; fields of fixed width have to be filled up by the caller.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A profile of 56 bytes: role, cups, guild, offline time, center, level, online, head, head
// frame, win percentage, name.
Bytes Profile(uint32_t role, const std::string& name) {
    // Zeros fill the name up to 32 bytes. With 4 * 4 for the first four numbers, 2 * 2 for center
    // and level and 4 single bytes, that makes 56.
    Bytes nameField = Text(name);
    nameField.resize(32, 0);
    return Cat(
        {U32(role), U32(150), U32(8), U32(1700000000), U16(2), U16(9), {1, 4, 5, 60}, nameField});
}

class NameChatMsgTest : public StoreMsgTest {
protected:
    CacheData& Cache() { return m_Data->m_Cache; }
};

// The profiles follow one leading byte, and their number comes from the size: the leading byte is
// 0 even where a profile is stored. Of size 61, 4 bytes are id and size and 1 is the leading byte,
// which leaves 56, one profile. Size 62 leaves 57, no multiple of 56, so the whole message is
// refused. Size 5 has no profile but is valid and fires its event; size 4 lacks the leading byte.
TEST_F(NameChatMsgTest, RoleCacheInfoNeedsWholeProfiles) {
    struct Case {
        const char* name;
        Bytes body;  // after the id and size
        bool event;
        bool stored;
    } cases[] = {
        {"size 4", {}, false, false},
        {"size 5", {0}, true, false},
        {"size 61", Cat({{0}, Profile(7, "seven")}), true, true},
        {"size 62", Cat({{0}, Profile(7, "seven"), {0}}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the profile stored for size 61 would still be found in the case of size 62.
        Cache().ClearData();
        m_Recorder->m_Events.clear();
        m_Client->Receive(VarMsg(s2c_respond_get_role_cache_info, c.body));
        EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_RespondGetPlayerName), c.event ? 1 : 0);
        // Must stop the test on a mismatch, since the lines below dereference the cached profile.
        ASSERT_EQ(Cache().GetRoleCache(7) != nullptr, c.stored);
        if (c.stored) {
            const CacheData::RoleNameCache& role = *Cache().GetRoleCache(7);
            EXPECT_EQ(role.RoleName, "seven");
            EXPECT_EQ(role.Cup, 150);
            EXPECT_EQ(role.TongID, 8u);
            EXPECT_EQ(role.OfflineTime, 1700000000);
            EXPECT_EQ(role.CenterID, 2);
            EXPECT_EQ(role.Level, 9);
            EXPECT_TRUE(role.IsOnline);
            EXPECT_EQ(role.HeadIndex, 4);
            EXPECT_EQ(role.HeadBoxIndex, 5);
            EXPECT_DOUBLE_EQ(role.WinPct, 60.0);
        }
    }
}

TEST_F(NameChatMsgTest, APlayerNameAnswerWhoseCountRunsPastItFailsAlone) {
    // Both roles are registered as asked for, so that the empty waiting list at the end shows that
    // the valid answer settled them.
    Cache().AddRequestRoleCache(7, 0);
    Cache().AddRequestRoleCache(8, 0);
    // Both answers arrive in one piece of input. The second byte is the count: the first message
    // announces 3 profiles, 168 bytes, and carries 56. It is dropped as a whole, and reading goes
    // on at the second message, which brings 2 as announced.
    m_Client->Receive(Cat(
        {VarMsg(s2c_respond_get_player_name, Cat({{1, 3}, Profile(7, "a")})),
         VarMsg(s2c_respond_get_player_name, Cat({{1, 2}, Profile(7, "b"), Profile(8, "c")}))}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_RespondGetPlayerName), 1);
    ASSERT_NE(Cache().GetRoleCache(7), nullptr);
    EXPECT_EQ(Cache().GetRoleCache(7)->RoleName, "b") << "nothing of the short message is kept";
    EXPECT_EQ(Cache().GetRoleCache(8)->RoleName, "c");
    EXPECT_TRUE(Cache()._waitRespondRoleIDs.empty());
}

// A name of 32 letters leaves no room for a terminating zero, so the reader has to stop at the end
// of the field. Otherwise the name of guild 5 would run on into the entry of guild 6. An entry is
// 4 bytes of id, 1 of level and 32 of name. Guild 6 was never asked for and is stored all the
// same.
TEST_F(NameChatMsgTest, AGuildNameMayFillAll32Bytes) {
    const std::string full(32, 'G');
    Cache().AddRequestTongCache(5);
    Bytes shortName = Text("Red");
    shortName.resize(32, 0);
    m_Client->Receive(VarMsg(s2c_respond_get_tong_name,
                             Cat({{2}, U32(5), {3}, Text(full), U32(6), {1}, shortName})));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_RespondGetTongName), 1);
    ASSERT_NE(Cache().GetTongCache(5), nullptr);
    EXPECT_EQ(Cache().GetTongCache(5)->Name, full);
    EXPECT_EQ(Cache().GetTongCache(5)->Level, 3);
    EXPECT_EQ(Cache().GetTongCache(6)->Name, "Red");
    EXPECT_TRUE(Cache()._waitRespondTongIDs.empty());

    m_Client->Receive(VarMsg(s2c_respond_get_tong_name, Cat({{2}, U32(9), {1}, Text(full)})));
    // The one entry present is complete, yet guild 9 is not stored, because the count promises a
    // second.
    EXPECT_EQ(Cache().GetTongCache(9), nullptr) << "a count past the message stores nothing";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_RespondGetTongName), 1);
}

TEST_F(NameChatMsgTest, AFetchedProfileRefillsItsThreeLists) {
    CacheData::FetchPlayerInfo& fetched = Cache().m_FetchPlayer;
    // Stale values of three different lengths: a refill that appended, or overwrote without
    // resizing, would fail the comparisons below.
    fetched.BattleCardIDs = {99, 99};
    fetched.BattleCardLevels = {99};
    fetched.BattleSkinIDs = {99, 99, 99};
    // The deck travels as ten pairs of card and level: 1 and 21, 2 and 22, up to 10 and 30. The
    // client splits them into two lists.
    Bytes deck;
    for (uint8_t i = 1; i <= 10; ++i) {
        deck.push_back(i);
        deck.push_back(static_cast<uint8_t>(i + 20));
    }
    // Of the first two bytes, 6 comes back as the first argument of the event and 2 is the number
    // of skins. The skins are two bytes wide and stand last, after the 20 bytes of the deck.
    m_Client->Receive(VarMsg(s2c_response_fetch_player_data, Cat({{6, 2},
                                                                  U16(40),
                                                                  U32(9),
                                                                  U32(3),
                                                                  U32(25),
                                                                  U32(15),
                                                                  U32(900),
                                                                  deck,
                                                                  U16(81),
                                                                  U16(82)})));
    EXPECT_EQ(fetched.RoleID, 9u);
    EXPECT_EQ(fetched.HistoryRoundCount, 40);
    EXPECT_EQ(fetched.TongID, 3u);
    EXPECT_EQ(fetched.TotalWinCount, 25);
    EXPECT_EQ(fetched.TotalLoseCount, 15);
    EXPECT_EQ(fetched.HistoryCupCount, 900);
    EXPECT_EQ(fetched.BattleCardIDs, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(fetched.BattleCardLevels,
              (std::vector<int32_t>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
    EXPECT_EQ(fetched.BattleSkinIDs, (std::vector<int32_t>{81, 82}));
    ASSERT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncFetchPlayerData), 1);
    EXPECT_EQ(EventManager::Inst().m_Arg1, 6);
    EXPECT_EQ(EventManager::Inst().m_Arg2, 9);

    // Skins said to be there but missing leave the stored profile as it was.
    m_Client->Receive(VarMsg(s2c_response_fetch_player_data,
                             Cat({{6, 3}, U16(1), U32(10), U32(0), U32(0), U32(0), U32(0), deck})));
    // The short message names role 10 and announces three skins but ends after the deck. The role
    // is still 9, so the length is checked before any field is overwritten.
    EXPECT_EQ(fetched.RoleID, 9u);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncFetchPlayerData), 1);
}

// The chat message's body: sender, three unused fields, the chat type, then what follows.
Bytes ChitChat(uint32_t sender, uint8_t type, const Bytes& rest) {
    // Fourteen bytes precede the rest: 4 for the sender, 1 + 4 + 4 unused and 1 for the type.
    return VarMsg(s2c_chitchat, Cat({U32(sender), {0}, U32(0), U32(0), {type}, rest}));
}

// A player's line: flag, name length, three bytes of which the last is the second text's
// length, the name, the second text, the line.
Bytes SceneLine(uint32_t sender, const std::string& name, const std::string& line,
                int nameLengthExtra = 0) {
    // The extra length changes only the announced number, not the bytes. With 40 for "Bob" the
    // message claims a name of 43 bytes while just 6 follow: the name, "ab" and "x".
    return ChitChat(sender, 2,
                    Cat({{0, static_cast<uint8_t>(name.size() + nameLengthExtra), 0, 0, 2},
                         Text(name),
                         Text("ab"),
                         Text(line)}));
}

// One chat message with the marquee texts, the number of stored scene lines and the scene events
// it must produce.
struct ChitChatCase {
    const char* name;
    Bytes message;
    bool notifyWindow;
    std::vector<std::string> marquee;
    int sceneLines;
    std::vector<int32_t> events;
};

class ChitChatTest : public NameChatMsgTest, public ::testing::WithParamInterface<ChitChatCase> {};

TEST_P(ChitChatTest, ReachesTheMarqueeOrTheSceneChat) {
    const ChitChatCase& c = GetParam();
    if (!c.notifyWindow) {
        // Takes the notice window away before the message arrives, so the system text has nowhere
        // to go. This row then checks that no scene line or scene event results.
        m_UI->m_WndMgr->m_AllPanels.erase(static_cast<int32_t>(UI_WND::WT_NotifyPanel));
    }
    // The log is counted below, so lines from the set-up must not be among them.
    platform::engine::EngineLog::Instance().ClearRecent();
    m_Client->Receive(c.message);
    if (c.notifyWindow) {
        auto* notify =
            dynamic_cast<UINotifyPanel*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel));
        EXPECT_EQ(notify->m_SysNotices, c.marquee);
        for (const std::string& text : c.marquee) {
            EXPECT_EQ(CountLines("marquee: " + text), 1);
        }
    }
    EXPECT_EQ(m_Data->m_Chat.GetMsgCount(CHAT_TYPE::Scene), c.sceneLines);
    // Only the two scene events are compared; whatever else the recorder noted is left aside.
    std::vector<int32_t> chatEvents;
    for (int32_t evt : m_Recorder->m_Events) {
        if (evt == EVENT_TYPE_W_OnReceiveNewSceneMsg ||
            evt == EVENT_TYPE_W_OnReceiveNewSceneEmoji) {
            chatEvents.push_back(evt);
        }
    }
    EXPECT_EQ(chatEvents, c.events);
    // This covers the row with the false name length too: the line is dropped without an attempt
    // to read beyond the message.
    EXPECT_EQ(CountLines("past its size"), 0) << "every body is read within its message";
}

// The type picks the path: 23 is accepted without using its text, 6 goes to the marquee and 2 to
// the scene chat. Within type 2 a flag of 1 produces neither a line nor an event. A text of the
// form {emoji='3'} fires the emoji event in place of the message event and is not stored as a
// line.
const ChitChatCase kChitChatCases[] = {
    {"system announce reads nothing more", ChitChat(1, 23, Text("ignored")), true, {}, 0, {}},
    {"global system text on the marquee",
     ChitChat(0, 6, Text("Server restarts at noon")),
     true,
     {"Server restarts at noon"},
     0,
     {}},
    {"a system text without the notice window",
     ChitChat(0, 6, Text("nobody sees")),
     false,
     {},
     0,
     {}},
    {"flag 1 is read past",
     ChitChat(5, 2, Cat({{1, 3}, U32(0), Text("Bob"), Text("hello")})),
     true,
     {},
     0,
     {}},
    {"a player's scene line",
     SceneLine(5, "Bob", "well played"),
     true,
     {},
     1,
     {EVENT_TYPE_W_OnReceiveNewSceneMsg}},
    {"an emoji",
     SceneLine(5, "Bob", "{emoji='3'}"),
     true,
     {},
     0,
     {EVENT_TYPE_W_OnReceiveNewSceneEmoji}},
    {"a name length past the message", SceneLine(5, "Bob", "x", 40), true, {}, 0, {}},
};
INSTANTIATE_TEST_SUITE_P(Types, ChitChatTest, ::testing::ValuesIn(kChitChatCases), CaseName{});

TEST_F(NameChatMsgTest, SceneLinesKeepTheirSenderAndEmojiNameItsNumber) {
    m_Client->Receive(
        Cat({SceneLine(5, "Bob", "well played"), SceneLine(6, "Al", "{emoji='185'}")}));
    const ChatMessageList* scene = m_Data->m_Chat.GetMsgList(CHAT_TYPE::Scene);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->size(), 1u);
    EXPECT_EQ(scene->front()->playerID, 5u);
    EXPECT_EQ(scene->front()->serverID, 0u);
    EXPECT_EQ(scene->front()->message, "well played");
    // The bus keeps the arguments of the last event, here the emoji: its sender 6 and its number
    // 185. Bob's line came first, so its arguments are already overwritten.
    EXPECT_EQ(EventManager::Inst().m_Arg1, 6);
    EXPECT_EQ(EventManager::Inst().m_Arg2, 185);
}

// The bundled game server's answers to the name cache's requests, as the client reads them.
TEST_F(NameChatMsgTest, TheBundledAnswersFillTheNameCache) {
    testpeer::BundledGameServer bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    // Takes the first message of the first answer in the rule for the request. A request without a
    // rule is recorded as a failure and yields no bytes, so the remaining requests are still
    // tried; an ASSERT could not be used in a lambda that returns a value.
    auto answerOf = [&](uint16_t request) {
        for (const auto& rule : bundled.m_Rules) {
            if (rule.m_Request == request) {
                return testpeer::GameServerPeer::Filled(rule.m_Answers.at(0).at(0), 42);
            }
        }
        ADD_FAILURE() << "no rule for " << request;
        return Bytes{};
    };
    // The answers go straight into the client, without a request having been sent. They must
    // therefore be readable on their own, and the checks below need all four: two profiles, the
    // fetched profile and the guild.
    for (uint16_t request : {c2s_request_get_player_name, c2s_get_player_name_by_centerid,
                             c2s_request_fetch_player_data, c2s_get_tong_name_request}) {
        m_Client->Receive(answerOf(request));
    }
    ASSERT_NE(Cache().GetRoleCache(1001), nullptr);
    EXPECT_EQ(Cache().GetRoleCache(1001)->RoleName, "Rival");
    EXPECT_EQ(Cache().GetRoleCache(1001)->TongID, 7u);
    ASSERT_NE(Cache().GetRoleCache(2001), nullptr);
    EXPECT_EQ(Cache().GetRoleCache(2001)->CenterID, 3);
    EXPECT_EQ(Cache().GetRoleCache(2001)->RoleName, "Visitor");
    EXPECT_EQ(Cache().m_FetchPlayer.RoleID, 1001u);
    EXPECT_EQ(Cache().m_FetchPlayer.BattleCardIDs.size(), 10u);
    EXPECT_EQ(Cache().m_FetchPlayer.BattleSkinIDs, (std::vector<int32_t>{81, 82}));
    ASSERT_NE(Cache().GetTongCache(7), nullptr);
    // This name is exactly 32 characters long, so the bundled answer also exercises a name field
    // without a terminating zero.
    EXPECT_EQ(Cache().GetTongCache(7)->Name, "Guild of the Thirty-Two Letters!");
    EXPECT_EQ(CountLines("past its size"), 0);
}

}  // namespace
