#include "data/DataManager.h"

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

}  // namespace game
