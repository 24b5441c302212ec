#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/INet.h"
#include "net/ITcpConnection.h"
#include "net/MsgTable.h"
#include "net/RoleData.h"

namespace game {

class NetUtil;
class TcpEnDecode;

// The client of the login gateway: handshake, account verification, the account's roles, the
// login queue and the game login. Every answer becomes a gateway event whose login step the
// event manager runs; a granted game login hands the session key and the game server to the
// game-server client and ends this session. Pumped by the application, main thread only, apart
// from the key-frame flag that the codec raises on the connection's worker thread.
class NetGateway : public INet {
public:
    static NetGateway* Ins() { return _Ins; }

    // Ping period, in milliseconds of the tick clock.
    static constexpr uint32_t kPingIntervalMs = 15000;

    NetGateway();
    ~NetGateway() override;
    NetGateway(const NetGateway&) = delete;
    NetGateway& operator=(const NetGateway&) = delete;

    // Creates the codec, the connection and an empty role list; clears queue position and ping
    // times; true.
    virtual bool Init();
    // Ends the session ("gateway_exit") and forgets the login token.
    virtual void UnInit();
    // Ends the session ("gateway_reset"); account, token and server stay for the next login.
    void Reset();
    void Disconnect() { Reset(); }
    // The pump: nothing happens while the connection does not report connected.
    virtual void Update();
    // Connects to the gateway; once the version server has named the chosen server's gateway,
    // that address and port replace the arguments. An empty address or a port that is not
    // positive is refused with an error line.
    virtual void StartConnect(const std::string& address, int32_t port);
    void Connect(const std::string& address, int32_t port);
    // Resets the session and connects again to the stored gateway.
    void ReConnect();
    // Takes the written message and sends it. Nothing goes out on a connection whose key frame
    // has not arrived yet: its keys are still those of the previous connection.
    virtual bool Send();

    // Sends the account verification from the stored account, token and server; the two
    // arguments are not used. Fires EVENT_TYPE_G_LoginError and returns false when it cannot.
    virtual bool Login(const std::string& account, const std::string& password);
    bool DoAccountVerifyRequest();
    bool DoHandshakeRequest();
    // The role type is not part of the message.
    virtual bool DoCreateRoleRequest(const std::string& name, int32_t roleType);
    bool DoRenameRequest(uint32_t roleID, const std::string& name);
    bool DoDeleteRoleRequest(uint32_t roleID);
    virtual bool DoLoginGameRequest(uint32_t roleID);
    virtual bool DoGiveupQueueRequest();

    int32_t GetRoleCount() const { return static_cast<int32_t>(m_RoleDataArray.size()); }
    // Null when out of range.
    const RoleData* GetRoleByIndex(int32_t index) const;
    // Null for 0 or an unlisted id.
    const RoleData* GetRoleByID(uint32_t id) const;

    // INet.
    void ProcessPacket(const std::vector<uint8_t>& data) override;
    void SetHandshakeRequest(bool usable) override { m_RequestHandshake.store(usable); }

    std::unique_ptr<TcpEnDecode> m_TcpEnDecode;
    // Makes m_ConnClient at Init.
    TcpConnectionFactory m_ConnectionFactory = MakeTcpConnection;
    std::unique_ptr<ITcpConnection> m_ConnClient;
    NetUtil* m_NetUtil = nullptr;
    std::string m_ConnectAddress;
    int32_t m_ConnectPort = 0;
    std::atomic<bool> m_RequestHandshake{false};

    std::string m_Account;
    // The publisher's login token: never logged.
    std::string m_Password;
    uint32_t m_ServerID = 0;
    std::string m_ServerName;
    std::vector<RoleData> m_RoleDataArray;
    uint32_t m_QueuePosition = 0;
    uint32_t m_PingTime = 0;
    uint32_t m_NextPingTime = 0;

protected:
    bool IsConnected() const;

private:
    void ClearSession(const char* reason);
    bool CheckNameLength(const std::string& name, const char* error) const;

    // The answers with their length gates: an unknown id resets the session, an answer of
    // another length is dropped.
    static std::span<const AnswerRow<NetGateway>> Answers();

    // Handlers, each given the payload length (id byte included) that its gate admitted.
    void OnPingRespond(BinaryReader& br, MsgLength size);
    void OnHandshakeRespond(BinaryReader& br, MsgLength size);
    void OnAccountVerifyRespond(BinaryReader& br, MsgLength size);
    void OnAccountLockedNotify(BinaryReader& br, MsgLength size);
    void OnCreateRoleRespond(BinaryReader& br, MsgLength size);
    void OnDeleteRoleRespond(BinaryReader& br, MsgLength size);
    void OnGiveupQueueRespond(BinaryReader& br, MsgLength size);
    void OnLoginGameRespond(BinaryReader& br, MsgLength size);
    void OnLoginGameSuccess(BinaryReader& br);
    void OnKickAccountNotify(BinaryReader& br, MsgLength size);
    void OnSyncRoleList(BinaryReader& br, MsgLength size);
    void OnSyncQueueState(BinaryReader& br, MsgLength size);
    void OnSyncErrorCode(BinaryReader& br, MsgLength size);
    void OnRenameRespond(BinaryReader& br, MsgLength size);

    // Reads one role record at the reader's position and lists it (in place when its id is
    // listed already); the role id, 0 when the record could not be read.
    uint32_t AddRole(bool created);

    // Main thread: the key frame of the current connection has arrived, so its keys are set.
    bool m_KeyFrameTaken = false;
    // Set while the connection hands over its queue; a reset during that drops what is left of
    // the closed session's payloads.
    bool m_InPump = false;
    bool m_SessionClosedInPump = false;

    static NetGateway* _Ins;
};

}  // namespace game
