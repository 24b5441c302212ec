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

    uint32_t m_ServerID = 0;
    std::string m_ServerName;
    bool m_StartConn = false;
    bool m_IsCreateRole = false;

protected:
    bool IsConnected() const { return false; }

private:
    static NetClient* _Ins;
};

}  // namespace game
