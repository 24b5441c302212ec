#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/RoleData.h"

namespace game {

// The client of the login gateway: handshake, account verification, the account's roles, the
// login queue and the game login. Every answer becomes a gateway event whose login step the
// event manager runs. Pumped by the application. So far it keeps the session's data and refuses
// to send while it has no connection; the connection joins it with the transport.
class NetGateway {
public:
    static NetGateway* Ins() { return _Ins; }

    NetGateway();
    virtual ~NetGateway();
    NetGateway(const NetGateway&) = delete;
    NetGateway& operator=(const NetGateway&) = delete;

    // An empty role list, no queue position, no ping times; true.
    virtual bool Init();
    virtual void UnInit();
    // The pump: nothing happens while the connection does not report connected.
    virtual void Update();
    // Keeps the gateway to connect to; once the version server has named the chosen server's
    // gateway, that address and port replace the arguments. An empty address or a port that is
    // not positive is refused with an error line.
    virtual void StartConnect(const std::string& address, int32_t port);

    // Sends the account verification from the stored account, token and server; the two
    // arguments are not used. Fires EVENT_TYPE_G_LoginError and returns false when it cannot.
    virtual bool Login(const std::string& account, const std::string& password);
    virtual bool DoAccountVerifyRequest();
    // The role type is not part of the message.
    virtual bool DoCreateRoleRequest(const std::string& name, int32_t roleType);
    virtual bool DoLoginGameRequest(uint32_t roleID);
    virtual bool DoGiveupQueueRequest();
    // Takes the written message and sends it; false while there is no connection.
    virtual bool Send();

    int32_t GetRoleCount() const { return static_cast<int32_t>(m_RoleDataArray.size()); }
    // Null when out of range.
    const RoleData* GetRoleByIndex(int32_t index) const;
    // Null for 0 or an unlisted id.
    const RoleData* GetRoleByID(uint32_t id) const;

    std::string m_ConnectAddress;
    int32_t m_ConnectPort = 0;
    std::string m_Account;
    std::string m_Password;
    uint32_t m_ServerID = 0;
    std::string m_ServerName;
    std::vector<RoleData> m_RoleDataArray;
    uint32_t m_QueuePosition = 0;
    uint32_t m_PingTime = 0;
    uint32_t m_NextPingTime = 0;

protected:
    bool IsConnected() const { return false; }

private:
    void ClearSession();

    static NetGateway* _Ins;
};

}  // namespace game
