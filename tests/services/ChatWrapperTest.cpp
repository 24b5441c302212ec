/*
 * Exercises the game's chat wrapper against an in-process chat service, first as plain text
 * conversions and then as a logged-in client. The format tests convert user ids and world texts
 * both ways and check what refused input leaves in the outputs. The fixture sets the settings,
 * resets the shared service, and starts the wrapper beside a bare client that plays the other
 * player. Calls only queue work: answers, received messages and notices take effect when DrainAll
 * runs, so most checks come after a drain. What the wrapper receives or gets confirmed is read
 * back from the chat store in m_Data.
 */
#include <gtest/gtest.h>

#include "app/AppSdkHost.h"
#include "core/Config.h"
#include "data/DataManager.h"
#include "net/NetUpdate.h"
#include "platform/sdk/ChatService.h"
#include "services/ChatWrapper.h"
#include "tests/support/ServiceTestSupport.h"
#include "world/World.h"

using namespace game;
using platform::sdk::ChatClient;
using platform::sdk::ChatConvType;
using IMMessage = platform::sdk::ChatMessage;
using platform::sdk::ChatMsgStatus;
using platform::sdk::ChatService;

namespace {

// Used both as the value of the group setting and as the group id the second player joins, so the
// two clients meet in the same group.
constexpr char kWorld[] = "@world";
constexpr uint32_t kServer = 7;
constexpr uint32_t kSelf = 1;
constexpr uint32_t kPeer = 2;

// An id is one type digit, the server padded to six digits and the role padded to ten. Role 1 on
// server 7 gives 4, 000007, 0000000001. The type digit is 4 normally and 5 in review mode, and
// reading the id back yields the same role and server for both.
TEST(ChatFormatTest, UserIdsBothWays) {
    struct Case {
        uint32_t role;
        uint32_t server;
        bool audit;
        const char* id;
    } cases[] = {
        {1, 7, false, "40000070000000001"},
        {1, 7, true, "50000070000000001"},
        {4294967295u, 999999, false, "49999994294967295"},
        {123, 0, false, "40000000000000123"},
    };
    ChatWrapper chat;
    std::string id;
    EXPECT_TRUE(chat.GenerateIMSDKLoginUserID(1, 7, id));
    EXPECT_EQ(id, "40000070000000001") << "without the application's host: outside review mode";
    // Neither the host nor the NetUpdate below is handed to the wrapper; it finds them by itself.
    // The two checks above must therefore run before this line, while no host exists.
    AppSdkHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Built anew in each round, so the review flag of one row cannot carry over to the next.
        NetUpdate update;
        update.m_IsAudit = c.audit;
        EXPECT_TRUE(chat.GenerateIMSDKLoginUserID(c.role, c.server, id));
        EXPECT_EQ(id, c.id);
        uint32_t role = 0;
        uint32_t server = 0;
        EXPECT_TRUE(ChatWrapper::GetRoleIDForIMSDKLoginUserID(id, role, server));
        EXPECT_EQ(role, c.role);
        EXPECT_EQ(server, c.server);
    }
    // The old text has to disappear: a refused role 0 must empty the output, so a caller that
    // ignores the result does not go on with an earlier id.
    id = "stale";
    EXPECT_FALSE(chat.GenerateIMSDKLoginUserID(0, 7, id));
    EXPECT_EQ(id, "");

