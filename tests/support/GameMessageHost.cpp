/*
 * Logs a client in over a FakeConnection and then feeds it single payloads. Start queues the
 * handshake answer and the syncs, then alternates frames with AnswerRequests, which turns what the
 * client sent into queued replies for a later pump. Once the scene is entered the script is no
 * longer consulted: Deliver bypasses the queue, discards what the client sent in response and
 * restores the connected state. Start must have succeeded before Deliver, Frames or Client is
 * used.
 */
#include "tests/support/GameMessageHost.h"

#include <algorithm>
#include <span>

#include "app/App.h"
#include "net/NetClient.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/FakeConnection.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/SessionHost.h"

namespace zvtest {

namespace {

// Ten simulated seconds: the scene and its files load in a few frames on the manual clock.
constexpr int kLoginFrames = 600;

}  // namespace

// Defined here, where SessionHost is complete; the header only declares it, and its unique_ptr
// needs the full type to delete it.
GameMessageHost::GameMessageHost() = default;

GameMessageHost::~GameMessageHost() = default;

bool GameMessageHost::Start() {
    m_Host = std::make_unique<SessionHost>(
        [this](game::ITcpEnDecode*, game::INet* net) -> std::unique_ptr<game::ITcpConnection> {
            auto connection = std::make_unique<FakeConnection>(net);
            // The caller of the factory owns the connection; this plain pointer is kept to script
            // it, and a newly made connection replaces it.
            m_Connection = connection.get();
            return connection;
        });
    if (!m_Host->Start()) {
        m_Error = "start-up: " + m_Host->Error();
        return false;
    }
    testpeer::BundledGameServer bundled;
    if (!bundled.Load(std::string(ZV_SOURCE_DIR) + "/data")) {
        m_Error = "the bundled game server's file did not load";
        return false;
    }
    if (m_Connection == nullptr || !m_Host->Connect(1)) {
        m_Error = "the game-server client did not connect";
        return false;
    }
    // The key frame came: the client sends its handshake, and the server's answer and the
    // syncs that follow it arrive as the bundled server sends them.
    Client().SetHandshakeRequest(true);
    m_Host->Frame();
    using testpeer::GameServerPeer;
    // Queued after the connect, because FakeConnection::Connect empties the queue.
    m_Connection->m_Queue.push_back(GameServerPeer::HandshakeRespond(1, GameServerPeer::Key{}));
    for (const GameServerPeer::Payload& payload : bundled.m_AfterHandshake) {
        m_Connection->m_Queue.push_back(GameServerPeer::Filled(payload, SessionHost::kRole));
    }
    m_Rules = bundled.m_Rules;
    // One counter per rule, at the same index as in m_Rules.
    m_Answered.assign(m_Rules.size(), 0);
    for (int frame = 0; frame < kLoginFrames && !LogMentions("enter scene completed"); ++frame) {
        m_Host->Frame();
        AnswerRequests();
    }
    if (!Client().CheckSocketValid() || !LogMentions("enter scene completed")) {
        m_Error = "the client did not enter the scene";
        return false;
    }
    m_Connection->m_Sent.clear();
    return true;
}

void GameMessageHost::AnswerRequests() {
    using testpeer::GameServerPeer;
    std::vector<std::vector<uint8_t>> sent = std::move(m_Connection->m_Sent);
    // A moved-from vector has no guaranteed content, so it is cleared before the client records
    // new requests in it.
    m_Connection->m_Sent.clear();
    for (const std::vector<uint8_t>& request : sent) {
        // The request's id, its logic frame and its body.
        if (request.size() < 6) {
            continue;
        }
        const auto id = static_cast<uint16_t>(request[0] | request[1] << 8);
        std::span<const uint8_t> body(request.data() + 6, request.size() - 6);
        // An index equal to the size means that no rule has matched yet.
        std::size_t best = m_Rules.size();
        for (std::size_t i = 0; i < m_Rules.size(); ++i) {
            const GameServerPeer::Rule& rule = m_Rules[i];
            const bool fits = rule.m_Request == id && rule.m_Prefix.size() <= body.size() &&
                              std::equal(rule.m_Prefix.begin(), rule.m_Prefix.end(), body.begin());
            // Only a strictly longer prefix replaces the match, so of two equally long ones the
            // earlier rule stays. For a body starting 5, 1, a rule with prefix 5 beats one with an
            // empty prefix.
            if (fits &&
                (best == m_Rules.size() || rule.m_Prefix.size() > m_Rules[best].m_Prefix.size())) {
                best = i;
            }
        }
        if (best == m_Rules.size() || m_Rules[best].m_Answers.empty()) {
            continue;
        }
        const auto& answers = m_Rules[best].m_Answers;
        // The counter goes on rising while the index is capped: a rule with two answers gives 0,
        // 1, 1 and so on.
        const auto& answer = answers[std::min(m_Answered[best]++, answers.size() - 1)];
        for (const GameServerPeer::Payload& payload : answer) {
            m_Connection->m_Queue.push_back(
                GameServerPeer::Filled(payload, SessionHost::kRole, body));
        }
    }
}

void GameMessageHost::Deliver(const std::vector<uint8_t>& payload) {
    game::NetClient& client = Client();
    client.ProcessPacket(payload);
    m_Host->Frame();
    // Cleared after each payload so that the records do not grow over a long run and nothing
    // queued reaches the next payload.
    m_Connection->m_Sent.clear();
    m_Connection->m_Closes.clear();
    m_Connection->m_Connects.clear();
    m_Connection->m_Queue.clear();
    // The payload ended the session. Setting the transport's flag and the client's state directly
    // brings it back without a new handshake; both are needed, as each side keeps its own.
    if (!client.CheckSocketValid()) {
        m_Connection->m_Connected = true;
        client.m_SocketConnectState = game::NetClient::SOCKET_STATE::ConnectSuccess;
    }
}

void GameMessageHost::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        m_Host->Frame();
    }
}

game::NetClient& GameMessageHost::Client() const {
    return *m_Host->App().m_NetClient;
}

}  // namespace zvtest
