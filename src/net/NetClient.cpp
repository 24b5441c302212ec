/*
 * Runs the client's session with the game server: connecting, handshakes, pings, requests and the
 * splitting of received payloads into messages. Update is the pump: while connected it answers a
 * raised handshake flag, lets the transport deliver its payloads to ProcessPacket and pings; while
 * disconnected it only pings, and only in the game, and that ping is what starts a reconnect
 * through CheckSocketConnectState. Outgoing messages share one write buffer in m_NetUtil, so each
 * is begun, filled and sent before the next begins. The handshake flag is raised on the
 * transport's worker thread and taken with an atomic exchange.
 */
#include "net/NetClient.h"

#include <algorithm>

#include "core/ClientWorld.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "core/ZvTime.h"
#include "net/NetGateway.h"
#include "net/NetUtil.h"
#include "net/TcpEnDecode.h"
#include "net/UtilManager.h"

namespace game {

namespace {

uint32_t NowSeconds() {
    return static_cast<uint32_t>(ZvTime::GetNowUnixTime());
}

// The number of UTF-8 characters (lead bytes) of a text.
std::size_t Utf8Length(const std::string& text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and they
    // are not counted: a two-byte letter counts once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

NetClient* NetClient::_Ins = nullptr;

NetClient::NetClient() {
    if (_Ins != nullptr) {
        ZvLog::Error("net client instance is not null");
    }
    _Ins = this;
}

NetClient::~NetClient() {
    // The connection's worker must stop before the codec and this owner go.
    m_ConnClient.reset();
    // An instance that a later one has replaced must not clear the later one's pointer.
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

void NetClient::ClearSession() {
    m_SocketConnectState = SOCKET_STATE::Invalid;
    m_NextConnectTime = 0;
    m_NextPingTime = 0;
    m_StartConn = false;
    m_IsCreateRole = false;
}

bool NetClient::Init() {
    m_NetUtil = NetUtil::GetInstance();
    m_NetClientMsg = std::make_unique<NetClientMsg>(this);
    m_NetClientMsg->Init();
    // The old transport holds a pointer to the old codec, which the next assignment destroys, so
    // the transport has to go first.
    m_ConnClient.reset();
    m_TcpEnDecode = std::make_unique<TcpEnDecode>(this);
    m_ConnClient = m_ConnectionFactory(m_TcpEnDecode.get(), this);
    ClearSession();
    return true;
}

// Closes the connection but keeps the transport, codec and message objects, which live until the
// next Init or the destructor.
void NetClient::UnInit() {
    if (m_NetClientMsg) {
        m_NetClientMsg->UnInit();
    }
    Close("client_exit");
    ClearSession();
}

void NetClient::Close(const std::string& reason) {
    if (m_ConnClient) {
        m_ConnClient->Close(reason);
    }
}

// Keeps the role id, address and port, which ReConnect needs afterwards. Clearing m_StartConn
// makes the next handshake of a known role the reconnect kind.
void NetClient::Reset() {
    Close("client_reset");
    m_StartConn = false;
    m_SocketConnectState = SOCKET_STATE::Invalid;
    m_NextConnectTime = 0;
    m_NextPingTime = 0;
}

bool NetClient::StartConnect(const std::string& address, int32_t port, uint32_t roleID) {
    if (address.empty() || port <= 0) {
        ZvLog::Error("client start connect error");
        return false;
    }
    m_RoleID = roleID;
    m_ConnectAddress = address;
    m_ConnectPort = port;
    // Tells Update to answer the key frame with the first handshake, not the reconnect one; it has
    // to be set before the connection can raise the flag.
    m_StartConn = true;
    Connect(address, port);
    return true;
}

void NetClient::Connect(const std::string& address, int32_t port) {
    if (address.empty() || port <= 0) {
        ZvLog::Error("client connect error");
        return;
    }
    if (m_ConnClient) {
        m_ConnClient->Connect(address, port);
    }
}

void NetClient::ReConnect() {
    if (m_ConnectAddress.empty() || m_ConnectPort <= 0) {
        ZvLog::Error("client reconnect error");
        return;
    }
    Reset();
    Connect(m_ConnectAddress, m_ConnectPort);
}

// Sends the message last built in m_NetUtil. With ischeck the session must already be established;
// handshakes pass false because Reset leaves the state Invalid, which the check refuses.
bool NetClient::Send(bool ischeck) {
    if (ischeck && !CheckSocketValid()) {
        return false;
    }
    std::vector<uint8_t> data = m_NetUtil->GetWriteData();
    return m_ConnClient && m_ConnClient->Send(data);
}

bool NetClient::IsConnected() const {
    return m_ConnClient && m_ConnClient->IsConnected();
}

bool NetClient::CheckSocketValid() const {
    return IsConnected() && (m_SocketConnectState == SOCKET_STATE::ConnectSuccess ||
                             m_SocketConnectState == SOCKET_STATE::ReconnectSuccess);
}

// True only if the session is usable right now. Otherwise it may start a recovery, yet still
// returns false even when that begins well, so the caller has to try again later. Without a player
// in the world nothing is attempted.
bool NetClient::CheckSocketConnectState() {
    if (CheckSocketValid()) {
        return true;
    }
    ClientWorld* world = ClientWorld::Current();
    if (world == nullptr || world->GetClientPlayerID() == 0) {
        return false;
    }
    WindowSink::Show(UI_WND::WT_ConnectServerPanel);
    const uint32_t now = NowSeconds();
    if (now < m_NextConnectTime) {
        return false;
    }
    if (m_RoleID == 0) {
        Disconnect();
        // The connection test comes first so that the flag is consumed only when a handshake can
        // go out on the live connection; in the other case a new connection is opened.
        ZvLog::Error("the roleid is null.");
    } else if (IsConnected() && m_RequestHandshake.exchange(false)) {
        DoHandshakeReconnectRequest();
    } else {
        ReConnect();
    }
    // Must stay after ReConnect, whose Reset puts this time back to 0; set earlier, the pause
    // between attempts would be lost.
    m_NextConnectTime = now + kReconnectInterval;
    return false;
}

void NetClient::RetryConnectReset() {
    if (ClientWorld* world = ClientWorld::Current()) {
        world->ResetSession();
    }
}

// Ends both connections and resets the session and the parked requests before the gateway connects
// again, so the new login does not start on top of the old state.
void NetClient::RestartSession() {
    if (NetGateway::Ins() != nullptr) {
        NetGateway::Ins()->Disconnect();
    }
    Disconnect();
    RetryConnectReset();
    ResetCacheSend();
    if (NetGateway::Ins() != nullptr) {
        NetGateway::Ins()->ReConnect();
    }
}

void NetClient::RetrySendCacheProto() {
    if (m_NetClientMsg) {
        m_NetClientMsg->RetrySendCacheProto();
    }
}

void NetClient::ResetCacheSend() {
    if (m_NetClientMsg) {
        m_NetClientMsg->ResetCacheSend();
    }
}

// Runs on the connection's worker thread, so it touches nothing but the atomic flag; the handshake
// itself is sent from Update or CheckSocketConnectState.
void NetClient::SetHandshakeRequest(bool usable) {
    m_RequestHandshake.store(usable);
}

void NetClient::Update() {
    if (!IsConnected()) {
        // Nothing else notices a connection that the server closed while no request is made;
        // outside the game the check touches nothing.
        int32_t level = 0;
        ClientWorld* world = ClientWorld::Current();
        if (world != nullptr && world->GetClientPlayerLevel(level)) {
            PingStep();
        }
        return;
    }
    // The exchange takes the flag and clears it in one step, so one key frame leads to one
    // handshake. Role 7 after StartConnect sends the first kind; role 7 after ReConnect, with
    // m_StartConn cleared, sends the reconnect kind.
    if (m_RequestHandshake.exchange(false)) {
        if (m_RoleID == 0 || m_StartConn) {
            DoHandshakeRequest();
        } else {
            DoHandshakeReconnectRequest();
        }
    }
    m_ConnClient->Update();
    PingStep();
}

void NetClient::PingStep() {
    const uint32_t now = NowSeconds();
    if (now > m_NextPingTime) {
        // Set before the ping because DoPingSignal can end in Reset, which returns it to 0. The
        // next step is then due at once, and m_NextConnectTime alone spaces the attempts.
        m_NextPingTime = now + kPingInterval;
        DoPingSignal();
    }
}

// Walks a payload that may hold several messages back to back. Each starts with a little-endian
// uint16 id whose table row gives its size; an error in the framing ends the walk, since the start
// of the next message can no longer be known.
void NetClient::ProcessPacket(const std::vector<uint8_t>& data) {
    if (data.empty() || !m_NetClientMsg) {
        return;
    }
    // Each message is loaded into the reader on its own, so a handler reads only inside its
    // message: one that reads too far fails alone and the next message starts where it should.
    const std::size_t n = data.size();
    std::size_t p = 0;
    while (p < n) {
        const std::size_t r = n - p;
        if (r < 2) {
            ZvLog::Error("read protocol id error left length:" + std::to_string(r));
            break;
        }
        const auto id = static_cast<uint16_t>(data[p] | data[p + 1] << 8);
        const NetClientMsgObj* obj = m_NetClientMsg->GetMsgObj(id);
        if (obj == nullptr) {
            ZvLog::Error("unregister protocol : " + std::to_string(id) +
                         " left length:" + std::to_string(r));
            break;
        }
        MsgLength size = obj->m_Size;
        std::size_t header = 2;
        // A table size of 0 marks a variable message that carries its own uint16 total after the
        // id: a field of 0A 00 means 10 bytes, 4 of header and 6 of body.
        if (size == 0) {
            if (r < 4) {
                ZvLog::Error("read protocol : " + std::to_string(id) +
                             " size error left length:" + std::to_string(r));
                break;
            }
            size = static_cast<std::size_t>(data[p + 2] | data[p + 3] << 8);
            header = 4;
            // A length that does not even cover its own id and length field would have the
            // dispatch read the same bytes again as the next message.
            if (size < header) {
                ZvLog::Error("protocol : " + std::to_string(id) +
                             " invalid size:" + std::to_string(size));
                break;
            }
        }
        if (size > r) {
            ZvLog::Error("protocol : " + std::to_string(id) + " size:" + std::to_string(size) +
                         " over left length:" + std::to_string(r));
            break;
        }
        if (obj->m_RecvDataCallBack != nullptr) {
            m_NetUtil->SetReadData(data.data() + p, static_cast<int64_t>(size));
            m_NetUtil->SetReadPos(static_cast<int64_t>(header));
            obj->m_RecvDataCallBack(*this, m_NetUtil->m_ReadBr);
            if (m_NetUtil->m_ReadBr.Failed()) {
                ZvLog::Error("read protocol : " + std::to_string(id) + " " + obj->m_Name +
                             " past its size:" + std::to_string(size));
            }
        } else {
            m_NetClientMsg->ReportNoHandler(id);
        }
        // Advances by the declared size, however much the handler read.
        p += size;
    }
    // Every break above also ends here, so the reader is cleared after a payload that was cut
    // short.
    m_NetUtil->ClearReadData();
}

bool NetClient::DoHandshakeRequest() {
    m_NetUtil->BeginWriteNetClientData(c2s_handshake_request);
    m_NetUtil->m_WriteBw.WriteUInt32(m_RoleID);
    UtilManager::GetInstance()->m_Guid.WriteGuid(&m_NetUtil->m_WriteBw);
    return Send(false);
}

bool NetClient::DoHandshakeReconnectRequest() {
    // The account and its login token go to the game server because its protocol asks for
    // them; they are never written to the log.
    std::string account;
    std::string password;
    if (NetGateway* gateway = NetGateway::Ins()) {
        account = gateway->m_Account;
        password = gateway->m_Password;
    }
    // Tested before the message is begun, so a refusal leaves the write buffer alone. Both lengths
    // must fit a uint8 after 1 is added for the terminator.
    if (account.size() >= kMaxAccountBytes || password.size() >= kMaxAccountBytes) {
        ZvLog::Error("handshake reconnect length error.");
        return false;
    }
    BinaryWriter& w = m_NetUtil->m_WriteBw;
    m_NetUtil->BeginWriteNetClientData(c2s_handshake_reconnect_request);
    w.WriteUInt32(m_RoleID);
    UtilManager::GetInstance()->m_Guid.WriteGuid(&w);
    // Both counts come before both texts, so WriteCountedText, which puts a count directly before
    // its text, does not fit here. An account of 5 bytes is counted as 6; without a gateway both
    // texts are empty and counted as 1.
    w.WriteUInt8(static_cast<uint8_t>(account.size() + 1));
    w.WriteUInt8(static_cast<uint8_t>(password.size() + 1));
    w.WriteTerminatedText(account);
    w.WriteTerminatedText(password);
    return Send(false);
}

bool NetClient::DoPingSignal() {
    // This check makes the ping double as the reconnect timer: on a lost session it starts the
    // recovery and no ping is sent.
    if (!CheckSocketConnectState()) {
        return false;
    }
    m_NetUtil->BeginWriteNetClientData(c2s_ping_signal);
    m_NetUtil->m_WriteBw.WriteUInt32(NowSeconds());
    return Send(true);
}

void NetClient::ParkRequest(const NetClientMsg::ClientMsgRow& row, std::span<const int32_t> params,
                            const std::string& text) {
    // The cache takes exactly five numbers: {10, 20} is parked as 10, 20, 0, 0, 0, and values
    // after the fifth are dropped.
    std::array<int32_t, 5> p{};
    std::string parkedText = text;
    if (row.m_ID == c2s_request_log_ad_action) {
        // The advertisement log is parked by its id alone: the replay drops it anyway.
        parkedText.clear();
    } else {
        std::copy_n(params.begin(), std::min(params.size(), p.size()), p.begin());
    }
    m_NetClientMsg->CacheSend(row.m_ID, p[0], p[1], p[2], p[3], p[4], parkedText);
}

// Sends a request as its table row describes it: the body text is parsed into fields, the fields'
// limits are checked, then the fields are written in order. False also covers a request that was
// parked for later.
bool NetClient::DoRequest(SCLIENT_SERVER_PROTOCOL id, std::span<const int32_t> params,
                          const std::string& text, bool isCheckState) {
    const NetClientMsg::ClientMsgRow* row = NetClientMsg::GetClientMessage(id);
    std::vector<NetClientMsg::BodyField> fields;
    if (row == nullptr || row->m_Body == nullptr || std::string_view(row->m_Body) == "custom" ||
        !NetClientMsg::ParseBody(row->m_Body == std::string_view("nothing") ? "" : row->m_Body,
                                 fields)) {
        ZvLog::Error("no request sender for protocol : " + std::to_string(id));
        return false;
    }
    // Such a row counts as done without sending and without looking at the connection.
    if (std::string_view(row->m_Body) == "nothing") {
        return true;
    }
    if (!CheckSocketConnectState()) {
        // Only rows with a storing cache column are kept, and only if the caller passes
        // isCheckState; otherwise the request is dropped. Parking happens before the text limits
        // below are tested.
        const bool parks = row->m_Cache == NetClientMsg::CacheColumn::kStored ||
                           row->m_Cache == NetClientMsg::CacheColumn::kStoredNotReplayed;
        if (parks && isCheckState && m_NetClientMsg) {
            ParkRequest(*row, params, text);
        }
        return false;
    }
    using Kind = NetClientMsg::BodyField::Kind;
    // All limits are checked before the first byte is written, so a refused text leaves no
    // half-built message. A fixed text normally keeps one byte for its 0: width 32 takes 31 bytes,
    // or 32 with m_FullWidth.
    for (const NetClientMsg::BodyField& f : fields) {
        const bool refused =
            (f.m_Kind == Kind::kNonEmpty && text.empty()) ||
            (f.m_Kind == Kind::kBytesMax && text.size() > static_cast<std::size_t>(f.m_Value)) ||
            (f.m_Kind == Kind::kCharsMax &&
             Utf8Length(text) > static_cast<std::size_t>(f.m_Value)) ||
            (f.m_Kind == Kind::kFixedText &&
             text.size() > static_cast<std::size_t>(f.m_Value) - (f.m_FullWidth ? 0 : 1));
        if (refused) {
            return false;
        }
    }
    BinaryWriter& w = m_NetUtil->m_WriteBw;
    m_NetUtil->BeginWriteNetClientData(id);
    for (const NetClientMsg::BodyField& f : fields) {
        // A negative m_Arg selects the row's constant, otherwise it indexes params, and a missing
        // parameter is sent as 0: m_Arg 1 gives 9 for {7, 9} and 0 for {7}.
        const int64_t v = f.m_Arg < 0 ? f.m_Value
                          : static_cast<std::size_t>(f.m_Arg) < params.size()
                              ? params[static_cast<std::size_t>(f.m_Arg)]
                              : 0;
        switch (f.m_Kind) {
            case Kind::kUInt8:
                w.WriteUInt8(static_cast<uint8_t>(v));
                break;
            case Kind::kUInt16:
                w.WriteUInt16(static_cast<uint16_t>(v));
                break;
            case Kind::kUInt32:
                w.WriteUInt32(static_cast<uint32_t>(v));
                break;
            case Kind::kInt32:
                w.WriteInt32(static_cast<int32_t>(v));
                break;
            case Kind::kFixedText:
                // Cannot be refused here, as the loop above has already limited the text to the
                // width.
                w.WriteFixedText(text, static_cast<std::size_t>(f.m_Value));
                break;
            case Kind::kTerminatedText:
                w.WriteTerminatedText(text);
                break;
            // These kinds are limits only and put nothing on the wire.
            case Kind::kNonEmpty:
            case Kind::kBytesMax:
            case Kind::kCharsMax:
                break;
        }
    }
    return Send(true);
}

bool NetClient::SendIdList(SCLIENT_SERVER_PROTOCOL id, std::span<const uint32_t> ids) {
    // An empty list is refused first, so it cannot set off a reconnect. Ids 4 and 9 are sent as
    // the count 2 and two uint32 values.
    if (ids.empty() || !CheckSocketConnectState()) {
        return false;
    }
    m_NetUtil->BeginWriteNetClientData(id);
    m_NetUtil->m_WriteBw.WriteUInt8(static_cast<uint8_t>(ids.size()));
    for (uint32_t v : ids) {
        m_NetUtil->m_WriteBw.WriteUInt32(v);
    }
    return Send(true);
}

}  // namespace game
