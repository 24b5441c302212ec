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

    std::unique_ptr<LoginData> m_Login;
    ChatData m_Chat;

    bool m_IsLoadLoginData = false;
    bool m_IsSwitchServerData = false;
    bool m_IsReconnectDate = false;
};

}  // namespace game
