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

// Bit i set when byte i of the block equals c.
#if defined(__SSE2__)
inline uint32_t ByteMask(__m128i block, char c) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}
#endif

struct BlockMasks {
    uint32_t tab, lineFeed, carriageReturn, nul;
};

inline BlockMasks Masks(const char* block) {
#if defined(__SSE2__)
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    return {ByteMask(v, '\t'), ByteMask(v, '\n'), ByteMask(v, '\r'), ByteMask(v, '\0')};
#else
    BlockMasks m{0, 0, 0, 0};
    for (std::size_t i = 0; i < kBlock; ++i) {
        uint32_t bit = 1u << i;
        switch (block[i]) {
            case '\t':
                m.tab |= bit;
                break;
            case '\n':
                m.lineFeed |= bit;
                break;
            case '\r':
                m.carriageReturn |= bit;
                break;
            case '\0':
                m.nul |= bit;
                break;
            default:
                break;
        }
    }
    return m;
#endif
}

// The bits below position pos.
inline uint32_t Below(uint32_t pos) {
    return (1u << pos) - 1u;
}

struct MeasureResult {
    std::size_t tabs, lineFeeds;
    int32_t columns;
};

// The set bits of a block mask (16 bits) in a few shifts and adds. Baseline x86-64 has no
// popcount instruction, and without one the compiler calls a library routine for every count.
inline uint32_t CountBits16(uint32_t x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return (x + (x >> 8)) & 0x1Fu;
}

template <bool kPopcnt>
[[gnu::always_inline]] inline uint32_t CountBits(uint32_t x) {
    if constexpr (kPopcnt) {
        return static_cast<uint32_t>(__builtin_popcount(x));
    } else {
        return CountBits16(x);
    }
}

// The set bits of two block masks; without the instruction both are counted at once, each in
// its own half of one word.
template <bool kPopcnt>
[[gnu::always_inline]] inline void CountBitsOfTwo(uint32_t a, uint32_t b, std::size_t& countA,
                                                  std::size_t& countB) {
    if constexpr (kPopcnt) {
        countA += static_cast<uint32_t>(__builtin_popcount(a));
        countB += static_cast<uint32_t>(__builtin_popcount(b));
    } else {
        uint32_t x = a | (b << 16);
        x = x - ((x >> 1) & 0x55555555u);
        x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0Fu;
        x = (x + (x >> 8)) & 0x001F001Fu;
        countA += x & 0xFFFFu;
        countB += x >> 16;
    }
}

// The first pass over the blocks, inlined into each variant below so that the count becomes
// the instruction where the variant may use it. A line's tab count is the running count of tabs
// at its line feed less the running count where the line began.
template <bool kPopcnt>
[[gnu::always_inline]] inline MeasureResult MeasureBlocks(const char* data) {
    std::size_t tabs = 0, lineFeeds = 0;
    std::size_t lineStartTabs = 0;
    int32_t columns = 0;
    for (std::size_t block = 0;; block += kBlock) {
        BlockMasks m = Masks(data + block);
        uint32_t tab = m.tab, lineFeed = m.lineFeed;
        if (m.nul != 0) {
            uint32_t end = Below(static_cast<uint32_t>(__builtin_ctz(m.nul)));
            tab &= end;
            lineFeed &= end;
        }
        for (uint32_t rest = lineFeed; rest != 0; rest &= rest - 1) {
            const uint32_t pos = static_cast<uint32_t>(__builtin_ctz(rest));
            const std::size_t tabsBefore = tabs + CountBits<kPopcnt>(tab & Below(pos));
            columns = std::max(columns, static_cast<int32_t>(tabsBefore - lineStartTabs) + 1);
            lineStartTabs = tabsBefore;
        }
        CountBitsOfTwo<kPopcnt>(tab, lineFeed, tabs, lineFeeds);
        if (m.nul != 0) {
            break;
        }
    }
    return {tabs, lineFeeds, columns};
}

