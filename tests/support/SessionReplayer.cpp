/*
 * Feeds a decoded recording back to a client through a transport that opens no socket.
 * ReplayConnection passes IsConnected and Update on to BeginCall, which counts the calls and
 * applies the state changes and key frames due at that number; Update then lets Deliver hand over
 * the payloads. One cursor, m_Next, walks the timeline and skips recorded requests, while the
 * client's own requests are gathered apart. ReplaySession starts a client on this transport and
 * renders frames until the timeline is used up and a short tail has run, or an error stops it.
 */
#include "tests/support/SessionReplayer.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "core/ZvLog.h"
#include "net/INet.h"
#include "tests/support/SessionHost.h"

namespace zvtest {

namespace {

using Kind = SessionEvent::Kind;

class ReplayConnection : public game::ITcpConnection {
public:
    ReplayConnection(game::INet* client, SessionReplayer* replayer)
        : m_Client(client), m_Replayer(replayer) {}

    bool IsConnected() override {
        m_Replayer->BeginCall(*m_Client, m_Connected);
        return m_Connected;
    }
    void Update() override {
        m_Replayer->BeginCall(*m_Client, m_Connected);
        if (m_Connected) {
            m_Replayer->Deliver(*m_Client);
        }
    }
    // The connection comes up when the recording says it did.
    void Connect(const std::string&, int32_t) override { m_Connected = false; }
    void ReConnect() override { m_Connected = false; }
    bool Close(const std::string&) override {
        m_Connected = false;
        return true;
    }
    bool Send(std::span<const uint8_t> data) override {
        // Kept even while the connection is down, as the recorder does; the result only tells
        // whether the link is up.
        m_Replayer->AddSent(std::vector<uint8_t>(data.begin(), data.end()));
        return m_Connected;
    }

private:
    game::INet* m_Client;
    SessionReplayer* m_Replayer;
    bool m_Connected = false;
};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Connected:
            return "connection up";
        case Kind::Disconnected:
            return "connection down";
        case Kind::KeyFrame:
            return "key frame";
        case Kind::Received:
            return "payload";
        case Kind::Sent:
            return "request";
    }
    return "record";
}

}  // namespace

bool SessionReplayer::Load(const std::vector<uint8_t>& bytes) {
    m_Loaded = false;
    m_Next = 0;
    m_Call = 0;
    m_Error.clear();
    m_Sent.clear();
    if (!m_Recording.Decode(bytes, m_Error)) {
        game::ZvLog::Error("session replay refused: " + m_Error);
        return false;
    }
    m_Loaded = true;
    // From here on m_Next rests on a record that is not a request, or on the end. BeginCall and
    // Deliver rely on this and restore it after each step.
    SkipSent();
    return true;
}

