#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace logicmap {

// Writes logic-map files: the 40-byte header, the region records (4096 tile words and 64 spare
// bytes each, regionY outer), blocks A and B and the scene-element block, laid out one after the
// other. Header words can be overridden and the file cut or padded, to make faulty files on
// purpose.
class LogicMapWriter {
public:
    static constexpr int32_t kGrid = 64;
    static constexpr int32_t kHeaderBytes = 40;
    static constexpr int32_t kTerrainBytes = kGrid * kGrid * 4;
    static constexpr int32_t kSpareBytes = 64;
    static constexpr int32_t kRecordBytes = kTerrainBytes + kSpareBytes;
    static constexpr int32_t kBlockABytes = 13;
    static constexpr int32_t kBlockBBytes = 9;
    static constexpr int32_t kElementBytes = 13;

    // The header words by position.
    enum HeaderWord : std::size_t {
        kFirst = 0,
        kRegionWidth,
        kRegionHeight,
        kRegionOffset,
        kBlockAOffset,
        kBlockACount,
        kBlockBOffset,
        kBlockBCount,
        kElementOffset,
        kElementCount,
        kHeaderWords,
    };

    struct BlockA {
        uint32_t a = 0, b = 0, c = 0;
        int8_t d = 0;
    };
    struct BlockB {
        int32_t a = 0, b = 0;
        int8_t c = 0;
    };
    struct Element {
        uint32_t id = 0, x = 0, y = 0;
        int8_t extra = 0;
    };

    // A grid of regions; every tile word starts as 0.
    LogicMapWriter(int32_t regionWidth, int32_t regionHeight);

    // A tile word: bits 0-7 the type, bit 19 the blocking flag, bits 20-31 the height and bits
    // 8-18 whatever else the file carries.
    static uint32_t MakeWord(uint32_t type, bool block, uint32_t height, uint32_t otherBits = 0);

    int32_t RegionWidth() const { return m_RegionWidth; }
    int32_t RegionHeight() const { return m_RegionHeight; }
    // Scene tile coordinates (64 to a region side); false outside the grid.
    bool SetTile(int32_t tileX, int32_t tileY, uint32_t word);
    uint32_t GetTile(int32_t tileX, int32_t tileY) const;
    // Every tile of the inclusive rectangle; false (nothing set) when it leaves the grid.
    bool FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t word);
    void Fill(uint32_t word);
    bool SetSpare(int32_t regionX, int32_t regionY, std::span<const uint8_t> bytes);
    std::array<uint8_t, kSpareBytes> GetSpare(int32_t regionX, int32_t regionY) const;

    void AddBlockA(const BlockA& entry) { m_BlockA.push_back(entry); }
    void AddBlockB(const BlockB& entry) { m_BlockB.push_back(entry); }
    void AddElement(const Element& entry) { m_Elements.push_back(entry); }
    const std::vector<BlockA>& GetBlockA() const { return m_BlockA; }
    const std::vector<BlockB>& GetBlockB() const { return m_BlockB; }
    const std::vector<Element>& GetElements() const { return m_Elements; }

    // The header as the layout gives it, before overrides.
    std::array<int32_t, kHeaderWords> LayoutHeader() const;
    std::size_t LayoutLength() const;

    int32_t m_FirstWord = 0;
    // Replaces a header word in the written file.
    std::array<std::optional<int32_t>, kHeaderWords> m_Overrides{};
    // Cuts the file to this length, or pads it with zero bytes.
    std::optional<std::size_t> m_Length;

    std::vector<uint8_t> Write() const;

private:
    std::size_t RegionIndex(int32_t regionX, int32_t regionY) const {
        return static_cast<std::size_t>(regionY * m_RegionWidth + regionX);
    }

    int32_t m_RegionWidth;
    int32_t m_RegionHeight;
    // Per region in file order, tile words in file order (tileY * 64 + tileX).
    std::vector<std::vector<uint32_t>> m_Tiles;
    std::vector<std::array<uint8_t, kSpareBytes>> m_Spare;
    std::vector<BlockA> m_BlockA;
    std::vector<BlockB> m_BlockB;
    std::vector<Element> m_Elements;
};

// The names of the header words as the source form spells them.
const char* HeaderWordName(std::size_t word);

}  // namespace logicmap
