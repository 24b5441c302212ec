#include "net/NetGateway.h"

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "net/NetUpdate.h"

namespace game {

namespace {
// Texts of the account verification are sent with a one-byte length that counts a terminator.
constexpr std::size_t kMaxAccountBytes = 64;
constexpr std::size_t kMaxServerNameBytes = 32;
constexpr std::size_t kMaxRoleNameBytes = 32;
}  // namespace

NetGateway* NetGateway::_Ins = nullptr;

NetGateway::NetGateway() {
    if (_Ins != nullptr) {
        ZvLog::Error("gateway instance is not null");
    }
    _Ins = this;
}

NetGateway::~NetGateway() {
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

void NetGateway::ClearSession() {
    m_RoleDataArray.clear();
    m_QueuePosition = 0;
    m_PingTime = 0;
    m_NextPingTime = 0;
}

bool NetGateway::Init() {
    ClearSession();
    return true;
}

void NetGateway::UnInit() {
    ClearSession();
}

void NetGateway::Update() {
    if (!IsConnected()) {
        return;
    }
}

void NetGateway::StartConnect(const std::string& address, int32_t port) {
    std::string target = address;
    int32_t targetPort = port;
    if (NetUpdate::Ins() != nullptr && NetUpdate::Ins()->m_GetURLSuccess) {
        target = NetUpdate::Ins()->m_GatewayAddress;
        targetPort = NetUpdate::Ins()->m_GatewayPort;
    }
    if (target.empty() || targetPort <= 0) {
        ZvLog::Error("gateway start connect error");
        return;
    }
    m_ConnectAddress = target;
    m_ConnectPort = targetPort;
}

bool NetGateway::Login(const std::string&, const std::string&) {
    if (!DoAccountVerifyRequest()) {
        EventManager::Inst().FireEvent(EVENT_TYPE_G_LoginError);
        return false;
    }
    return true;
}

bool NetGateway::DoAccountVerifyRequest() {
    if (m_Account.empty() || m_ServerName.empty()) {
        return false;
    }
    if (m_Account.size() >= kMaxAccountBytes || m_Password.size() >= kMaxAccountBytes ||
        m_ServerName.size() >= kMaxServerNameBytes) {
        ZvLog::Error("account verify length error.");
        return false;
    }
    return Send();
}

bool NetGateway::DoCreateRoleRequest(const std::string& name, int32_t) {
    if (name.empty()) {
        return false;
    }
    if (name.size() >= kMaxRoleNameBytes) {
        ZvLog::Error("create role name length error : ." + std::to_string(name.size()));
        return false;
    }
    return Send();
}

bool NetGateway::DoLoginGameRequest(uint32_t) {
    return Send();
}

bool NetGateway::DoGiveupQueueRequest() {
    return Send();
}

bool NetGateway::Send() {
    return IsConnected();
}

const RoleData* NetGateway::GetRoleByIndex(int32_t index) const {
    if (index < 0 || index >= GetRoleCount()) {
        return nullptr;
    }
    return &m_RoleDataArray[static_cast<std::size_t>(index)];
}

const RoleData* NetGateway::GetRoleByID(uint32_t id) const {
    if (id == 0) {
        return nullptr;
    }
    for (const RoleData& role : m_RoleDataArray) {
        if (role.m_RoleID == id) {
            return &role;
        }
    }
    return nullptr;
}

}  // namespace game