bool SessionReplayer::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_Loaded = false;
        m_Error = "cannot read " + path;
        game::ZvLog::Error("session replay refused: " + m_Error);
        return false;
    }
    return Load(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

game::TcpConnectionFactory SessionReplayer::Transport() {
    return [this](game::ITcpEnDecode*, game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
        return std::make_unique<ReplayConnection>(net, this);
    };
}

bool SessionReplayer::Done() const {
    // Requests at the end of the recording do not hold this back, since the cursor has already
    // skipped them.
    return m_Loaded && m_Next == m_Recording.m_Events.size();
}

uint32_t SessionReplayer::LastFrame() const {
    return m_Recording.m_Events.empty() ? 0 : m_Recording.m_Events.back().m_Frame;
}

void SessionReplayer::SkipSent() {
    const auto& events = m_Recording.m_Events;
    while (m_Next < events.size() && events[m_Next].m_Kind == Kind::Sent) {
        ++m_Next;
    }
}

void SessionReplayer::BeginCall(game::INet& client, bool& connected) {
    // Counted even after an error or with nothing loaded, so the stamps of the client's requests
    // keep advancing.
    ++m_Call;
    const auto& events = m_Recording.m_Events;
    if (!m_Loaded || !m_Error.empty()) {
        return;
    }
    // A record was left behind by an earlier call. If a payload is due at call 12 but the client's
    // call 12 is IsConnected instead of Update, nothing delivers it, and call 13 finds 12 < 13.
    if (m_Next < events.size() && events[m_Next].m_Call < m_Call) {
        m_Error = "out of step: record " + std::to_string(m_Next) + " (" +
                  KindName(events[m_Next].m_Kind) + ") was due at transport call " +
                  std::to_string(events[m_Next].m_Call) + ", the client is at call " +
                  std::to_string(m_Call);
        game::ZvLog::Error("session replay " + m_Error);
        return;
    }
    // Stops at a payload, which only Deliver hands out, and only from Update.
    while (m_Next < events.size() && events[m_Next].m_Call == m_Call &&
           events[m_Next].m_Kind != Kind::Received) {
        switch (events[m_Next].m_Kind) {
            case Kind::Connected:
                connected = true;
                break;
            case Kind::Disconnected:
                connected = false;
                break;
            case Kind::KeyFrame:
                client.SetHandshakeRequest(true);
                break;
            default:
                break;
        }
        ++m_Next;
        SkipSent();
    }
}

void SessionReplayer::Deliver(game::INet& client) {
    const auto& events = m_Recording.m_Events;
    // The conditions are read again for each payload, because a transport call the client makes
    // inside ProcessPacket moves m_Call and can set m_Error.
    while (m_Error.empty() && m_Next < events.size() && events[m_Next].m_Call == m_Call &&
           events[m_Next].m_Kind == Kind::Received) {
        // The cursor moves on before the client sees the payload, so such a nested call looks at
        // the following record.
        const SessionEvent& e = events[m_Next++];
        client.ProcessPacket(e.m_Bytes);
        SkipSent();
    }
}

void SessionReplayer::AddSent(std::vector<uint8_t> bytes) {
    m_Sent.push_back(SessionEvent{Kind::Sent, m_Call, m_Frame ? m_Frame() : 0, std::move(bytes)});
}

bool ReplaySession(const std::vector<uint8_t>& file, SessionReplay& replay, std::string& error) {
    replay = {};
    SessionReplayer replayer;
    if (!replayer.Load(file)) {
        error = replayer.Error();
        return false;
    }
    // Declared after the replayer and so destroyed before it, because the host's transport keeps a
    // pointer to the replayer.
    SessionHost host(replayer.Transport());
    replayer.SetFrameSource([&host] { return host.LogicFrames(); });
    // The recorded session's server is not there: any port names it.
    if (!host.Start() || !host.Connect(1)) {
        error = host.Error().empty() ? "the client does not connect" : host.Error();
        return false;
    }
    host.OnLogicFrame([&](uint32_t frame) {
        if (frame % 16 == 0) {
            replay.m_Every16.push_back(DigestSession(host));
        }
    });
    // If the last record names frame 100, until is 116 and limit is (116 + 16) * 8 = 1056 rendered
    // frames, while 116 logic frames need about 435 at 60 rendered to 16 logic.
    const uint32_t until = replayer.LastFrame() + 16;
    // Generous: a logic frame takes about four rendered ones.
    const int64_t limit = (static_cast<int64_t>(until) + 16) * 8;
    for (int64_t frame = 0; frame < limit && replayer.Error().empty() &&
                            (!replayer.Done() || host.LogicFrames() < until);
         ++frame) {
        host.Frame();
    }
    // Filled before the error checks, so a replay that failed on the way still shows how far the
    // client came.
    replay.m_End = DigestSession(host);
    replay.m_Sent = replayer.Sent();
    replay.m_LogicFrames = host.LogicFrames();
    host.OnLogicFrame(nullptr);
    if (!replayer.Error().empty()) {
        error = replayer.Error();
        return false;
    }
    if (!replayer.Done()) {
        error = "the replay ran out of frames before the recording's end";
        return false;
    }
    return true;
}

}  // namespace zvtest
