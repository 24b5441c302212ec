#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/ServerGroupInfo.h"
#include "data/ServerInfo.h"

namespace game {

// The login store: the server list in its groups, the server the player will log in to and the
// account name that test builds ask for. A test build also lists one built-in test server,
// remembers the account name and the chosen server on the device (never a token or password) and
// connects straight to the chosen server's gateway; a publish build asks the version server.
class LoginData {
public:
    // Whether the client is a publish build. The application installs its own answer at
    // start-up; tests install theirs to run the test-build branches.
    using IsPublishFn = bool (*)();
    // Null: a publish build, as the client is built.
    static void SetIsPublish(IsPublishFn isPublish);
    static bool IsPublish();

    // The keys of the stored settings of test builds.
    static constexpr const char kAccountKey[] = "LoginAccount";
    static constexpr const char kServerIDKey[] = "LoginServerID";
    // The state of a closed server, which cannot be logged in to.
    static constexpr int32_t kStateClosed = 3;

    // Empties the server groups; the selection and the account name stay.
    void ClearData();
    // Test build: the built-in test group, then the stored selection.
    void LoadClientData();
    // Appends the built-in test group.
    void InitLocalServerList();
    // Restores the stored account name and server id, then makes sure the selection names a
    // listed server (the first one when it does not).
    void LoadStorageData();
    // Appends the groups, in order.
    void InitExternServerList(const std::vector<ServerGroupInfo>& groups);
    // Makes the id the chosen server (stored in a test build) and tells the windows.
    void SaveServerID(int32_t id);
    // The account name of the login window (stored in a test build); tells the windows.
    void SaveAccount(const std::string& account);
    // Starts the login to the chosen server; false when there is none, it is closed or there is
    // no gateway client to connect.
    bool LoginServer();

    // The first server, in group and then list order, whose id is the selection; null when none.
    const ServerInfo* GetCurServerInfo() const;
    // The index of the first group holding the selection; 0 when none does.
    int32_t GetCurGroupIndex() const;
    // Null for an index outside the list.
    const ServerGroupInfo* GetServerGroupInfo(int32_t groupIndex) const;
    const ServerInfo* GetServerInfo(int32_t groupIndex, int32_t serverIndex) const;

    // Closes the server-list window: the action of the gateway steps' message boxes.
    void GatewayLogout();
    void ExitGame() {}

    std::vector<ServerGroupInfo> m_GroupList;
    int32_t m_CurServerID = 0;
    std::string m_LogingAccount;
    // Set once the account has been kicked out; the reconnect window then hides at once.
    bool m_IsKickOutAccount = false;

private:
    static inline IsPublishFn s_IsPublish = nullptr;
};

}  // namespace game