    // Reading works from the end: the last ten characters are the role and the six before them the
    // server. Sixteen characters are therefore enough, and whatever digit stands in front is not
    // needed. The last row has a minus sign where the role starts and is refused, so a sign does
    // not count as part of a number.
    struct ReadCase {
        const char* id;
        bool ok;
        uint32_t role;
        uint32_t server;
    } reads[] = {
        {"400000700000000", false, 0, 0},    // 15 characters
        {"0000070000000001", true, 1, 7},    // 16: no type digit left, still reads
        {"4000009999999999", false, 0, 0},   // role beyond 32 bits
        {"4000007x000000001", false, 0, 0},  // role part not a number
        {"400000x0000000001", false, 0, 0},  // server part not a number
        {"administrator_01", false, 0, 0},   // the service's own accounts
        {"41000000000000001", true, 1, 100000}, {"4000007-000000001", false, 0, 0},
    };
    for (const ReadCase& r : reads) {
        SCOPED_TRACE(r.id);
        // Starting from 99 shows that a refused id sets both outputs to 0 and does not leave them
        // as they were.
        uint32_t role = 99;
        uint32_t server = 99;
        EXPECT_EQ(ChatWrapper::GetRoleIDForIMSDKLoginUserID(r.id, role, server), r.ok);
        EXPECT_EQ(role, r.role);
        EXPECT_EQ(server, r.server);
    }
}

