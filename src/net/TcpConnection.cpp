/*
 * Runs one TCP connection as a chain of asynchronous steps, each started by the one before.
 * Connect resets the state under m_ReadLock, resolves and opens a socket on the calling thread,
 * then starts the connect; OnConnect starts the first read, and each successful OnRead decodes its
 * bytes, queues the payloads and starts the next read. The worker doesn't close the socket on an
 * error: it records the failure and starts no further read, and the next Update closes. Where
 * locks nest, m_ReadLock is taken first, then m_QueueLock or m_ErrorLock; new code must keep that
 * order to avoid a deadlock.
 */
#include "net/TcpConnection.h"

#include <utility>

#include "core/ZvLog.h"

namespace game {

namespace {
// The socket was closed under a pending operation: a quiet end, not a failure.
bool IsDisposed(const std::error_code& ec) {
    return ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor;
}
}  // namespace

std::unique_ptr<ITcpConnection> MakeTcpConnection(ITcpEnDecode* enDecode, INet* net) {
    return std::make_unique<TcpConnection>(enDecode, net);
}

TcpConnection::TcpConnection(ITcpEnDecode* enDecode, INet* net)
    : m_Io(std::make_shared<asio::io_context>()),
      m_WorkGuard(asio::make_work_guard(*m_Io)),
      m_ReceiveMs(m_ReceiveSize),
      m_TcpEnDecode(enDecode),
      m_Net(net) {
    // The work guard keeps run() from returning while no operation is pending, so the thread is
    // still there for the first Connect. The lambda holds its own reference to the context.
    m_Worker = std::thread([io = m_Io] { io->run(); });
}

TcpConnection::~TcpConnection() {
    // Closing must come before the join: a read still pending would keep run() from returning, and
    // the join would wait on it.
    if (m_TcpClient) {
        m_TcpClient->Close();
        m_TcpClient.reset();
    }
    // Every socket is closed now, so the aborted completions run out and the worker stops.
    m_WorkGuard.reset();
    // Completions capture this, so the members must stay alive until the worker has ended.
    if (m_Worker.joinable()) {
        m_Worker.join();
    }
}

bool TcpConnection::IsConnected() {
    return m_TcpClient && m_TcpClient->IsConnected();
}

std::string TcpConnection::GetErrorReason() const {
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    return m_ErrorReason;
}

// Text and code change under one lock, text first, so whoever sees the new code and then asks
// GetErrorReason gets the text that goes with it.
void TcpConnection::RecordFailure(TcpConnFailState code, std::string reason) {
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    m_ErrorReason = std::move(reason);
    m_ErrorCode.store(code);
}

void TcpConnection::ClearFailure() {
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    m_ErrorCode.store(TcpConnFailState::None);
    m_ErrorReason.clear();
}

std::optional<asio::ip::tcp::endpoint> TcpConnection::Resolve(const std::string& address,
                                                              int32_t port) {
    if (port < 0 || port > 65535) {
        ZvLog::Warning("tcp connect error:invalid port " + std::to_string(port));
        return std::nullopt;
    }
    auto portNumber = static_cast<asio::ip::port_type>(port);
    std::error_code ec;
    // A numeric address is used directly; only a name goes on to the resolver, whose lookup blocks
    // the calling thread.
    asio::ip::address numeric = asio::ip::make_address(address, ec);
    if (!ec) {
        return asio::ip::tcp::endpoint(numeric, portNumber);
    }
    asio::ip::tcp::resolver resolver(*m_Io);
    auto results = resolver.resolve(address, std::to_string(port), ec);
    if (ec) {
        ZvLog::Warning("tcp connect error:" + ec.message());
        return std::nullopt;
    }
    if (results.empty()) {
        ZvLog::Warning("tcp connect error:" +
                       asio::error::make_error_code(asio::error::host_not_found).message());
        return std::nullopt;
    }
    // Only the first result is tried; Connect doesn't fall back to the others.
    return results.begin()->endpoint();
}

void TcpConnection::Connect(const std::string& address, int32_t port) {
    std::shared_ptr<TcpClient> previous;
    int64_t index = 0;
    {
        std::lock_guard<std::mutex> readLock(m_ReadLock);
        m_TcpEnDecode->ResetConnectKey();
        m_Address = address;
        m_Port = port;
        m_EncodeMs.Clear();
        m_DecodeMs.Clear();
        m_DecodeBr.Reset();
        // Payloads of an earlier attempt belong to its session, never to this one.
        {
            std::lock_guard<std::mutex> queueLock(m_QueueLock);
            m_ReciveQueue.clear();
        }
        // fetch_add returns the old value, so the first attempt gets 0 + 1 = 1. From here on,
        // completions carrying a lower index are ignored.
        index = m_ConnectIndex.fetch_add(1) + 1;
        m_BytesSent = 0;
        m_BytesReceived = 0;
        m_Connecting = false;
        ClearFailure();
        // Moving the pointer out leaves m_TcpClient null, so a Connect that fails below ends as
        // not connected instead of holding the old socket.
        previous = std::move(m_TcpClient);
    }
    if (previous) {
        previous->Close();
    }

    auto endpoint = Resolve(address, port);
    // A failed lookup or open is only logged: the error code stays None and m_Connecting stays
    // false.
    if (!endpoint) {
        return;
    }
    std::error_code ec;
    auto client = TcpClient::Open(m_Io, endpoint->protocol(), ec);
    if (!client) {
        ZvLog::Warning("tcp connect error:" + ec.message());
        return;
    }
    m_TcpClient = client;
    // Set before the connect starts, because the worker may run OnConnect and clear the flag
    // before AsyncConnect returns here.
    m_Connecting = true;
    TcpClientState state(client, index);
    client->AsyncConnect(*endpoint,
                         [this, state](std::error_code result) { OnConnect(state, result); });
}

void TcpConnection::ReConnect() {
    // Connect gets a reference to m_Address itself, so its assignment there is a self-assignment,
    // which leaves the string unchanged.
    Connect(m_Address, m_Port);
}

bool TcpConnection::IsCurrent(const TcpClientState& state) const {
    const auto& client = state.GetTcpClient();
    // If attempt 1 completes after a second Connect, 1 != 2 rejects it. Close doesn't advance the
    // index, so IsClosed is what rejects completions after a plain Close.
    return client && state.GetConnectIndex() == m_ConnectIndex.load() && !client->IsClosed();
}

void TcpConnection::OnConnect(const TcpClientState& state, std::error_code ec) {
    std::lock_guard<std::mutex> readLock(m_ReadLock);
    if (!IsCurrent(state)) {
        return;
    }
    m_Connecting = false;
    if (!ec) {
        // Must precede StartRead: OnRead drops its result when the client isn't marked connected.
        state.GetTcpClient()->SetConnected(true);
        StartRead(state);
        return;
    }
    if (IsDisposed(ec)) {
        ZvLog::Warning("tcp network disconnect1 : " + ec.message());
        return;
    }
    ZvLog::Error("tcp network connect error : " + ec.message());
    RecordFailure(TcpConnFailState::ConnectFailed,
                  std::string(kConnectFailedReason) + ec.message());
}

void TcpConnection::StartRead(const TcpClientState& state) {
    state.GetTcpClient()->AsyncRead(
        asio::buffer(m_ReceiveMs),
        [this, state](std::error_code ec, std::size_t received) { OnRead(state, ec, received); });
}

void TcpConnection::OnRead(const TcpClientState& state, std::error_code ec, std::size_t received) {
    std::lock_guard<std::mutex> readLock(m_ReadLock);
    if (!IsCurrent(state) || !state.GetTcpClient()->IsConnected()) {
        return;
    }
    if (ec == asio::error::eof || (!ec && received == 0)) {
        RecordFailure(TcpConnFailState::RecvFailed, kRecvClosedReason);
        return;
    }
    if (ec) {
        if (IsDisposed(ec)) {
            ZvLog::Warning("tcp network disconnect2 : " + ec.message());
            return;
        }
        ZvLog::Error("tcp network disconnect : " + ec.message());
        RecordFailure(TcpConnFailState::RecvFailed, kRecvErrorReason);
        return;
    }
    // Decode leaves an unfinished frame at the start of the stream, so new bytes go behind it:
    // with 5 bytes left over and 100 received, the next Decode sees 105.
    m_DecodeMs.SetPosition(m_DecodeMs.Length());
    m_DecodeMs.Write({m_ReceiveMs.data(), received});
    bool decoded = m_TcpEnDecode->Decode(m_DecodeBr, [this](std::vector<uint8_t>&& payload) {
        std::lock_guard<std::mutex> queueLock(m_QueueLock);
        m_ReciveQueue.push_back(TcpRecvDataInfo{std::move(payload), TcpRecvDataType::Message});
    });
    // Added after Decode has queued the payloads, so a reader that sees the new count can rely on
    // them having been queued.
    m_BytesReceived += received;
    if (!decoded) {
        // The owner's next pump closes the connection; without a client player nothing else
        // would tell that the session ended here.
        ZvLog::Warning(std::string(kParseFailedReason) + ": " + m_TcpEnDecode->GetDecodeError() +
                       "; closing the connection to " + m_Address + ":" + std::to_string(m_Port));
        RecordFailure(TcpConnFailState::ParseFailed, kParseFailedReason);
        return;
    }
    // The next read reuses m_ReceiveMs, so it may start only once these bytes have been copied
    // into m_DecodeMs.
    StartRead(state);
}

void TcpConnection::Update() {
    // A recorded failure takes precedence over the queue: payloads still waiting are not handed
    // on, and the next Connect clears them.
    if (m_ErrorCode.load() != TcpConnFailState::None) {
        Close(GetErrorReason());
        return;
    }
    while (true) {
        TcpRecvDataInfo info;
        {
            std::lock_guard<std::mutex> queueLock(m_QueueLock);
            if (m_ReciveQueue.empty()) {
                return;
            }
            // The payload is taken out under the lock but processed outside it, so the worker can
            // go on queueing and ProcessPacket may itself call GetQueueCount or Connect without
            // deadlock.
            info = std::move(m_ReciveQueue.front());
            m_ReciveQueue.pop_front();
        }
        if (m_Net != nullptr) {
            m_Net->ProcessPacket(info.m_Data);
        }
    }
}

std::size_t TcpConnection::GetQueueCount() {
    std::lock_guard<std::mutex> queueLock(m_QueueLock);
    return m_ReciveQueue.size();
}

bool TcpConnection::Close(const std::string& reason) {
    if (!m_TcpClient) {
        return false;
    }
    ZvLog::Debug("tcp connection close: " + reason);
    m_TcpClient->Close();
    m_TcpClient.reset();
    std::lock_guard<std::mutex> lock(m_ErrorLock);
    // Only the text is cleared. The code stays, so later Updates keep returning early until
    // Connect resets it.
    m_ErrorReason.clear();
    return true;
}

bool TcpConnection::Send(std::span<const uint8_t> data) {
    if (!IsConnected()) {
        return false;
    }
    m_EncodeMs.Clear();
    // With TcpEnDecode the largest payload is 31998 bytes, as 31998 + 2 for the length field
    // reaches the limit of 32000.
    if (!m_TcpEnDecode->Encode(m_EncodeBw, data)) {
        ZvLog::Error("tcp send socket buffer over max packet size");
        return false;
    }
    if (!m_TcpClient->IsConnected()) {
        RecordFailure(TcpConnFailState::SendFailed, kSendFailedReason);
        return false;
    }
    if (m_TcpClient->IsClosed()) {
        ZvLog::Error("tcp send socket error: sream is can not write!");
        return false;
    }
    std::error_code ec =
        m_TcpClient->WriteAll(m_EncodeMs.Data(), static_cast<std::size_t>(m_EncodeMs.Length()));
    if (ec) {
        ZvLog::Error("tcp send socket error: " + ec.message());
        return false;
    }
    // Counts the whole frame, and only after a successful write: a 10-byte payload adds 12 with
    // TcpEnDecode.
    m_BytesSent += static_cast<uint64_t>(m_EncodeMs.Length());
    return true;
}

TcpConnection::Traffic TcpConnection::GetTraffic() {
    Traffic traffic;
    const bool failed = m_ErrorCode.load() != TcpConnFailState::None;
    // After a failure the socket may still be held until the next Update, so the failure check
    // makes it show as neither connecting nor open at once.
    if (m_TcpClient && !m_TcpClient->IsClosed() && !failed) {
        traffic.m_Connecting = m_Connecting.load();
        traffic.m_Open = m_TcpClient->IsConnected();
        traffic.m_LocalPort = m_TcpClient->LocalPort();
    }
    traffic.m_Sent = m_BytesSent.load();
    traffic.m_Received = m_BytesReceived.load();
    return traffic;
}

}  // namespace game
