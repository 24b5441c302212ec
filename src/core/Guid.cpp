/*
 * Moves a 16-byte key between its four fields and a message, in the same field order both ways.
 */
#include "core/Guid.h"

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"

#include <vector>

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
    ByteStream field(kWireSize);
    // Fills the stream with 16 zero bytes, which ReadBytes then overwrites in place.
    field.Write(std::vector<uint8_t>(kWireSize));
    if (!reader->ReadBytes({field.Data(), static_cast<std::size_t>(kWireSize)})) {
        return false;
    }
    field.SetPosition(0);
    BinaryReader fieldReader(field);
    // The widths 4 + 2 + 2 leave the last 8 bytes for m_Data4.
    fieldReader.ReadUInt32(m_Data1);
    fieldReader.ReadUInt16(m_Data2);
    fieldReader.ReadUInt16(m_Data3);
    fieldReader.ReadBytes(m_Data4);
    return true;
}

bool Guid::WriteGuid(BinaryWriter* writer) const {
    if (writer == nullptr) {
        return false;
    }
    // Must keep ReadGuid's order and widths, or keys change in transit.
    writer->WriteUInt32(m_Data1);
    writer->WriteUInt16(m_Data2);
    writer->WriteUInt16(m_Data3);
    writer->WriteBytes(m_Data4);
    return true;
}

}  // namespace game