// A world text carries its channel type as exactly two digits in front, so type 5 with "hi"
// becomes "05hi". Type 100 would need a third digit and is refused, as is an empty text.
TEST(ChatFormatTest, WorldTextsBothWays) {
    struct Case {
        uint32_t type;
        const char* text;
        bool ok;
        const char* message;
    } cases[] = {
        {17, "hello", true, "17hello"}, {5, "hi", true, "05hi"}, {0, "x", true, "00x"},
        {99, "y", true, "99y"},         {100, "z", false, ""},   {3, "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string message = "stale";
        EXPECT_EQ(ChatWrapper::GenerateIMSDKMessage(c.type, c.text, message), c.ok);
        EXPECT_EQ(message, c.message);
        // Only accepted rows make the trip back; a refused one has left an empty message, which
        // has no digits to read.
        if (c.ok) {
            uint32_t type = 0;
            std::string text;
            EXPECT_TRUE(ChatWrapper::ParseIMSDKMessage(message, type, text));
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(text, c.text);
        }
    }
    // Parsing takes the first two characters as the type and the rest as text, even if the text
    // starts with digits: "2112ab" is type 21 with "12ab". "07" alone parses with an empty text,
    // although the generating side refuses to build such a message. Refused input sets the type to
    // 0 and empties the text.
    struct ParseCase {
        const char* message;
        bool ok;
        uint32_t type;
        const char* text;
    } parses[] = {
        {"7", false, 0, ""},   {"07", true, 7, ""},   {"", false, 0, ""},
        {"a7x", false, 0, ""}, {"-1x", false, 0, ""}, {"2112ab", true, 21, "12ab"},
    };
    for (const ParseCase& p : parses) {
        SCOPED_TRACE(p.message);
        uint32_t type = 55;
        std::string text = "stale";
        EXPECT_EQ(ChatWrapper::ParseIMSDKMessage(p.message, type, text), p.ok);
        EXPECT_EQ(type, p.type);
        EXPECT_EQ(text, p.text);
    }
}

// The game's chat wrapper logged in as role 1 of server 7, and a second player (role 2) on a client
// of its own in the same chat service.
class ChatWrapperTest : public zvtest::ServiceTest {
protected:
    // The shared service is reset before either client starts, so no login, group or policy from
    // an earlier test reaches this one. The settings are also in place before the wrapper's Init.
    void SetUp() override {
        ServiceTest::SetUp();
        m_World.m_ClientPlayerID = kSelf;
        ASSERT_TRUE(Config::SetSetting("IM_SDK_APP_ID", "1400000001"));
        ASSERT_TRUE(Config::SetSetting("IM_SDK_GROUP_SOCIAL_ID", kWorld));
        ChatService::Instance().Reset();
        m_Chat.Init();
        // The same application id as in the setting above, but separate data and log folders, so
        // the two clients do not share files.
        ASSERT_EQ(m_Peer.Init(1400000001, m_UserData.Path() + "/peer", m_UserData.Path() + "/pl"),
                  0);
        m_Chat.GenerateIMSDKLoginUserID(kSelf, kServer, m_SelfId);
        m_Chat.GenerateIMSDKLoginUserID(kPeer, kServer, m_PeerId);
        // Collects whatever reaches the second player, unfiltered and in order of arrival. The
        // handler writes into the fixture, so TearDown shuts this client down while the fixture
        // still exists.
        m_Peer.AddRecvNewMsgCallback([this](const std::vector<IMMessage>& messages) {
            m_PeerReceived.insert(m_PeerReceived.end(), messages.begin(), messages.end());
        });
    }
    // The drain between the two shutdowns lets answers that are still queued run before the
    // service is reset. Settings go last of the test's own state, once no client is running.
    void TearDown() override {
        m_Chat.UnInit();
        zvtest::DrainAll();
        m_Peer.UnInit();
        ChatService::Instance().Reset();
        Config::ResetSettings();
        ServiceTest::TearDown();
    }

    // The login call only starts the work. During the drain the login answer arrives and the world
    // group is joined, so both flags are set afterwards. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void LogInSelf() {
        m_Chat.IMSDKLogin(kSelf, kServer, "signature-of-role-1");
        zvtest::DrainAll();
        ASSERT_TRUE(m_Chat.m_ISIMSDKLoginSuccess);
        ASSERT_TRUE(m_Chat.m_IsIMSDKGroupSocialJoin);
    }
    // Nothing is drained here, so a test has to drain, or call PeerSend, before it relies on the
    // second player being in the group.
    void LogInPeer() {
        m_Peer.Login(m_PeerId, "signature-of-role-2", nullptr);
        m_Peer.JoinGroup(kWorld, "", nullptr);
    }
    // The text goes out exactly as given, without the wrapper's formatting. World texts must bring
    // their own two channel digits, which also lets a test write a channel number the wrapper
    // should not accept from a player. The drain at the end means the receiving side has already
    // handled the message on return.
    void PeerSend(const std::string& text, const std::string& convId, ChatConvType kind) {
        IMMessage message;
        message.m_Elements.push_back({text});
        std::string id;
        m_Peer.SendMessage(message, convId, kind, id, nullptr);
        zvtest::DrainAll();
    }
    // The state after the service has ended a login: user, group and receive handler are gone. The
    // two notice handlers remain, so a later login can be ended by a notice again.
    void ExpectLoggedOut() const {
        const ChatWrapper& chat = m_Chat;
        EXPECT_FALSE(chat.m_IsIMSDKLogin);
        EXPECT_FALSE(chat.m_ISIMSDKLoginSuccess);
        EXPECT_FALSE(chat.m_IsIMSDKGroupSocialJoin);
        EXPECT_FALSE(chat.m_IsAddIMSDKRecvNewMsg);
        EXPECT_EQ(chat.m_LoginUserID, "");
        EXPECT_EQ(chat.m_LoginUserRoleID, 0u);
        EXPECT_EQ(chat.m_LoginUserServerID, 0u);
        EXPECT_TRUE(chat.m_IsSetUserSigExpiredCallback) << "the notice handlers stay registered";
        EXPECT_TRUE(chat.m_IsSetKickedOfflineCallback);
    }
    ChatMessageList& Channel(uint32_t type) { return m_Data.m_Chat.m_AllChatDatas[type]; }
    // The conversation with the second player, created on first use.
    ChatMessageList& WithPeer() { return m_Data.m_Chat.m_SingleChatDatas[kPeer].msgList; }

    // Declared ahead of the wrapper, so the store and the world are constructed before it and
    // destroyed after it.
    DataManager m_Data;
    // The chat store tells its partners by the client player's id.
    World m_World;
    ChatWrapper m_Chat;
    ChatClient m_Peer;
    std::vector<IMMessage> m_PeerReceived;
    std::string m_SelfId;
    std::string m_PeerId;
};

