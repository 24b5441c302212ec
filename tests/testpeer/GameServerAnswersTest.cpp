// The loopback game server's answer rules as the client's transport receives them: successive
// answers, prefixes, placeholders, what follows each handshake, and the scripted drop.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "tests/testpeer/RawGameClient.h"

using namespace zvtest;
using namespace std::chrono_literals;
using platform::engine::Clock;
using testpeer::GameServerPeer;

namespace {

const Bytes kPing = GameServerPeer::PingSignal(0);

GameServerPeer::Payload Hex(const std::string& text) {
    GameServerPeer::Payload payload;
    std::string error;
    EXPECT_TRUE(testpeer::BundledGameServer::ParsePayload(text, payload, error)) << error;
    return payload;
}

class GameServerAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ASSERT_TRUE(m_Peer.Start());
        ASSERT_TRUE(m_Client.Connect(m_Peer.Port()));
    }
    void TearDown() override {
        m_Peer.Stop();
        ResetGlobals();
    }

    // Sends the request, then a ping, and gives back what came before the ping's answer: the
    // peer answers one connection's requests in order, so that is the request's whole answer.
    std::vector<Bytes> AnswerTo(uint16_t id, const Bytes& body = {}) {
        EXPECT_TRUE(m_Client.Send(id, body));
        EXPECT_TRUE(m_Client.Send(5, U32(0)));
        std::vector<Bytes> got;
        EXPECT_TRUE(m_Client.PumpUntil([&] {
            for (Bytes& payload : m_Client.Take()) {
                got.push_back(std::move(payload));
            }
            return !got.empty() && got.back() == kPing;
        })) << "no answer to the ping after request "
            << id;
        if (!got.empty()) {
            got.pop_back();
        }
        return got;
    }

    GameServerPeer m_Peer;
    RawGameClient m_Client;
};

TEST_F(GameServerAnswersTest, SuccessiveRequestsGetTheNextAnswerAndTheLastOneRepeats) {
    const Bytes loginData = GameServerPeer::Message(34, Bytes{1});
    const Bytes money = GameServerPeer::Message(31, U32(1000));
    const Bytes gold = GameServerPeer::Message(32, U32(100));
    // The second request gets no answer; the third gets two payloads, as does every later one.
    m_Peer.SetRule({18, {}, {{loginData}, {}, {money, gold}}});

    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{loginData}));
    EXPECT_EQ(AnswerTo(18, {0}), std::vector<Bytes>{});
    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{money, gold}));
    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{money, gold}));
    EXPECT_EQ(AnswerTo(19, Bytes(32, 0)), std::vector<Bytes>{}) << "a request without a rule";

    // Every request is recorded; only the answered ones are logged.
    EXPECT_EQ(m_Peer.Requests(18).size(), 4u);
    EXPECT_EQ(m_Peer.Requests(19).size(), 1u);
    EXPECT_EQ(
        CountLines("test peer: game server answered request 18 on connection 0 with 1 payload"), 1);
    EXPECT_EQ(CountLines("answered request 18 on connection 0 with 2 payloads"), 2);
    EXPECT_EQ(CountLines("answered request 19"), 0);

    // Setting the rule again starts its answers from the first.
    m_Peer.SetRule({18, {}, {{gold}, {money}}});
    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{gold}));
}

TEST_F(GameServerAnswersTest, TheLongestPrefixThatFitsTheBodyAnswers) {
    const Bytes any = GameServerPeer::Message(34, Bytes{0});
    const Bytes one = GameServerPeer::Message(34, Bytes{1});
    const Bytes oneTwo = GameServerPeer::Message(34, Bytes{2});
    const Bytes named = GameServerPeer::Message(5);
    m_Peer.SetRule({18, {0x01, 0x02}, {{oneTwo}}});
    m_Peer.SetRule({18, {}, {{any}}});
    m_Peer.SetRule({18, {0x01}, {{one}}});
    m_Peer.SetRule({3, {0xAA}, {{named}}});

    struct Case {
        uint16_t m_ID;
        Bytes m_Body;
        std::vector<Bytes> m_Answer;
    };
    const Case cases[] = {
        {18, {0x00}, {any}},
        {18, {0x01}, {one}},
        {18, {0x01, 0x02, 0xFF}, {oneTwo}},
        {18, {0x01, 0x03}, {one}},
        {18, {}, {any}},
        {3, {0xBB, 0xAA}, {}},
        {3, {}, {}},
        {3, {0xAA, 0xBB}, {named}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerTo(c.m_ID, c.m_Body), c.m_Answer)
            << "request " << c.m_ID << " with " << c.m_Body.size() << " body bytes";
    }
}

