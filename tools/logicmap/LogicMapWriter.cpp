/*
 * Holds a logic map in memory and serializes it to bytes. Tiles are addressed in scene coordinates
 * but stored per region, in the order Write sends them out. LayoutHeader derives the block offsets
 * from the current contents, and Write emits the blocks in that same order, so the two must change
 * together. Overrides and the forced length are applied during Write and leave the stored map and
 * the computed layout alone.
 */
#include "tools/logicmap/LogicMapWriter.h"

#include <algorithm>

namespace logicmap {

namespace {

// Low byte first, so 40 is written as 28 00 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void PutI8(std::vector<uint8_t>& out, int8_t v) {
    out.push_back(static_cast<uint8_t>(v));
}

}  // namespace

// The names must stand in the order of the HeaderWord enum, since the index is the word's position
// in the file. A position past the end gives an empty string.
const char* HeaderWordName(std::size_t word) {
    static constexpr const char* kNames[LogicMapWriter::kHeaderWords] = {
        "firstWord",   "regionWidth",  "regionHeight", "regionOffset",  "blockAOffset",
        "blockACount", "blockBOffset", "blockBCount",  "elementOffset", "elementCount",
    };
    return word < LogicMapWriter::kHeaderWords ? kNames[word] : "";
}

// Negative sizes become 0, which makes an empty grid instead of a huge allocation. Tiles and spare
// bytes start as zeros.
LogicMapWriter::LogicMapWriter(int32_t regionWidth, int32_t regionHeight)
    : m_RegionWidth(std::max(regionWidth, 0)), m_RegionHeight(std::max(regionHeight, 0)) {
    const std::size_t regions = static_cast<std::size_t>(m_RegionWidth) * m_RegionHeight;
    m_Tiles.assign(regions, std::vector<uint32_t>(kGrid * kGrid, 0u));
    m_Spare.assign(regions, {});
}

// Each part is masked to its field, so an oversized value loses its high bits and cannot spill
// into a neighbour. Type 2, blocking, height 5 and other bits 3 give 0x00580302.
uint32_t LogicMapWriter::MakeWord(uint32_t type, bool block, uint32_t height, uint32_t otherBits) {
    return (type & 0xFFu) | ((otherBits & 0x7FFu) << 8) | (block ? 0x80000u : 0u) |
           ((height & 0xFFFu) << 20);
}

bool LogicMapWriter::SetTile(int32_t tileX, int32_t tileY, uint32_t word) {
    // The bounds come first because the division and remainder below need non-negative
    // coordinates. Tile (70, 65) lands in region (1, 1) at index 1 * 64 + 6 = 70.
    if (tileX < 0 || tileY < 0 || tileX >= m_RegionWidth * kGrid ||
        tileY >= m_RegionHeight * kGrid) {
        return false;
    }
    m_Tiles[RegionIndex(tileX / kGrid, tileY / kGrid)]
           [static_cast<std::size_t>((tileY % kGrid) * kGrid + tileX % kGrid)] = word;
    return true;
}

// Outside the grid the result is 0, which is also a valid word, so callers that care must check
// the range themselves.
uint32_t LogicMapWriter::GetTile(int32_t tileX, int32_t tileY) const {
    if (tileX < 0 || tileY < 0 || tileX >= m_RegionWidth * kGrid ||
        tileY >= m_RegionHeight * kGrid) {
        return 0;
    }
    return m_Tiles[RegionIndex(tileX / kGrid, tileY / kGrid)]
                  [static_cast<std::size_t>((tileY % kGrid) * kGrid + tileX % kGrid)];
}

bool LogicMapWriter::FillRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t word) {
    // The whole rectangle is checked up front, so a bad one changes nothing and the SetTile calls
    // cannot fail.
    if (x0 > x1 || y0 > y1 || x0 < 0 || y0 < 0 || x1 >= m_RegionWidth * kGrid ||
        y1 >= m_RegionHeight * kGrid) {
        return false;
    }
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            SetTile(x, y, word);
        }
    }
    return true;
}

