/*
 * Bundles one server's values as public fields; the constructor asks for all six, so there is no
 * default construction.
 */
#pragma once
#include <cstdint>
#include <string>

namespace game {

// One game server of the server list.
class ServerInfo {
public:
    // Both strings come by value and are moved into the fields.
    ServerInfo(int32_t sid, int32_t state, std::string name, std::string ip, int32_t port,
               bool lastLogin)
        : m_ServerID(sid),
          m_State(state),
          m_Name(std::move(name)),
          m_IP(std::move(ip)),
          m_Port(port),
          m_IsLastLogin(lastLogin) {}

    int32_t m_ServerID = 0;
    int32_t m_State = 0;
    std::string m_Name;
    std::string m_IP;
    int32_t m_Port = 0;
    bool m_IsLastLogin = false;
};

}  // namespace game