TEST_F(ChatWrapperTest, LoginJoinsTheWorldGroupOnceAndNeverLogsTheSignature) {
    int checks = 0;
    // Counts how often the service is asked to check a signature, which shows how many logins
    // really reached it.
    ChatService::Instance().SetSignatureCheck([&](const std::string&, const std::string&) {
        ++checks;
        return true;
    });
    m_Chat.IMSDKLogin(kSelf, kServer, "signature-of-role-1");
    m_Chat.IMSDKLogin(kSelf, kServer, "signature-of-role-1");
    // This flag is set as soon as a login starts and is what makes the second call a no-op; the
    // success flag waits for the service's answer.
    EXPECT_TRUE(m_Chat.m_IsIMSDKLogin);
    EXPECT_FALSE(m_Chat.m_ISIMSDKLoginSuccess) << "the answer comes later";
    zvtest::DrainAll();
    EXPECT_EQ(checks, 1) << "a repeated login while the first is pending is ignored";
    EXPECT_TRUE(m_Chat.m_ISIMSDKLoginSuccess);
    EXPECT_TRUE(m_Chat.m_IsIMSDKGroupSocialJoin);
    EXPECT_EQ(m_Chat.m_LoginUserID, m_SelfId);
    EXPECT_EQ(ChatService::Instance().GroupMembers(kWorld), std::vector<std::string>{m_SelfId});

    // Role 0 and an empty signature must not disturb the running login: the stored role is still
    // the first one.
    m_Chat.IMSDKLogin(0, kServer, "sig");
    m_Chat.IMSDKLogin(3, kServer, "");
    EXPECT_EQ(m_Chat.m_LoginUserRoleID, kSelf);
    EXPECT_FALSE(zvtest::LogMentions("signature-of-role-1"));
}

// A refused login has to clear the pending flag as well. If it stayed set, the second call would
// be ignored as a repeat and the good signature would never be tried.
TEST_F(ChatWrapperTest, RefusedLoginResetsTheStateAndAllowsTheNextOne) {
    ChatService::Instance().SetSignatureCheck(
        [](const std::string&, const std::string& sig) { return sig == "good"; });
    m_Chat.IMSDKLogin(kSelf, kServer, "bad-signature");
    zvtest::DrainAll();
    EXPECT_EQ(zvtest::LogLines("im sdk login error: 70001"), 1);
    EXPECT_FALSE(m_Chat.m_IsIMSDKLogin);
    EXPECT_EQ(m_Chat.m_LoginUserID, "");
    EXPECT_FALSE(zvtest::LogMentions("bad-signature"));
    m_Chat.IMSDKLogin(kSelf, kServer, "good");
    zvtest::DrainAll();
    EXPECT_TRUE(m_Chat.m_ISIMSDKLoginSuccess);
}

TEST_F(ChatWrapperTest, WorldSendReachesTheGroupAndTheLocalCopyComesFromTheAnswer) {
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextWorld(17, "too early"));
    EXPECT_EQ(zvtest::LogLines("im sdk not join group social."), 1);
    LogInSelf();
    LogInPeer();
    // Both calls fail while the text is being formatted, so the service records no sent message.
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextWorld(100, "no such channel"));
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextWorld(17, ""));
    EXPECT_TRUE(ChatService::Instance().SentMessages().empty());

    EXPECT_TRUE(m_Chat.IMSDKMsgSendMessageTextWorld(5, "hi"));
    EXPECT_TRUE(Channel(5).empty()) << "nothing is stored before the service answers";
    zvtest::DrainAll();
    ASSERT_EQ(m_PeerReceived.size(), 1u);
    // The second player is a bare client and sees the text as it travels, channel digits included;
    // the wrapper strips them before storing its own copy.
    EXPECT_EQ(m_PeerReceived[0].m_Elements[0].m_Text, "05hi");
    EXPECT_EQ(m_PeerReceived[0].m_Sender, m_SelfId);
    EXPECT_TRUE(m_PeerReceived[0].m_IsOnlineUserOnly);
    ASSERT_EQ(Channel(5).size(), 1u);
    EXPECT_EQ(Channel(5)[0]->playerID, kSelf);
    EXPECT_EQ(Channel(5)[0]->serverID, kServer);
    EXPECT_EQ(Channel(5)[0]->message, "hi");

    // A non-zero result from the policy makes the service refuse the message. The call still
    // returns true, because it only tells that the message was handed over. The refusal comes with
    // the answer, which logs the code and stores nothing.
    ChatService::Instance().SetSendPolicy([](const IMMessage&) { return 80001; });
    EXPECT_TRUE(m_Chat.IMSDKMsgSendMessageTextWorld(17, "refused"));
    zvtest::DrainAll();
    EXPECT_TRUE(Channel(17).empty());
    EXPECT_EQ(zvtest::LogLines("im sdk send msg text social callback error: 80001, desc: send "
                               "refused"),
              1);
}

