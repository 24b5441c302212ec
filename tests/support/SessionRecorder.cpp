/*
 * Puts a recording layer around the real connection and turns the resulting timeline into bytes
 * and back. RecordingConnection faces the client and counts its IsConnected and Update calls,
 * while RecordingNet stands behind the real connection and catches payloads and the key frame.
 * Both append to one SessionRecorder, stamped with the shared call count and the current logic
 * frame. RecordBundledSession runs a client against a loopback server this way, stepping the host
 * and the server's clock in turn.
 */
#include "tests/support/SessionRecorder.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include "net/TcpConnection.h"
#include "net/TcpEnDecode.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/ServerClock.h"
#include "tests/support/SessionHost.h"

namespace zvtest {

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'V', 'S', 'R'};
constexpr uint8_t kEnd = 'E';
constexpr std::size_t kHeaderSize = 6;
// One kind byte and three 4-byte numbers (call, frame, length): 1 + 3 * 4 = 13. The body follows.
constexpr std::size_t kRecordHead = 13;

// Low byte first whatever the machine's own order: 513 (0x0201) becomes 1, 2, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Inverse of PutU32; p must have four readable bytes. Each byte is widened to unsigned before its
// shift, so a high top byte does not reach the sign bit of an int.
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The end mark is not among these kinds, so Decode tests for kEnd separately. A new Kind has to be
// listed here, or its records are refused.
bool KnownKind(uint8_t kind) {
    using Kind = SessionEvent::Kind;
    for (Kind k :
         {Kind::Connected, Kind::Disconnected, Kind::KeyFrame, Kind::Received, Kind::Sent}) {
        if (kind == static_cast<uint8_t>(k)) {
            return true;
        }
    }
    return false;
}

// Stands between the real transport and the client: the connection's state and its key frame
// reach the client only at a transport call, where they are stamped, so a replay can give them
// at the same call.
class RecordingNet : public game::INet {
public:
    RecordingNet(game::INet* client, SessionRecorder* recorder)
        : m_Client(client), m_Recorder(recorder) {}
    void ProcessPacket(const std::vector<uint8_t>& data) override {
        // Recorded before the client gets it, so requests the client sends while handling the
        // payload stand after it in the timeline.
        m_Recorder->Add(SessionEvent::Kind::Received, m_Call, data);
        m_Client->ProcessPacket(data);
    }
    // The connection's worker thread.
    void SetHandshakeRequest(bool usable) override {
        if (usable) {
            // Only a latch, which the main thread empties in BeginCall; several signals before
            // that count as one key frame.
            m_KeyFrame.store(true);
        }
    }
    // Main thread, at the start of every transport call.
    void BeginCall(bool connectedNow, bool& connected) {
        // The first call is number 1. Whatever is recorded between two calls carries the number of
        // the earlier one.
        ++m_Call;
        // connected is the state the client was last told. Only a difference makes a record, so a
        // drop and return between two calls leaves none.
        if (connectedNow != connected) {
            connected = connectedNow;
            m_Recorder->Add(
                connected ? SessionEvent::Kind::Connected : SessionEvent::Kind::Disconnected,
                m_Call);
        }
        // Tested after the state change, so Connected precedes the key frame of the same call.
        // While the connection is down the exchange is not reached, and the flag waits for a later
        // call.
        if (connected && m_KeyFrame.exchange(false)) {
            m_Recorder->Add(SessionEvent::Kind::KeyFrame, m_Call);
            m_Client->SetHandshakeRequest(true);
        }
    }
    uint32_t Call() const { return m_Call; }
    // A key frame of an attempt given up belongs to no session.
    void ForgetKeyFrame() { m_KeyFrame.store(false); }

private:
    game::INet* m_Client;
    SessionRecorder* m_Recorder;
    std::atomic<bool> m_KeyFrame{false};
    uint32_t m_Call = 0;
};

class RecordingConnection : public game::ITcpConnection {
public:
    RecordingConnection(game::INet* client, SessionRecorder* recorder)
        : m_Net(client, recorder),
          m_EnDecode(&m_Net),
          m_Real(std::make_unique<game::TcpConnection>(&m_EnDecode, &m_Net)),
          m_Recorder(recorder) {
        m_Recorder->SetLive(m_Real.get());
    }
    ~RecordingConnection() override {
        // A newer connection may already have registered itself, and its pointer must survive the
        // end of this one.
        if (m_Recorder->Live() == m_Real.get()) {
            m_Recorder->SetLive(nullptr);
        }
        // The real connection holds pointers to the codec and the net, so it goes before them.
        m_Real.reset();
    }