TEST_F(GameServerAnswersTest, ARulesLogNamesTheRequestAndTheBodyBytesItPicks) {
    const Bytes opened = GameServerPeer::Message(34, Bytes{1});
    GameServerPeer::Rule rule{128, {0x02}, {{opened}, {}}};
    rule.m_Log = "operation {0} on slot {1}, {2} past the end, {x} and {} as written";
    m_Peer.SetRule(rule);
    m_Peer.SetRule({128, {}, {{opened}}});

    EXPECT_EQ(AnswerTo(128, {2, 3}), (std::vector<Bytes>{opened}));
    EXPECT_EQ(AnswerTo(128, {2, 4}), std::vector<Bytes>{}) << "an empty answer is logged too";
    EXPECT_EQ(AnswerTo(128, {1, 3}), (std::vector<Bytes>{opened}));

    EXPECT_EQ(CountLines("test peer: game server got request 128 on connection 0: operation 2 on "
                         "slot 3, - past the end, {x} and {} as written"),
              1);
    EXPECT_EQ(CountLines("operation 2 on slot 4,"), 1);
    EXPECT_EQ(CountLines("got request 128"), 2) << "the rule without a log logs no such line";
}

TEST_F(GameServerAnswersTest, PlaceholdersAreWrittenWhenTheAnswerGoesOut) {
    constexpr int64_t kNow = 1767225600;
    Clock::Instance().UseManual(0, kNow * 1000, 8 * 3600);
    const auto at = [](int64_t seconds) { return U32(static_cast<uint32_t>(seconds)); };
    m_Peer.SetRule({18, {}, {{Hex("2200 {role} {now} {now+60} {now-1} {zone}")}}});
    m_Peer.SetAfterHandshake({Hex("1800 {role}")});

    // Before any handshake the connection has no role.
    EXPECT_EQ(AnswerTo(18), (std::vector<Bytes>{Cat({U16(34), U32(0), at(kNow), at(kNow + 60),
                                                     at(kNow - 1), U32(8 * 3600)})}));

    ASSERT_TRUE(m_Client.Handshake(5001));
    ASSERT_TRUE(m_Client.WaitPayloads(2));
    const auto afterHandshake = m_Client.Take();
    EXPECT_EQ(afterHandshake[1], Cat({U16(24), U32(5001)}));

    Clock::Instance().AdvanceMs(90'000);
    EXPECT_EQ(AnswerTo(18),
              (std::vector<Bytes>{Cat({U16(34), U32(5001), at(kNow + 90), at(kNow + 150),
                                       at(kNow + 89), U32(8 * 3600)})}));
}

TEST_F(GameServerAnswersTest, ABodyPlaceholderEchoesTheRequestsBytesAndZeroesPastItsEnd) {
    m_Peer.SetRule({18, {}, {{Hex("2200 {body1} {body5} 00000000 00000000 00000000")}}});
    // Bytes 1 to 4 as they came; from byte 5 on, one byte is left and the rest reads 0.
    EXPECT_EQ(AnswerTo(18, {0x02, 0x05, 0x00, 0x01, 0xb8, 0x0b}),
              (std::vector<Bytes>{Cat({U16(34), Bytes{0x05, 0x00, 0x01, 0xb8}, Bytes{0x0b, 0, 0, 0},
                                       U32(0), U32(0), U32(0)})}));
}

TEST_F(GameServerAnswersTest, EachHandshakeIsFollowedByItsOwnPayloadsOnlyWhenItSucceeds) {
    const GameServerPeer::Key key{};
    const Bytes time = GameServerPeer::ServerTime(0, 1, 2);
    const Bytes snapshot = GameServerPeer::Message(24, Bytes(92, 0));
    m_Peer.SetAfterHandshake({time, snapshot});
    m_Peer.SetAfterReconnect({time});

    struct Case {
        const char* m_Name;
        uint16_t m_Request;
        uint8_t m_State;
        std::vector<Bytes> m_Answer;
    };
    const Case cases[] = {
        {"plain", 1, 1, {GameServerPeer::HandshakeRespond(1, key), time, snapshot}},
        {"reconnect", 2, 3, {GameServerPeer::HandshakeRespond(3, key), time}},
        {"reconnect refused", 2, 5, {GameServerPeer::HandshakeRespond(5, key)}},
        {"plain failed", 1, 2, {GameServerPeer::HandshakeRespond(2, key)}},
        {"unanswered", 1, 0, {}},
    };
    for (const Case& c : cases) {
        m_Peer.SetHandshakeState(c.m_Request == 1 ? c.m_State : 1);
        m_Peer.SetReconnectState(c.m_Request == 2 ? c.m_State : 3);
        EXPECT_EQ(AnswerTo(c.m_Request, Bytes(20, 0)), c.m_Answer) << c.m_Name;
    }
}

TEST_F(GameServerAnswersTest, TheDropClosesTheConnectionOnceTheDelayAfterItsAnswerHasPassed) {
    constexpr auto kDelay = 300ms;
    const Bytes loginData = GameServerPeer::Message(34, Bytes{1});
    m_Peer.SetRule({18, {}, {{loginData}}});
    m_Peer.SetRule({19, {}, {{}}});
    m_Peer.SetDrop(18, kDelay);

    // A request that is not answered arms nothing, and neither does another id.
    EXPECT_EQ(AnswerTo(19), std::vector<Bytes>{});
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_Client.Send(18, {0}));
    ASSERT_TRUE(m_Client.WaitPayloads(1));
    EXPECT_EQ(m_Client.Take(), (std::vector<Bytes>{loginData}));
    ASSERT_TRUE(m_Client.PumpUntil([&] { return !m_Client.IsConnected(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, kDelay);
    EXPECT_EQ(CountLines("test peer: game server drops connection 0 in 300 ms"), 1);
    EXPECT_EQ(CountLines("test peer: game server dropped connection 0"), 1);

    // The drop is spent: the next connection's login data is answered and the connection held.
    ASSERT_TRUE(m_Client.Connect(m_Peer.Port()));
    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{loginData}));
    // The real-time clock is the subject: twice the delay passes without a drop.
    std::this_thread::sleep_for(2 * kDelay);
    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{loginData}));
    EXPECT_TRUE(m_Client.IsConnected());
    EXPECT_EQ(CountLines("game server drops"), 1);
}

