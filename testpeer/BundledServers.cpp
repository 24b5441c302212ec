/*
 * Reads a JSON file of a product, its gateway and its server groups, and scripts a version server
 * and a server list server with them. Load fills the members and Apply passes them on, so Apply
 * belongs after a Load that returned true.
 */
#include "testpeer/BundledServers.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "core/ZvLog.h"

namespace testpeer {

// Keys read with at are required and throw when missing; those read with value have a default.
// Either way a wrong type throws, and the one catch below turns it all into an error line.
bool BundledServers::Load(const std::string& dataFolder) {
    std::string path = dataFolder + "/" + kFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        game::ZvLog::Error("bundled servers file not found: " + path);
        return false;
    }
    try {
        // Comments are not enabled for this parse, so one in the file makes it malformed.
        nlohmann::json doc = nlohmann::json::parse(in);
        m_Product = doc.at("product").get<std::string>();
        m_Version = doc.at("version").get<uint32_t>();
        VersionServer::ProductInfo info;
        info.m_BaseURL = doc.value("assetRoot", std::string());
        info.m_Enable = doc.value("open", true);
        info.m_HasUpdate = doc.value("hasUpdate", false);
        info.m_IsIOSRedeem = doc.value("payment", false);
        info.m_IsAudit = doc.value("review", false);
        const nlohmann::json& gateway = doc.at("gateway");
        info.m_GatewayAddress = gateway.at("address").get<std::string>();
        info.m_GatewayPort = gateway.at("port").get<uint16_t>();
        m_ProductInfo = info;
        m_DefaultServer = doc.value("defaultServer", 0);
        // Without this a second Load would append its groups to the earlier ones.
        m_Groups.clear();
        for (const nlohmann::json& group : doc.at("groups")) {
            ServerListServer::ListedGroup listed;
            listed.m_Name = group.at("name").get<std::string>();
            for (const nlohmann::json& server : group.at("servers")) {
                listed.m_Servers.push_back({server.at("sid").get<int32_t>(),
                                            server.at("name").get<std::string>(),
                                            server.at("state").get<int32_t>()});
            }
            m_Groups.push_back(std::move(listed));
        }
    } catch (const nlohmann::json::exception& error) {
        game::ZvLog::Error("bundled servers file is malformed: " + path + ": " + error.what());
        return false;
    }
    return true;
}

void BundledServers::Apply(VersionServer& version, ServerListServer& serverList) const {
    version.SetProduct(m_Product, m_Version);
    version.SetProductInfo(m_ProductInfo);
    VersionServer::Gateway gateway{m_ProductInfo.m_GatewayAddress, m_ProductInfo.m_GatewayPort};
    for (const auto& group : m_Groups) {
        for (const auto& server : group.m_Servers) {
            // An id of zero or less gets no gateway; the cast would turn -1 into 4294967295. The
            // server still appears in the list.
            if (server.m_ServerID > 0) {
                version.SetGateway(static_cast<uint32_t>(server.m_ServerID), gateway);
            }
        }
    }
    // Every account is new to the peer: no server is named as already played on.
    serverList.SetBody(ServerListServer::MakeBody(m_Groups, m_DefaultServer, 0));
}

}  // namespace testpeer
