#include "net/NetClient.h"

#include "core/ZvLog.h"

namespace game {

NetClient* NetClient::_Ins = nullptr;

NetClient::NetClient() {
    if (_Ins != nullptr) {
        ZvLog::Error("net client instance is not null");
    }
    _Ins = this;
}

NetClient::~NetClient() {
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

bool NetClient::Init() {
    m_StartConn = false;
    m_IsCreateRole = false;
    return true;
}

void NetClient::UnInit() {
    m_StartConn = false;
    m_IsCreateRole = false;
}

void NetClient::Reset() {
    m_StartConn = false;
}

bool NetClient::StartConnect(const std::string& address, int32_t port, uint32_t roleID) {
    if (address.empty() || port <= 0) {
        ZvLog::Error("client start connect error");
        return false;
    }
    m_RoleID = roleID;
    m_ConnectAddress = address;
    m_ConnectPort = port;
    m_StartConn = true;
    return true;
}

void NetClient::Update() {
    if (!IsConnected()) {
        return;
    }
}

}  // namespace game
