#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/LogicDef.h"
#include "net/INet.h"
#include "net/ITcpConnection.h"
#include "net/NetClientMsg.h"
#include "net/NetProtocol.h"

namespace game {

class ITcpEnDecode;
class NetUtil;
class Scene;

// The client of the game server: the one session after the game login. It connects with the
// address, port and role that the gateway's game login gives, presents the role and the session
// key, keeps the session alive with a ping every 7 s, hands every message the server sends to
// the handler of its message group through the message table, and rebuilds a lost session while
// the player is in the game. Pumped by the application, never called back; main thread only,
// except the key-frame flag that the codec raises on the connection's worker thread.
class NetClient : public INet {
public:
    using SOCKET_STATE = LogicDef::PLAYER_SOCKET_CONNECT_STATE;

    // Pings go out once the Unix second is past the previous ping's second + this.
    static constexpr uint32_t kPingInterval = 6;
    // Reconnect steps are at least this many seconds apart...
    static constexpr uint32_t kReconnectInterval = 5;
    // ...and this many after the server asked to check the account.
    static constexpr uint32_t kCheckAccountDelay = 8;
    // The reconnect handshake's account and password are shorter than this, in UTF-8 bytes.
    static constexpr std::size_t kMaxAccountBytes = 64;

    static NetClient* Ins() { return _Ins; }

    NetClient();
    ~NetClient() override;
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Takes the shared reader and writer, registers the message table, creates the codec and the
    // connection and clears the session; true.
    virtual bool Init();
    // Safe to run twice and without Init.
    virtual void UnInit();
    // The pump: the pending handshake, the received messages, the ping. While the connection is
    // down and the client player stands in the world, only the ping's session check runs, so a
    // session the server dropped while the player was idle is noticed and rebuilt.
    virtual void Update();

    void Close(const std::string& reason);
    // Closes the connection and forgets the session's state; the offline cache stays.
    void Reset();
    void Disconnect() { Reset(); }
    // A fresh login to the game server: the plain handshake follows the key frame.
    bool StartConnect(const std::string& address, int32_t port, uint32_t roleID);
    void Connect(const std::string& address, int32_t port);
    // Reconnects to the stored server: the reconnect handshake follows the key frame.
    void ReConnect();
    // Takes the written message and sends it; with ischeck, only while the session is valid
    // (otherwise the message stays in the writer and the answer is false).
    bool Send(bool ischeck);

    bool IsConnected() const;
    // Connected, and the server accepted the session.
    bool CheckSocketValid() const;
    // CheckSocketValid, and in the game a reconnect step when it is not valid. Every request
    // sender asks this first.
    bool CheckSocketConnectState();
    // Clears the world's session before a full restart.
    void RetryConnectReset();
    // The whole login again: both sessions closed, the world's session cleared, the offline
    // cache emptied, the gateway reconnected.
    void RestartSession();
    void RetrySendCacheProto();
    void ResetCacheSend();

    // INet.
    void ProcessPacket(const std::vector<uint8_t>& data) override;
    void SetHandshakeRequest(bool usable) override;

    // Session requests.
    bool DoHandshakeRequest();
    bool DoHandshakeReconnectRequest();
    bool DoPingSignal();

    // The generic sender of the requests whose body is a plain layout of the table: the
    // session check, parking in the offline cache (when the id is stored and isCheckState is
    // set), then the body from the numbers and the text, in the order the sender takes them.
    bool DoRequest(SCLIENT_SERVER_PROTOCOL id, std::span<const int32_t> params,
                   const std::string& text, bool isCheckState);
    bool DoRequest(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params,
                   bool isCheckState) {
        return DoRequest(id, std::span<const int32_t>(params.begin(), params.size()), "",
                         isCheckState);
    }
    bool DoRequest(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params,
                   const std::string& text, bool isCheckState) {
        return DoRequest(id, std::span<const int32_t>(params.begin(), params.size()), text,
                         isCheckState);
    }

    // The sender of the requests whose body is a list of ids (uint8 count, then the ids), for
    // the custom senders of the message groups; false for none.
    bool SendIdList(SCLIENT_SERVER_PROTOCOL id, std::span<const uint32_t> ids);

    NetUtil* m_NetUtil = nullptr;
    std::unique_ptr<NetClientMsg> m_NetClientMsg;
    std::unique_ptr<ITcpEnDecode> m_TcpEnDecode;
    // Makes m_ConnClient at Init.
    TcpConnectionFactory m_ConnectionFactory = MakeTcpConnection;
    std::unique_ptr<ITcpConnection> m_ConnClient;

    std::string m_ConnectAddress;
    int32_t m_ConnectPort = 0;
    uint32_t m_RoleID = 0;
    uint32_t m_ServerID = 0;
    std::string m_ServerName;
    bool m_StartConn = false;
    std::atomic<bool> m_RequestHandshake{false};
    SOCKET_STATE m_SocketConnectState = SOCKET_STATE::Invalid;
    uint32_t m_NextConnectTime = 0;
    uint32_t m_NextPingTime = 0;
    bool m_IsCreateRole = false;
    bool m_IsReportToLoginRoleLog = false;
    // Handed to the world with every scene change for the client player; it receives the built
    // scene. Empty while nothing places the client player into a scene.
    std::function<bool(Scene*)> m_CreateSceneHandler;

private:
    void ClearSession();
    // The keep-alive, due once the Unix second is past m_NextPingTime.
    void PingStep();
    // Parks a request of a stored id made without a session.
    void ParkRequest(const NetClientMsg::ClientMsgRow& row, std::span<const int32_t> params,
                     const std::string& text);

    static NetClient* _Ins;
};

}  // namespace game
