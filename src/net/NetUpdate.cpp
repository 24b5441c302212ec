/*
 * Runs two request-and-answer exchanges with the version server, each on its own short connection.
 * StartConnect opens the connection, the key frame raises m_RequestHandshake on the worker thread,
 * and the next Update turns that flag into a request chosen by m_CheckVersionSuccess and
 * m_GetURLSuccess. The connection's Update delivers payloads to ProcessPacket, which picks a
 * handler by the id byte; the handler stores the results, closes the connection and tells
 * LoginHooks. For another gateway address, Reset must come first, then the new m_ServerID, then
 * StartConnect.
 */
#include "net/NetUpdate.h"

#include "core/Config.h"
#include "core/CoverScreen.h"
#include "core/LoginHooks.h"
#include "core/ZvLog.h"
#include "net/NetGateway.h"
#include "net/NetUtil.h"
#include "net/TcpEnDecode.h"
#include "services/DataAnalytics.h"

namespace game {

namespace {

// An answer ends the version-server exchange: its connection is no longer pumped.
void StopUpdating() {
    // Only the outcomes of the gateway-address answer come through here; the product check closes
    // its connection but leaves this switch as it is.
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->SetNetUpdateToUpdate(false);
    }
}

// A flag byte of an answer: true only when it is 1.
bool ReadFlag(BinaryReader& reader) {
    // The value starts at 0, so a failed read counts as false, as do bytes such as 2 or -1.
    int8_t value = 0;
    reader.ReadInt8(value);
    return value == 1;
}

}  // namespace

NetUpdate* NetUpdate::_Ins = nullptr;

NetUpdate::NetUpdate() {
    if (_Ins != nullptr) {
        ZvLog::Error("update instance is not null");
    }
    _Ins = this;
}

