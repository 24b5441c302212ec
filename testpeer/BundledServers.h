#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "testpeer/ServerListServer.h"
#include "testpeer/VersionServer.h"

namespace testpeer {

// What the test peer program serves, read from the bundled file data/testpeer/servers.json: the
// product the version server accepts and what its answer carries, the server groups of the
// server list with the suggested server, and the gateway every listed server is reached at.
class BundledServers {
public:
    static constexpr const char kFile[] = "testpeer/servers.json";

    // Reads the file below the data folder; false (with an error line) when it is missing or
    // malformed.
    bool Load(const std::string& dataFolder);
    // Scripts both servers with what was read.
    void Apply(VersionServer& version, ServerListServer& serverList) const;

    std::string m_Product;
    uint32_t m_Version = 0;
    VersionServer::ProductInfo m_ProductInfo;
    int32_t m_DefaultServer = 0;
    std::vector<ServerListServer::ListedGroup> m_Groups;
};

}  // namespace testpeer
