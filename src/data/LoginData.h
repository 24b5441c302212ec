#pragma once
#include <cstdint>
#include <vector>

#include "data/ServerGroupInfo.h"

namespace game {

// The login store: the server list in its groups and the server the login window shows as chosen.
class LoginData {
public:
    // Empties the server groups.
    void ClearData();
    // Appends the groups, in order.
    void InitExternServerList(const std::vector<ServerGroupInfo>& groups);
    // Makes the id the chosen server and tells the windows.
    void SaveServerID(int32_t id);
    // Closes the server-list window: the action of the gateway steps' message boxes.
    void GatewayLogout();

    int32_t m_CurServerID = 0;
    std::vector<ServerGroupInfo> m_ServerGroups;
};

}  // namespace game