TEST_F(GameServerAnswersTest, StoppingThePeerCancelsAPendingDrop) {
    m_Peer.SetRule({18, {}, {{GameServerPeer::Message(34, Bytes{1})}}});
    m_Peer.SetDrop(18, 1h);
    ASSERT_EQ(AnswerTo(18, {0}).size(), 1u);
    const auto before = std::chrono::steady_clock::now();
    m_Peer.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    EXPECT_EQ(CountLines("game server dropped"), 0);
}

}  // namespace

namespace {

class GameServerPushTest : public GameServerAnswersTest {
protected:
    // Everything the connection receives until count payloads have come.
    std::vector<Bytes> Receive(std::size_t count) {
        std::vector<Bytes> got;
        EXPECT_TRUE(m_Client.PumpUntil([&] {
            for (Bytes& payload : m_Client.Take()) {
                got.push_back(std::move(payload));
            }
            return got.size() >= count;
        }));
        return got;
    }
};

TEST_F(GameServerPushTest, APushSendsItsAnswersAtItsPaceAfterTheTriggerAndRepeats) {
    const Bytes a = GameServerPeer::Message(31, U32(1));
    const Bytes b = GameServerPeer::Message(31, U32(2));
    const Bytes c = GameServerPeer::Message(32, U32(3));
    m_Peer.SetAnswerPings(false);
    m_Peer.AddPush({3, 20ms, {{a}, {b, c}}, true, {}});
    EXPECT_TRUE(m_Client.Send(4));
    EXPECT_TRUE(m_Client.Send(3));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Receive(6), (std::vector<Bytes>{a, b, c, a, b, c}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms) << "three steps of 20 ms";
    // A second trigger on the same connection starts nothing more.
    EXPECT_TRUE(m_Client.Send(3));
    m_Peer.ClearPushes();
    // The real-time clock is the subject: three steps' time passes with the pushes cleared.
    std::this_thread::sleep_for(60ms);
    const std::vector<Bytes> after = m_Client.Take();
    EXPECT_LE(after.size(), 2u) << "at most what was under way when the pushes were cleared";
}

TEST_F(GameServerPushTest, APushWithoutRepeatEndsAfterItsLastAnswer) {
    const Bytes a = GameServerPeer::Message(31, U32(1));
    m_Peer.AddPush({3, 10ms, {{a}}, false, {}});
    EXPECT_TRUE(m_Client.Send(3));
    EXPECT_EQ(Receive(1), std::vector<Bytes>{a});
    // The real-time clock is the subject: five steps' time passes without another answer.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(m_Client.Take().empty());
}

TEST_F(GameServerPushTest, APushWithAPrefixWaitsForARequestWhoseBodyStartsWithIt) {
    const Bytes a = GameServerPeer::Message(31, U32(1));
    m_Peer.AddPush({63, 10ms, {{a}}, false, {0, 1}});
    // Another queue's join, a leave and a body too short for the prefix start nothing.
    EXPECT_TRUE(m_Client.Send(63, {3, 1}));
    EXPECT_TRUE(m_Client.Send(63, {0, 0}));
    EXPECT_TRUE(m_Client.Send(63, {0}));
    // The real-time clock is the subject: five steps' time passes without an answer.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(m_Client.Take().empty());
    EXPECT_TRUE(m_Client.Send(63, {0, 1}));
    EXPECT_EQ(Receive(1), std::vector<Bytes>{a});
}

// On the manual clock the same schedule waits for the test: nothing goes out before its time, and
// an advance sends what falls due within it, in order (a push's next answer too), before it
// returns.
class GameServerManualClockTest : public GameServerPushTest {
protected:
    void SetUp() override {
        ResetGlobals();
        m_Peer.UseManualClock();
        ASSERT_TRUE(m_Peer.Start());
        ASSERT_TRUE(m_Client.Connect(m_Peer.Port()));
        m_Link = m_Peer.WaitLink(0, 30s);
        ASSERT_NE(m_Link, nullptr);
    }
    // Sends the request and waits until the peer has it (30 s only guard against a hang).
    void Trigger(uint16_t id, std::size_t count = 1) {
        EXPECT_TRUE(m_Client.Send(id));
        ASSERT_TRUE(m_Peer.WaitRequests(id, count, 30s));
    }
    std::shared_ptr<testpeer::PeerLink> m_Link;
};

TEST_F(GameServerManualClockTest, PushesGoOutWhenTheClockPassesTheirTimes) {
    const Bytes a = GameServerPeer::Message(31, U32(1));
    const Bytes b = GameServerPeer::Message(31, U32(2));
    const Bytes c = GameServerPeer::Message(32, U32(3));
    m_Peer.SetAnswerPings(false);
    m_Peer.AddPush({3, 300ms, {{a}, {b, c}}, true, {}});
    Trigger(3);
    const uint64_t keyFrame = m_Link->BytesSent();
    m_Peer.AdvanceClock(299ms);
    EXPECT_EQ(m_Link->BytesSent(), keyFrame) << "nothing before its time";
    m_Peer.AdvanceClock(1ms);
    EXPECT_GT(m_Link->BytesSent(), keyFrame) << "written before the advance returned";
    EXPECT_EQ(Receive(1), std::vector<Bytes>{a});
    // 600, 900 and 1,200 ms fall within one step.
    m_Peer.AdvanceClock(900ms);
    const uint64_t written = m_Link->BytesSent();
    EXPECT_EQ(Receive(5), (std::vector<Bytes>{b, c, a, b, c}));
    m_Peer.ClearPushes();
    m_Peer.AdvanceClock(1h);
    EXPECT_EQ(m_Link->BytesSent(), written);
}

TEST_F(GameServerManualClockTest, TheDropWaitsForTheClock) {
    const Bytes loginData = GameServerPeer::Message(34, Bytes{1});
    m_Peer.SetRule({18, {}, {{loginData}}});
    m_Peer.SetDrop(18, 20s);
    EXPECT_EQ(AnswerTo(18, {0}), (std::vector<Bytes>{loginData}));
    m_Peer.AdvanceClock(19999ms);
    EXPECT_FALSE(m_Link->Ended());
    m_Peer.AdvanceClock(1ms);
    EXPECT_TRUE(m_Link->Ended());
    EXPECT_TRUE(m_Client.PumpUntil([&] { return !m_Client.IsConnected(); }));
    EXPECT_EQ(CountLines("test peer: game server dropped connection 0"), 1);
}

TEST_F(GameServerPushTest, TheSceneObjectBuildersWriteTheClientsLayout) {
    GameServerPeer::MoveStateInfo move;
    move.m_ID = 0x40000001u;
    move.m_NextTileX = 3;
    move.m_NextTileY = 4;
    move.m_X = 1000;
    move.m_Y = 1500;
    move.m_MoveState = 2;
    move.m_Face = 64;
    move.m_IgnoreObstacle = true;
    move.m_DestX = 1200;
    move.m_DestY = 1500;
    move.m_Speed = 8;
    EXPECT_EQ(GameServerPeer::SyncMoveState(move),
              (Bytes{0x10, 0x00, 0x01, 0x00, 0x00, 0x40, 0x00, 0x03, 0x04, 0xE8, 0x03, 0x00, 0x10,
                     0xDC, 0x05, 0x04, 0x90, 0xB0, 0x04, 0x10, 0x00, 0xDC, 0x05, 0x00, 0x00}));
    GameServerPeer::NpcInfo npc;
    EXPECT_EQ(GameServerPeer::SyncNewNpc(npc).size(), 44u);
    npc.m_Name = "Boss";
    EXPECT_EQ(GameServerPeer::SyncNewNpc(npc).size(), 76u);
    EXPECT_EQ(GameServerPeer::SyncNewPlayer({}).size(), 69u);
    EXPECT_EQ(GameServerPeer::SyncNewDoodad(1, 2, 3, 4, 5, 2048, 1, 0, 3).size(), 18u);
    EXPECT_EQ(GameServerPeer::RemoveCharacter(9), (Bytes{14, 0, 9, 0, 0, 0, 0}));
}

}  // namespace

