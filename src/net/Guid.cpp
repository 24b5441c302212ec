/*
 * Reads and writes the 16-byte key field by field in the same order on both sides, so a key
 * written here reads back equal.
 */
#include "net/Guid.h"

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"

#include <algorithm>

namespace game {

void Guid::Clear() {
    m_Data1 = 0;
    m_Data2 = 0;
    m_Data3 = 0;
    m_Data4.fill(0);
}

bool Guid::ReadGuid(BinaryReader* reader) {
    if (reader == nullptr) {
        return false;
    }
    // One read of all 16 bytes, so a short message leaves the key as it was.
    std::array<uint8_t, kWireSize> b{};
    if (!reader->ReadBytes(b)) {
        return false;
    }
    // Bytes 01 02 03 04 give 0x04030201; the casts to uint32_t keep the shift by 24 out of the
    // sign bit of an int.
    m_Data1 = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    m_Data2 = static_cast<uint16_t>(b[4] | b[5] << 8);
    m_Data3 = static_cast<uint16_t>(b[6] | b[7] << 8);
    std::copy(b.begin() + 8, b.end(), m_Data4.begin());
    return true;
}

bool Guid::WriteGuid(BinaryWriter* writer) const {
    if (writer == nullptr) {
        return false;
    }
    // The order must match ReadGuid: 4, 2, 2 and 8 bytes.
    writer->WriteUInt32(m_Data1);
    writer->WriteUInt16(m_Data2);
    writer->WriteUInt16(m_Data3);
    writer->WriteBytes(m_Data4);
    return true;
}

}  // namespace game