NetUpdate::~NetUpdate() {
    // The connection's worker calls back into this object; it stops before the members go.
    m_ConnClient.reset();
    // An instance that a newer one has replaced must not clear the newer one's pointer.
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

bool NetUpdate::Init(uint32_t version, const std::string& product) {
    // Both checks come before any assignment, so a refused call leaves the earlier settings,
    // results and connection untouched.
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
    m_NetUtil = NetUtil::GetInstance();
    // The old connection goes first because it was given a raw pointer to the codec that is
    // replaced below. With its worker gone, nothing can raise the handshake flag again after it is
    // cleared.
    m_ConnClient.reset();
    m_RequestHandshake = false;
    m_EnDecode = std::make_unique<TcpEnDecode>(this);
    m_ConnClient = m_ConnectionFactory(m_EnDecode.get(), this);
    return true;
}

// Closes but keeps the connection object, so StartConnect can use it again without another Init.
void NetUpdate::UnInit() {
    if (m_ConnClient != nullptr) {
        m_ConnClient->Close("update_exit");
    }
}

void NetUpdate::Reset() {
    // m_CheckVersionSuccess is kept on purpose of the sequence: with it true and this flag false,
    // the next key frame asks for a gateway address instead of repeating the product check.
    m_GetURLSuccess = false;
    m_ServerID = 0;
    m_ServerName.clear();
    if (m_ConnClient != nullptr) {
        m_ConnClient->Close("update_reset");
    }
}

void NetUpdate::StartConnect(const std::string& address, int32_t port) {
    m_ConnectAddress = address;
    m_ConnectPort = port;
    if (m_ConnClient != nullptr) {
        // Cleared before Connect, since the worker may raise it at any moment afterwards. A flag
        // left from the previous connection would send a request before the new key frame has
        // arrived.
        m_RequestHandshake = false;
        m_ConnClient->Connect(address, port);
    }
}

bool NetUpdate::IsConnected() const {
    return m_ConnClient != nullptr && m_ConnClient->IsConnected();
}

// Runs on the worker thread, so it only leaves a mark; the request itself is written in Update,
// because the shared writer in NetUtil belongs to the main thread.
void NetUpdate::SetHandshakeRequest(bool usable) {
    m_RequestHandshake = usable;
}

void NetUpdate::Update() {
    if (!IsConnected()) {
        return;
    }
    // The exchange takes the flag and clears it in one step, so one key frame leads to one request
    // and a raise from the worker is not lost between a read and a write.
    if (m_RequestHandshake.exchange(false)) {
        if (!m_CheckVersionSuccess) {
            DoCheckProductInfoRequest();
        } else if (!m_GetURLSuccess) {
            DoGetProductURLInfoRequest();
        } else {
            // Both results are already there, so no request is left for this connection. A caller
            // gets here by connecting again without Reset after an address was received.
            Disconnect();
            ZvLog::Error("update request protocol is error.");
            return;
        }
    }
    // A request that could not go out has closed the connection.
    if (IsConnected()) {
        m_ConnClient->Update();
    }
}

std::string NetUpdate::ProductText() const {
    return "version: " + std::to_string(m_Version) + ", product: " + m_Product;
}

// Needs a live m_ConnClient; both callers are reached only from Update, after its IsConnected
// check.
void NetUpdate::Send(std::vector<uint8_t> data) {
    m_ConnClient->Send(data);
}

void NetUpdate::DoCheckProductInfoRequest() {
    CoverScreen::SetStatus(Config::CS3);
    m_NetUtil->BeginWriteNetUpdateData(c2s_check_product_info_request);
    m_NetUtil->m_WriteBw.WriteUInt32(m_Version);
    m_NetUtil->m_WriteBw.WriteCountedText(m_Product);
    Send(m_NetUtil->GetWriteData());
}

void NetUpdate::DoGetProductURLInfoRequest() {
    // Zero means no server is chosen, which is also the state after Reset, so the id has to be set
    // before the key frame is handled.
    if (m_ServerID == 0) {
        Disconnect();
        ZvLog::Error("the update version or product or serverID error, version: " +
                     std::to_string(m_Version) + ", product:" + m_Product +
                     ", serverID:" + std::to_string(m_ServerID));
        return;
    }
    m_NetUtil->BeginWriteNetUpdateData(c2s_get_product_url_info_request);
    m_NetUtil->m_WriteBw.WriteUInt32(m_Version);
    m_NetUtil->m_WriteBw.WriteUInt32(m_ServerID);
    m_NetUtil->m_WriteBw.WriteCountedText(m_Product);
    Send(m_NetUtil->GetWriteData());
}

std::span<const AnswerRow<NetUpdate>> NetUpdate::Answers() {
    // The gate covers only the fixed start of an answer: 1 id byte, 2 port bytes and 1 result byte
    // make 4, and the product check adds one length byte for 5. Text lengths vary, so the handlers
    // check those themselves.
    static constexpr AnswerRow<NetUpdate> kAnswers[] = {
        {s2c_check_product_info_respond, LengthGate::AtLeast(kMinCheckProductInfoSize),
         &NetUpdate::OnCheckProductInfoRespond, &NetUpdate::OnCheckProductInfoProtocolError},
        {s2c_get_product_url_info_respond, LengthGate::AtLeast(kMinGetProductURLInfoSize),
         &NetUpdate::OnGetProductURLInfoRespond, &NetUpdate::OnGetProductURLInfoProtocolError},
    };
    return kAnswers;
}

void NetUpdate::ProcessPacket(const std::vector<uint8_t>& data) {
    NetUtil& util = *m_NetUtil;
    uint8_t id = 0;
    if (!util.SetReadData(data) || !util.m_ReadBr.ReadUInt8(id)) {
        // An empty payload names no message at all.
        Disconnect();
        // The reader is shared with the other server clients, so each way out of this method
        // empties it.
        util.ClearReadData();
        ZvLog::Error("update process data is error: empty payload");
        return;
    }
    if (DispatchAnswer(*this, Answers(), id, util.m_ReadBr, data.size()) ==
        AnswerRoute::kUnknownId) {
        Disconnect();
        util.ClearReadData();
        ZvLog::Error("update process data is error: " + std::to_string(id));
        return;
    }
    util.ClearReadData();
}

void NetUpdate::OnCheckProductInfoProtocolError() {
    Disconnect();
    ZvLog::Error("the check product info protocol error, " + ProductText());
}

void NetUpdate::OnCheckProductInfoRespond(BinaryReader& reader, MsgLength) {
    uint16_t port = 0;
    int8_t result = 0;
    // The port stands before the result on the wire, so it is read even when the answer turns out
    // to be a refusal.
    reader.ReadUInt16(port);
    reader.ReadInt8(result);
    // A refusal leaves m_CheckVersionSuccess false, so the key frame of the next connection asks
    // for the product check again.
    if (result != 1) {
        ZvLog::Error("the check product info failed, " + ProductText());
        Disconnect();
        CoverScreen::SetStatus(Config::CS4);
        if (LoginHooks* flow = LoginHooks::Get()) {
            flow->CheckProductInfoFailed();
        }
        return;
    }
    // Both lengths are checked against what the answer holds before anything is taken from it:
    // a negative length, or texts, separators and flags running past the end, are a broken
    // answer and leave every result as it was.
    int8_t rootLength = -1;
    int8_t gatewayLength = -1;
    // The sum is both texts, one separator byte after each and four flag bytes. With lengths 10
    // and 9 that is 10 + 1 + 9 + 1 + 4 = 25, so 24 remaining bytes are refused.
    if (!reader.ReadInt8(rootLength) || !reader.ReadInt8(gatewayLength) || rootLength < 0 ||
        gatewayLength < 0 ||
        reader.Remaining() < int64_t{rootLength} + 1 + int64_t{gatewayLength} + 1 + 4) {
        OnCheckProductInfoProtocolError();
        return;
    }
    std::string baseURL;
    std::string gatewayAddress;
    // The return values need no test: an int8_t length is at most 127, below the trim limit of
    // 1024, and the check above covers the end. A text cut short by a 0 byte still moves the
    // reader to the end of its field, so Skip lands on the separator.
    m_NetUtil->ReadTextTrim(rootLength, baseURL);
    reader.Skip(1);
    m_NetUtil->ReadTextTrim(gatewayLength, gatewayAddress);
    reader.Skip(1);
    m_CheckVersionSuccess = true;
    m_GatewayPort = port;
    m_BaseURL = baseURL;
    m_GatewayAddress = gatewayAddress;
    // The four flags are read in wire order, so these lines cannot be rearranged.
    m_Enable = ReadFlag(reader);
    m_HasUpdate = ReadFlag(reader);
    m_IsIOSRedeem = ReadFlag(reader);
    m_IsAudit = ReadFlag(reader);
    if (m_IsAudit) {
        DataAnalytics::Ins().StopSDK();
    }
    // Closed before the hook runs; closing afterwards would cut a connection that the hook had
    // opened.
    Disconnect();
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->CheckProductInfoSuccess();
    }
}

