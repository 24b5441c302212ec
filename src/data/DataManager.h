#pragma once
#include "data/ChatData.h"

namespace game {

// Holds the client's data stores, one per domain.
class DataManager {
public:
    // The single data manager; null while there is none.
    static DataManager* Inst;

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    ChatData m_Chat;
};

}  // namespace game
