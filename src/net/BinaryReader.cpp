/*
 * Takes fields off a ByteStream after checking that enough bytes remain. The integer reads share
 * ReadLittleEndian, and all reads go through Has, which sets the failure mark. That mark isn't
 * cleared by a later successful read, so callers may chain reads and look at it once.
 */
#include "net/BinaryReader.h"

#include <type_traits>

namespace game {

bool BinaryReader::Has(std::size_t count) {
    if (static_cast<uint64_t>(m_Stream->Remaining()) >= count) {
        return true;
    }
    m_Failed = true;
    return false;
}

template <class T>
bool BinaryReader::ReadLittleEndian(T& value) {
    using U = std::make_unsigned_t<T>;
    uint8_t bytes[sizeof(T)];
    if (!Has(sizeof(T))) {
        return false;
    }
    m_Stream->Read(bytes);
    // Built in the unsigned type so that the shifts don't touch a sign bit; the cast at the end
    // restores the sign. Bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234, whatever the byte order of
    // the machine.
    U result = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        result = static_cast<U>(result | (static_cast<U>(bytes[i]) << (8 * i)));
    }
    value = static_cast<T>(result);
    return true;
}

bool BinaryReader::ReadUInt8(uint8_t& value) {
    return ReadLittleEndian(value);
}
bool BinaryReader::ReadInt8(int8_t& value) {
    return ReadLittleEndian(value);
}
bool BinaryReader::ReadUInt16(uint16_t& value) {
    return ReadLittleEndian(value);
}
bool BinaryReader::ReadUInt32(uint32_t& value) {
    return ReadLittleEndian(value);
}
bool BinaryReader::ReadInt32(int32_t& value) {
    return ReadLittleEndian(value);
}

bool BinaryReader::ReadBytes(std::span<uint8_t> out) {
    if (!Has(out.size())) {
        return false;
    }
    m_Stream->Read(out);
    return true;
}

bool BinaryReader::ReadBytes(std::size_t count, std::vector<uint8_t>& out) {
    if (!Has(count)) {
        return false;
    }
    out.resize(count);
    m_Stream->Read(out);
    return true;
}

bool BinaryReader::ReadCountedText(std::string& text) {
    // Kept because the count byte is consumed before the text is judged; each later failure goes
    // back here.
    int64_t start = Position();
    uint8_t count = 0;
    if (!ReadUInt8(count)) {
        return false;
    }
    // Has marks a short stream itself, but a count of 0 never reaches it, so the mark is set here
    // for both.
    if (count == 0 || !Has(count)) {
        m_Failed = true;
        SetPosition(start);
        return false;
    }
    const uint8_t* bytes = m_Stream->Data() + Position();
    if (bytes[count - 1] != 0) {
        m_Failed = true;
        SetPosition(start);
        return false;
    }
    // The count includes the closing 0 byte: count 4 with a, b, c, 0 gives "abc", and count 1
    // gives an empty text. The bytes are taken straight from the stream's buffer, so the position
    // has to be moved by hand afterwards.
    text.assign(reinterpret_cast<const char*>(bytes), count - 1);
    SetPosition(Position() + count);
    return true;
}

bool BinaryReader::Skip(std::size_t count) {
    if (!Has(count)) {
        return false;
    }
    SetPosition(Position() + static_cast<int64_t>(count));
    return true;
}

}  // namespace game