namespace {

// A guild chat request's body: the text and its zero byte.
Bytes ChatBody(const std::string& text) {
    Bytes body(text.begin(), text.end());
    body.push_back(0);
    return body;
}

}  // namespace

TEST_F(GameServerAnswersTest, WithTheEchoOnTheGuildChatComesBackInEveryHistoryAnswer) {
    const Bytes fixed = GameServerPeer::Message(34, Bytes{1});
    m_Peer.SetRule({119, {}, {{fixed}}});
    // The client's versions: members 3, chat 4, rooms 2, no red packet.
    const Bytes ask = Cat({U32(3), U32(4), U32(2), U32(0)});
    EXPECT_EQ(AnswerTo(120, ChatBody("before")), std::vector<Bytes>{});
    EXPECT_EQ(AnswerTo(119, ask), (std::vector<Bytes>{fixed})) << "no echo unless asked for";

    m_Peer.SetEchoGuildChat(true);
    EXPECT_EQ(AnswerTo(120, ChatBody("hello")), std::vector<Bytes>{});
    EXPECT_EQ(AnswerTo(120, ChatBody(std::string(200, 'x'))), std::vector<Bytes>{});
    for (int poll = 0; poll < 2; ++poll) {
        SCOPED_TRACE(poll);
        const std::vector<Bytes> got = AnswerTo(119, ask);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], fixed) << "the rule answers first";
        // s2c 164, the chat part (2), not full, the version after the client's, two lines of
        // 136 bytes each: the role (0 before a handshake), the time and 128 text bytes.
        const Bytes& echo = got[1];
        ASSERT_EQ(echo.size(), 4u + 7u + 2u * 136u);
        EXPECT_EQ(Bytes(echo.begin(), echo.begin() + 11),
                  Cat({U16(164), U16(static_cast<uint16_t>(echo.size())), Bytes{2, 0}, U32(5),
                       Bytes{2}}));
        const auto text = [&echo](int line) {
            const auto at = echo.begin() + 11 + line * 136 + 8;
            return Bytes(at, at + 128);
        };
        Bytes hello = ChatBody("hello");
        hello.resize(128, 0);
        EXPECT_EQ(text(0), hello);
        Bytes cut(127, 'x');
        cut.push_back(0);
        EXPECT_EQ(text(1), cut) << "a line longer than the field keeps its end byte";
    }
}