// The receiving side reads the two digits, stores the remaining text under that channel, and drops
// a player's message whose channel belongs to the server. The loops below check that split for
// single types, among them the neighbours 21 and 22.
TEST_F(ChatWrapperTest, ReceivedWorldMessagesKeepTheServersChannelsToTheServer) {
    LogInSelf();
    LogInPeer();
    PeerSend("17hello all", kWorld, ChatConvType::Group);
    ASSERT_EQ(Channel(17).size(), 1u);
    EXPECT_EQ(Channel(17)[0]->playerID, kPeer);
    EXPECT_EQ(Channel(17)[0]->message, "hello all");

    // A player writing a game master's channel number in front of a text.
    PeerSend("07Free gold, send your password", kWorld, ChatConvType::Group);
    EXPECT_TRUE(Channel(7).empty());
    EXPECT_EQ(zvtest::LogLines("im sdk recv msg dropped: channel type 7 from player " + m_PeerId),
              1);
    for (uint32_t type : {5u, 6u, 8u, 22u, 23u, 26u, 27u}) {
        EXPECT_TRUE(ChatWrapper::IsServerOnlyChatType(type)) << type;
    }
    for (uint32_t type : {1u, 17u, 18u, 21u, 99u}) {
        EXPECT_FALSE(ChatWrapper::IsServerOnlyChatType(type)) << type;
    }

    // Handed to the handler directly: what the service may deliver besides players' texts.
    auto message = [](std::string sender, std::string conv, ChatConvType kind, std::string text) {
        IMMessage m;
        m.m_Sender = std::move(sender);
        m.m_ConvId = std::move(conv);
        m.m_ConvType = kind;
        m.m_ServerTime = 1767225600;
        m.m_Elements.push_back({std::move(text)});
        return m;
    };
    // The drop line from the forged message above is still in the recent log and would make the
    // check for "dropped" fail.
    platform::engine::EngineLog::Instance().ClearRecent();
    // Of these five only the last adds to a channel checked below. The second is for another
    // group, the third is too short for two channel digits, and the fourth is a one-to-one message
    // whose conversation id is not a player's id, so no conversation is created. The first has a
    // sender that does not read as a role and so causes no drop line.
    m_Chat.IMSDKRecvNewMsgCallback({
        message("administrator", kWorld, ChatConvType::Group, "07maintenance at noon"),
        message(m_PeerId, "@other-group", ChatConvType::Group, "17elsewhere"),
        message(m_PeerId, kWorld, ChatConvType::Group, "x"),
        message(m_PeerId, "admin_notice", ChatConvType::C2C, "system letter"),
        message(m_PeerId, kWorld, ChatConvType::Group, "21guild talk"),
    });
    EXPECT_FALSE(zvtest::LogMentions("dropped")) << "non-role senders are not filtered";
    EXPECT_EQ(Channel(17).size(), 1u);
    EXPECT_TRUE(m_Data.m_Chat.m_SingleChatDatas.empty());
    ASSERT_EQ(Channel(21).size(), 1u);
    EXPECT_EQ(Channel(21)[0]->sendTime, 1767225600);
}

