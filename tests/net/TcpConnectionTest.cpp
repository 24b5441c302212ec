/*
 * Drives a real TcpConnection and TcpEnDecode against an in-process peer on loopback, so
 * connecting, framing, errors and reconnects are checked over actual sockets. The fixture starts
 * the peer, then builds the codec and the connection around one recording INet. Incoming frames
 * are read and queued off the main thread, and payloads reach the INet when a test pumps Update.
 * Hence the two kinds of wait: PumpUntil lets queued payloads and pending closes take effect,
 * while WaitFor watches the connection change without them. Tests that examine the state before a
 * pump depend on the second kind.
 */
#include "net/TcpConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/TcpEnDecode.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "testpeer/FramePeer.h"

using namespace game;
using namespace std::chrono_literals;
using platform::engine::EngineLog;
using FailState = TcpConnection::TcpConnFailState;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Default upper bound for a wait, not a delay: the waits return once their condition holds, so a
// generous value costs time only when something fails.
constexpr auto kWait = 5s;
// These two values travel in the key frame and are not keys themselves. TcpEnDecode derives a
// working key from each, and the scrambled bytes expected below come from the derived numbers.
constexpr uint32_t kRecvValue = 0x11223344u;  // client receive key 0x173531F0
constexpr uint32_t kSendValue = 0x55667788u;  // client send key 0xE3F96DB3

// Stands in for a server client: records what the transport hands it.
class RecordingNet : public INet {
public:
    void ProcessPacket(const std::vector<uint8_t>& data) override { m_Payloads.push_back(data); }
    // A call with false leaves the count alone, so the count stands for the key frames accepted
    // during the whole test, reconnects included.
    void SetHandshakeRequest(bool usable) override {
        if (usable)
            ++m_Handshakes;
    }
    std::vector<Bytes> m_Payloads;  // main thread
    // Atomic so that it can be raised on a different thread from the one polling it in PumpUntil.
    std::atomic<int> m_Handshakes{0};
};

// GoogleTest builds a new fixture for each test, so link indexes, handshake counts and the connect
// index start afresh.
class TcpConnectionTest : public ::testing::Test {
protected:
    // The log and the main-thread binding are process-wide, so they are put in order before the
    // connection exists; old log lines go because tests search them by text. If the peer cannot
    // start, ASSERT leaves m_Conn null. GoogleTest then skips the test body but still runs
    // TearDown, where resetting a null pointer does nothing.
    void SetUp() override {
        EngineLog::Instance().SetEcho(false);
        EngineLog::Instance().ClearRecent();
        platform::engine::MainThread::Instance().BindToCurrentThread();
        ASSERT_TRUE(m_Peer.Start());
        m_Codec = std::make_unique<TcpEnDecode>(&m_Net);
        m_Conn = std::make_unique<TcpConnection>(m_Codec.get(), &m_Net);
    }
    void TearDown() override {
        // The connection goes first, while the peer, the codec and the main-thread binding are all
        // still there.
        m_Conn.reset();
        m_Peer.Stop();
        platform::engine::MainThread::Instance().Clear();
        EngineLog::Instance().SetEcho(true);
    }

