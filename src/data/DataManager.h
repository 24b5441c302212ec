#pragma once
#include <memory>

#include "data/ChatData.h"
#include "data/LoginData.h"

namespace game {

// Holds the client's data stores, one per domain. The world creates it while it starts and drops
// it when it stops; the other stores join it as they are built.
class DataManager {
public:
    // The single data manager; null while there is none.
    static DataManager* Inst;

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Clears every store and the reconnect flags; true.
    bool Init();
    void UnInit();
    // Asks the game server for the login data the stores still miss: all of it until it has
    // arrived, then again after a reconnection (type 0) or a server switch (type 1).
    void CheckApplyLoginData();

    std::unique_ptr<LoginData> m_Login;
    ChatData m_Chat;

    bool m_IsLoadLoginData = false;
    bool m_IsSwitchServerData = false;
    bool m_IsReconnectDate = false;
};

}  // namespace game
