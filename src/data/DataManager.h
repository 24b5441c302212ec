#pragma once
#include <memory>

#include "data/LoginData.h"

namespace game {

// Holds the client's copy of the server's state, one store per domain. The world creates it while
// it starts and drops it when it stops. So far it holds the login store; the other stores join it
// as they are built.
class DataManager {
public:
    // The current manager; the constructor stores itself here, the world clears it.
    static DataManager* Inst;

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Clears every store and the reconnect flags; true.
    bool Init();
    void UnInit();

    std::unique_ptr<LoginData> m_Login;

    bool m_IsLoadLoginData = false;
    bool m_IsSwitchServerData = false;
    bool m_IsReconnectDate = false;
};

}  // namespace game
