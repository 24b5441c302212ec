#pragma once
#include <array>
#include <cstdint>

namespace game {

class BinaryReader;
class BinaryWriter;

// The 16-byte session key that the gateway hands out and the game-server handshake presents,
// in the layout of a GUID: uint32, uint16, uint16 and eight single bytes, little-endian.
class Guid {
public:
    static constexpr int kWireSize = 16;

    uint32_t m_Data1 = 0;
    uint16_t m_Data2 = 0;
    uint16_t m_Data3 = 0;
    std::array<uint8_t, 8> m_Data4{};

    void Init() {}
    void UnInit() { Clear(); }
    void Clear();
    // Reads the 16 bytes at the reader's position; false, the key unchanged, for a null reader
    // or when fewer than 16 bytes remain (the reader is then marked failed).
    bool ReadGuid(BinaryReader* reader);
    // Writes the 16 bytes; false for a null writer.
    bool WriteGuid(BinaryWriter* writer) const;

    bool operator==(const Guid&) const = default;
};

}  // namespace game
