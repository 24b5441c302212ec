#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/INet.h"
#include "net/ITcpEnDecode.h"
#include "net/WireConstants.h"

namespace game {

// The frame format shared by the three servers: a uint16 length that counts itself, then the
// payload scrambled with a per-direction key. The first frame of each connection is the server's
// key frame; it sets both keys and tells the owner that it may send its first request. The
// receive side runs on the connection's worker thread, the send side on the main thread, so the
// keys and the key-frame mark are atomics.
class TcpEnDecode : public ITcpEnDecode {
public:
    static constexpr int32_t m_PackLenSize = wire::kPackLenSize;
    static constexpr int32_t m_MaxPackSize = wire::kMaxPackSize;

    // net may be null (the test peer's server side has no owner to tell).
    explicit TcpEnDecode(INet* net) : m_Net(net) {}

    void ResetConnectKey() override;
    bool Decode(BinaryReader& reader, const TcpRespondData& respondData) override;
    // Set by a refused Decode on the receiving thread, read there.
    std::string GetDecodeError() const override { return m_DecodeError; }
    // The payload is copied into the frame and scrambled there; the caller's bytes stay as they
    // are.
    bool Encode(BinaryWriter& writer, std::span<const uint8_t> data) override;

    // The key transform applied to each value of the key frame.
    static uint32_t GetEncryptKey(uint32_t key);
    // Scrambles (or unscrambles: the operation is its own inverse) bytes in place with key.
    static void Scramble(uint8_t* bytes, std::size_t size, uint32_t key) {
        ScrambleCopy(bytes, bytes, size, key);
    }
    // Writes the scrambled form of size bytes at from to to; the two may be the same place.
    static void ScrambleCopy(uint8_t* to, const uint8_t* from, std::size_t size, uint32_t key);
    // Scrambles the first size bytes in place with the receive key (recv) or the send key.
    bool GetBytes(uint8_t* bytes, std::size_t size, bool recv);
    // Stores the transforms of the two key-frame values as the working keys.
    void SetEncryptKey(uint32_t recvKey, uint32_t sendKey);

    // The server side of the format: no key frame is expected, and the working keys are set as
    // given (already transformed). The test peer uses this to speak to the client.
    void UseWorkingKeys(uint32_t recvEncryptKey, uint32_t sendEncryptKey);
    // The 11 bytes of a key frame carrying these two values.
    static std::vector<uint8_t> MakeKeyFrame(uint32_t recvValue, uint32_t sendValue);

    uint32_t GetRecvEncryptKey() const { return m_RecvEncryptKey.load(); }
    uint32_t GetSendEncryptKey() const { return m_SendEncryptKey.load(); }
    bool HasConnectKey() const { return m_ConnectKey.load(); }

private:
    // Keeps only the unread tail of the decode buffer, at its start.
    void MoveData(BinaryReader& reader);

    INet* m_Net;
    // The buffer of the next payload: handed back by a receiver that did not keep the last one.
    std::vector<uint8_t> m_Payload;
    std::atomic<uint32_t> m_RecvEncryptKey{0};
    std::atomic<uint32_t> m_SendEncryptKey{0};
    std::atomic<bool> m_ConnectKey{false};
    std::string m_DecodeError;
};

}  // namespace game
