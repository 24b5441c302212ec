#pragma once
#include <cstdint>
#include <string>

namespace game {

// The client of the game server: the session after the game login, its keep-alives and
// reconnection, and the dispatch of every server message. Pumped by the application. So far it
// keeps its session marks; the connection and the message table join it with the transport.
class NetClient {
public:
    static NetClient* Ins() { return _Ins; }

    NetClient();
    virtual ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Clears the session fields; true.
    virtual bool Init();
    virtual void UnInit();
    // The pump: nothing happens while the connection does not report connected.
    virtual void Update();

    // Ends the game-server session.
    void Reset();
    void Disconnect() { Reset(); }
    // Starts the game-server session of the role; false (logged) for an empty address or a port
    // that is not positive.
    bool StartConnect(const std::string& address, int32_t port, uint32_t roleID);

    std::string m_ConnectAddress;
    int32_t m_ConnectPort = 0;
    uint32_t m_RoleID = 0;
    uint32_t m_ServerID = 0;
    std::string m_ServerName;
    bool m_StartConn = false;
    bool m_IsCreateRole = false;
    // The login role log went to the publisher for the current game login.
    bool m_IsReportToLoginRoleLog = false;

protected:
    bool IsConnected() const { return false; }

private:
    static NetClient* _Ins;
};

}  // namespace game
