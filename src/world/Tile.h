#pragma once
#include <cstdint>

namespace game {

// One tile of a region's grid as the logic-map file describes it: kind, static blocking flag
// and ground height. Held by value in its region.
class Tile {
public:
    static constexpr int32_t TILE_DATA_SIZE = 4;

    enum class TILE_TYPE : uint8_t {
        Plain = 0,
        Water = 1,
        Block = 2,
        Wall = 3,
        Door = 4,
        OutPlain = 5,
    };

    // Bits 0-7 the kind, bit 19 the blocking flag, bits 20-31 the height; the rest is unused.
    void SetTileData(uint32_t word) {
        m_TileType = static_cast<uint8_t>(word & 0xFFu);
        m_IsBlockCharacter = (word & 0x80000u) != 0;
        m_IsDynamicBlock = false;
        m_Height = static_cast<uint16_t>(word >> 20);
    }
    // The battlefield's outer border never blocks by itself: the mover decides who may enter it.
    bool GetBlockCharacter() const {
        if (m_TileType == static_cast<uint8_t>(TILE_TYPE::OutPlain)) {
            return false;
        }
        return m_IsBlockCharacter || m_IsDynamicBlock;
    }

    uint8_t m_TileType = 0;
    bool m_IsBlockCharacter = false;
    bool m_IsDynamicBlock = false;
    uint16_t m_Height = 0;
};

}  // namespace game