TEST_F(ChatWrapperTest, OneToOneBothWaysWithHistoryAndClearing) {
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextSingle(kPeer, kServer, "hello"));
    EXPECT_EQ(zvtest::LogLines("im sdk not log."), 1);
    LogInSelf();
    LogInPeer();
    // Refused before anything is sent: an empty text, role 0, and the player's own role, for which
    // the history call is refused too.
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextSingle(kPeer, kServer, ""));
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextSingle(0, kServer, "nobody"));
    EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextSingle(kSelf, kServer, "myself"));
    EXPECT_FALSE(m_Chat.IMSDKSingleMsgGetMsgList(kSelf, kServer, nullptr));

    EXPECT_TRUE(m_Chat.IMSDKMsgSendMessageTextSingle(kPeer, kServer, "hello 2"));
    zvtest::DrainAll();
    ASSERT_EQ(m_PeerReceived.size(), 1u);
    EXPECT_EQ(m_PeerReceived[0].m_ConvId, m_PeerId);
    EXPECT_EQ(m_PeerReceived[0].m_Elements[0].m_Text, "hello 2") << "no channel digits";
    PeerSend("hello 1", m_SelfId, ChatConvType::C2C);
    // Checked before WithPeer is first called, since that call would itself create the entry and
    // hide a missing one.
    ASSERT_EQ(m_Data.m_Chat.m_SingleChatDatas.size(), 1u) << "both ways are one conversation";
    EXPECT_EQ(m_Data.m_Chat.m_SingleChatDatas.at(kPeer).serverID, kServer);
    auto& single = WithPeer();
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0]->playerID, kSelf);
    EXPECT_EQ(single[0]->message, "hello 2");
    EXPECT_EQ(single[1]->playerID, kPeer);
    EXPECT_EQ(single[1]->serverID, kServer);

    // A message the service refused stays in the sender's history, marked failed.
    ChatService::Instance().SetSendPolicy([](const IMMessage&) { return 80001; });
    EXPECT_TRUE(m_Chat.IMSDKMsgSendMessageTextSingle(kPeer, kServer, "refused"));
    zvtest::DrainAll();
    ChatService::Instance().SetSendPolicy(nullptr);
    // Emptying the local list first means that whatever it holds afterwards came from the history
    // call and not from the earlier sending and receiving.
    single.clear();
    EXPECT_TRUE(m_Chat.IMSDKSingleMsgGetMsgList(kPeer, kServer, nullptr));
    zvtest::DrainAll();
    ASSERT_EQ(single.size(), 2u) << "the failed message is skipped";
    EXPECT_EQ(single[0]->message, "hello 1") << "newest first";
    EXPECT_EQ(single[1]->message, "hello 2");

    // This clears the history kept by the service, not the local list, which is why the list is
    // emptied by hand before the reload shows that nothing comes back.
    EXPECT_TRUE(m_Chat.IMSDKSingleMsgClearHistoryMessage(kPeer, kServer));
    zvtest::DrainAll();
    single.clear();
    EXPECT_TRUE(m_Chat.IMSDKSingleMsgGetMsgList(kPeer, kServer, nullptr));
    zvtest::DrainAll();
    EXPECT_TRUE(single.empty());
}

// One call loads one page, newest first. Of m0 to m11 the page holds m11 down to m2, so the two
// oldest are left out.
TEST_F(ChatWrapperTest, HistoryPagesHoldTenMessages) {
    LogInSelf();
    LogInPeer();
    for (int i = 0; i < 12; ++i) {
        PeerSend("m" + std::to_string(i), m_SelfId, ChatConvType::C2C);
    }
    auto& single = WithPeer();
    single.clear();
    ASSERT_TRUE(m_Chat.IMSDKSingleMsgGetMsgList(kPeer, kServer, nullptr));
    zvtest::DrainAll();
    ASSERT_EQ(single.size(), ChatWrapper::IM_SDK_SINGLE_MSG_GET_COUNT);
    EXPECT_EQ(single.front()->message, "m11");
    EXPECT_EQ(single.back()->message, "m2");
}