MeasureResult MeasurePortable(const char* data) {
    return MeasureBlocks<false>(data);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The build targets every x86-64, so the instruction is used only where the processor has it.
__attribute__((target("popcnt"))) MeasureResult MeasurePopcnt(const char* data) {
    return MeasureBlocks<true>(data);
}

bool HasPopcnt() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") != 0;
    }();
    return has;
}
#endif

bool g_PortableMeasure = false;

MeasureResult MeasureFile(const char* data) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (!g_PortableMeasure && HasPopcnt()) {
        return MeasurePopcnt(data);
    }
#endif
    return MeasurePortable(data);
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
    // The copy is followed by zero bytes up to a whole block past its end, so the block scans
    // always meet a terminating 0 without reading beyond the work buffer.
    std::size_t capacity = (static_cast<std::size_t>(size) / kBlock + 2) * kBlock;
    m_Buffer.reset(new char[capacity]);
    std::memcpy(m_Buffer.get(), buffer, size);
    std::memset(m_Buffer.get() + size, 0, capacity - size);
    std::size_t cells = 0, rows = 0;
    Measure(m_Buffer.get(), cells, rows);
    m_LineTB.reserve(cells);
    m_LineEnd.reserve(rows);
    Parse(m_Buffer.get());
    m_LineCount = static_cast<int32_t>(m_LineEnd.size());
    BuildIndex();
    if (!LastRowComplete(size)) {
        Clear();
        return false;
    }
    return true;
}

void ZvTB::UsePortableMeasure(bool portable) {
    g_PortableMeasure = portable;
}

// A short row that ends in a line feed was written that way, but a last row without one that
// holds fewer cells than the header is a file cut off in the middle of a row: reading it would
// quietly give defaults for what was lost.
bool ZvTB::LastRowComplete(uint32_t size) const {
    if (m_LineCount < 2) {
        return true;
    }
    const char* data = m_Buffer.get();
    std::size_t end = strnlen(data, size);
    if (end > 0 && data[end - 1] == '\n') {
        return true;
    }
    std::size_t rows = m_LineEnd.size();
    uint32_t cells = m_LineEnd[rows - 1] - m_LineEnd[rows - 2];
    return cells >= static_cast<uint32_t>(m_ColumnCount);
}

// Up to the first 0 byte: the column count is the largest tab count plus one of a line that
// ends in a line feed; every tab and line feed ends a cell, every line feed a row, and the
// bytes after the last line feed may make one more of each.
void ZvTB::Measure(const char* data, std::size_t& cells, std::size_t& rows) {
    const MeasureResult m = MeasureFile(data);
    m_ColumnCount = m.columns;
    cells = m.tabs + m.lineFeeds + 1;
    rows = m.lineFeeds + 1;
}