    // Pumps the connection the way its owner does (only while it reports connected) until the
    // condition holds or the time is up.
    template <class Pred>
    bool PumpUntil(Pred pred, std::chrono::milliseconds timeout = kWait) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            // Update runs before the condition is tested, so payloads dispatched in this round
            // count at once.
            if (m_Conn->IsConnected())
                m_Conn->Update();
            if (pred())
                return true;
            // Checked after the condition, so the condition gets at least one look even with a
            // zero timeout, and a last one when time runs out.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // A transport test: the bytes are on their way over a real socket (kWait ends a
            // hang).
            std::this_thread::sleep_for(1ms);
        }
    }
    // Waits without pumping.
    template <class Pred>
    static bool WaitFor(Pred pred, std::chrono::milliseconds timeout = kWait) {
        // Needed where an Update would destroy what is to be observed, by closing a failed
        // connection or emptying the receive queue.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // A transport test: the bytes are on their way over a real socket (kWait ends a
            // hang).
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // A loopback port on which nothing listens any more.
    static uint16_t DeadPort() {
        // Starting a peer and stopping it yields a port number that was in use a moment ago and
        // now refuses connections. 0 means the peer did not start, which callers assert against.
        testpeer::FramePeer gone;
        if (!gone.Start())
            return 0;
        uint16_t port = gone.Port();
        gone.Stop();
        return port;
    }
    // Substring search at any severity, for messages whose remaining text is not fixed.
    static bool Logged(const std::string& text) {
        for (const auto& line : EngineLog::Instance().Recent()) {
            if (line.text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // Stricter than Logged: the line must be a Warning and must end with the text after a colon
    // and a space. Something may stand before it, but no extra words may follow.
    static bool WarningLogged(const std::string& text) {
        for (const auto& line : EngineLog::Instance().Recent()) {
            if (line.severity == EngineLog::Severity::Warning && line.text.ends_with(": " + text))
                return true;
        }
        return false;
    }

    // Connects and waits for the key frame (which the peer sends on accept).
    std::shared_ptr<testpeer::PeerLink> ConnectWithKeyFrame() {
        m_Peer.SetKeyFrameOnAccept(kRecvValue, kSendValue);
        // Both numbers are taken before Connect. The handshake count runs on across reconnects, so
        // only a rise above the old value shows that the new key frame arrived. The new link's
        // index equals the old link count: with one earlier link, it is 1.
        int before = m_Net.m_Handshakes.load();
        std::size_t index = m_Peer.LinkCount();
        m_Conn->Connect("127.0.0.1", m_Peer.Port());
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function returning
        // void and this one returns the link. Callers assert the link instead.
        EXPECT_TRUE(PumpUntil([&] { return m_Net.m_Handshakes.load() > before; }));
        EXPECT_TRUE(m_Conn->IsConnected());
        return m_Peer.WaitLink(index, kWait);
    }

    // Declaration order matters: the codec and the connection are given raw pointers, and members
    // are destroyed in reverse, so each goes before what it was pointed at.
    testpeer::FramePeer m_Peer;
    RecordingNet m_Net;
    std::unique_ptr<TcpEnDecode> m_Codec;
    std::unique_ptr<TcpConnection> m_Conn;
};

TEST_F(TcpConnectionTest, KeyFrameThenSendAndReceive) {
    auto link = ConnectWithKeyFrame();
    ASSERT_TRUE(link);
    EXPECT_EQ(m_Net.m_Handshakes.load(), 1);

    ASSERT_TRUE(m_Conn->Send(B("ping!")));
    // 2 length bytes plus 5 payload bytes. The length field counts itself, hence the 0x07 at the
    // front.
    ASSERT_TRUE(link->WaitRawBytes(7, kWait));
    // Scrambled with the send key of the key frame: 0xE3F96DB3.
    EXPECT_EQ(link->RawReceived(), (Bytes{0x07, 0x00, 0xC3, 0x04, 0x97, 0x84, 0x92}));
    ASSERT_TRUE(link->WaitPayloads(1, kWait));
    EXPECT_EQ(link->Payloads()[0], B("ping!"));

    // Scrambled with the receive key 0x173531F0.
    EXPECT_EQ(link->Frame(B("pong")), (Bytes{0x06, 0x00, 0x80, 0x5E, 0x5B, 0x70}));
    ASSERT_TRUE(link->SendFrame(B("pong")));
    // An empty payload is a valid frame of length 2 and must still reach ProcessPacket, so two
    // payloads are expected.
    ASSERT_TRUE(link->SendFrame(Bytes{}));
    ASSERT_TRUE(PumpUntil([&] { return m_Net.m_Payloads.size() == 2; }));
    EXPECT_EQ(m_Net.m_Payloads, (std::vector<Bytes>{B("pong"), Bytes{}}));
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::None);
}

TEST_F(TcpConnectionTest, FramesCutAcrossReadsArriveWhole) {
    m_Conn->Connect("127.0.0.1", m_Peer.Port());
    auto link = m_Peer.WaitLink(0, kWait);
    ASSERT_TRUE(link);
    // The peer sends no key frame by itself here. The link is told the values directly, since the
    // key frame is part of the hand-built bytes.
    link->UseKeys(kRecvValue, kSendValue);
    // All frames go into one buffer so that a cut can fall anywhere. The key frame fills offsets 0
    // to 10, "first" 11 to 17, "second frame" 18 to 31 and "3" 32 to 34.
    Bytes wire = TcpEnDecode::MakeKeyFrame(kRecvValue, kSendValue);
    for (const char* text : {"first", "second frame", "3"}) {
        Bytes frame = link->Frame(B(text));
        wire.insert(wire.end(), frame.begin(), frame.end());
    }
    // Inside the key frame's length field, inside the key frame, inside a length field, inside
    // a payload.
    ASSERT_TRUE(link->SendSplit(wire, {1, 6, 12, 20}));
    ASSERT_TRUE(PumpUntil([&] { return m_Net.m_Payloads.size() == 3; }));
    EXPECT_EQ(m_Net.m_Payloads, (std::vector<Bytes>{B("first"), B("second frame"), B("3")}));
    EXPECT_EQ(m_Net.m_Handshakes.load(), 1);
}

TEST_F(TcpConnectionTest, PeerCloseRecordsRecvFailedAndTheNextUpdateCloses) {
    // Both ways of ending the stream look the same to the client, as a read of 0 bytes.
    for (bool halfClose : {false, true}) {
        SCOPED_TRACE(halfClose ? "half-close" : "close");
        auto link = ConnectWithKeyFrame();
        ASSERT_TRUE(link);
        halfClose ? link->HalfClose() : link->Close();
        ASSERT_TRUE(WaitFor([&] { return m_Conn->GetErrorCode() != FailState::None; }));
        EXPECT_EQ(m_Conn->GetErrorCode(), FailState::RecvFailed);
        EXPECT_EQ(m_Conn->GetErrorReason(), "tcp end receive bytes received:0");
        EXPECT_TRUE(m_Conn->IsConnected()) << "closed only by the owner's next pump";

        // This Update does the closing. It empties the reason but leaves the code readable, and
        // the Close after it returns false because nothing is left to close.
        m_Conn->Update();
        EXPECT_FALSE(m_Conn->IsConnected());
        EXPECT_EQ(m_Conn->GetErrorCode(), FailState::RecvFailed) << "kept until the next Connect";
        EXPECT_EQ(m_Conn->GetErrorReason(), "");
        EXPECT_FALSE(m_Conn->Close("client_reset"));
        EXPECT_TRUE(link->WaitClientClosed(kWait));
    }
}

TEST_F(TcpConnectionTest, PeerResetRecordsReadCallbackError) {
    auto link = ConnectWithKeyFrame();
    ASSERT_TRUE(link);
    // A reset shows up as a read error and not as a read of 0 bytes, so the code matches that of a
    // plain close while the reason differs.
    link->Reset();
    ASSERT_TRUE(WaitFor([&] { return m_Conn->GetErrorCode() != FailState::None; }));
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::RecvFailed);
    EXPECT_EQ(m_Conn->GetErrorReason(), "tcp read callback error");
    EXPECT_TRUE(Logged("tcp network disconnect : "));
    m_Conn->Update();
    EXPECT_FALSE(m_Conn->IsConnected());
}

// Every refused frame closes the connection with a warning that says what was wrong with it.
TEST_F(TcpConnectionTest, MalformedFramesRecordParseFailed) {
    struct Case {
        const char* what;
        Bytes bytes;
        // True sends a valid key frame first, so the bad bytes are judged as a payload frame.
        // False makes them the first frame of the connection, judged as a key frame.
        bool keyFrameFirst;
        std::string reason;
    };
    // Lengths are little-endian: 0x01 0x7D is 0x7D01, or 32001, one above the limit. The range
    // check comes before the key frame check, so length 0 gives the same reason in both states.
    // "GE" reads as 0x4547, or 17735, which is in range and fails only because a key frame must be
    // 11 long.
    const std::vector<Case> cases = {
        {"length 0", {0x00, 0x00}, true, "frame length 0 below 2"},
        {"length 1", {0x01, 0x00}, true, "frame length 1 below 2"},
        {"length 32001", {0x01, 0x7D}, true, "frame length 32001 above 32000"},
        {"length 65535", {0xFF, 0xFF, 0x00}, true, "frame length 65535 above 32000"},
        {"marker 0x24",
         {0x0B, 0x00, 0x24, 1, 2, 3, 4, 5, 6, 7, 8},
         false,
         "key frame marker 36, not 37"},
        {"key frame of length 12",
         {0x0C, 0x00, 0x25, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         false,
         "key frame length 12, not 11"},
        {"text instead of a key frame", B("GET / HTTP/1.1\r\n"), false,
         "key frame length 17735, not 11"},
        {"key frame of length 0", {0x00, 0x00}, false, "frame length 0 below 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first and the last case expect the same warning text, so a line left by an earlier
        // case could hide a missing one.
        EngineLog::Instance().ClearRecent();
        std::size_t index = m_Peer.LinkCount();
        m_Conn->Connect("127.0.0.1", m_Peer.Port());
        auto link = m_Peer.WaitLink(index, kWait);
        ASSERT_TRUE(link);
        Bytes wire = c.keyFrameFirst ? TcpEnDecode::MakeKeyFrame(1, 2) : Bytes{};
        wire.insert(wire.end(), c.bytes.begin(), c.bytes.end());
        ASSERT_TRUE(link->SendRaw(wire));
        ASSERT_TRUE(WaitFor([&] { return m_Conn->GetErrorCode() != FailState::None; }));
        EXPECT_EQ(m_Conn->GetErrorCode(), FailState::ParseFailed);
        EXPECT_EQ(m_Conn->GetErrorReason(), "tcp decode buffer pack error");
        EXPECT_TRUE(WarningLogged(
            "tcp decode buffer pack error: " + c.reason +
            "; closing the connection to 127.0.0.1:" + std::to_string(m_Peer.Port())));
        // Decoding only records the failure; the connection stays open until its owner pumps it.
        ASSERT_TRUE(m_Conn->IsConnected());
        m_Conn->Update();
        EXPECT_FALSE(m_Conn->IsConnected());
        EXPECT_TRUE(link->WaitClientClosed(kWait));
    }
    EXPECT_TRUE(m_Net.m_Payloads.empty());
}

TEST_F(TcpConnectionTest, TwoConnectsInARowOnlyTheSecondDelivers) {
    m_Conn->Connect("127.0.0.1", m_Peer.Port());
    m_Conn->Connect("127.0.0.1", m_Peer.Port());
    EXPECT_EQ(m_Conn->GetConnectIndex(), 2);
    auto first = m_Peer.WaitLink(0, kWait);
    auto second = m_Peer.WaitLink(1, kWait);
    ASSERT_TRUE(first && second);
    // The first attempt's socket was closed by the second Connect.
    ASSERT_TRUE(WaitFor([&] { return first->ClientClosed() || second->ClientClosed(); }));
    // The order of the links is not assumed to match the order of the Connect calls. Whichever
    // link saw its client close is the stale one.
    auto stale = first->ClientClosed() ? first : second;
    auto live = stale == first ? second : first;

    // Results are ignored, since writing to a link whose client has closed may fail.
    stale->SendKeyFrame(7, 8);
    stale->SendFrame(B("stale"));
    ASSERT_TRUE(live->SendKeyFrame(kRecvValue, kSendValue));
    ASSERT_TRUE(live->SendFrame(B("live")));
    ASSERT_TRUE(PumpUntil([&] { return !m_Net.m_Payloads.empty(); }));
    // A second payload on the live link gives anything from the stale one a chance to show up
    // before the list is compared.
    ASSERT_TRUE(live->SendFrame(B("fence")));
    ASSERT_TRUE(PumpUntil([&] { return m_Net.m_Payloads.size() >= 2; }));
    EXPECT_EQ(m_Net.m_Payloads, (std::vector<Bytes>{B("live"), B("fence")}));
    EXPECT_EQ(m_Net.m_Handshakes.load(), 1);
    EXPECT_EQ(m_Peer.LinkCount(), 2u);
}

TEST_F(TcpConnectionTest, PayloadsQueuedByAnEarlierAttemptAreNotDispatched) {
    auto old = ConnectWithKeyFrame();
    ASSERT_TRUE(old);
    for (const char* text : {"old1", "old2", "old3"})
        ASSERT_TRUE(old->SendFrame(B(text)));
    // Read and queued on the worker, but not pumped.
    ASSERT_TRUE(WaitFor([&] { return m_Conn->GetQueueCount() == 3; }));

    // This pumps while it waits for the new key frame, so the three old payloads would be
    // dispatched here if Connect did not drop them.
    auto fresh = ConnectWithKeyFrame();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(m_Conn->GetQueueCount(), 0u);
    ASSERT_TRUE(fresh->SendFrame(B("new")));
    ASSERT_TRUE(PumpUntil([&] { return !m_Net.m_Payloads.empty(); }));
    EXPECT_EQ(m_Net.m_Payloads, std::vector<Bytes>{B("new")});
    EXPECT_TRUE(old->WaitClientClosed(kWait));
}

TEST_F(TcpConnectionTest, ReconnectingWhileThePeerFloodsDeliversOnlyTheLastAttempt) {
    constexpr int kAttempts = 20;
    constexpr int kFrames = 40;
    m_Peer.SetKeyFrameOnAccept(kRecvValue, kSendValue);
    m_Peer.SetOnAccept([](testpeer::PeerLink& link) {
        for (int i = 0; i < kFrames; ++i) {
            // The two bytes name the link and the place in the sequence, so a mix of attempts or a
            // lost frame becomes visible.
            link.SendFrame(Bytes{static_cast<uint8_t>(link.Index()), static_cast<uint8_t>(i)});
        }
    });
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        m_Conn->Connect("127.0.0.1", m_Peer.Port());
        // Even attempts pump for at most 200 ms, and the result is ignored because a reconnect
        // must work from either state. The last attempt, 19, is odd, so none of its payloads are
        // pumped before the list is cleared below.
        if (attempt % 2 == 0) {
            // Let some attempts get as far as their key frame and a few payloads.
            PumpUntil([&] { return m_Net.m_Handshakes.load() > attempt / 2; }, 200ms);
        }
    }
    m_Net.m_Payloads.clear();
    ASSERT_TRUE(PumpUntil([&] { return m_Net.m_Payloads.size() >= kFrames; }));
    // One Update may dispatch several payloads, so the wait uses >= and the exact count is checked
    // here to catch extras.
    ASSERT_EQ(m_Net.m_Payloads.size(), size_t(kFrames));
    // The link index is taken from the first payload instead of being assumed to be 19. The loop
    // then requires all 40 payloads to share it and to be in order.
    uint8_t tag = m_Net.m_Payloads[0][0];
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(m_Net.m_Payloads[i], (Bytes{tag, static_cast<uint8_t>(i)}));
    }
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::None);
}