void LogicMapWriter::Fill(uint32_t word) {
    for (auto& region : m_Tiles) {
        std::fill(region.begin(), region.end(), word);
    }
}

bool LogicMapWriter::SetSpare(int32_t regionX, int32_t regionY, std::span<const uint8_t> bytes) {
    if (regionX < 0 || regionY < 0 || regionX >= m_RegionWidth || regionY >= m_RegionHeight ||
        bytes.size() > kSpareBytes) {
        return false;
    }
    auto& spare = m_Spare[RegionIndex(regionX, regionY)];
    // Cleared first, so a shorter input leaves zeros behind it and not the tail of an earlier
    // call.
    spare.fill(0);
    std::copy(bytes.begin(), bytes.end(), spare.begin());
    return true;
}

std::array<uint8_t, LogicMapWriter::kSpareBytes> LogicMapWriter::GetSpare(int32_t regionX,
                                                                          int32_t regionY) const {
    if (regionX < 0 || regionY < 0 || regionX >= m_RegionWidth || regionY >= m_RegionHeight) {
        return {};
    }
    return m_Spare[RegionIndex(regionX, regionY)];
}

// Each block starts where the previous one ends. With one region, two A entries and one B entry,
// the regions start at 40, block A at 40 + 16448 = 16488, block B at 16488 + 26 = 16514 and the
// elements at 16514 + 9 = 16523. Empty blocks still get an offset.
std::array<int32_t, LogicMapWriter::kHeaderWords> LogicMapWriter::LayoutHeader() const {
    const int32_t regions = static_cast<int32_t>(m_Tiles.size());
    const int32_t blockA = kHeaderBytes + regions * kRecordBytes;
    const int32_t blockB = blockA + static_cast<int32_t>(m_BlockA.size()) * kBlockABytes;
    const int32_t elements = blockB + static_cast<int32_t>(m_BlockB.size()) * kBlockBBytes;
    return {m_FirstWord,    m_RegionWidth,
            m_RegionHeight, kHeaderBytes,
            blockA,         static_cast<int32_t>(m_BlockA.size()),
            blockB,         static_cast<int32_t>(m_BlockB.size()),
            elements,       static_cast<int32_t>(m_Elements.size())};
}

std::size_t LogicMapWriter::LayoutLength() const {
    return static_cast<std::size_t>(LayoutHeader()[kElementOffset]) +
           m_Elements.size() * kElementBytes;
}

std::vector<uint8_t> LogicMapWriter::Write() const {
    std::vector<uint8_t> out;
    out.reserve(LayoutLength());
    const auto header = LayoutHeader();
    // An override changes just the number in the header; the blocks below stay where the layout
    // puts them.
    for (std::size_t i = 0; i < kHeaderWords; ++i) {
        PutU32(out, static_cast<uint32_t>(m_Overrides[i].value_or(header[i])));
    }
    for (std::size_t r = 0; r < m_Tiles.size(); ++r) {
        for (uint32_t word : m_Tiles[r]) {
            PutU32(out, word);
        }
        out.insert(out.end(), m_Spare[r].begin(), m_Spare[r].end());
    }
    for (const BlockA& e : m_BlockA) {
        PutU32(out, e.a);
        PutU32(out, e.b);
        PutU32(out, e.c);
        PutI8(out, e.d);
    }
    for (const BlockB& e : m_BlockB) {
        PutU32(out, static_cast<uint32_t>(e.a));
        PutU32(out, static_cast<uint32_t>(e.b));
        PutI8(out, e.c);
    }
    for (const Element& e : m_Elements) {
        PutU32(out, e.id);
        PutU32(out, e.x);
        PutU32(out, e.y);
        PutI8(out, e.extra);
    }
    // Applied last, so a cut can fall anywhere, even inside the header.
    if (m_Length) {
        out.resize(*m_Length, 0);
    }
    return out;
}

}  // namespace logicmap
