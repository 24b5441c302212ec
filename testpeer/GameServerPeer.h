#pragma once
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "testpeer/FramePeer.h"

namespace testpeer {

// The game server on loopback: sends the key frame on every connection, answers the plain and
// the reconnect handshake with a scripted state and a session key (and, on success, the
// payloads scripted to follow), answers pings, and records every request with its logic frame.
// Tests push further payloads (several messages in one, variable sizes, unknown ids, a switch to
// another server, the remote-reconnect notice) and drop the connection in mid-session.
class GameServerPeer {
public:
    using Bytes = std::vector<uint8_t>;
    using Key = std::array<uint8_t, 16>;

    // One request of the client: its connection, id, logic frame and body.
    struct Request {
        std::size_t m_Link = 0;
        uint16_t m_ID = 0;
        uint32_t m_Frame = 0;
        Bytes m_Body;
    };

    static constexpr uint32_t kRecvValue = 0x0badf00du;
    static constexpr uint32_t kSendValue = 0x00c0ffeeu;

    GameServerPeer();
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    // Listens on 127.0.0.1 on a port the system picks.
    bool Start();
    void Stop();
    uint16_t Port() const { return m_Peer.Port(); }

    // The state answered to the plain handshake (1 by default) and to the reconnect handshake
    // (3 by default); 0 answers nothing.
    void SetHandshakeState(uint8_t state);
    void SetReconnectState(uint8_t state);
    // The session key handed out with a successful answer.
    void SetSessionKey(const Key& key);
    // Sent right after a successful handshake answer, in this order.
    void SetAfterHandshake(std::vector<Bytes> payloads);
    void SetAnswerPings(bool answer);

    std::vector<Request> Requests() const;
    std::vector<Request> Requests(uint16_t id) const;
    // Waits until count requests of the id have arrived.
    bool WaitRequests(uint16_t id, std::size_t count, std::chrono::milliseconds timeout) const;
    std::size_t LinkCount() const { return m_Peer.LinkCount(); }
    std::shared_ptr<PeerLink> WaitLink(std::size_t index, std::chrono::milliseconds timeout);

    // Sends one payload on the index-th connection.
    bool SendPayload(std::size_t link, std::span<const uint8_t> payload);
    // Breaks the index-th connection with a reset, as a server that went away.
    void Drop(std::size_t link);

    // Messages of the game server: a fixed-size message is the id and its body; a
    // variable-size one carries its whole length after the id. The size may be forced to show
    // malformed messages.
    static Bytes Message(uint16_t id, std::span<const uint8_t> body = {});
    static Bytes VariableMessage(uint16_t id, std::span<const uint8_t> body = {});
    static Bytes VariableMessageWithSize(uint16_t id, uint16_t size,
                                         std::span<const uint8_t> body = {});
    static Bytes Join(const std::vector<Bytes>& messages);
    static Bytes HandshakeRespond(uint8_t state, const Key& key);
    static Bytes ServerTime(int32_t frame, int32_t serverTime, int32_t serverZone);
    static Bytes LoadingAdvice(uint16_t mapID);
    static Bytes EnterSceneCompleted();
    static Bytes SwitchServer(uint32_t roleID, const Key& key, const std::string& address,
                              uint32_t ip, uint16_t port);
    static Bytes RemoteReconnectNotify();
    static Bytes PingSignal(uint32_t value);

private:
    void OnPayload(PeerLink& link, const Bytes& payload);

    FramePeer m_Peer;
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    uint8_t m_HandshakeState = 1;
    uint8_t m_ReconnectState = 3;
    Key m_Key{};
    std::vector<Bytes> m_AfterHandshake;
    bool m_AnswerPings = true;
    std::vector<Request> m_Requests;
};

}  // namespace testpeer
