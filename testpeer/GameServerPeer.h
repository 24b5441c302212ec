#pragma once
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "testpeer/FramePeer.h"

namespace testpeer {

// The game server on loopback: sends the key frame on every connection, answers the plain and
// the reconnect handshake with a scripted state and a session key (and, on success, the
// payloads scripted to follow each), answers other requests by its rules, may drop a connection
// a set time after a given answer, and records every request with its logic frame. Tests push
// further payloads (several messages in one, variable sizes, unknown ids, a switch to another
// server, the remote-reconnect notice) and drop the connection in mid-session.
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

    // Four bytes of a scripted payload that are written when it goes out, as a little-endian
    // int32: the role id the connection's handshake presented (0 before one), the Unix time now
    // plus m_Add seconds, or the local time zone's offset from UTC in seconds; or, for kBody, the
    // four bytes of the answered request's body from byte m_Add on, as they came (0 past its end,
    // and in what is not an answer to a request).
    struct Fill {
        enum class Kind : uint8_t { kRole, kNow, kZone, kBody };
        std::size_t m_Offset = 0;
        Kind m_Kind = Kind::kRole;
        int32_t m_Add = 0;
    };
    // A payload as scripted: its bytes and the placeholders in them.
    struct Payload {
        Payload() = default;
        // Plain bytes are a payload without placeholders.
        Payload(Bytes bytes) : m_Bytes(std::move(bytes)) {}  // NOLINT(google-explicit-constructor)
        Bytes m_Bytes;
        std::vector<Fill> m_Fills;
    };
    // What one request is answered with: payloads, each in a frame of its own; none is silence.
    using Answer = std::vector<Payload>;
    // The answers to the requests of one id whose body starts with the prefix: the first such
    // request gets the first answer, the next the next, and the last answer repeats. Where the
    // prefixes of several rules of an id fit a body, the longest one answers. The handshakes
    // (ids 1 and 2) are answered by the handshake settings, never by a rule.
    //
    // m_Log, when not empty, is logged each time the rule answers, after the request's id, with
    // every "{N}" (N a decimal number) written as the decimal value of the body's byte N ("-"
    // past the body's end), so a run's log shows what the client asked for.
    struct Rule {
        uint16_t m_Request = 0;
        Bytes m_Prefix;
        std::vector<Answer> m_Answers;
        std::string m_Log = {};
    };

    // Answers sent at a steady pace, apart from the request-answer rules: once a connection sends
    // a request of the trigger id whose body starts with the prefix, the first answer goes out
    // m_Every later, each next one m_Every after the one before; after the last, m_Repeat starts
    // over with the first, otherwise the push ends. Each push runs once per connection, until
    // the connection or the peer goes.
    struct Push {
        uint16_t m_After = 0;
        std::chrono::milliseconds m_Every{0};
        std::vector<Answer> m_Answers;
        bool m_Repeat = false;
        Bytes m_Prefix;
    };

    // The scene objects of the server's announcements and moves, in logic units; z is a
    // height (2048 the ground).
    struct PlayerInfo {
        uint32_t m_ID = 0;
        int32_t m_Cup = 0;
        uint32_t m_TongID = 0;
        uint16_t m_Serial = 0;
        uint8_t m_HeadIndex = 0;
        uint8_t m_HeadBoxIndex = 0;
        uint8_t m_Face = 0;
        uint8_t m_Direction = 0;
        uint8_t m_WinPct = 0;
        int32_t m_X = 0;
        int32_t m_Y = 0;
        int32_t m_Z = 2048;
        uint8_t m_MoveState = 1;
        int32_t m_DestX = 0;
        int32_t m_DestY = 0;
        int32_t m_Speed = 0;
        uint8_t m_Force = 0;
        std::string m_NickName;
    };
    struct NpcInfo {
        uint32_t m_ID = 0;
        uint32_t m_Employer = 0;
        uint16_t m_TemplateID = 0;
        uint16_t m_ModelID = 0;
        uint16_t m_Serial = 0;
        uint16_t m_CardLevel = 0;
        uint16_t m_AttackSpeed = 0;
        uint8_t m_Force = 0;
        uint8_t m_Direction = 0;
        uint8_t m_Face = 0;
        uint8_t m_CardID = 0;
        uint8_t m_StarLevel = 0;
        uint8_t m_PosIndex = 0;
        int32_t m_X = 0;
        int32_t m_Y = 0;
        int32_t m_Z = 2048;
        bool m_DisableOnBirth = false;
        bool m_SystemShield = false;
        uint8_t m_MoveState = 1;
        // 2 an NPC, 3 a missile.
        uint8_t m_ObjectType = 2;
        int32_t m_DestX = 0;
        int32_t m_DestY = 0;
        int32_t m_Speed = 0;
        bool m_OutBattleGround = false;
        // Sent (32 bytes) when not empty.
        std::string m_Name;
    };
    struct MoveStateInfo {
        uint32_t m_ID = 0;
        uint8_t m_FrameCounter = 0;
        // The next destination's tile, 0 for none.
        uint8_t m_NextTileX = 0;
        uint8_t m_NextTileY = 0;
        int32_t m_X = 0;
        int32_t m_Y = 0;
        int32_t m_Z = 2048;
        uint8_t m_MoveState = 1;
        uint8_t m_Face = 0;
        bool m_IgnoreObstacle = false;
        int32_t m_DestX = 0;
        int32_t m_DestY = 0;
        int32_t m_Speed = 0;
        uint8_t m_Direction = 0;
        bool m_OutBattleGround = false;
    };