    bool IsConnected() override {
        m_Net.BeginCall(m_Real->IsConnected(), m_Connected);
        return m_Connected;
    }
    void Update() override {
        // This call's number also stamps the payloads that the real Update passes to m_Net. While
        // the client is told the connection is down, the real one is not updated.
        m_Net.BeginCall(m_Real->IsConnected(), m_Connected);
        if (m_Connected) {
            m_Real->Update();
        }
    }
    void Connect(const std::string& address, int32_t port) override {
        // Reset without a Disconnected record. The replay's connection resets the same way, and
        // the next call that finds the link up records Connected again.
        m_Connected = false;
        m_Net.ForgetKeyFrame();
        m_Real->Connect(address, port);
    }
    void ReConnect() override {
        m_Connected = false;
        m_Net.ForgetKeyFrame();
        m_Real->ReConnect();
    }
    bool Close(const std::string& reason) override {
        m_Connected = false;
        return m_Real->Close(reason);
    }
    bool Send(std::span<const uint8_t> data) override {
        // Recorded even when the connection is down and the request goes nowhere, because the
        // replay keeps such requests too. Sending does not advance the call count.
        m_Recorder->Add(SessionEvent::Kind::Sent, m_Net.Call(),
                        std::vector<uint8_t>(data.begin(), data.end()));
        return m_Connected && m_Real->Send(data);
    }

private:
    RecordingNet m_Net;
    // The transport's own codec, so the key frame comes to the recording first.
    game::TcpEnDecode m_EnDecode;
    std::unique_ptr<game::TcpConnection> m_Real;
    SessionRecorder* m_Recorder;
    bool m_Connected = false;
};

}  // namespace

std::vector<uint8_t> SessionRecording::Encode() const {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    out.push_back(static_cast<uint8_t>(kVersion));
    out.push_back(static_cast<uint8_t>(kVersion >> 8));
    for (const SessionEvent& e : m_Events) {
        out.push_back(static_cast<uint8_t>(e.m_Kind));
        PutU32(out, e.m_Call);
        PutU32(out, e.m_Frame);
        PutU32(out, static_cast<uint32_t>(e.m_Bytes.size()));
        out.insert(out.end(), e.m_Bytes.begin(), e.m_Bytes.end());
    }
    out.push_back(kEnd);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 4);
    PutU32(out, static_cast<uint32_t>(m_Events.size()));
    return out;
}

bool SessionRecording::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    // Cleared first, so a refusal leaves nothing of an earlier file. New events gather in a local
    // list and move here only after the end record has been checked.
    m_Events.clear();
    const std::size_t n = bytes.size();
    if (n < kHeaderSize || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
        error = "not a session recording (no \"ZVSR\" header)";
        return false;
    }
    const auto version = static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
    if (version != kVersion) {
        error = "session recording version " + std::to_string(version) + ", this reads " +
                std::to_string(kVersion);
        return false;
    }
    std::vector<SessionEvent> events;
    std::size_t p = kHeaderSize;
    while (true) {
        const std::string where =
            "record " + std::to_string(events.size()) + " at byte " + std::to_string(p);
        if (p == n) {
            error = "session recording cut before " + where + ": no end record";
            return false;
        }
        if (n - p < kRecordHead) {
            error = "session recording cut in " + where + ": its head needs " +
                    std::to_string(kRecordHead) + " bytes, " + std::to_string(n - p) + " are left";
            return false;
        }
        const uint8_t kind = bytes[p];
        const uint32_t length = GetU32(&bytes[p + 9]);
        if (kind != kEnd && !KnownKind(kind)) {
            error = "session recording has " + where + " of unknown kind " + std::to_string(kind);
            return false;
        }
        // Compared with the bytes left rather than by adding length to p, so a huge length cannot
        // overflow; the head check above keeps the subtraction from wrapping. With n = 40 and p =
        // 20, at most 7 body bytes fit.
        if (length > n - p - kRecordHead) {
            error = "session recording cut in " + where + ": it needs " + std::to_string(length) +
                    " bytes, " + std::to_string(n - p - kRecordHead) + " are left";
            return false;
        }
        const uint8_t* body = &bytes[p + kRecordHead];
        if (kind == kEnd) {
            // The length is tested first, because only a body of 4 bytes may be read as the count.
            if (length != 4 || GetU32(body) != events.size()) {
                error = "session recording's end record at byte " + std::to_string(p) +
                        " does not count the " + std::to_string(events.size()) +
                        " records before it";
                return false;
            }
            // With one bodiless record the end record starts at byte 19, and 19 + 13 + 4 = 36 must
            // be the file's size.
            if (p + kRecordHead + length != n) {
                error =
                    "session recording has bytes after its end record at byte " + std::to_string(p);
                return false;
            }
            break;
        }
        SessionEvent e;
        e.m_Kind = static_cast<SessionEvent::Kind>(kind);
        e.m_Call = GetU32(&bytes[p + 1]);
        e.m_Frame = GetU32(&bytes[p + 5]);
        e.m_Bytes.assign(body, body + length);
        events.push_back(std::move(e));
        p += kRecordHead + length;
    }
    m_Events = std::move(events);
    return true;
}

