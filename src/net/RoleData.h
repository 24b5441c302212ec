#pragma once
#include <cstdint>
#include <string>

namespace game {

// One role of the account, as the gateway lists it.
class RoleData {
public:
    uint32_t m_RoleID = 0;
    bool m_CanRename = false;
    std::string m_RoleName;
    std::string m_Account;
    std::string m_ServerName;
    uint32_t m_ServerID = 0;
    // Created during this login.
    bool m_IsCreate = false;
};

}  // namespace game