TEST_F(TcpConnectionTest, SendAnswersWhetherTheFrameWentOut) {
    EXPECT_FALSE(m_Conn->Send(B("early")));
    EXPECT_TRUE(EngineLog::Instance().Recent().empty()) << "nothing logged when not connected";

    auto link = ConnectWithKeyFrame();
    ASSERT_TRUE(link);
    // The limit covers the whole frame: 31999 + 2 = 32001 is refused, while 31998 + 2 = 32000 just
    // fits. The refusal leaves the connection usable, as the next Send shows.
    EXPECT_FALSE(m_Conn->Send(Bytes(31999, 1)));
    EXPECT_TRUE(Logged("tcp send socket buffer over max packet size"));
    ASSERT_TRUE(m_Conn->Send(Bytes(31998, 1)));
    ASSERT_TRUE(link->WaitPayloads(1, kWait));
    EXPECT_EQ(link->Payloads()[0], Bytes(31998, 1));

    // Once the peer has gone, a write fails and Send says so.
    link->Close();
    // Must not pump: an Update would close the connection, and Send would then be refused without
    // trying a write.
    ASSERT_TRUE(WaitFor([&] { return m_Conn->GetErrorCode() == FailState::RecvFailed; }));
    bool refused = false;
    for (int i = 0; i < 200 && !refused; ++i) {
        refused = !m_Conn->Send(B("after close"));
        // The reset is on its way to the socket: the first writes after a close may still go.
        if (!refused)
            std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Logged("tcp send socket error: "));
    // A failed write closes the connection within Send, whereas a failed read waits for the next
    // Update.
    EXPECT_FALSE(m_Conn->IsConnected());
}

