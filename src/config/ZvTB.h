#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One parsed table file: tab-separated cells, line-feed-separated rows, the first row naming
// the columns. The file's bytes are copied once into a work buffer and the cells point into it,
// so a file is parsed in one pass without a copy per cell. Lines and columns count from 1.
// Reads that meet a malformed header or a cell that is not a number raise TBFormatError.
class ZvTB {
public:
    // The size of the work buffer; a file must be at least one byte smaller (the last byte is
    // kept for the terminating 0).
    static constexpr uint32_t MAX_SIZE = 2097152;

    ZvTB() = default;
    ZvTB(const ZvTB&) = delete;
    ZvTB& operator=(const ZvTB&) = delete;

    // Parses the first size bytes of buffer; nothing past them is read. False, with the table
    // unchanged, for 0 bytes, MAX_SIZE bytes or more, or no buffer. Raises TBFormatError for a
    // malformed header (the table is then left partly filled).
    bool Load(const uint8_t* buffer, uint32_t size);
    // Maps each header text to its column; raises TBFormatError for a header text met twice or
    // a column without a header cell.
    void BuildIndex();
    void Clear();

    int32_t GetLineCount() const { return m_LineCount; }
    int32_t GetColumnCount() const { return m_ColumnCount; }
    int32_t FindColumn(std::string_view colName) const;

    // No value outside the table or beyond a short row; "" for an empty cell. The view stays
    // valid until the table is loaded again, cleared or destroyed.
    std::optional<std::string_view> GetCell(int32_t line, int32_t col) const;
    std::optional<std::string_view> GetString(int32_t line, int32_t col) const {
        return GetCell(line, col);
    }
    bool GetString(int32_t line, int32_t col, std::string& buffer) const;
    bool SetString(int32_t line, int32_t col, std::string_view value);

    // Typed reads: false for a missing or empty cell (GetInt64, GetUInt64 and GetDouble then
    // write 0) and for a number outside the type's range (output unchanged).
    bool GetInt64(int32_t line, int32_t col, int64_t& retValue) const;
    bool GetUInt64(int32_t line, int32_t col, uint64_t& retValue) const;
    bool GetInt32(int32_t line, int32_t col, int32_t& retValue) const;
    bool GetUInt32(int32_t line, int32_t col, uint32_t& retValue) const;
    bool GetInt16(int32_t line, int32_t col, int16_t& retValue) const;
    bool GetUInt16(int32_t line, int32_t col, uint16_t& retValue) const;
    // The read of the 32-bit integer columns: a number of the signed 32-bit range as it is, one
    // from 2,147,483,648 to 4,294,967,295 as its two's-complement pattern; false, with the
    // output unchanged, for a missing or empty cell and any other number. One parse where
    // GetInt32 followed by GetUInt32 would take two.
    bool GetInt32Pattern(int32_t line, int32_t col, int32_t& retValue) const;
    bool GetDouble(int32_t line, int32_t col, double& retValue) const;
    bool GetFloat(int32_t line, int32_t col, float& retValue) const;

    // The first pass counts with the processor's popcount instruction where it has one; true
    // makes it count without, as on a processor that lacks it (tests read both ways).
    static void UsePortableMeasure(bool portable);

    class Row;
    // A data row for reading cell after cell by column number; line must be in the table.
    Row GetRow(int32_t line) const;

private:
    // Where a cell's text stands: in the work buffer, or, with kSetText in offset, in
    // m_SetTexts at that index. A size of 0 is an empty cell.
    struct Cell {
        uint32_t offset;
        uint32_t size;
    };
    static constexpr uint32_t kSetText = 0x80000000u;
    // One slot of the header index; column 0 is a free slot. The text stays a view into the work
    // buffer: a header cell replaced later by SetString keeps its column under the text it had.
    struct IndexSlot {
        std::string_view text;
        int32_t col;
    };
    static uint32_t HashText(std::string_view text) {
        uint32_t hash = 2166136261u;
        for (char c : text) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        return hash;
    }