std::string NetUpdate::ServerText() const {
    return ProductText() + ", serverID:" + std::to_string(m_ServerID);
}

void NetUpdate::FailGetProductURLInfo(const std::string& line) {
    ZvLog::Error(line);
    Disconnect();
    StopUpdating();
}

void NetUpdate::OnGetProductURLInfoProtocolError() {
    FailGetProductURLInfo("the get product url info protocol error, " + ServerText());
}

void NetUpdate::OnGetProductURLInfoRespond(BinaryReader& reader, MsgLength) {
    uint16_t port = 0;
    int8_t result = 0;
    reader.ReadUInt16(port);
    reader.ReadInt8(result);
    if (result != 1) {
        FailGetProductURLInfo("the get product url info failed, " + ServerText());
        return;
    }
    // The address length is checked against the answer before the address is read.
    int8_t length = -1;
    // A length of 12 with 11 bytes remaining is refused, while 0 passes and gives an empty
    // address.
    if (!reader.ReadInt8(length) || length < 0 || reader.Remaining() < length) {
        OnGetProductURLInfoProtocolError();
        return;
    }
    std::string address;
    m_NetUtil->ReadTextTrim(length, address);
    m_GetURLSuccess = true;
    m_GatewayPort = port;
    m_GatewayAddress = address;
    Disconnect();
    StopUpdating();
    if (NetGateway::Ins() != nullptr) {
        // Only the server's id and name are copied; the address and port stay in this object. This
        // comes before the success hook so that a login started there verifies against the chosen
        // server.
        NetGateway::Ins()->m_ServerID = m_ServerID;
        NetGateway::Ins()->m_ServerName = m_ServerName;
    }
    DataAnalytics::Ins().SetPublicProperty("server_id", m_ServerID);
    DataAnalytics::Ins().SetPublicProperty("server_name", m_ServerName);
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GetProductURLInfoSuccess();
    }
}

}  // namespace game
