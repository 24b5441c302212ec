#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
    bool GetDouble(int32_t line, int32_t col, double& retValue) const;
    bool GetFloat(int32_t line, int32_t col, float& retValue) const;

private:
    // Where a cell's text stands: in the work buffer, or, with kSetText in offset, in
    // m_SetTexts at that index. A size of 0 is an empty cell.
    struct Cell {
        uint32_t offset;
        uint32_t size;
    };
    static constexpr uint32_t kSetText = 0x80000000u;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    // The first pass: the column count, and how many cells and rows the second pass makes.
    void Measure(const char* data, std::size_t& cells, std::size_t& rows);
    void Parse(const char* data);
    std::string_view Text(const Cell& cell) const;
    // The cell's text when it has one (not empty, not missing).
    std::optional<std::string_view> NonEmptyCell(int32_t line, int32_t col) const;
    // Integer parse of a non-empty cell in a range; raises on text that is not an integer.
    bool ReadRanged(int32_t line, int32_t col, int64_t low, int64_t high, int64_t& value) const;
    [[noreturn]] void RaiseNotANumber(int32_t line, int32_t col, std::string_view text) const;

    std::unique_ptr<char[]> m_Buffer;
    // All cells, row after row; row n (1-based) holds m_LineTB[m_LineEnd[n-2] .. m_LineEnd[n-1]).
    std::vector<Cell> m_LineTB;
    std::vector<uint32_t> m_LineEnd;
    std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> m_ColIndex;
    // Texts written by SetString; a deque keeps their addresses stable.
    std::deque<std::string> m_SetTexts;
    int32_t m_LineCount = 0;
    int32_t m_ColumnCount = 0;
};

}  // namespace game
