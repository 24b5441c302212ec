#include "testpeer/GameServerPeer.h"

#include <algorithm>

namespace testpeer {

namespace {

void PutU16(GameServerPeer::Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(GameServerPeer::Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// The client's request ids that the server answers.
constexpr uint16_t kHandshake = 1;
constexpr uint16_t kHandshakeReconnect = 2;
constexpr uint16_t kPing = 5;

}  // namespace

GameServerPeer::GameServerPeer() = default;

GameServerPeer::~GameServerPeer() {
    Stop();
}

bool GameServerPeer::Start() {
    m_Peer.SetKeyFrameOnAccept(kRecvValue, kSendValue);
    m_Peer.SetOnPayload([this](PeerLink& link, const Bytes& payload) { OnPayload(link, payload); });
    return m_Peer.Start();
}

void GameServerPeer::Stop() {
    m_Peer.Stop();
}

void GameServerPeer::SetHandshakeState(uint8_t state) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_HandshakeState = state;
}

void GameServerPeer::SetReconnectState(uint8_t state) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ReconnectState = state;
}

void GameServerPeer::SetSessionKey(const Key& key) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Key = key;
}

void GameServerPeer::SetAfterHandshake(std::vector<Bytes> payloads) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AfterHandshake = std::move(payloads);
}

void GameServerPeer::SetAnswerPings(bool answer) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AnswerPings = answer;
}

void GameServerPeer::OnPayload(PeerLink& link, const Bytes& payload) {
    Request request;
    request.m_Link = link.Index();
    if (payload.size() >= 6) {
        request.m_ID = static_cast<uint16_t>(payload[0] | payload[1] << 8);
        request.m_Frame =
            static_cast<uint32_t>(payload[2]) | static_cast<uint32_t>(payload[3]) << 8 |
            static_cast<uint32_t>(payload[4]) << 16 | static_cast<uint32_t>(payload[5]) << 24;
        request.m_Body.assign(payload.begin() + 6, payload.end());
    }
    std::vector<Bytes> answers;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
        const uint8_t state = request.m_ID == kHandshake            ? m_HandshakeState
                              : request.m_ID == kHandshakeReconnect ? m_ReconnectState
                                                                    : 0;
        if (state != 0) {
            answers.push_back(HandshakeRespond(state, m_Key));
            if (state == 1 || state == 3) {
                answers.insert(answers.end(), m_AfterHandshake.begin(), m_AfterHandshake.end());
            }
        }
        if (request.m_ID == kPing && m_AnswerPings) {
            answers.push_back(PingSignal(0));
        }
    }
    m_Changed.notify_all();
    for (const Bytes& answer : answers) {
        link.SendFrame(answer);
    }
}

std::vector<GameServerPeer::Request> GameServerPeer::Requests() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

std::vector<GameServerPeer::Request> GameServerPeer::Requests(uint16_t id) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<Request> out;
    std::copy_if(m_Requests.begin(), m_Requests.end(), std::back_inserter(out),
                 [id](const Request& r) { return r.m_ID == id; });
    return out;
}

bool GameServerPeer::WaitRequests(uint16_t id, std::size_t count,
                                  std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(
                   std::count_if(m_Requests.begin(), m_Requests.end(),
                                 [id](const Request& r) { return r.m_ID == id; })) >= count;
    });
}

std::shared_ptr<PeerLink> GameServerPeer::WaitLink(std::size_t index,
                                                   std::chrono::milliseconds timeout) {
    return m_Peer.WaitLink(index, timeout);
}

bool GameServerPeer::SendPayload(std::size_t link, std::span<const uint8_t> payload) {
    auto peerLink = m_Peer.WaitLink(link, std::chrono::milliseconds(0));
    return peerLink != nullptr && peerLink->SendFrame(payload);
}

void GameServerPeer::Drop(std::size_t link) {
    if (auto peerLink = m_Peer.WaitLink(link, std::chrono::milliseconds(0))) {
        peerLink->Reset();
    }
}

GameServerPeer::Bytes GameServerPeer::Message(uint16_t id, std::span<const uint8_t> body) {
    Bytes out;
    out.reserve(2 + body.size());
    PutU16(out, id);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

GameServerPeer::Bytes GameServerPeer::VariableMessage(uint16_t id, std::span<const uint8_t> body) {
    return VariableMessageWithSize(id, static_cast<uint16_t>(body.size() + 4), body);
}

GameServerPeer::Bytes GameServerPeer::VariableMessageWithSize(uint16_t id, uint16_t size,
                                                              std::span<const uint8_t> body) {
    Bytes out;
    out.reserve(4 + body.size());
    PutU16(out, id);
    PutU16(out, size);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

GameServerPeer::Bytes GameServerPeer::Join(const std::vector<Bytes>& messages) {
    Bytes out;
    for (const Bytes& m : messages) {
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

GameServerPeer::Bytes GameServerPeer::HandshakeRespond(uint8_t state, const Key& key) {
    Bytes body{state};
    body.insert(body.end(), key.begin(), key.end());
    return Message(1, body);
}

GameServerPeer::Bytes GameServerPeer::ServerTime(int32_t frame, int32_t serverTime,
                                                 int32_t serverZone) {
    Bytes body;
    PutU32(body, static_cast<uint32_t>(frame));
    PutU32(body, static_cast<uint32_t>(serverTime));
    PutU32(body, static_cast<uint32_t>(serverZone));
    return Message(3, body);
}

GameServerPeer::Bytes GameServerPeer::LoadingAdvice(uint16_t mapID) {
    Bytes body;
    PutU16(body, mapID);
    return Message(4, body);
}

GameServerPeer::Bytes GameServerPeer::EnterSceneCompleted() {
    return Message(5);
}

GameServerPeer::Bytes GameServerPeer::SwitchServer(uint32_t roleID, const Key& key,
                                                   const std::string& address, uint32_t ip,
                                                   uint16_t port) {
    Bytes body;
    PutU32(body, roleID);
    body.insert(body.end(), key.begin(), key.end());
    Bytes text(128, 0);
    std::copy_n(address.begin(), std::min<std::size_t>(address.size(), 127), text.begin());
    body.insert(body.end(), text.begin(), text.end());
    PutU32(body, ip);
    PutU16(body, port);
    return Message(7, body);
}

GameServerPeer::Bytes GameServerPeer::RemoteReconnectNotify() {
    return Message(9);
}

GameServerPeer::Bytes GameServerPeer::PingSignal(uint32_t value) {
    Bytes body;
    PutU32(body, value);
    return Message(10, body);
}

}  // namespace testpeer
