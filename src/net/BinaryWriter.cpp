/*
 * Builds wire fields by shifting values into byte arrays, lowest byte first, so the output is the
 * same on a host of either byte order. Each call ends in the borrowed stream's Write, which moves
 * the position on, so fields land in call order.
 */
#include "net/BinaryWriter.h"

#include <vector>

namespace game {

namespace {
std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
}  // namespace

void BinaryWriter::WriteUInt8(uint8_t value) {
    m_Stream->Write({&value, 1});
}

void BinaryWriter::WriteInt8(int8_t value) {
    WriteUInt8(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteUInt16(uint16_t value) {
    uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    m_Stream->Write(bytes);
}

void BinaryWriter::WriteUInt32(uint32_t value) {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    m_Stream->Write(bytes);
}

void BinaryWriter::WriteInt32(int32_t value) {
    WriteUInt32(static_cast<uint32_t>(value));
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
    m_Stream->Write(bytes);
}

bool BinaryWriter::WriteFixedText(std::string_view text, std::size_t width) {
    if (text.size() > width) {
        return false;
    }
    m_Stream->Write(AsBytes(text));
    // For "abc" in a width of 8 this adds five 0 bytes; a text that fills the width gets none and
    // so has no terminator.
    std::vector<uint8_t> padding(width - text.size(), 0);
    m_Stream->Write(padding);
    return true;
}

bool BinaryWriter::WriteCountedText(std::string_view text) {
    if (text.size() >= 255) {
        return false;
    }
    // The count includes the closing 0: "abc" is sent as 4, and 254 bytes give 255, the most a
    // uint8 holds.
    WriteUInt8(static_cast<uint8_t>(text.size() + 1));
    WriteTerminatedText(text);
    return true;
}

void BinaryWriter::WriteTerminatedText(std::string_view text) {
    m_Stream->Write(AsBytes(text));
    WriteUInt8(0);
}

}  // namespace game
