/*
 * Runs the client's session with the gateway: account verification, the role list, creating,
 * renaming and deleting roles, the login queue, and the grant that hands the player over to the
 * game server. Update drives it: it takes the key-frame flag, sends the handshake, pumps the
 * connection and pings at intervals. Received packets go through ProcessPacket to a handler chosen
 * from the Answers table, and handlers report outcomes as events. Requests and answers share one
 * NetUtil, so a request is begun, written and sent in one go, and role records are read from the
 * same reader the handler was given. Init must run before the request methods can send anything,
 * and Send refuses until the key frame has been taken.
 */
#include "net/NetGateway.h"

#include <openssl/crypto.h>

#include "core/EventManager.h"
#include "core/LoginHooks.h"
#include "core/ZvLog.h"
#include "core/ZvTime.h"
#include "net/GatewayProtocol.h"
#include "net/GatewayResultCode.h"
#include "net/NetClient.h"
#include "net/NetUpdate.h"
#include "net/NetUtil.h"
#include "net/TcpEnDecode.h"
#include "net/UtilManager.h"
#include "platform/sdk/CrashReporter.h"
#include "services/DataAnalytics.h"
#include "services/SDK.h"

namespace game {

namespace {
// Texts of the account verification are sent with a one-byte length that counts a terminator.
constexpr std::size_t kMaxAccountBytes = 64;
// The limit counts the terminator, as callers refuse a size that is equal to it: a server name may
// have at most 31 bytes.
constexpr std::size_t kMaxServerNameBytes = 32;
// Bytes, not characters, and again with one kept back: 31 bytes pass, 32 are refused.
constexpr std::size_t kMaxRoleNameBytes = 32;

// The id byte plus the fields each answer carries before an optional role record.
constexpr MsgLength kPingRespondSize = 5;
// These sizes count the id byte. The handshake answer is 1 id byte and 1 result byte.
constexpr MsgLength kHandshakeRespondSize = 2;
constexpr MsgLength kAccountVerifyRespondSize = 5;
constexpr MsgLength kCreateRoleRespondSize = 2;
// 1 id byte, 1 result byte and two uint32 numbers: 1 + 1 + 4 + 4 = 10.
constexpr MsgLength kDeleteRoleRespondSize = 10;
constexpr MsgLength kGiveupQueueRespondSize = 1;
constexpr MsgLength kKickAccountNotifySize = 1;
// 1 id byte, the uint32 count and the uint32 index: 9. A role record, when there is one, follows
// these.
constexpr MsgLength kSyncRoleListSize = 9;
constexpr MsgLength kSyncQueueStateSize = 5;
constexpr MsgLength kSyncErrorCodeSize = 2;
constexpr MsgLength kRenameRespondSize = 6;

// Secrets (token, user signature) are overwritten before their memory is given back.
void Wipe(std::string& secret) {
    // The bytes must be overwritten while size() still covers them, so this comes before clear(),
    // which would leave them in the string's buffer. OPENSSL_cleanse is used because the compiler
    // may drop a plain memset of memory that is not read again.
    if (!secret.empty()) {
        OPENSSL_cleanse(secret.data(), secret.size());
    }
    secret.clear();
}

void Fire(int32_t evt, int32_t arg1 = 0, int32_t arg2 = 0) {
    EventManager::Inst().FireEvent(evt, arg1, arg2);
}

// Whether the tick has reached the due time, comparing modulo 2^32; 0 is always due.
bool TickReached(uint32_t tick, uint32_t due) {
    // The signed difference keeps the order right across the wrap as long as the two times lie
    // less than 2^31 ms apart. With due 5 and tick 0xFFFFFFFE the difference is -7, so it is not
    // reached yet; at tick 6 it is 1, and it is.
    return due == 0 || static_cast<int32_t>(tick - due) >= 0;
}
}  // namespace

NetGateway* NetGateway::_Ins = nullptr;

// A second instance is logged but still takes over _Ins; the destructor clears the pointer only
// when it still names the object being destroyed, so the earlier one going away leaves the later
// one in place.
NetGateway::NetGateway() {
    if (_Ins != nullptr) {
        ZvLog::Error("gateway instance is not null");
    }
    _Ins = this;
}

NetGateway::~NetGateway() {
    // The connection's worker may still report a key frame: it goes before the rest of us.
    m_ConnClient.reset();
    Wipe(m_Password);
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

bool NetGateway::IsConnected() const {
    return m_ConnClient != nullptr && m_ConnClient->IsConnected();
}

// Builds the codec and the connection anew and drops the roles, queue position and ping times of
// an earlier session. m_ConnectionFactory must be set by then, since it is called without a check.
bool NetGateway::Init() {
    m_NetUtil = NetUtil::GetInstance();
    // The old connection was given a raw pointer to the old codec, so it has to go before the
    // codec is replaced on the next line.
    m_ConnClient.reset();
    m_TcpEnDecode = std::make_unique<TcpEnDecode>(this);
    m_ConnClient = m_ConnectionFactory(m_TcpEnDecode.get(), this);
    m_RoleDataArray.clear();
    m_QueuePosition = 0;
    m_PingTime = 0;
    m_NextPingTime = 0;
    return true;
}

// Shared by Reset and UnInit. It forgets what belongs to one session but keeps the account, the
// password and the connect target, which is what lets ReConnect work after a Reset. The connection
// object also stays and is merely closed.
void NetGateway::ClearSession(const char* reason) {
    m_QueuePosition = 0;
    m_PingTime = 0;
    m_NextPingTime = 0;
    m_RoleDataArray.clear();
    m_RequestHandshake.store(false);
    m_KeyFrameTaken = false;
    // A handler can land here while the connection is still delivering packets. The mark makes
    // ProcessPacket ignore the rest of that delivery; the next pump in Update lowers it again.
    if (m_InPump) {
        m_SessionClosedInPump = true;
    }
    if (m_ConnClient != nullptr) {
        m_ConnClient->Close(reason);
    }
}

// Unlike Reset, this ends the use of the stored password too, so it is wiped here and must be set
// again before another verification.
void NetGateway::UnInit() {
    ClearSession("gateway_exit");
    Wipe(m_Password);
}

void NetGateway::Reset() {
    ClearSession("gateway_reset");
}

// The address fetched by NetUpdate, when it has one, takes precedence over the arguments. A usable
// target is remembered for ReConnect; an empty address or a port of 0 or less leaves the
// remembered one as it was.
void NetGateway::StartConnect(const std::string& address, int32_t port) {
    std::string target = address;
    int32_t targetPort = port;
    if (NetUpdate* update = NetUpdate::Ins(); update != nullptr && update->m_GetURLSuccess) {
        target = update->m_GatewayAddress;
        targetPort = update->m_GatewayPort;
    }
    if (target.empty() || targetPort <= 0) {
        ZvLog::Error("gateway start connect error");
        return;
    }
    m_ConnectAddress = target;
    m_ConnectPort = targetPort;
    Connect(m_ConnectAddress, m_ConnectPort);
}

void NetGateway::Connect(const std::string& address, int32_t port) {
    if (address.empty() || port <= 0) {
        ZvLog::Error("gateway connect error");
        return;
    }
    if (m_ConnClient == nullptr) {
        return;
    }
    // Both flags are lowered before connecting: a key frame of the previous connection must not
    // start a handshake on this one, and lowering them afterwards could lose a key frame that the
    // new connection reports at once.
    m_RequestHandshake.store(false);
    m_KeyFrameTaken = false;
    m_ConnClient->Connect(address, port);
}

// Goes back to the target that StartConnect remembered, which Reset does not touch. Without one it
// only logs, and the current session is left alone.
void NetGateway::ReConnect() {
    if (m_ConnectAddress.empty() || m_ConnectPort <= 0) {
        ZvLog::Error("gateway reconnect error");
        return;
    }
    Reset();
    Connect(m_ConnectAddress, m_ConnectPort);
}

// One step of the session, in a fixed order: handshake, received packets, ping. It does nothing
// while there is no connection.
void NetGateway::Update() {
    if (!IsConnected()) {
        return;
    }
    // exchange reads and lowers the flag in one step, so one reported key frame leads to one
    // handshake even when the connection's worker raises the flag at the same moment.
    if (m_RequestHandshake.exchange(false)) {
        // Set before the handshake is requested, because Send refuses everything until this is
        // true.
        m_KeyFrameTaken = true;
        DoHandshakeRequest();
    }
    m_InPump = true;
    m_SessionClosedInPump = false;
    m_ConnClient->Update();
    m_InPump = false;
    // Asked again because a handler run by the pump may have closed the session, which also lowers
    // m_KeyFrameTaken; no ping may follow then.
    if (!IsConnected() || !m_KeyFrameTaken) {
        return;
    }
    uint32_t tick = ZvTime::GetTickCount();
    // ClearSession leaves the due time at 0, so the first ping goes out in the same Update as the
    // handshake. The due time moves on before sending, so a ping that fails to go out is not tried
    // again until the next interval.
    if (TickReached(tick, m_NextPingTime)) {
        // 0 means "due now", so a due time that wraps onto it moves one tick on.
        m_NextPingTime = tick + kPingIntervalMs;
        if (m_NextPingTime == 0) {
            m_NextPingTime = 1;
        }
        m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST);
        m_NetUtil->m_WriteBw.WriteUInt32(static_cast<uint32_t>(ZvTime::GetNowUnixTime()));
        Send();
    }
}

// Sends what the caller has just written into the shared NetUtil. False means that Init has not
// run, the key frame has not been taken, the connection is down or the connection refused the
// data; nothing is queued here for later.
bool NetGateway::Send() {
    if (m_NetUtil == nullptr) {
        return false;
    }
    std::vector<uint8_t> data = m_NetUtil->GetWriteData();
    if (!m_KeyFrameTaken || !IsConnected()) {
        return false;
    }
    return m_ConnClient->Send(data);
}

// Works from the stored m_Account, m_Password and m_ServerName, which must be set beforehand. True
// says only that the request went out; the verdict arrives later in OnAccountVerifyRespond. When
// it could not be sent, the login error event is fired at once.
bool NetGateway::Login(const std::string&, const std::string&) {
    if (!DoAccountVerifyRequest()) {
        Fire(EVENT_TYPE_G_LoginError);
        return false;
    }
    return true;
}

// Needs an account and a server name, while an empty password is let through and travels as its
// terminator alone.
bool NetGateway::DoAccountVerifyRequest() {
    if (m_Account.empty() || m_ServerName.empty() || m_NetUtil == nullptr) {
        return false;
    }
    // These limits also keep each length plus its terminator within the one byte written below: at
    // most 64 for account and password and 32 for the server name.
    if (m_Account.size() >= kMaxAccountBytes || m_Password.size() >= kMaxAccountBytes ||
        m_ServerName.size() >= kMaxServerNameBytes) {
        ZvLog::Error("account verify length error.");
        return false;
    }
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST);
    BinaryWriter& bw = m_NetUtil->m_WriteBw;
    // Only the low 16 bits of the server id travel: 0x10002 would be sent as 2.
    bw.WriteUInt16(static_cast<uint16_t>(m_ServerID & 0xFFFFu));
    // The three lengths come first, then the three texts in the same order. The + 1 counts the 0
    // byte that WriteTerminatedText adds, so the account "abc" is announced as 4 bytes.
    bw.WriteUInt8(static_cast<uint8_t>(m_Account.size() + 1));
    bw.WriteUInt8(static_cast<uint8_t>(m_Password.size() + 1));
    bw.WriteUInt8(static_cast<uint8_t>(m_ServerName.size() + 1));
    bw.WriteTerminatedText(m_Account);
    bw.WriteTerminatedText(m_Password);
    bw.WriteTerminatedText(m_ServerName);
    return Send();
}

