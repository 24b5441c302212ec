#include "data/DataManager.h"

#include "net/NetClient.h"

namespace game {

DataManager* DataManager::Inst = nullptr;

DataManager::DataManager() : m_Login(std::make_unique<LoginData>()) {
    Inst = this;
}

DataManager::~DataManager() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

bool DataManager::Init() {
    m_Login->ClearData();
    m_Chat.ClearData();
    m_IsLoadLoginData = false;
    m_IsSwitchServerData = false;
    m_IsReconnectDate = false;
    return true;
}

void DataManager::UnInit() {
    m_Login->ClearData();
    m_Chat.ClearData();
}

void DataManager::CheckApplyLoginData() {
    NetClient* client = NetClient::Ins();
    if (client == nullptr) {
        return;
    }
    auto apply = [client](int32_t type) {
        client->DoRequest(c2s_apply_player_login_data, {type}, false);
    };
    if (!m_IsLoadLoginData) {
        apply(0);
    } else if (m_IsReconnectDate) {
        apply(0);
    } else if (m_IsSwitchServerData) {
        apply(1);
    }
}

}  // namespace game
