#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/ByteStream.h"

namespace game {

// Writes the wire's little-endian fields into a ByteStream at its position, growing it.
class BinaryWriter {
public:
    explicit BinaryWriter(ByteStream& stream) : m_Stream(&stream) {}

    void WriteUInt8(uint8_t value);
    void WriteInt8(int8_t value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt32(int32_t value);
    // Raw bytes copied as they are.
    void WriteBytes(std::span<const uint8_t> bytes);
    // Fixed text of `width` bytes: the text padded with 0 bytes. A text longer than the width is
    // refused (false, nothing written); each message decides whether it may fill the width.
    bool WriteFixedText(std::string_view text, std::size_t width);
    // Counted text: uint8 (byte length + 1), the bytes, one 0 byte. A text of 255 bytes or more
    // does not fit the count and is refused (false, nothing written).
    bool WriteCountedText(std::string_view text);
    // Terminated text: the bytes and one 0 byte.
    void WriteTerminatedText(std::string_view text);

    int64_t Position() const { return m_Stream->Position(); }
    void SetPosition(int64_t position) { m_Stream->SetPosition(position); }
    ByteStream& Stream() { return *m_Stream; }

private:
    ByteStream* m_Stream;
};

}  // namespace game