bool NetGateway::DoHandshakeRequest() {
    if (m_NetUtil == nullptr) {
        return false;
    }
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_HANDSHAKE_REQUEST);
    return Send();
}

// Accepts 1 to 31 bytes. It also answers for m_NetUtil, which is why the two callers use that
// pointer without a check of their own; a missing NetUtil gives false without a log line.
bool NetGateway::CheckNameLength(const std::string& name, const char* error) const {
    if (name.empty() || name.size() >= kMaxRoleNameBytes) {
        ZvLog::Error(error + std::to_string(name.size()));
        return false;
    }
    return m_NetUtil != nullptr;
}

bool NetGateway::DoCreateRoleRequest(const std::string& name, int32_t) {
    // The empty name is tested first so that it is refused silently, whereas a name that is too
    // long gets an error line with its size.
    if (name.empty() || !CheckNameLength(name, "create role name length error : .")) {
        return false;
    }
    DataAnalytics::Ins().ReportFlowLogOnce(5, "create_role_request");
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_CREATE_ROLE_REQUEST);
    m_NetUtil->m_WriteBw.WriteFixedText(name, gateway::kRoleNameWidth);
    return Send();
}

// The name goes out as a counted text here, while role creation writes it at a fixed width; the
// two layouts are not interchangeable.
bool NetGateway::DoRenameRequest(uint32_t roleID, const std::string& name) {
    if (name.empty() || !CheckNameLength(name, "rename role length error : .")) {
        return false;
    }
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_RENAME_REQUEST);
    m_NetUtil->m_WriteBw.WriteUInt32(roleID);
    m_NetUtil->m_WriteBw.WriteCountedText(name);
    return Send();
}

