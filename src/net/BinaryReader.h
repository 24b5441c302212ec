#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/ByteStream.h"

namespace game {

// Reads the wire's little-endian fields from a ByteStream. A read that would run past the end
// reads nothing, leaves the position where it was, answers false and marks the reader failed;
// the mark stays until Reset, so a dispatcher can tell that a handler ran out of bytes.
class BinaryReader {
public:
    explicit BinaryReader(ByteStream& stream) : m_Stream(&stream) {}

    bool ReadUInt8(uint8_t& value);
    bool ReadInt8(int8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    // Raw bytes copied as they are.
    bool ReadBytes(std::span<uint8_t> out);
    bool ReadBytes(std::size_t count, std::vector<uint8_t>& out);
    // Counted text: uint8 (byte length + 1), the bytes, one 0 byte. A count of 0 or a missing
    // 0 byte at the end is malformed.
    bool ReadCountedText(std::string& text);
    // Passes over bytes that carry nothing.
    bool Skip(std::size_t count);

    int64_t Position() const { return m_Stream->Position(); }
    void SetPosition(int64_t position) { m_Stream->SetPosition(position); }
    int64_t Remaining() const { return m_Stream->Remaining(); }
    ByteStream& Stream() { return *m_Stream; }

    // Whether a read ran past the end since the last Reset.
    bool Failed() const { return m_Failed; }
    void Reset() { m_Failed = false; }

private:
    // Marks the reader failed when fewer than count bytes remain.
    bool Has(std::size_t count);
    template <class T>
    bool ReadLittleEndian(T& value);

    ByteStream* m_Stream;
    bool m_Failed = false;
};

}  // namespace game
