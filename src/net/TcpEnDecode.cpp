#include "net/TcpEnDecode.h"

#include <bit>
#include <cstring>
#include <string>

namespace game {

void TcpEnDecode::ResetConnectKey() {
    m_ConnectKey.store(false);
}

uint32_t TcpEnDecode::GetEncryptKey(uint32_t key) {
    uint32_t v = key ^ wire::kKeyTransformXor;
    v -= wire::kKeyTransformSubtract;
    uint32_t low = v & 0xFFu;
    uint32_t high = v >> 24;
    v = (v & 0x00FFFF00u) | (low << 24) | high;
    return ~v;
}

void TcpEnDecode::ScrambleCopy(uint8_t* to, const uint8_t* from, std::size_t size, uint32_t key) {
    // Every 4-byte block is exclusive-ored with the key as a little-endian uint32 and the tail
    // with the key's bytes, low first: byte i always meets key byte i mod 4, so whole 8-byte
    // words can take the key twice over.
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t wide = (static_cast<uint64_t>(key) << 32) | key;
        for (; i + 8 <= size; i += 8) {
            uint64_t block;
            std::memcpy(&block, from + i, 8);
            block ^= wide;
            std::memcpy(to + i, &block, 8);
        }
    }
    for (; i < size; ++i) {
        to[i] = from[i] ^ static_cast<uint8_t>(key >> (8 * (i % 4)));
    }
}

bool TcpEnDecode::GetBytes(uint8_t* bytes, std::size_t size, bool recv) {
    Scramble(bytes, size, recv ? m_RecvEncryptKey.load() : m_SendEncryptKey.load());
    return true;
}

void TcpEnDecode::SetEncryptKey(uint32_t recvKey, uint32_t sendKey) {
    m_RecvEncryptKey.store(GetEncryptKey(recvKey));
    m_SendEncryptKey.store(GetEncryptKey(sendKey));
}

void TcpEnDecode::UseWorkingKeys(uint32_t recvEncryptKey, uint32_t sendEncryptKey) {
    m_RecvEncryptKey.store(recvEncryptKey);
    m_SendEncryptKey.store(sendEncryptKey);
    m_ConnectKey.store(true);
}

std::vector<uint8_t> TcpEnDecode::MakeKeyFrame(uint32_t recvValue, uint32_t sendValue) {
    ByteStream stream(wire::kKeyFrameLength);
    BinaryWriter writer(stream);
    writer.WriteUInt16(wire::kKeyFrameLength);
    writer.WriteUInt8(wire::kKeyFrameMarker);
    writer.WriteUInt32(recvValue);
    writer.WriteUInt32(sendValue);
    auto bytes = stream.Bytes();
    return {bytes.begin(), bytes.end()};
}

namespace {
uint16_t ReadLength(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
uint32_t ReadValue(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
}  // namespace

// Frames are cut straight out of the decode buffer: each payload is unscrambled where it stands
// and copied once, into the array handed on.
bool TcpEnDecode::Decode(BinaryReader& reader, const TcpRespondData& respondData) {
    ByteStream& stream = reader.Stream();
    uint8_t* data = stream.Data();
    const std::size_t size = static_cast<std::size_t>(stream.Length());
    std::size_t at = 0;
    uint32_t recvKey = m_RecvEncryptKey.load();
    while (true) {
        const std::size_t remaining = size - at;
        if (remaining == 0) {
            stream.Clear();
            return true;
        }
        if (remaining < static_cast<std::size_t>(m_PackLenSize)) {
            break;
        }
        const uint16_t length = ReadLength(data + at);
        if (length < m_PackLenSize) {
            m_DecodeError = "frame length " + std::to_string(length) + " below " +
                            std::to_string(m_PackLenSize);
            return false;
        }
        if (length > m_MaxPackSize) {
            m_DecodeError = "frame length " + std::to_string(length) + " above " +
                            std::to_string(m_MaxPackSize);
            return false;
        }
        const bool keyFrame = !m_ConnectKey.load();
        // A key frame has exactly one size; any other length would make the marker and the two
        // values straddle the next frame.
        if (keyFrame && length != wire::kKeyFrameLength) {
            m_DecodeError = "key frame length " + std::to_string(length) + ", not " +
                            std::to_string(wire::kKeyFrameLength);
            return false;
        }
        if (remaining < length) {
            break;
        }
        uint8_t* frame = data + at;
        at += length;
        if (keyFrame) {
            if (frame[2] != wire::kKeyFrameMarker) {
                m_DecodeError = "key frame marker " + std::to_string(frame[2]) + ", not " +
                                std::to_string(wire::kKeyFrameMarker);
                return false;
            }
            SetEncryptKey(ReadValue(frame + 3), ReadValue(frame + 7));
            recvKey = m_RecvEncryptKey.load();
            if (m_Net != nullptr) {
                m_Net->SetHandshakeRequest(true);
            }
            m_ConnectKey.store(true);
            continue;
        }
        Scramble(frame + m_PackLenSize, length - m_PackLenSize, recvKey);
        // A receiver that keeps the payload takes its buffer; one that only reads it leaves the
        // buffer for the next payload, so that a stream of frames is read without allocating.
        std::vector<uint8_t> payload = std::move(m_Payload);
        payload.assign(frame + m_PackLenSize, frame + length);
        if (respondData) {
            respondData(std::move(payload));
        }
        m_Payload = std::move(payload);
    }
    stream.SetPosition(static_cast<int64_t>(at));
    MoveData(reader);
    return true;
}

void TcpEnDecode::MoveData(BinaryReader& reader) {
    if (reader.Position() > 0) {
        reader.Stream().DropConsumed();
    }
}

bool TcpEnDecode::Encode(BinaryWriter& writer, std::span<const uint8_t> data) {
    const std::size_t length = data.size() + m_PackLenSize;
    if (length > static_cast<std::size_t>(m_MaxPackSize)) {
        return false;
    }
    ByteStream& stream = writer.Stream();
    stream.Clear();
    uint8_t* frame = stream.Extend(length);
    frame[0] = static_cast<uint8_t>(length);
    frame[1] = static_cast<uint8_t>(length >> 8);
    ScrambleCopy(frame + m_PackLenSize, data.data(), data.size(), m_SendEncryptKey.load());
    return true;
}

}  // namespace game