bool NetGateway::DoDeleteRoleRequest(uint32_t roleID) {
    if (m_NetUtil == nullptr) {
        return false;
    }
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_DELETE_ROLE_REQUEST);
    m_NetUtil->m_WriteBw.WriteUInt32(roleID);
    return Send();
}

bool NetGateway::DoLoginGameRequest(uint32_t roleID) {
    if (m_NetUtil == nullptr) {
        return false;
    }
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_LOGIN_GAME_REQUEST);
    m_NetUtil->m_WriteBw.WriteUInt32(roleID);
    return Send();
}

bool NetGateway::DoGiveupQueueRequest() {
    if (m_NetUtil == nullptr) {
        return false;
    }
    m_NetUtil->BeginWriteNetGatewayData(CLIENT_TO_GATEWAY_PROTOCOL_GIVEUP_QUEUE_REQUEST);
    return Send();
}

// The pointer leads into m_RoleDataArray, so it must not be kept across a Reset or a newly added
// role, either of which can invalidate it. Null for an index out of range.
const RoleData* NetGateway::GetRoleByIndex(int32_t index) const {
    if (index < 0 || index >= GetRoleCount()) {
        return nullptr;
    }
    return &m_RoleDataArray[static_cast<std::size_t>(index)];
}

const RoleData* NetGateway::GetRoleByID(uint32_t id) const {
    // 0 stands for no role; it is also what AddRole returns for a record it could not read.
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

// Pairs each answer id with a length gate and its handler. Fixed answers need their exact size;
// those that may carry a role record, and a few others, only need a minimum, so a handler that
// expects a record checks the size again. The table is static, so the returned span stays valid.
std::span<const AnswerRow<NetGateway>> NetGateway::Answers() {
    using Gate = LengthGate;
    static constexpr AnswerRow<NetGateway> kAnswers[] = {
        {GATEWAY_TO_CLIENT_PROTOCOL_PING_RESPOND, Gate::Exactly(kPingRespondSize),
         &NetGateway::OnPingRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_HANDSHAKE_RESPOND, Gate::Exactly(kHandshakeRespondSize),
         &NetGateway::OnHandshakeRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_ACCOUNT_VERIFY_RESPOND,
         Gate::AtLeast(kAccountVerifyRespondSize), &NetGateway::OnAccountVerifyRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_ACCOUNT_LOCKED_NOTIFY, Gate::AtLeast(1),
         &NetGateway::OnAccountLockedNotify},
        {GATEWAY_TO_CLIENT_PROTOCOL_CREATE_ROLE_RESPOND, Gate::AtLeast(kCreateRoleRespondSize),
         &NetGateway::OnCreateRoleRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_DELETE_ROLE_RESPOND, Gate::Exactly(kDeleteRoleRespondSize),
         &NetGateway::OnDeleteRoleRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_GIVEUP_QUEUE_RESPOND, Gate::Exactly(kGiveupQueueRespondSize),
         &NetGateway::OnGiveupQueueRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_LOGIN_GAME_RESPOND,
         Gate::Exactly(gateway::kLoginGameRespondSize), &NetGateway::OnLoginGameRespond},
        {GATEWAY_TO_CLIENT_PROTOCOL_KICK_ACCOUNT_NOTIFY, Gate::Exactly(kKickAccountNotifySize),
         &NetGateway::OnKickAccountNotify},
        {GATEWAY_TO_CLIENT_PROTOCOL_SYNC_ROLE_LIST, Gate::AtLeast(kSyncRoleListSize),
         &NetGateway::OnSyncRoleList},
        {GATEWAY_TO_CLIENT_PROTOCOL_SYNC_QUEUE_STATE, Gate::Exactly(kSyncQueueStateSize),
         &NetGateway::OnSyncQueueState},
        {GATEWAY_TO_CLIENT_PROTOCOL_SYNC_ERROR_CODE, Gate::Exactly(kSyncErrorCodeSize),
         &NetGateway::OnSyncErrorCode},
        {GATEWAY_TO_CLIENT_PROTOCOL_RENAME_RESPOND, Gate::AtLeast(kRenameRespondSize),
         &NetGateway::OnRenameRespond},
    };
    return kAnswers;
}

// Loads one packet into the shared reader, takes the id byte and lets the table choose the
// handler. The size handed to the gates is that of the whole packet, id included.
void NetGateway::ProcessPacket(const std::vector<uint8_t>& data) {
    // What a reset left of the closed session's queue belongs to no session.
    if (m_SessionClosedInPump || m_NetUtil == nullptr) {
        return;
    }
    if (!m_NetUtil->SetReadData(data.data(), static_cast<int64_t>(data.size()))) {
        return;
    }
    BinaryReader& br = m_NetUtil->m_ReadBr;
    uint8_t id = 0;
    br.ReadUInt8(id);
    // An id that is not in the table ends the session. Other outcomes of the dispatch leave it
    // open.
    if (DispatchAnswer(*this, Answers(), id, br, data.size()) == AnswerRoute::kUnknownId) {
        Reset();
    }
    m_NetUtil->ClearReadData();
}

// The answer brings back the time that the ping carried, so the difference to now is the round
// trip: sent 1000, now 1003 gives 3. If the clock was set back in between, the time stays 0 rather
// than wrapping to a huge unsigned number.
void NetGateway::OnPingRespond(BinaryReader& br, MsgLength) {
    uint32_t sent = 0;
    br.ReadUInt32(sent);
    m_PingTime = 0;
    uint32_t now = static_cast<uint32_t>(ZvTime::GetNowUnixTime());
    if (now >= sent) {
        m_PingTime = now - sent;
    }
}

void NetGateway::OnHandshakeRespond(BinaryReader& br, MsgLength) {
    uint8_t result = 0;
    br.ReadUInt8(result);
    if (result == GATEWAY_HANDSHAKE_RESULT_CODE_SUCCESS) {
        DataAnalytics::Ins().ReportFlowLogOnce(3, "gateway_handshake_success");
    }
    Fire(EVENT_TYPE_G_HandshakeResult, result);
}

void NetGateway::OnAccountVerifyRespond(BinaryReader& br, MsgLength) {
    uint32_t value = 0;
    br.ReadUInt32(value);
    // The result is the low byte of a four-byte field: 0x00000102 counts as 2.
    const int32_t result = static_cast<int32_t>(value & 0xFFu);
    switch (result) {
        case GATEWAY_ACCOUNT_VERIFY_RESULT_CODE_SUCCESS:
            // The list is emptied before the event so that listeners do not see roles from before,
            // and the role list sync fills it from nothing.
            m_RoleDataArray.clear();
            Fire(EVENT_TYPE_G_LoginSuccess);
            DataAnalytics::Ins().ReportFlowLogOnce(4, "account_verify_success");
            break;
        case GATEWAY_ACCOUNT_VERIFY_RESULT_CODE_ACCOUNT_ERROR:
        case GATEWAY_ACCOUNT_VERIFY_RESULT_CODE_PASSWORD_ERROR:
        case GATEWAY_ACCOUNT_VERIFY_RESULT_CODE_TIME_OUT:
        case GATEWAY_ACCOUNT_VERIFY_RESULT_CODE_FAILED:
            Fire(EVENT_TYPE_G_AccountVerifyResult, result);
            break;
        // An unknown code is logged and still reported like the known failures, so whoever waits
        // for the verdict gets one.
        default:
            ZvLog::Error("Invalid Account Verify Respond Code : " + std::to_string(result) + ".");
            Fire(EVENT_TYPE_G_AccountVerifyResult, result);
            break;
    }
}

void NetGateway::OnAccountLockedNotify(BinaryReader&, MsgLength) {
    Fire(EVENT_TYPE_G_AccountAlready);
}

// Each refusal has its own event and returns early. Success needs a whole role record after the
// result byte; the length gate asks for 2 bytes only, because a refusal carries no record.
void NetGateway::OnCreateRoleRespond(BinaryReader& br, MsgLength size) {
    uint8_t result = 0;
    br.ReadUInt8(result);
    switch (result) {
        case GATEWAY_CREATE_ROLE_RESULT_CODE_INVALID_ROLE_NAME:
            Fire(EVENT_TYPE_G_CreateRoleNameError, result);
            return;
        case GATEWAY_CREATE_ROLE_RESULT_CODE_ROLE_NAME_TOO_LONG:
            Fire(EVENT_TYPE_G_CreateRoleNameTooLong, result);
            return;
        case GATEWAY_CREATE_ROLE_RESULT_CODE_ROLE_NAME_TOO_SHORT:
            Fire(EVENT_TYPE_G_CreateRoleNameTooShort, result);
            return;
        case GATEWAY_CREATE_ROLE_RESULT_CODE_ROLE_NAME_ALREADY_EXIST:
            Fire(EVENT_TYPE_G_CreateRoleNameAlreadyExist, result);
            return;
        case GATEWAY_CREATE_ROLE_RESULT_CODE_SUCCESS:
            break;
        default:
            ZvLog::Error("Invalid Create Role Respond Code : " + std::to_string(result) + " .");
            Fire(EVENT_TYPE_G_CreateRoleResult, result);
            return;
    }
    if (size < kCreateRoleRespondSize + gateway::kRoleRecordSize) {
        ZvLog::Error("Invalid Role Data Created.");
        Fire(EVENT_TYPE_G_RoleDataError);
        return;
    }
    DataAnalytics& analytics = DataAnalytics::Ins();
    analytics.ReportFlowLogOnce(6, "create_role_success");
    if (NetClient* client = NetClient::Ins()) {
        client->m_IsCreateRole = true;
    }
    // The reader stands just after the result byte, where the record starts. The true marks the
    // role as newly created.
    uint32_t roleID = AddRole(true);
    Fire(EVENT_TYPE_G_CreateRoleSuccess, static_cast<int32_t>(roleID));
    // The analytics wrapper is told the role before the event that names it.
    analytics.SetPublicProperty("role_id", roleID);
    analytics.ClearLogProperty();
    const LoginHooks* flow = LoginHooks::Get();
    analytics.AddLogProperty("is_roll", flow == nullptr || flow->IsLoggedGame());
    analytics.ReportLog("create_role");
}

void NetGateway::OnDeleteRoleRespond(BinaryReader& br, MsgLength) {
    uint8_t result = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    br.ReadUInt8(result);
    br.ReadUInt32(first);
    br.ReadUInt32(second);
    if (result == GATEWAY_DELETE_ROLE_RESULT_CODE_SUCCESS) {
        Fire(EVENT_TYPE_G_SuccessDeleteRole, static_cast<int32_t>(first));
    } else if (result == GATEWAY_DELETE_ROLE_RESULT_CODE_DELAY) {
        // A delayed deletion passes both numbers on, an immediate one just the first.
        Fire(EVENT_TYPE_G_DelayDeleteRole, static_cast<int32_t>(first),
             static_cast<int32_t>(second));
    } else {
        ZvLog::Error("Invalid Delete Role Respond Code : " + std::to_string(result) + " .");
        Fire(EVENT_TYPE_G_DeleteRoleFailed);
    }
}

void NetGateway::OnGiveupQueueRespond(BinaryReader&, MsgLength) {
    Fire(EVENT_TYPE_G_GiveupQueueSuccess);
}

void NetGateway::OnLoginGameRespond(BinaryReader& br, MsgLength) {
    uint8_t result = 0;
    br.ReadUInt8(result);
    // Being queued is not an end: the connection stays up, since the queue position updates arrive
    // over it.
    if (result == GATEWAY_LOGIN_GAME_RESULT_CODE_ENQUEUE) {
        Fire(EVENT_TYPE_G_LoginGameResult, result);
        return;
    }
    if (result == GATEWAY_LOGIN_GAME_RESULT_CODE_SUCCESS) {
        OnLoginGameSuccess(br);
        return;
    }
    // Any result other than success or queueing closes the connection before the event. Codes
    // beyond the last known one are also logged but take the same path.
    Disconnect();
    if (result > GATEWAY_LOGIN_GAME_RESULT_CODE_SEARCH_MAP_ERROR) {
        ZvLog::Error("Invalid Login Game Respond Code : " + std::to_string(result) + " .");
    }
    Fire(EVENT_TYPE_G_LoginGameResult, result);
}

// Carries out the grant: reads it, wipes the buffers it came in, leaves the gateway, logs in to
// the messaging service and connects to the game server.
void NetGateway::OnLoginGameSuccess(BinaryReader& br) {
    uint32_t roleID = 0;
    std::string address;
    std::string userSig;
    uint32_t ip = 0;
    uint32_t port = 0;
    // The key is read straight into UtilManager's shared Guid. It is cleared first, so a grant
    // that breaks off early cannot leave the previous key in place.
    Guid& key = UtilManager::GetInstance()->m_Guid;
    key.Clear();
    // The && chain stops at the first field that fails, so the order here is the order of the
    // fields in the message.
    const bool read = br.ReadUInt32(roleID) &&
                      m_NetUtil->ReadTextTrim(gateway::kAddressWidth, address) &&
                      m_NetUtil->ReadTextTrim(gateway::kUserSigWidth, userSig) &&
                      br.ReadUInt32(ip) && br.ReadUInt32(port) && key.ReadGuid(&br);
    // The answer's signature and key go no further than the copies made above.
    ByteStream& payload = m_NetUtil->m_ReadMs;
    OPENSSL_cleanse(payload.Data(), static_cast<std::size_t>(payload.Length()));
    std::vector<uint8_t>& trimmed = m_NetUtil->m_ReadBytesTrimList;
    OPENSSL_cleanse(trimmed.data(), trimmed.size());
    trimmed.clear();
    // A grant that does not read names no game server to go to: like one without any address,
    // it ends here, and nothing of it is kept.
    if (!read) {
        key.Clear();
        Wipe(userSig);
        ZvLog::Error("Invalid Login Game data error.");
        return;
    }

    uint32_t serverID = 0;
    std::string serverName;
    NetClient* client = NetClient::Ins();
    // Server id and name are copied now because the role lives in m_RoleDataArray, which must not
    // be relied on once the session is closed below. For a role that is not in the list they stay
    // 0 and empty, and the client keeps its own values.
    if (const RoleData* role = GetRoleByID(roleID)) {
        serverID = role->m_ServerID;
        serverName = role->m_ServerName;
        if (client != nullptr) {
            client->m_ServerID = role->m_ServerID;
            client->m_ServerName = role->m_ServerName;
        }
    }
    SDK::Ins().ReportToInitServiceLog(roleID, std::to_string(roleID), 1, serverID, serverName);
    platform::sdk::CrashReporter::Instance().SetUserId(std::to_string(roleID) + "_" +
                                                       std::to_string(serverID));
    Disconnect();
    if (client != nullptr) {
        client->Disconnect();
    }
    SDK::Ins().IMSDKLogin(roleID, serverID, userSig);
    // The signature is of no further use here after the messaging login, so it does not wait for
    // the end of the function.
    Wipe(userSig);
    DataAnalytics& analytics = DataAnalytics::Ins();
    analytics.ReportFlowLogOnce(7, "connect_server");
    if (client != nullptr) {
        client->m_IsReportToLoginRoleLog = false;
    }
    analytics.SetLoginID(roleID);
    analytics.SetPublicProperty("role_id", roleID);
    // Fired before the game server is contacted: it reports the gateway's consent, and a
    // connection that cannot be started is reported afterwards by its own event.
    Fire(EVENT_TYPE_G_LoginGameSuccess, static_cast<int32_t>(roleID));
    // The text address wins; the numeric one is converted only when the text is empty.
    if (address.empty()) {
        address = UtilManager::IPToString(ip);
        if (address.empty()) {
            ZvLog::Error("Invalid Login Game ip error.");
            return;
        }
    }
    if (client == nullptr || !client->StartConnect(address, static_cast<int32_t>(port), roleID)) {
        Fire(EVENT_TYPE_G_ConnectServerError);
    }
}

void NetGateway::OnKickAccountNotify(BinaryReader&, MsgLength) {
    Fire(EVENT_TYPE_G_KickAccount);
}

// Roles arrive one per message, numbered from 1. With a count of 3, the messages with index 1, 2
// and 3 each add a role, and the third also fires the finished event. An account without roles
// gets count 0 and index 0: no record is read and the list is finished at once.
void NetGateway::OnSyncRoleList(BinaryReader& br, MsgLength size) {
    uint32_t count = 0;
    uint32_t index = 0;
    br.ReadUInt32(count);
    br.ReadUInt32(index);
    if (index != 0) {
        if (size < kSyncRoleListSize + gateway::kRoleRecordSize) {
            ZvLog::Error("Invalid Role Data Sync.");
            Fire(EVENT_TYPE_G_RoleDataError);
            return;
        }
        uint32_t roleID = AddRole(false);
        Fire(EVENT_TYPE_G_SyncRoleData, static_cast<int32_t>(roleID));
    }
    if (index == count) {
        Fire(EVENT_TYPE_G_SyncRoleDataFinished);
    }
}

void NetGateway::OnSyncQueueState(BinaryReader& br, MsgLength) {
    br.ReadUInt32(m_QueuePosition);
    Fire(EVENT_TYPE_G_SyncQueuePos);
}

void NetGateway::OnSyncErrorCode(BinaryReader& br, MsgLength) {
    uint8_t code = 0;
    br.ReadUInt8(code);
    // The session is closed before the event, so a listener that reconnects in response does not
    // have its new connection closed by this Reset.
    Reset();
    Fire(EVENT_TYPE_G_ErrorCode, code);
}

void NetGateway::OnRenameRespond(BinaryReader& br, MsgLength size) {
    uint8_t result = 0;
    uint32_t roleID = 0;
    br.ReadUInt8(result);
    br.ReadUInt32(roleID);
    // A record is expected only for a success on a role that is in the list; otherwise the result
    // alone is reported.
    if (result == GATEWAY_RENAME_ROLE_RESULT_CODE_SUCCESS && GetRoleByID(roleID) != nullptr) {
        if (size < kRenameRespondSize + gateway::kRoleRecordSize) {
            Fire(EVENT_TYPE_G_RoleDataError);
            return;
        }
        // The id is already listed, so this overwrites the entry with the new record rather than
        // adding one.
        AddRole(false);
    }
    Fire(EVENT_TYPE_G_RenameRoleResult, static_cast<int32_t>(roleID), result);
}

// Reads one role record from the shared reader, which must stand at its start, and adds it to the
// list or updates the entry with the same id. Ids therefore stay unique in the list. Returns the
// role id, or 0 when the record is cut short.
uint32_t NetGateway::AddRole(bool created) {
    BinaryReader& br = m_NetUtil->m_ReadBr;
    RoleData read;
    uint8_t canRename = 0;
    // Everything is read into a local first, so a record that breaks off halfway leaves the list
    // as it was. The skips step over parts of the record that are not kept here.
    bool ok = br.ReadUInt32(read.m_RoleID) &&
              m_NetUtil->ReadTextTrim(gateway::kAccountWidth, read.m_Account) &&
              m_NetUtil->ReadTextTrim(gateway::kRoleNameWidth, read.m_RoleName) &&
              br.Skip(gateway::kRoleGap1) && br.ReadUInt8(canRename) &&
              br.Skip(gateway::kRoleGap2) &&
              m_NetUtil->ReadTextTrim(gateway::kServerNameWidth, read.m_ServerName) &&
              br.ReadUInt32(read.m_ServerID);
    if (!ok) {
        return 0;
    }
    read.m_CanRename = canRename != 0;
    read.m_IsCreate = created;
    // A known role is updated in place, which keeps its index and any pointer to it valid;
    // push_back below may move the whole array.
    for (RoleData& role : m_RoleDataArray) {
        if (role.m_RoleID == read.m_RoleID) {
            role.m_Account = read.m_Account;
            role.m_RoleName = read.m_RoleName;
            role.m_CanRename = read.m_CanRename;
            role.m_ServerName = read.m_ServerName;
            role.m_ServerID = read.m_ServerID;
            role.m_IsCreate = read.m_IsCreate;
            return read.m_RoleID;
        }
    }
    m_RoleDataArray.push_back(read);
    return read.m_RoleID;
}

}  // namespace game
