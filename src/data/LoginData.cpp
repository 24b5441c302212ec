/*
 * Keeps the server groups, the chosen server and the account name, and starts the login. IsPublish
 * splits the behaviour: a published client logs in through LoginServerManager and leaves the
 * choices out of device storage, while any other builds a local test list, remembers the choices
 * and connects to the gateway directly. The chosen server is held as an id and looked up in the
 * list at each use, so a changed list leaves no stale pointer here. Saving a choice fires an
 * event.
 */
#include "data/LoginData.h"

#include "core/Config.h"
#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/LoginServerManager.h"
#include "net/NetGateway.h"
#include "services/SDK.h"

namespace game {

void LoginData::SetIsPublish(IsPublishFn isPublish) {
    s_IsPublish = isPublish;
}

bool LoginData::IsPublish() {
    // With no check installed the client counts as published, so the local test server does not
    // appear by default.
    return s_IsPublish == nullptr || s_IsPublish();
}

void LoginData::ClearData() {
    // The account and the chosen server id stay, so the choice survives a refill of the list.
    m_GroupList.clear();
}

void LoginData::LoadClientData() {
    if (IsPublish()) {
        return;
    }
    // The list must be there before the stored id is checked against it; with an empty list
    // LoadStorageData would have no server to fall back on.
    InitLocalServerList();
    LoadStorageData();
}

void LoginData::InitLocalServerList() {
    ServerGroupInfo group;
    group.m_Name = "Group1";
    group.m_ServerList.emplace_back(1, 1, "beta server", Config::GetTEST_GATEWAY_URL(),
                                    Config::TEST_GATEWAY_PORT, false);
    m_GroupList.push_back(std::move(group));
}

void LoginData::LoadStorageData() {
    std::string account;
    SDK::Ins().GetCacheString(kAccountKey, "", account);
    if (!account.empty()) {
        m_LogingAccount = account;
    }
    int32_t serverID = 0;
    SDK::Ins().GetCacheInt(kServerIDKey, 0, serverID);
    // An id of 0 or less counts as nothing stored and leaves the current one in place, as an empty
    // account does above.
    if (serverID > 0) {
        m_CurServerID = serverID;
    }
    const ServerInfo* first = nullptr;
    for (const ServerGroupInfo& group : m_GroupList) {
        for (const ServerInfo& server : group.m_ServerList) {
            if (server.m_ServerID == m_CurServerID) {
                // The current id is on the list, so nothing is written and no event is fired.
                return;
            }
            if (first == nullptr) {
                first = &server;
            }
        }
    }
    // Reached when the current id is on no list. With servers 1 and 2 listed and 7 stored, 1
    // becomes current and is written back; without any server the id stays as it is.
    if (first != nullptr) {
        SaveServerID(first->m_ServerID);
    }
}

void LoginData::InitExternServerList(const std::vector<ServerGroupInfo>& groups) {
    // Adds to the groups already there, so group indexes count across both. Growing the list can
    // move its entries, which ends the use of pointers handed out earlier.
    m_GroupList.insert(m_GroupList.end(), groups.begin(), groups.end());
}

void LoginData::SaveServerID(int32_t id) {
    m_CurServerID = id;
    if (!IsPublish()) {
        SDK::Ins().SetCacheInt(kServerIDKey, id);
    }
    // Fired after the id is set, so listeners read the new one, and fired even when it did not
    // change.
    EventManager::Inst().FireEvent(EVENT_TYPE_W_LoginDataChange);
}

void LoginData::SaveAccount(const std::string& account) {
    m_LogingAccount = account;
    if (!IsPublish()) {
        SDK::Ins().SetCacheString(kAccountKey, account);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_W_LoginDataChange);
}

bool LoginData::LoginServer() {
    const ServerInfo* server = GetCurServerInfo();
    // An id that is on no list and a closed server are both refused before any connection is
    // tried.
    if (server == nullptr || server->m_State == kStateClosed) {
        return false;
    }
    if (IsPublish()) {
        LoginServerManager::LoginServer(server->m_ServerID, server->m_Name, true);
        return true;
    }
    NetGateway* gateway = NetGateway::Ins();
    if (gateway == nullptr) {
        ZvLog::Error("login server error: no gateway client.");
        return false;
    }
    gateway->StartConnect(server->m_IP, server->m_Port);
    // True means that the connection was started, not that the login succeeded.
    return true;
}

const ServerInfo* LoginData::GetCurServerInfo() const {
    for (const ServerGroupInfo& group : m_GroupList) {
        for (const ServerInfo& server : group.m_ServerList) {
            if (server.m_ServerID == m_CurServerID) {
                return &server;
            }
        }
    }
    return nullptr;
}

int32_t LoginData::GetCurGroupIndex() const {
    for (std::size_t i = 0; i < m_GroupList.size(); ++i) {
        for (const ServerInfo& server : m_GroupList[i].m_ServerList) {
            if (server.m_ServerID == m_CurServerID) {
                return static_cast<int32_t>(i);
            }
        }
    }
    // An id found in no group also gives 0, so callers cannot tell it from the first group. With
    // an empty list GetServerGroupInfo(0) then gives null.
    return 0;
}

const ServerGroupInfo* LoginData::GetServerGroupInfo(int32_t groupIndex) const {
    if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= m_GroupList.size()) {
        return nullptr;
    }
    return &m_GroupList[static_cast<std::size_t>(groupIndex)];
}

const ServerInfo* LoginData::GetServerInfo(int32_t groupIndex, int32_t serverIndex) const {
    const ServerGroupInfo* group = GetServerGroupInfo(groupIndex);
    // The group is tested first, because the size test reads through it.
    if (group == nullptr || serverIndex < 0 ||
        static_cast<std::size_t>(serverIndex) >= group->m_ServerList.size()) {
        return nullptr;
    }
    return &group->m_ServerList[static_cast<std::size_t>(serverIndex)];
}

void LoginData::GatewayLogout() {
    // Only the window is hidden; the server list and the chosen id stay as they are.
    WindowSink::Hide(UI_WND::WT_ServerList);
}

}  // namespace game
