#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testpeer/FramePeer.h"

namespace testpeer {

// The loopback login gateway: answers the client's handshake, account verification, role
// creation, renaming and deletion, game login and queue requests. By default it accepts the
// handshake and every account, lists its roles, creates the roles asked for and grants the game
// login with its game server. A test scripts each answer instead (results, queue positions, role
// lists of any size) or makes the next answers to one request literal bytes, and pushes kick and
// error notices or any payload to the connected client.
class GatewayPeer {
public:
    // One role as the gateway lists it.
    struct Role {
        uint32_t m_RoleID = 0;
        std::string m_Account;
        std::string m_RoleName;
        bool m_CanRename = false;
        std::string m_ServerName;
        uint32_t m_ServerID = 0;
    };
    // What a granted game login names.
    struct GameServer {
        // Empty: the client takes the IPv4 address.
        std::string m_Address;
        // Lowest byte first on the wire: 127.0.0.1 is 0x0100007F.
        uint32_t m_IP = 0x0100007Fu;
        uint32_t m_Port = 0;
        std::string m_UserSig = "loopback-user-signature";
        std::array<uint8_t, 16> m_Key{0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                      0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    };
    // One request as the gateway read it; only the fields of its id are set.
    struct Request {
        uint8_t m_Id = 0;
        uint32_t m_Time = 0;
        uint16_t m_ServerID = 0;
        std::string m_Account;
        std::string m_Password;
        std::string m_ServerName;
        uint32_t m_RoleID = 0;
        std::string m_RoleName;
    };

    // The values the key frame carries (the client's receive and send key values).
    static constexpr uint32_t kKeyRecvValue = 0x6A7E4A7Eu;
    static constexpr uint32_t kKeySendValue = 0x31C0FFEEu;
    // Ids given to the roles it creates, counting up.
    static constexpr uint32_t kFirstCreatedRoleID = 5001;

    // Listens on 127.0.0.1 at the port (0: one the system picks).
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return m_Peer.Port(); }
    FramePeer& Peer() { return m_Peer; }

    void SetHandshakeResult(uint8_t result);
    void SetVerifyResult(uint32_t value);
    void SetRoles(std::vector<Role> roles);
    std::vector<Role> Roles() const;
    // Create-role answers: the result, and for success the role created (listed from then on).
    void SetCreateResult(uint8_t result);
    void SetRenameResult(uint8_t result);
    // The game login is answered with this result (success: the game server below).
    void SetLoginResult(uint8_t result);
    // With positions, a game login is queued instead: the queued answer, then one queue state
    // per position; ReleaseQueue then grants it.
    void SetQueue(std::vector<uint32_t> positions);
    void SetGameServer(const GameServer& server);
    // Whether pings are echoed (by default they are).
    void SetAnswerPings(bool answer);
    // The next answers to requests of this id are these payloads, whatever the request.
    void SetLiteralAnswer(uint8_t requestId, std::vector<std::vector<uint8_t>> payloads);

    // Every well-formed request received so far, in order.
    std::vector<Request> Requests() const;
    std::size_t CountRequests(uint8_t id) const;

    // Pushed to the newest connection; false when there is none or the write failed.
    bool Push(const std::vector<uint8_t>& payload);
    bool PushKick();
    bool PushErrorCode(uint8_t code);
    bool PushQueuePosition(uint32_t position);
    // Grants the queued game login of the newest connection.
    bool ReleaseQueue();

    // The answer payloads, id byte included.
    static std::vector<uint8_t> RoleRecord(const Role& role);
    static std::vector<uint8_t> RoleListMessage(uint32_t count, uint32_t index, const Role* role);
    static std::vector<uint8_t> LoginGameAnswer(uint8_t result, uint32_t roleID,
                                                const GameServer& server);
    static std::vector<uint8_t> CreateRoleAnswer(uint8_t result, const Role* role);
    static std::vector<uint8_t> RenameAnswer(uint8_t result, uint32_t roleID, const Role* role);
    static std::vector<uint8_t> QueueStateMessage(uint32_t position);
    static std::vector<uint8_t> ErrorCodeMessage(uint8_t code);
    // Reads a request payload; false when it is not one.
    static bool ParseRequest(const std::vector<uint8_t>& payload, Request& request);

private:
    void OnPayload(PeerLink& link, const std::vector<uint8_t>& payload);
    std::vector<std::vector<uint8_t>> AnswersFor(const Request& request);
    std::shared_ptr<PeerLink> Newest();

    FramePeer m_Peer;

    mutable std::mutex m_Lock;
    uint8_t m_HandshakeResult = 2;
    uint32_t m_VerifyResult = 3;
    std::vector<Role> m_Roles;
    uint8_t m_CreateResult = 4;
    uint8_t m_RenameResult = 4;
    uint8_t m_LoginResult = 6;
    std::vector<uint32_t> m_Queue;
    uint32_t m_QueuedRoleID = 0;
    GameServer m_GameServer;
    bool m_AnswerPings = true;
    uint32_t m_NextRoleID = kFirstCreatedRoleID;
    Request m_Verified;
    std::map<uint8_t, std::vector<std::vector<uint8_t>>> m_Literal;
    std::vector<Request> m_Requests;
};

}  // namespace testpeer