std::size_t SessionRecording::Count(SessionEvent::Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(m_Events.begin(), m_Events.end(),
                      [kind](const SessionEvent& e) { return e.m_Kind == kind; }));
}

game::TcpConnectionFactory SessionRecorder::Transport() {
    // The codec passed in is ignored, since RecordingConnection brings its own. The connection
    // keeps a plain pointer to this recorder, which must outlive it.
    return [this](game::ITcpEnDecode*, game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
        return std::make_unique<RecordingConnection>(net, this);
    };
}

bool SessionRecorder::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = m_Recording.Encode();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void SessionRecorder::Add(SessionEvent::Kind kind, uint32_t call, std::vector<uint8_t> bytes) {
    m_Recording.m_Events.push_back(
        SessionEvent{kind, call, m_Frame ? m_Frame() : 0, std::move(bytes)});
}

bool RecordBundledSession(double seconds, SessionRecording& recording, std::string& error,
                          std::vector<StateDigest>* every16) {
    testpeer::BundledGameServer bundled;
    if (!bundled.Load(std::string(ZV_SOURCE_DIR) + "/data")) {
        error = "the bundled game server's rules do not load";
        return false;
    }
    testpeer::GameServerPeer server;
    bundled.Apply(server);
    // Declared before the recorder, whose callback reads it by reference; frame stamps are 0 until
    // the host exists.
    SessionHost* host = nullptr;
    SessionRecorder recorder([&host] { return host != nullptr ? host->LogicFrames() : 0; });
    // The server's pushes and its drop follow the session's frames, so the recording is the same
    // however busy the machine is.
    ServerClock clock(server,
                      ServerClock::ConnectionSource([&recorder] { return recorder.Live(); }));
    if (!server.Start()) {
        error = "the game server does not start";
        return false;
    }
    {
        SessionHost session(recorder.Transport());
        host = &session;
        const bool started = session.Start();
        clock.Restart();
        if (!started || !session.Connect(server.Port())) {
            error = session.Error().empty() ? "the client does not connect" : session.Error();
            return false;
        }
        if (every16 != nullptr) {
            session.OnLogicFrame([&session, every16](uint32_t frame) {
                if (frame % 16 == 0) {
                    every16->push_back(DigestSession(session));
                }
            });
        }
        // Fractions of a frame are dropped: 2.5 s gives 150 rendered frames, 0.01 s gives none.
        const auto frames = static_cast<int64_t>(seconds * SessionHost::kRenderedFramesPerSecond);
        for (int64_t frame = 1; frame <= frames; ++frame) {
            session.Frame();
            clock.Step();
        }
        // Copied before the session is torn down, so anything its shutdown adds to the recorder
        // stays out.
        recording = recorder.Recording();
        session.OnLogicFrame(nullptr);
        // Stamps taken while the session is being destroyed must not call into it; they become 0.
        host = nullptr;
    }
    server.Stop();
    return true;
}

}  // namespace zvtest
