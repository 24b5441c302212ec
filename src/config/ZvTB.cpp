#include "config/ZvTB.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "config/TBFormatError.h"
#include "config/TBNumber.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace game {

namespace {

constexpr std::size_t kBlock = 16;

// Bit i set when byte i of the block is a tab, line feed, carriage return or 0.
inline uint32_t SeparatorMask(const char* block) {
#if defined(__SSE2__)
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    __m128i cellEnd = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    __m128i textEnd = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                   _mm_cmpeq_epi8(v, _mm_setzero_si128()));
    __m128i hit = _mm_or_si128(cellEnd, textEnd);
    return static_cast<uint32_t>(_mm_movemask_epi8(hit));
#else
    uint32_t mask = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        char c = block[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == '\0')
            mask |= 1u << i;
    }
    return mask;
#endif
}

}  // namespace

bool ZvTB::Load(const uint8_t* buffer, uint32_t size) {
    if (size == 0 || size >= MAX_SIZE || buffer == nullptr) {
        return false;
    }
    Clear();
    if (size >= 3 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF) {
        buffer += 3;
        size -= 3;
    }
    // The copy is followed by zero bytes up to a whole block past its end, so the block scan
    // always meets a terminating 0 without reading beyond the work buffer.
    std::size_t capacity = (static_cast<std::size_t>(size) / kBlock + 2) * kBlock;
    m_Buffer.reset(new char[capacity]);
    std::memcpy(m_Buffer.get(), buffer, size);
    std::memset(m_Buffer.get() + size, 0, capacity - size);
    Parse(m_Buffer.get());
    m_LineCount = static_cast<int32_t>(m_LineEnd.size());
    BuildIndex();
    return true;
}

// One pass over the bytes. A tab ends a cell, a line feed a cell and its row, a carriage return
// ends the text of its cell (the bytes up to the next tab or line feed belong to no cell) and a
// 0 byte ends the data. The column count is the largest cell count of a line that ends in a
// line feed.
void ZvTB::Parse(const char* data) {
    std::size_t cellStart = 0;
    std::size_t textEnd = 0;
    bool textEnded = false;  // a carriage return was met in the current cell
    uint32_t rowBegin = 0;
    int32_t columns = 0;

    auto appendCell = [&](std::size_t end) {
        std::size_t stop = textEnded ? textEnd : end;
        if (stop == cellStart) {
            m_LineTB.push_back(Cell{nullptr, 0});
        } else {
            m_LineTB.push_back(Cell{data + cellStart, static_cast<uint32_t>(stop - cellStart)});
        }
    };
    auto appendRow = [&] {
        m_LineEnd.push_back(static_cast<uint32_t>(m_LineTB.size()));
        rowBegin = static_cast<uint32_t>(m_LineTB.size());
    };

    for (std::size_t block = 0;; block += kBlock) {
        uint32_t mask = SeparatorMask(data + block);
        while (mask != 0) {
            std::size_t pos = block + static_cast<std::size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            switch (data[pos]) {
                case '\r':
                    if (!textEnded) {
                        textEnded = true;
                        textEnd = pos;
                    }
                    break;
                case '\t':
                    appendCell(pos);
                    cellStart = pos + 1;
                    textEnded = false;
                    break;
                case '\n':
                    appendCell(pos);
                    columns = std::max(columns, static_cast<int32_t>(m_LineTB.size() - rowBegin));
                    appendRow();
                    cellStart = pos + 1;
                    textEnded = false;
                    break;
                default:  // the terminating 0
                    if (pos > cellStart) {
                        appendCell(pos);
                        appendRow();
                    } else if (m_LineTB.size() > rowBegin) {
                        appendRow();
                    }
                    m_ColumnCount = columns;
                    return;
            }
        }
    }
}

void ZvTB::BuildIndex() {
    m_ColIndex.clear();
    if (m_LineCount < 1) {
        return;
    }
    uint32_t headerCells = m_LineEnd[0];
    for (int32_t col = 1; col <= m_ColumnCount; ++col) {
        if (static_cast<uint32_t>(col) > headerCells) {
            throw TBFormatError("table header has no cell in column " + std::to_string(col));
        }
        const Cell& cell = m_LineTB[static_cast<std::size_t>(col - 1)];
        std::string_view text = cell.text ? std::string_view(cell.text, cell.size) : "";
        if (!m_ColIndex.emplace(std::string(text), col).second) {
            throw TBFormatError("table header repeats \"" + std::string(text) + "\" in column " +
                                std::to_string(col));
        }
    }
}

void ZvTB::Clear() {
    m_LineTB.clear();
    m_LineEnd.clear();
    m_ColIndex.clear();
    m_SetTexts.clear();
    m_Buffer.reset();
    m_LineCount = 0;
    m_ColumnCount = 0;
}

int32_t ZvTB::FindColumn(std::string_view colName) const {
    auto it = m_ColIndex.find(colName);
    return it == m_ColIndex.end() ? -1 : it->second;
}