TEST_F(TcpConnectionTest, RefusedConnectRecordsConnectFailed) {
    uint16_t port = DeadPort();
    ASSERT_NE(port, 0);

    m_Conn->Connect("127.0.0.1", port);
    ASSERT_TRUE(WaitFor([&] { return m_Conn->GetErrorCode() != FailState::None; }));
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::ConnectFailed);
    // rfind limited to position 0 is a starts-with test; the rest of the reason is left open.
    EXPECT_EQ(m_Conn->GetErrorReason().rfind("tcp end connect error:", 0), 0u);
    EXPECT_TRUE(Logged("tcp network connect error : "));
    EXPECT_FALSE(m_Conn->IsConnected());

    // The next Connect clears the failure.
    auto link = ConnectWithKeyFrame();
    ASSERT_TRUE(link);
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::None);
}

TEST_F(TcpConnectionTest, AFailedEarlierAttemptRecordsNothingForTheNextOne) {
    uint16_t deadPort = DeadPort();
    ASSERT_NE(deadPort, 0);

    m_Conn->Connect("127.0.0.1", deadPort);
    // Follows at once, so the refused attempt may still be pending. It made no link on m_Peer, so
    // the new link has index 0.
    auto link = ConnectWithKeyFrame();
    ASSERT_TRUE(link);
    ASSERT_TRUE(link->SendFrame(B("after")));
    ASSERT_TRUE(PumpUntil([&] { return !m_Net.m_Payloads.empty(); }));
    // The refused attempt may fail (and log) before the second Connect or complete after it;
    // either way nothing of it is left on the connection.
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::None);
}