    // The first pass: the column count, and how many cells and rows the second pass makes.
    void Measure(const char* data, std::size_t& cells, std::size_t& rows);
    void Parse(const char* data);
    bool LastRowComplete(uint32_t size) const;
    std::string_view Text(const Cell& cell) const {
        if (cell.size == 0) {
            return {};
        }
        if (cell.offset & kSetText) {
            return m_SetTexts[cell.offset & ~kSetText];
        }
        return {m_Buffer.get() + cell.offset, cell.size};
    }
    // The cell's text when it has one (not empty, not missing).
    std::optional<std::string_view> NonEmptyCell(int32_t line, int32_t col) const;
    // Integer parse of a non-empty cell in a range; raises on text that is not an integer.
    bool ReadRanged(int32_t line, int32_t col, int64_t low, int64_t high, int64_t& value) const;
    [[noreturn]] void RaiseNotANumber(int32_t line, int32_t col, std::string_view text) const;

    std::unique_ptr<char[]> m_Buffer;
    // All cells, row after row; row n (1-based) holds m_LineTB[m_LineEnd[n-2] .. m_LineEnd[n-1]).
    std::vector<Cell> m_LineTB;
    std::vector<uint32_t> m_LineEnd;
    // Open addressing over a power-of-two count of slots, at least twice the column count: one
    // allocation per file where a node map would make one or two per column.
    std::vector<IndexSlot> m_ColIndex;
    // Texts written by SetString; a deque keeps their addresses stable.
    std::deque<std::string> m_SetTexts;
    int32_t m_LineCount = 0;
    int32_t m_ColumnCount = 0;
};

// One row of a table, read by column number as ZvTBFile reads by column number with the defaults
// 0, "" and 0: a column outside the table, a cell missing from a short row or an empty cell gives
// the default, and a cell that is not a number raises TBFormatError. The row's cells are found
// once, and plain integers are read straight from the cell, so a loader pays per cell only for
// what the cell holds.
class ZvTB::Row {
public:
    [[gnu::always_inline]] int32_t Int(int32_t col) const {
        if (!Has(col)) {
            return 0;
        }
        const Cell& cell = m_Cells[col - 1];
        if (cell.size == 0) {
            return 0;
        }
        if ((cell.offset & kSetText) == 0 && cell.size <= 10) {
            const char* text = m_TB->m_Buffer.get() + cell.offset;
            uint32_t magnitude = 0;
            uint32_t i = 0;
            for (; i < cell.size; ++i) {
                const auto d = static_cast<unsigned char>(text[i] - '0');
                if (d > 9) {
                    break;
                }
                magnitude = magnitude * 10 + d;
            }
            // Nine digits always fit; ten may not, and a sign or a blank takes the long way.
            if (i == cell.size && i < 10) {
                return static_cast<int32_t>(magnitude);
            }
        }
        int32_t value = 0;
        return m_TB->GetInt32Pattern(m_Line, col, value) ? value : 0;
    }
    void Text(int32_t col, std::string& value) const {
        if (!Has(col)) {
            value.clear();
            return;
        }
        std::string_view text = m_TB->Text(m_Cells[col - 1]);
        value.assign(text.data(), text.size());
    }
    float Float(int32_t col) const {
        float value = 0;
        return m_TB->GetFloat(m_Line, col, value) ? value : 0.0f;
    }

private:
    friend class ZvTB;
    // A row of the last line may hold more cells than the table has columns; those are no
    // cells of the table.
    Row(const ZvTB* tb, int32_t line, const Cell* cells, uint32_t count)
        : m_TB(tb),
          m_Line(line),
          m_Cells(cells),
          m_Count(std::min(count, static_cast<uint32_t>(tb->m_ColumnCount))) {}

    // One comparison covers a column before the first, one past the table and one past the
    // row's last cell.
    bool Has(int32_t col) const { return static_cast<uint32_t>(col) - 1u < m_Count; }

    const ZvTB* m_TB;
    int32_t m_Line;
    const Cell* m_Cells;
    uint32_t m_Count;  // the cells of the row that are cells of the table
};

inline ZvTB::Row ZvTB::GetRow(int32_t line) const {
    const uint32_t begin = line == 1 ? 0 : m_LineEnd[static_cast<std::size_t>(line - 2)];
    const uint32_t end = m_LineEnd[static_cast<std::size_t>(line - 1)];
    return Row(this, line, m_LineTB.data() + begin, end - begin);
}

}  // namespace game
