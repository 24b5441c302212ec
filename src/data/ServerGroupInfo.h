#pragma once
#include <string>
#include <vector>

#include "data/ServerInfo.h"

namespace game {

// A named group of the server list.
class ServerGroupInfo {
public:
    std::string m_Name;
    std::vector<ServerInfo> m_ServerList;
};

}  // namespace game
