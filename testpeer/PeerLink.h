#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <vector>

#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "net/TcpClient.h"
#include "net/TcpEnDecode.h"

namespace testpeer {

// The server side of one accepted loopback connection. Speaks the client's frame format through
// the client's own codec (scrambling with the client's receive key, unscrambling with its send
// key), and lets a test script the wire: send the key frame, frames, or raw bytes cut at any
// points with a delay between the pieces, half-close or close, and read back every payload it
// decoded and every raw byte it received. Send calls are blocking writes on the caller's thread;
// reading and decoding run on the peer's thread.
class PeerLink : public std::enable_shared_from_this<PeerLink> {
public:
    // Runs on the peer's thread for each decoded payload, after it has been recorded.
    using PayloadHandler = std::function<void(PeerLink&, const std::vector<uint8_t>&)>;

    PeerLink(std::shared_ptr<game::TcpClient> socket, std::size_t index);
    PeerLink(const PeerLink&) = delete;
    PeerLink& operator=(const PeerLink&) = delete;

    // 0 for the first connection the peer accepted, 1 for the next, ...
    std::size_t Index() const { return m_Index; }
    uint16_t RemotePort() const { return m_Socket->RemotePort(); }

    // Keys of the values that a key frame carries: recvValue is what the client unscrambles
    // with, sendValue what it scrambles with. Until this is called the peer uses key 0 both ways.
    void UseKeys(uint32_t recvValue, uint32_t sendValue);
    // UseKeys, then sends the 11-byte key frame carrying the two values.
    bool SendKeyFrame(uint32_t recvValue, uint32_t sendValue);
    // The bytes of one frame for the payload under the current keys; empty when the payload is
    // too long for a frame (craft such frames with SendRaw).
    std::vector<uint8_t> Frame(std::span<const uint8_t> payload);
    bool SendFrame(std::span<const uint8_t> payload);
    bool SendRaw(std::span<const uint8_t> bytes);
    // Sends bytes in pieces cut at the given offsets (ascending, within the bytes), waiting
    // delay between two pieces so that the client reads them separately.
    bool SendSplit(std::span<const uint8_t> bytes, const std::vector<std::size_t>& cuts,
                   std::chrono::milliseconds delay = std::chrono::milliseconds(5));
    // Ends the peer's sending side; the client reads the end of the stream.
    void HalfClose();
    void Close();
    // Closes with a reset: the client's read fails instead of reading the end of the stream.
    void Reset();

    void SetOnPayload(PayloadHandler handler);

    std::vector<std::vector<uint8_t>> Payloads() const;
    std::vector<uint8_t> RawReceived() const;
    bool WaitPayloads(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitRawBytes(std::size_t count, std::chrono::milliseconds timeout) const;
    // The client closed its side (or the connection broke).
    bool WaitClientClosed(std::chrono::milliseconds timeout) const;
    bool ClientClosed() const;
    // The client sent bytes that are not frames; decoding stopped, raw bytes are still recorded.
    bool DecodeFailed() const;

    // The bytes the peer has written to the client, and the bytes of the client it has read and
    // handled (its payload handler has run for every whole frame in them), so that a test can
    // wait until what is on its way has arrived.
    uint64_t BytesSent() const { return m_BytesSent.load(); }
    uint64_t BytesHandled() const { return m_BytesHandled.load(); }
    // The peer closed, half-closed or reset the link.
    bool Ended() const { return m_Ended.load(); }

    // Called by the peer once the link is published.
    void StartReading();

private:
    void OnRead(std::error_code ec, std::size_t received);

    std::shared_ptr<game::TcpClient> m_Socket;
    std::size_t m_Index;
    game::TcpEnDecode m_Codec{nullptr};
    std::vector<uint8_t> m_ReadBuffer;

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    game::ByteStream m_DecodeMs;
    game::BinaryReader m_DecodeBr{m_DecodeMs};
    std::vector<std::vector<uint8_t>> m_Payloads;
    std::vector<uint8_t> m_Raw;
    bool m_ClientClosed = false;
    bool m_DecodeFailed = false;
    PayloadHandler m_OnPayload;
    std::atomic<uint64_t> m_BytesSent{0};
    std::atomic<uint64_t> m_BytesHandled{0};
    std::atomic<bool> m_Ended{false};
};

}  // namespace testpeer