TEST_F(TcpConnectionTest, HostNameConnectsToTheFirstAddressOfTheLookup) {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    std::error_code ec;
    auto results = resolver.resolve("localhost", std::to_string(m_Peer.Port()), ec);
    if (ec || results.empty() ||
        results.begin()->endpoint().address() != asio::ip::make_address("127.0.0.1")) {
        GTEST_SKIP() << "localhost does not resolve to 127.0.0.1 first here";
    }
    m_Peer.SetKeyFrameOnAccept(kRecvValue, kSendValue);
    m_Conn->Connect("localhost", m_Peer.Port());
    ASSERT_TRUE(PumpUntil([&] { return m_Net.m_Handshakes.load() == 1; }));
    EXPECT_TRUE(m_Conn->IsConnected());
    // The address stays the name that was passed in, not the resolved one.
    EXPECT_EQ(m_Conn->GetAddress(), "localhost");
}

TEST_F(TcpConnectionTest, BadTargetsStayNotConnectedWithAWarning) {
    // 70000 does not fit a 16-bit port. Connect turns it down before returning, so no wait is
    // needed, and the problem shows in the log but not in the error code.
    m_Conn->Connect("127.0.0.1", 70000);
    EXPECT_FALSE(m_Conn->IsConnected());
    EXPECT_EQ(m_Conn->GetErrorCode(), FailState::None);
    EXPECT_TRUE(Logged("tcp connect error:"));
}