// The second pass. A tab ends a cell, a line feed a cell and its row, a carriage return ends the
// text of its cell (the bytes up to the next tab or line feed belong to no cell) and a 0 byte
// ends the data.
void ZvTB::Parse(const char* data) {
    uint32_t cellStart = 0;
    uint32_t textEnd = 0;
    bool textEnded = false;  // a carriage return was met in the current cell
    std::size_t rowBegin = 0;

    auto appendCell = [&](uint32_t end) {
        uint32_t stop = textEnded ? textEnd : end;
        m_LineTB.push_back(Cell{cellStart, stop - cellStart});
    };
    auto appendRow = [&] {
        m_LineEnd.push_back(static_cast<uint32_t>(m_LineTB.size()));
        rowBegin = m_LineTB.size();
    };

    for (std::size_t block = 0;; block += kBlock) {
        BlockMasks m = Masks(data + block);
        uint32_t mask = m.tab | m.lineFeed | m.carriageReturn | m.nul;
        while (mask != 0) {
            uint32_t pos =
                static_cast<uint32_t>(block) + static_cast<uint32_t>(__builtin_ctz(mask));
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
    std::size_t slots = 4;
    while (slots < static_cast<std::size_t>(m_ColumnCount) * 2) {
        slots *= 2;
    }
    m_ColIndex.assign(slots, IndexSlot{{}, 0});
    const std::size_t mask = slots - 1;
    for (int32_t col = 1; col <= m_ColumnCount; ++col) {
        if (static_cast<uint32_t>(col) > headerCells) {
            throw TBFormatError("table header has no cell in column " + std::to_string(col));
        }
        std::string_view text = Text(m_LineTB[static_cast<std::size_t>(col - 1)]);
        std::size_t at = HashText(text) & mask;
        while (m_ColIndex[at].col != 0) {
            if (m_ColIndex[at].text == text) {
                throw TBFormatError("table header repeats \"" + std::string(text) +
                                    "\" in column " + std::to_string(col));
            }
            at = (at + 1) & mask;
        }
        m_ColIndex[at] = IndexSlot{text, col};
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
    if (m_ColIndex.empty()) {
        return -1;
    }
    const std::size_t mask = m_ColIndex.size() - 1;
    for (std::size_t at = HashText(colName) & mask; m_ColIndex[at].col != 0; at = (at + 1) & mask) {
        if (m_ColIndex[at].text == colName) {
            return m_ColIndex[at].col;
        }
    }
    return -1;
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
    return Text(m_LineTB[begin + static_cast<uint32_t>(col - 1)]);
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
        cell = Cell{0, 0};
    } else {
        if (m_SetTexts.size() >= kSetText || value.size() > UINT32_MAX) {
            return false;  // beyond what a cell can point at
        }
        cell = Cell{static_cast<uint32_t>(m_SetTexts.size()) | kSetText,
                    static_cast<uint32_t>(value.size())};
        m_SetTexts.emplace_back(value);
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

bool ZvTB::GetInt32Pattern(int32_t line, int32_t col, int32_t& retValue) const {
    // Nearly every integer cell is a plain run of at most ten digits, perhaps after a minus
    // sign: read those here, straight from the cell, and leave blanks, signs, long numbers and
    // malformed text to the full notation below.
    if (line >= 1 && col >= 1 && line <= m_LineCount && col <= m_ColumnCount) {
        const uint32_t begin = line == 1 ? 0 : m_LineEnd[static_cast<std::size_t>(line - 2)];
        const uint32_t end = m_LineEnd[static_cast<std::size_t>(line - 1)];
        if (static_cast<uint32_t>(col) > end - begin) {
            return false;
        }
        const Cell cell = m_LineTB[begin + static_cast<uint32_t>(col - 1)];
        if (cell.size == 0) {
            return false;
        }
        if ((cell.offset & kSetText) == 0) {
            const char* text = m_Buffer.get() + cell.offset;
            const bool negative = text[0] == '-';
            const uint32_t digits = cell.size - (negative ? 1u : 0u);
            if (digits >= 1 && digits <= 10) {
                const char* p = text + (negative ? 1 : 0);
                uint64_t magnitude = 0;
                uint32_t i = 0;
                for (; i < digits; ++i) {
                    const auto d = static_cast<unsigned char>(p[i] - '0');
                    if (d > 9) {
                        break;
                    }
                    magnitude = magnitude * 10 + d;
                }
                if (i == digits) {
                    const int64_t value = negative ? -static_cast<int64_t>(magnitude)
                                                   : static_cast<int64_t>(magnitude);
                    if (value < std::numeric_limits<int32_t>::min() ||
                        value > static_cast<int64_t>(std::numeric_limits<uint32_t>::max())) {
                        return false;
                    }
                    retValue = static_cast<int32_t>(static_cast<uint32_t>(value));
                    return true;
                }
            }
        }
    }
    int64_t value = 0;
    if (!ReadRanged(line, col, std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<uint32_t>::max(), value)) {
        return false;
    }
    retValue = static_cast<int32_t>(static_cast<uint32_t>(value));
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
