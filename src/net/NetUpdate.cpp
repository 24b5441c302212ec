#include "net/NetUpdate.h"

#include "core/ZvLog.h"

namespace game {

NetUpdate* NetUpdate::_Ins = nullptr;

NetUpdate::NetUpdate() {
    if (_Ins != nullptr) {
        ZvLog::Error("update instance is not null");
    }
    _Ins = this;
}

NetUpdate::~NetUpdate() {
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

bool NetUpdate::Init(uint32_t version, const std::string& product) {
    if (version == 0 || product.empty()) {
        ZvLog::Error("please config version or product.");
        return false;
    }
    if (product.size() > kMaxProductLength) {
        ZvLog::Error("product config length error: " + std::to_string(product.size()));
        return false;
    }
    m_Version = version;
    m_Product = product;
    m_CheckVersionSuccess = false;
    m_GetURLSuccess = false;
    m_GatewayPort = 0;
    m_GatewayAddress.clear();
    m_BaseURL.clear();
    m_Enable = false;
    m_HasUpdate = false;
    m_IsIOSRedeem = false;
    m_ServerID = 0;
    m_ServerName.clear();
    return true;
}

void NetUpdate::UnInit() {}

void NetUpdate::Reset() {
    m_GetURLSuccess = false;
    m_ServerID = 0;
    m_ServerName.clear();
}

void NetUpdate::StartConnect(const std::string& address, int32_t port) {
    m_ConnectAddress = address;
    m_ConnectPort = port;
}

void NetUpdate::Update() {
    if (!IsConnected()) {
        return;
    }
}

}  // namespace game