std::optional<std::string_view> ZvTB::GetCell(int32_t line, int32_t col) const {
    if (line < 1 || col < 1 || line > m_LineCount || col > m_ColumnCount) {
        return std::nullopt;
    }
    uint32_t begin = line == 1 ? 0 : m_LineEnd[static_cast<std::size_t>(line - 2)];
    uint32_t end = m_LineEnd[static_cast<std::size_t>(line - 1)];
    if (static_cast<uint32_t>(col) > end - begin) {
        return std::nullopt;
    }
    const Cell& cell = m_LineTB[begin + static_cast<uint32_t>(col - 1)];
    return cell.text ? std::string_view(cell.text, cell.size) : std::string_view();
}

bool ZvTB::GetString(int32_t line, int32_t col, std::string& buffer) const {
    auto cell = GetCell(line, col);
    if (!cell) {
        return false;
    }
    buffer.assign(cell->data(), cell->size());
    return true;
}

bool ZvTB::SetString(int32_t line, int32_t col, std::string_view value) {
    if (!GetCell(line, col)) {
        return false;
    }
    uint32_t begin = line == 1 ? 0 : m_LineEnd[static_cast<std::size_t>(line - 2)];
    Cell& cell = m_LineTB[begin + static_cast<uint32_t>(col - 1)];
    if (value.empty()) {
        cell = Cell{nullptr, 0};
    } else {
        const std::string& kept = m_SetTexts.emplace_back(value);
        cell = Cell{kept.data(), static_cast<uint32_t>(kept.size())};
    }
    return true;
}

std::optional<std::string_view> ZvTB::NonEmptyCell(int32_t line, int32_t col) const {
    auto cell = GetCell(line, col);
    if (!cell || cell->empty()) {
        return std::nullopt;
    }
    return cell;
}

void ZvTB::RaiseNotANumber(int32_t line, int32_t col, std::string_view text) const {
    throw TBFormatError("cell (" + std::to_string(line) + ", " + std::to_string(col) +
                        ") is not a number: \"" + std::string(text) + "\"");
}

bool ZvTB::GetInt64(int32_t line, int32_t col, int64_t& retValue) const {
    auto cell = NonEmptyCell(line, col);
    if (!cell) {
        retValue = 0;
        return false;
    }
    int64_t value = 0;
    if (TBNumber::ParseInt64(*cell, value) != TBNumber::Result::Ok) {
        RaiseNotANumber(line, col, *cell);
    }
    retValue = value;
    return true;
}

bool ZvTB::GetUInt64(int32_t line, int32_t col, uint64_t& retValue) const {
    auto cell = NonEmptyCell(line, col);
    if (!cell) {
        retValue = 0;
        return false;
    }
    uint64_t value = 0;
    if (TBNumber::ParseUInt64(*cell, value) != TBNumber::Result::Ok) {
        RaiseNotANumber(line, col, *cell);
    }
    retValue = value;
    return true;
}

bool ZvTB::ReadRanged(int32_t line, int32_t col, int64_t low, int64_t high, int64_t& value) const {
    auto cell = NonEmptyCell(line, col);
    if (!cell) {
        return false;
    }
    if (TBNumber::ParseInt64(*cell, value) != TBNumber::Result::Ok) {
        RaiseNotANumber(line, col, *cell);
    }
    return value >= low && value <= high;
}

bool ZvTB::GetInt32(int32_t line, int32_t col, int32_t& retValue) const {
    int64_t value = 0;
    if (!ReadRanged(line, col, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<int32_t>::max(), value)) {
        return false;
    }
    retValue = static_cast<int32_t>(value);
    return true;
}

bool ZvTB::GetUInt32(int32_t line, int32_t col, uint32_t& retValue) const {
    int64_t value = 0;
    if (!ReadRanged(line, col, 0, std::numeric_limits<uint32_t>::max(), value)) {
        return false;
    }
    retValue = static_cast<uint32_t>(value);
    return true;
}

bool ZvTB::GetInt16(int32_t line, int32_t col, int16_t& retValue) const {
    int64_t value = 0;
    if (!ReadRanged(line, col, std::numeric_limits<int16_t>::min(),
                    std::numeric_limits<int16_t>::max(), value)) {
        return false;
    }
    retValue = static_cast<int16_t>(value);
    return true;
}

bool ZvTB::GetUInt16(int32_t line, int32_t col, uint16_t& retValue) const {
    int64_t value = 0;
    if (!ReadRanged(line, col, 0, std::numeric_limits<uint16_t>::max(), value)) {
        return false;
    }
    retValue = static_cast<uint16_t>(value);
    return true;
}

bool ZvTB::GetDouble(int32_t line, int32_t col, double& retValue) const {
    auto cell = NonEmptyCell(line, col);
    if (!cell) {
        retValue = 0;
        return false;
    }
    double value = 0;
    if (TBNumber::ParseDouble(*cell, value) != TBNumber::Result::Ok) {
        RaiseNotANumber(line, col, *cell);
    }
    retValue = value;
    return true;
}

bool ZvTB::GetFloat(int32_t line, int32_t col, float& retValue) const {
    auto cell = NonEmptyCell(line, col);
    if (!cell) {
        return false;
    }
    double value = 0;
    if (TBNumber::ParseDouble(*cell, value) != TBNumber::Result::Ok) {
        RaiseNotANumber(line, col, *cell);
    }
    if (!TBNumber::FitsFloat(value)) {
        return false;
    }
    retValue = static_cast<float>(value);
    return true;
}

}  // namespace game
