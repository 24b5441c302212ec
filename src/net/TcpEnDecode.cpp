#include "net/TcpEnDecode.h"

#include <bit>
#include <cstring>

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

void TcpEnDecode::Scramble(uint8_t* bytes, std::size_t size, uint32_t key) {
    // Every 4-byte block is exclusive-ored with the key as a little-endian uint32 and the tail
    // with the key's bytes, low first: byte i always meets key byte i mod 4.
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        uint64_t wide = (static_cast<uint64_t>(key) << 32) | key;
        for (; i + 8 <= size; i += 8) {
            uint64_t block;
            std::memcpy(&block, bytes + i, 8);
            block ^= wide;
            std::memcpy(bytes + i, &block, 8);
        }
    }
    for (; i < size; ++i) {
        bytes[i] ^= static_cast<uint8_t>(key >> (8 * (i % 4)));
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

bool TcpEnDecode::Decode(BinaryReader& reader, const TcpRespondData& respondData) {
    ByteStream& stream = reader.Stream();
    reader.SetPosition(0);
    while (true) {
        int64_t start = reader.Position();
        int64_t remaining = stream.Length() - start;
        if (remaining <= 0) {
            stream.Clear();
            return true;
        }
        if (remaining < m_PackLenSize) {
            break;
        }
        uint16_t length = 0;
        reader.ReadUInt16(length);
        if (length > m_MaxPackSize || length < m_PackLenSize) {
            return false;
        }
        bool keyFrame = !m_ConnectKey.load();
        // A key frame has exactly one size; any other length would make the marker and the two
        // values straddle the next frame.
        if (keyFrame && length != wire::kKeyFrameLength) {
            return false;
        }
        if (remaining < length) {
            reader.SetPosition(start);
            break;
        }
        if (keyFrame) {
            uint8_t marker = 0;
            uint32_t recvValue = 0;
            uint32_t sendValue = 0;
            reader.ReadUInt8(marker);
            if (marker != wire::kKeyFrameMarker) {
                return false;
            }
            reader.ReadUInt32(recvValue);
            reader.ReadUInt32(sendValue);
            SetEncryptKey(recvValue, sendValue);
            if (m_Net != nullptr) {
                m_Net->SetHandshakeRequest(true);
            }
            m_ConnectKey.store(true);
            continue;
        }
        std::vector<uint8_t> payload;
        reader.ReadBytes(static_cast<std::size_t>(length - m_PackLenSize), payload);
        GetBytes(payload.data(), payload.size(), true);
        if (respondData) {
            respondData(std::move(payload));
        }
    }
    MoveData(reader);
    return true;
}

void TcpEnDecode::MoveData(BinaryReader& reader) {
    if (reader.Position() > 0) {
        reader.Stream().DropConsumed();
    }
}

bool TcpEnDecode::Encode(BinaryWriter& writer, std::span<const uint8_t> data) {
    if (data.size() + m_PackLenSize > static_cast<std::size_t>(m_MaxPackSize)) {
        return false;
    }
    ByteStream& stream = writer.Stream();
    stream.Clear();
    writer.WriteUInt16(static_cast<uint16_t>(data.size() + m_PackLenSize));
    writer.WriteBytes(data);
    GetBytes(stream.Data() + m_PackLenSize, data.size(), false);
    return true;
}

}  // namespace game