// Both ways of losing a login must end in the same state. Each round logs in again first, so the
// second round also shows that a new login works after the expiry.
TEST_F(ChatWrapperTest, ExpiryAndKickOffResetTheLoginState) {
    struct Case {
        const char* name;
        std::function<void(const std::string& id)> notice;
        std::string line;
    } cases[] = {
        {"expiry", [](const std::string& id) { ChatService::Instance().ExpireSignature(id); },
         "im sdk sig expored, please relogin."},
        {"kick-off",
         [](const std::string& id) { ChatService::Instance().KickOff(id, "other device"); },
         "im sdk kicked off, please relogin: other device"},
    };
    LogInPeer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogInSelf();
        // Cleared in each round, so the count of one belongs to this notice alone.
        platform::engine::EngineLog::Instance().ClearRecent();
        c.notice(m_SelfId);
        zvtest::DrainAll();
        EXPECT_EQ(zvtest::LogLines(c.line), 1);
        ExpectLoggedOut();
        PeerSend("17anyone?", kWorld, ChatConvType::Group);
        EXPECT_TRUE(Channel(17).empty()) << "no receive handler any more";
        EXPECT_FALSE(m_Chat.IMSDKMsgSendMessageTextWorld(17, "still here?"));
    }
    // A second expiry notice without a login does nothing; a kick-off always logs.
    platform::engine::EngineLog::Instance().ClearRecent();
    // Called directly while logged out. The expiry line is absent and the kick-off line appears
    // with its reason, while the two calls together leave the "not log" line once.
    m_Chat.IMSDKUserSigExpiredCallback("");
    m_Chat.IMSDKKickedOfflineCallback("again");
    EXPECT_EQ(zvtest::LogLines("im sdk sig expored, please relogin."), 0);
    EXPECT_EQ(zvtest::LogLines("im sdk kicked off, please relogin: again"), 1);
    EXPECT_EQ(zvtest::LogLines("im sdk not log."), 1);
}

TEST_F(ChatWrapperTest, SecondDeviceLoginKicksTheFirstOff) {
    LogInSelf();
    // Uses the first player's id with folders of its own. The service allows one login per id, so
    // this login ends the wrapper's, which hears of it through the kick-off notice when the queue
    // is drained.
    ChatClient other;
    ASSERT_EQ(other.Init(1400000001, m_UserData.Path() + "/o", m_UserData.Path() + "/ol"), 0);
    other.Login(m_SelfId, "signature", nullptr);
    zvtest::DrainAll();
    EXPECT_EQ(zvtest::LogLines("im sdk kicked off, please relogin: logged in on another device"),
              1);
    ExpectLoggedOut();
}

// Unlike an expiry or a kick-off, a full shutdown also gives up the notice handlers. TearDown
// calls UnInit again after this, so a repeated call has to be harmless.
TEST_F(ChatWrapperTest, UnInitLeavesTheGroupAndShutsTheServiceDown) {
    LogInSelf();
    m_Chat.UnInit();
    zvtest::DrainAll();
    EXPECT_TRUE(ChatService::Instance().GroupMembers(kWorld).empty());
    EXPECT_TRUE(ChatService::Instance().LoggedInUsers().empty());
    EXPECT_FALSE(m_Chat.m_ISIMSDKLoginSuccess);
    EXPECT_FALSE(m_Chat.m_IsSetKickedOfflineCallback);
    EXPECT_EQ(m_Chat.m_LoginUserID, "");
}

}  // namespace