    static constexpr uint32_t kRecvValue = 0x0badf00du;
    static constexpr uint32_t kSendValue = 0x00c0ffeeu;

    GameServerPeer();
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    // Listens on 127.0.0.1 on a port the system picks.
    bool Start();
    // The pushes and the scripted drop wait for AdvanceClock instead of real time (see
    // FramePeer); call before Start.
    void UseManualClock() { m_Peer.UseManualClock(); }
    void AdvanceClock(std::chrono::milliseconds step) { m_Peer.AdvanceClock(step); }
    void Stop();
    uint16_t Port() const { return m_Peer.Port(); }

    // The state answered to the plain handshake (1 by default) and to the reconnect handshake
    // (3 by default); 0 answers nothing.
    void SetHandshakeState(uint8_t state);
    void SetReconnectState(uint8_t state);
    // The session key handed out with a successful answer.
    void SetSessionKey(const Key& key);
    // Sent right after a successful answer to the plain handshake, in this order.
    void SetAfterHandshake(std::vector<Payload> payloads);
    // Sent right after a successful answer to the reconnect handshake, in this order.
    void SetAfterReconnect(std::vector<Payload> payloads);
    // Replaces the rule of the same id and prefix (its count starts again) or adds it. A new peer
    // has one rule: it answers every ping with a ping signal.
    void SetRule(Rule rule);
    void ClearRules();
    // Adds or removes the ping rule.
    void SetAnswerPings(bool answer);
    // With echo on, every guild chat line a connection sends (c2s 120) comes back in each
    // guild-history answer (c2s 119) on that connection after what the rules answer, as new
    // chat lines of the role. Off for a new peer.
    void SetEchoGuildChat(bool echo);
    // The one scripted drop: the first time the peer answers a request of the id, it closes
    // that connection once the delay has passed. Setting it again arms it again.
    void SetDrop(uint16_t request, std::chrono::milliseconds delay);
    void ClearDrop();
    // Adds a push; pushes already running go on.
    void AddPush(Push push);
    // Removes every push and ends the running ones before their next answer.
    void ClearPushes();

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
    // s2c 8: the load-finish flag, the map and the client player's position there.
    static Bytes SwitchMap(bool loadFinish, uint16_t mapID, int32_t x, int32_t y, int32_t z);
    static Bytes RemoteReconnectNotify();
    static Bytes PingSignal(uint32_t value);
    // s2c 11, 12, 13, 14 and 16.
    static Bytes SyncNewPlayer(const PlayerInfo& player);
    static Bytes SyncNewNpc(const NpcInfo& npc);
    static Bytes SyncNewDoodad(uint32_t id, uint16_t templateID, uint16_t serial, int32_t x,
                               int32_t y, int32_t z, uint8_t kind, uint8_t face, uint8_t state);
    static Bytes RemoveCharacter(uint32_t id);
    static Bytes SyncMoveState(const MoveStateInfo& move);

    // The bytes of a payload with its placeholders written for the role.
    static Bytes Filled(const Payload& payload, uint32_t role, std::span<const uint8_t> body = {});
    // A rule's log text with its "{N}" written from the body.
    static std::string FilledLog(const std::string& text, const Bytes& body);

private:
    struct RuleState {
        Rule m_Rule;
        std::size_t m_Answered = 0;
    };
    struct ScriptedDrop {
        uint16_t m_Request = 0;
        std::chrono::milliseconds m_Delay{0};
    };

    void OnPayload(PeerLink& link, const Bytes& payload);
    // Starts the pushes of the request's id on its connection that have not run there yet.
    void StartPushes(PeerLink& link, const Request& request);
    // Sends the push's next answer and schedules the one after it.
    void RunPush(std::weak_ptr<PeerLink> weak, std::size_t push, std::size_t next,
                 uint64_t generation);
    // Under m_Lock: what a request that is not a handshake gets; null when no rule fits.
    // The answering rule's log text, filled from the body, goes to log.
    const Answer* AnswerOf(const Request& request, std::string& log);
    // Under m_Lock: keeps a guild chat line, or adds the kept ones to a history answer.
    void EchoGuildChat(const Request& request, uint32_t role, std::vector<Bytes>& answers);

    FramePeer m_Peer;
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    uint8_t m_HandshakeState = 1;
    uint8_t m_ReconnectState = 3;
    Key m_Key{};
    std::vector<Payload> m_AfterHandshake;
    std::vector<Payload> m_AfterReconnect;
    std::vector<RuleState> m_Rules;
    std::optional<ScriptedDrop> m_Drop;
    // The role id each connection's last handshake presented, by connection index.
    std::map<std::size_t, uint32_t> m_Roles;
    std::vector<Request> m_Requests;
    std::vector<Push> m_Pushes;
    // Bumped by ClearPushes, so that running pushes stop.
    uint64_t m_PushGeneration = 0;
    // The pushes started on each connection, by connection index.
    std::map<std::size_t, std::vector<bool>> m_PushesStarted;
    bool m_EchoGuildChat = false;
    // The guild chat lines each connection sent, as the history carries them.
    std::map<std::size_t, std::vector<Bytes>> m_GuildChat;
};

}  // namespace testpeer
