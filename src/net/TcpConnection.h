#pragma once
#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/INet.h"
#include "net/ITcpConnection.h"
#include "net/ITcpEnDecode.h"
#include "net/TcpClient.h"
#include "net/TcpClientState.h"
#include "net/TcpRecvDataInfo.h"

namespace game {

// The client side of one TCP connection to one server. Connects and reads run on the
// connection's own worker thread, which cuts the bytes into payloads through the owner's codec
// and queues them under a lock; the owner pumps Update on the main thread, which hands each
// queued payload to the owner's ProcessPacket. Sends are synchronous on the main thread. Never
// reconnects by itself.
//
// Every Connect starts a new attempt: the codec waits for a new key frame, the decode buffer and
// the receive queue start empty, and a completion of an earlier attempt changes nothing. The
// receive side (decode buffer, codec, queueing, the attempt check) runs under m_ReadLock, which
// Connect also takes, so a late completion of the old attempt never meets the new attempt's
// buffers.
class TcpConnection : public ITcpConnection {
public:
    enum class TcpConnFailState : int32_t {
        None = 0,
        Timeout = 1,
        ConnectFailed = 2,
        SendFailed = 3,
        RecvFailed = 4,
        ParseFailed = 5,
    };

    // The reason recorded with each failure; a connect failure appends the socket's message.
    // Timeout is never recorded here: owners that give up waiting use its text.
    static constexpr const char* kTimeoutReason = "tcp timeout not retry!";
    static constexpr const char* kConnectFailedReason = "tcp end connect error:";
    static constexpr const char* kSendFailedReason = "tcp send socket client is not connected.";
    static constexpr const char* kRecvClosedReason = "tcp end receive bytes received:0";
    static constexpr const char* kRecvErrorReason = "tcp read callback error";
    static constexpr const char* kParseFailedReason = "tcp decode buffer pack error";

    static constexpr int32_t m_ReceiveSize = 131072;

    // Both are owned by the caller and must outlive the connection.
    TcpConnection(ITcpEnDecode* enDecode, INet* net);
    ~TcpConnection() override;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    bool IsConnected() override;
    void Update() override;
    void Connect(const std::string& address, int32_t port) override;
    void ReConnect() override;
    bool Close(const std::string& reason) override;
    bool Send(std::span<const uint8_t> data) override;

    // The recorded failure (None when there is none); it survives Close until the next Connect.
    TcpConnFailState GetErrorCode() const { return m_ErrorCode.load(); }
    std::string GetErrorReason() const;
    int64_t GetConnectIndex() const { return m_ConnectIndex.load(); }
    const std::string& GetAddress() const { return m_Address; }
    int32_t GetPort() const { return m_Port; }
    // Payloads received and not yet handed to the owner.
    std::size_t GetQueueCount();

    // What the current attempt has moved so far. A test that owns the server's clock waits on
    // it until the bytes on their way have arrived, instead of waiting for a time; main thread.
    struct Traffic {
        // A connect is under way.
        bool m_Connecting = false;
        // Connected, and no failure recorded.
        bool m_Open = false;
        uint16_t m_LocalPort = 0;
        // Bytes written, and bytes read and queued as payloads.
        uint64_t m_Sent = 0;
        uint64_t m_Received = 0;
    };
    Traffic GetTraffic();

private:
    // Worker thread.
    void OnConnect(const TcpClientState& state, std::error_code ec);
    void StartRead(const TcpClientState& state);
    void OnRead(const TcpClientState& state, std::error_code ec, std::size_t received);
    // Under m_ReadLock: whether a completion belongs to the current, open attempt.
    bool IsCurrent(const TcpClientState& state) const;
    void RecordFailure(TcpConnFailState code, std::string reason);
    void ClearFailure();
    std::optional<asio::ip::tcp::endpoint> Resolve(const std::string& address, int32_t port);

    std::string m_Address;
    int32_t m_Port = 0;

    std::shared_ptr<asio::io_context> m_Io;
    asio::executor_work_guard<asio::io_context::executor_type> m_WorkGuard;
    std::thread m_Worker;

    std::shared_ptr<TcpClient> m_TcpClient;  // main thread only

    std::vector<uint8_t> m_ReceiveMs;
    std::mutex m_ReadLock;
    ByteStream m_DecodeMs;
    BinaryReader m_DecodeBr{m_DecodeMs};
    ByteStream m_EncodeMs;
    BinaryWriter m_EncodeBw{m_EncodeMs};

    std::mutex m_QueueLock;
    std::deque<TcpRecvDataInfo> m_ReciveQueue;

    ITcpEnDecode* m_TcpEnDecode;
    INet* m_Net;

    mutable std::mutex m_ErrorLock;
    std::atomic<TcpConnFailState> m_ErrorCode{TcpConnFailState::None};
    std::string m_ErrorReason;

    std::atomic<int64_t> m_ConnectIndex{0};
    // The current attempt's traffic; reset by Connect.
    std::atomic<uint64_t> m_BytesSent{0};
    std::atomic<uint64_t> m_BytesReceived{0};
    // The current attempt's connect has not completed yet.
    std::atomic<bool> m_Connecting{false};
};

}  // namespace game