TEST_F(TcpConnectionTest, CloseAndReConnect) {
    EXPECT_FALSE(m_Conn->Close("client_exit"));
    auto first = ConnectWithKeyFrame();
    ASSERT_TRUE(first);
    EXPECT_TRUE(m_Conn->Close("client_reset"));
    EXPECT_FALSE(m_Conn->IsConnected());
    EXPECT_FALSE(m_Conn->Close("client_reset"));
    EXPECT_FALSE(m_Conn->Send(B("x")));
    EXPECT_TRUE(first->WaitClientClosed(kWait));

    // ReConnect takes no target and reuses that of the last Connect. The peer still sends its key
    // frame on accept, so the count reaches 2: the first handshake plus this one.
    m_Conn->ReConnect();
    auto second = m_Peer.WaitLink(1, kWait);
    ASSERT_TRUE(second);
    ASSERT_TRUE(PumpUntil([&] { return m_Net.m_Handshakes.load() == 2; }));
    ASSERT_TRUE(m_Conn->Send(B("again")));
    ASSERT_TRUE(second->WaitPayloads(1, kWait));
    EXPECT_EQ(second->Payloads()[0], B("again"));
    EXPECT_EQ(m_Conn->GetAddress(), "127.0.0.1");
    EXPECT_EQ(m_Conn->GetPort(), m_Peer.Port());
}

}  // namespace
