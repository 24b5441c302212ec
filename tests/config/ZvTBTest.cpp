/*
 * Checks the reader of tab-separated tables at two levels: ZvTB, which splits raw bytes into rows
 * and cells, and the file object from ZvFileConfig::OpenTBFile, which adds defaults, header names
 * and logging. Rows and columns count from 1, and row 1 is the header. Most tests run a table of
 * cases through a load and then compare cells, typed values, exceptions or captured log lines. The
 * block scan is also compared with ReadPlainly, a slow second reading of the same format, over
 * generated input. The choice of first pass is static state in ZvTB, so the fixture that changes
 * it sets it back after each test.
 */
#include "config/ZvTB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ConfigTestUtil.h"
#include "config/TBFormatError.h"
#include "config/ZvFileConfig.h"
#include "config/ZvTBFile.h"

using namespace game;
using game::test::Bytes;
using game::test::LogCapture;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The readable cells of every row: up to the column count, stopping where a short row ends.
Rows CellsOf(const ZvTB& tb) {
    Rows rows;
    for (int32_t line = 1; line <= tb.GetLineCount(); ++line) {
        std::vector<std::string> cells;
        for (int32_t col = 1; col <= tb.GetColumnCount(); ++col) {
            auto cell = tb.GetCell(line, col);
            if (!cell)
                break;
            cells.emplace_back(*cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// The size comes from the view and not from a terminator, so a text with a nul byte inside reaches
// Load whole and the reader itself has to stop there.
bool LoadText(ZvTB& tb, std::string_view text) {
    return tb.Load(reinterpret_cast<const uint8_t*>(text.data()),
                   static_cast<uint32_t>(text.size()));
}

TEST(ZvTBTest, SplitsBytesIntoRowsAndCells) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        int32_t columns;
        Rows rows;
    };
    // The column count comes from lines that end in a line feed: "Id\tName" alone gives 0 columns,
    // hence one row with no readable cells, while the same text with a line feed gives 2. The nul
    // case splits its literal after \0 because a following 2 would be taken into the octal escape.
    const Case cases[] = {
        {"bom is skipped", "\xEF\xBB\xBFId\tName\n1\tx\n", 2, {{"Id", "Name"}, {"1", "x"}}},
        {"bom alone", "\xEF\xBB\xBF", 0, {}},
        {"part of a bom is data", "\xEF\xBBId\n", 1, {{"\xEF\xBBId"}}},
        {"crlf reads as lf", "Id\tName\r\n1\tx\r\n", 2, {{"Id", "Name"}, {"1", "x"}}},
        {"cr ends a cell's text", "A\tB\nab\rcd\tz\n", 2, {{"A", "B"}, {"ab", "z"}}},
        {"cell starting with cr is empty", "A\tB\n\rq\t2\n", 2, {{"A", "B"}, {"", "2"}}},
        {"nul ends the data",
         "Id\n1\n\0"
         "2\n"s,
         1,
         {{"Id"}, {"1"}}},
        {"no final line feed", "Id\tName\n1\tx", 2, {{"Id", "Name"}, {"1", "x"}}},
        {"one line without line feed", "Id\tName", 0, {{}}},
        {"short row", "A\tB\tC\n1\n", 3, {{"A", "B", "C"}, {"1"}}},
        {"empty line is one empty cell", "Id\n1\n\n2\n", 1, {{"Id"}, {"1"}, {""}, {"2"}}},
        {"line ending after a tab", "A\tB\n1\t\n", 2, {{"A", "B"}, {"1", ""}}},
        {"lone cr after last line feed", "A\n\r", 1, {{"A"}, {""}}},
        {"widest line sets the columns",
         "A\tB\tC\n1\t2\t3\n",
         3,
         {{"A", "B", "C"}, {"1", "2", "3"}}},
        {"utf-8 text kept", "名\n卡牌\n", 1, {{"名"}, {"卡牌"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvTB tb;
        ASSERT_TRUE(LoadText(tb, c.bytes));
        EXPECT_EQ(tb.GetColumnCount(), c.columns);
        EXPECT_EQ(tb.GetLineCount(), static_cast<int32_t>(c.rows.size()));
        EXPECT_EQ(CellsOf(tb), c.rows);
    }
}

// The format read byte by byte, the plain way: the reader's block scan must agree with it.
struct Reference {
    // The widest line that ends in a line feed, counted as its tabs plus one. It stays 0 when the
    // data has no line feed.
    int32_t columns = 0;
    Rows rows;
    // True when the header has fewer cells than the column count or holds the same text twice. The
    // load must then throw instead of returning false.
    bool malformedHeader = false;
    // A data row without a final line feed that has fewer cells than the column count.
    bool cutLastRow = false;
};

// Takes the bytes by value because it strips the byte order mark and cuts the data in place. It
// makes two passes, one for the column count and one for the cells, since the width of a row can
// only be judged once all lines are counted.
Reference ReadPlainly(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    // Without a nul byte find returns npos, and substr then keeps the whole text.
    bytes = bytes.substr(0, bytes.find('\0'));
    Reference ref;
    int32_t tabs = 0;
    for (char c : bytes) {
        if (c == '\t')
            ++tabs;
        if (c == '\n') {
            // Only a line feed commits the tabs counted so far. In "A\tB\n1\tx\ty" the last line
            // has two tabs but no line feed, so the count stays 2.
            ref.columns = std::max(ref.columns, tabs + 1);
            tabs = 0;
        }
    }
    std::vector<std::string> row;
    std::string cell;
    // textEnded is set by a carriage return and drops the rest of the cell's text. cellHasBytes
    // records that the cell had some byte, even one that adds no text. rowOpen is true from the
    // first byte of a line until its line feed.
    bool textEnded = false, rowOpen = false, cellHasBytes = false;
    for (char c : bytes) {
        rowOpen = true;
        if (c == '\t' || c == '\n') {
            row.push_back(cell);
            cell.clear();
            textEnded = cellHasBytes = false;
            if (c == '\n') {
                ref.rows.push_back(row);
                row.clear();
                rowOpen = false;
            }
            continue;
        }
        // Set before the carriage return is looked at, so a lone one still makes a cell: "A\n\r"
        // ends with a second row that holds one empty cell.
        cellHasBytes = true;
        if (c == '\r')
            textEnded = true;
        if (!textEnded)
            cell += c;
    }
    // Closes a last line that has no line feed. A cell with bytes is added to it, but nothing is
    // added after a final tab: "1\t" leaves the row {"1"}, which is one cell short in a table of
    // two columns, whereas "1\t\n" gives two cells.
    if (cellHasBytes) {
        row.push_back(cell);
        ref.rows.push_back(row);
    } else if (rowOpen && !row.empty()) {
        ref.rows.push_back(row);
    }
    // At least two rows are needed, so a header without a line feed does not count as cut. A
    // carriage return at the very end is not a line feed either: "2\r" under a header of two
    // columns is a cut row.
    ref.cutLastRow = ref.rows.size() >= 2 && !bytes.empty() && bytes.back() != '\n' &&
                     ref.rows.back().size() < static_cast<std::size_t>(ref.columns);
    // Readable cells stop at the column count.
    for (auto& r : ref.rows) {
        if (r.size() > static_cast<std::size_t>(ref.columns))
            r.resize(ref.columns);
    }
    // The header is checked after the rows were trimmed to the column count. "A\tA" without a line
    // feed has 0 columns, so its header is trimmed to nothing and its repeated text is no error.
    if (!ref.rows.empty()) {
        const auto& header = ref.rows[0];
        std::set<std::string> seen(header.begin(), header.end());
        ref.malformedHeader =
            header.size() < static_cast<std::size_t>(ref.columns) || seen.size() != header.size();
    }
    return ref;
}

// Runs the test once with the first pass the processor picks and once with the pass of a
// processor without a popcount instruction.
class ZvTBScanTest : public ::testing::TestWithParam<bool> {
protected:
    // The switch belongs to the class and not to one table, so it has to be set before the test
    // body loads anything. TearDown puts back false, or later tests would go on with the portable
    // pass.
    void SetUp() override { ZvTB::UsePortableMeasure(GetParam()); }
    void TearDown() override { ZvTB::UsePortableMeasure(false); }
};

INSTANTIATE_TEST_SUITE_P(Measure, ZvTBScanTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portable" : "Processor"; });

// Generates 3000 small files from a fixed seed and sorts each into one of three outcomes by what
// ReadPlainly says: a format error, a refusal, or a table that must match cell by cell.
TEST_P(ZvTBScanTest, BlockScanAgreesWithPlainReading) {
    // Few distinct letters make repeated headers common; the separators fall at every offset of
    // the 16-byte blocks.
    const char alphabet[] = {'a', 'b', 'c', '\t', '\t', '\n', '\r', '\0', '\xEF', 'd', 'e', 'f'};
    uint32_t seed = 7;
    // A linear congruential generator on wrapping 32-bit arithmetic, so each run sees the same
    // files. The low bits of such a generator repeat quickly, and the shift by 8 drops them before
    // the remainder is taken.
    auto next = [&seed](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        // Rounds 0, 5, 10 and so on start with a byte order mark, which moves the data three bytes
        // against the blocks. The length below is 1 to 90 without it, so many files span several
        // blocks.
        std::string bytes = round % 5 == 0 ? "\xEF\xBB\xBF" : "";
        uint32_t length = 1 + next(90);
        // A nul byte ends the data, so frequent ones would shorten most files. In every third
        // round a drawn nul is kept once in about 60 draws, otherwise once in about 100000, and
        // the rest become 'z'.
        uint32_t nulOdds = round % 3 == 0 ? 60 : 100000;
        for (uint32_t i = 0; i < length; ++i) {
            char c = alphabet[next(sizeof alphabet)];
            if (c == '\0' && next(nulOdds) != 0)
                c = 'z';
            bytes += c;
        }
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Reference ref = ReadPlainly(bytes);
        ZvTB tb;
        // The malformed header is tested before the cut row because a file can be both, and the
        // exception is then the expected outcome. "A\tA\n1" repeats a header text and also lacks a
        // cell in its last row.
        if (ref.malformedHeader) {
            EXPECT_THROW(LoadText(tb, bytes), TBFormatError);
            continue;
        }
        if (ref.cutLastRow) {
            EXPECT_FALSE(LoadText(tb, bytes));
            // The table is new in each round, so a refused load must leave it without lines.
            EXPECT_EQ(tb.GetLineCount(), 0);
            continue;
        }
        ASSERT_TRUE(LoadText(tb, bytes));
        // Counts the rounds that got as far as comparing cells. The check after the loop fails if
        // too few did, since a generator yielding mostly bad headers or cut rows would test little
        // of the scan.
        ++loaded;
        EXPECT_EQ(tb.GetColumnCount(), ref.columns);
        EXPECT_EQ(tb.GetLineCount(), static_cast<int32_t>(ref.rows.size()));
        ASSERT_EQ(CellsOf(tb), ref.rows);
    }
    EXPECT_GT(loaded, 500);
}

// With no line feed the width is 0 although the height is 1, so the header text is in no column
// and cannot be found. The reads return false but still write the default they were given.
TEST(ZvTBTest, SingleLineFileHasNoColumns) {
    auto file = ZvFileConfig::OpenTBFile("T.bytes", Bytes("Id\tName"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetHeight(), 1);
    EXPECT_EQ(file->GetWidth(), 0);
    EXPECT_EQ(file->FindColumn("Id"), -1);
    std::string text;
    EXPECT_FALSE(file->GetString(1, "Id", "dflt", text));
    EXPECT_EQ(text, "dflt");
    int32_t value = 0;
    EXPECT_FALSE(file->GetInteger(1, 1, 5, value));
    EXPECT_EQ(value, 5);
}

// Names are neither trimmed nor folded in case: "Id" and "id" are two columns, and " Name" is
// found only with its space. The byte order mark is no part of the first name, and the tab before
// the line feed makes the empty fourth header.
TEST(ZvTBTest, HeaderIsMatchedExactly) {
    auto file = ZvFileConfig::OpenTBFile("T.bytes", Bytes("\xEF\xBB\xBFId\tid\t Name\t\n"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->FindColumn("Id"), 1);
    EXPECT_EQ(file->FindColumn("id"), 2);
    EXPECT_EQ(file->FindColumn(" Name"), 3);
    EXPECT_EQ(file->FindColumn("Name"), -1);
    EXPECT_EQ(file->FindColumn(""), 4);  // one empty header text may stand
}

TEST(ZvTBTest, MalformedHeaderRaisesFormatError) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    // In the second case the data line has two tabs and so sets the width to 3, while the header
    // has only two cells. One empty header is allowed, but two are the same text twice.
    const Case cases[] = {
        {"header text twice", "A\tB\tA\n1\t2\t3\n"},
        {"data line with more tabs than the header", "A\tB\n1\t2\t3\n"},
        {"two empty header texts", "\t\n1\t2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ZvFileConfig::OpenTBFile("T.bytes", Bytes(c.bytes)), TBFormatError);
    }
}

TEST(ZvTBTest, SizeLimitsAndOpenErrors) {
    LogCapture log;
    // One text serves all cases, which differ only in the size passed along. It starts with a
    // header of one column, and the rest is a single long cell without a line feed, so the largest
    // file has two rows and its last row is complete.
    std::string big(ZvTB::MAX_SIZE, 'a');
    big.replace(0, 3, "Id\n");
    const std::string sizeError = "open tb file : buffer size is error, file name : Big.bytes";
    struct Case {
        const char* name;
        uint32_t size;
        bool opens;
    };
    const Case cases[] = {
        {"largest file", ZvTB::MAX_SIZE - 1, true},
        {"work buffer size", ZvTB::MAX_SIZE, false},
        {"empty file", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the cases of the loop, so it is emptied first. Otherwise the line
        // from one refused size would still be there when the next case is checked.
        platform::engine::EngineLog::Instance().ClearRecent();
        auto file = ZvFileConfig::OpenTBFile("Big.bytes", Bytes(big), c.size);
        EXPECT_EQ(file != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(file->GetHeight(), 2);
            EXPECT_TRUE(log.Errors().empty());
        } else {
            EXPECT_EQ(log.Errors(), std::vector<std::string>{sizeError});
        }
    }
}

TEST(ZvTBTest, SizeBeyondTheBufferIsRefusedNotRead) {
    LogCapture log;
    const std::string text = "Id\n1\n";
    // The view covers 3 bytes while the size says 5. The string behind it does hold 5 bytes, so a
    // read past the view would go unnoticed by itself; the refusal has to come from comparing the
    // size with the view.
    auto file = ZvFileConfig::OpenTBFile("T.bytes", Bytes(text).first(3), 5);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"open tb file : buffer size is error, file name : T.bytes"});
    // A size inside the buffer reads only that many bytes.
    file = ZvFileConfig::OpenTBFile("T.bytes", Bytes(text), 3);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetHeight(), 1);
}

// A file must end where its header says: a last row without its line feed that lacks cells was
// cut off, and is refused with the size error rather than read with defaults for the cells it
// lost. Short rows that end in a line feed are data, and so is a last line longer than the
// header (the cells past the header are in no column).
TEST(ZvTBTest, FileCutInTheMiddleOfARowIsRefused) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    // A row is judged by its cells against the header: "2" has one of three, and "2\0\tlost\n"
    // ends at the nul and keeps one of two. "1\tx\ty" opens because its tabs are not counted
    // without a line feed; with one, the width would become 3 and the header would be malformed.
    const Case cases[] = {
        {"cut after a tab", "Id\tName\tN\n1\tbob\t", false},
        {"cut after the first cell", "Id\tName\tN\n1\tbob\t7\n2", false},
        {"cut with crlf lines", "Id\tName\r\n1\tx\r\n2\r", false},
        {"cut by a nul byte", "Id\tName\n1\tx\n2\0\tlost\n"s, false},
        {"last row past the header", "Id\tName\n1\tx\ty", true},
        {"whole last row without line feed", "Id\tName\n1\tx", true},
        {"whole last row with crlf, no line feed", "Id\tName\r\n1\tx\r", true},
        {"short row ending in a line feed", "Id\tName\n1\n2\tx\n", true},
        {"header only, no line feed", "Id\tName", true},
    };
    const std::string sizeError = "open tb file : buffer size is error, file name : Cut.bytes";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto file = ZvFileConfig::OpenTBFile("Cut.bytes", Bytes(c.bytes));
        EXPECT_EQ(file != nullptr, c.opens);
        if (c.opens) {
            EXPECT_TRUE(log.Errors().empty());
        } else {
            EXPECT_EQ(log.Errors(), std::vector<std::string>{sizeError});
        }
    }
}

// Each file sits in a heap block of exactly its size, so reading one byte past it would be
// caught by the address sanitizer.
TEST(ZvTBTest, ReadsOnlyTheBytesItIsGiven) {
    // The endings stop the data at awkward points: inside a cell, after a tab, after a carriage
    // return, within a byte order mark, or after a single byte. A scan that looks ahead must check
    // the end at each of them.
    const char* endings[] = {"Id\tName\n1\tx",
                             "Id\tName\n1\t",
                             "Id\n1\r",
                             "Id\n\xEF\xBB",
                             "\xEF\xBB\xBF",
                             "I",
                             "\t",
                             "\r",
                             "\n"};
    for (const char* text : endings) {
        SCOPED_TRACE(text);
        std::string_view view(text);
        std::vector<uint8_t> exact(view.begin(), view.end());
        exact.shrink_to_fit();
        ZvTB tb;
        // The one file cut in the middle of its last row is refused after its scan.
        EXPECT_EQ(tb.Load(exact.data(), static_cast<uint32_t>(exact.size())),
                  view != "Id\tName\n1\t");
        // After the refused load the line count is 0, so the loops do nothing for that file.
        for (int32_t line = 1; line <= tb.GetLineCount(); ++line) {
            for (int32_t col = 1; col <= tb.GetColumnCount(); ++col) {
                if (auto cell = tb.GetCell(line, col)) {
                    std::string copy(*cell);  // touches every byte of the cell
                    EXPECT_LE(copy.size(), exact.size());
                }
            }
        }
    }
}

// The name is checked with an asset present and the asset with a name present, so each call can
// fail for one reason only. The log keeps the lines in the order of the calls.
TEST(ZvTBTest, OpenWithoutNameOrAssetLogs) {
    LogCapture log;
    EXPECT_EQ(ZvFileConfig::OpenTBFile("", Bytes("Id\n")), nullptr);
    EXPECT_EQ(ZvFileConfig::OpenTBFile("A.bytes", std::nullopt), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"open tb file : file name is null.",
                                                      "open tb file : asset is null.A.bytes"}));
}

// A null pointer and a size of zero are turned down while the first table stays readable. A load
// that succeeds replaces it entirely: the row count drops from 2 to 1 and the old header is gone.
TEST(ZvTBTest, LoadRefusalKeepsTheEarlierTable) {
    ZvTB tb;
    ASSERT_TRUE(LoadText(tb, "Id\n1\n"));
    EXPECT_FALSE(tb.Load(nullptr, 4));
    EXPECT_FALSE(LoadText(tb, ""));
    EXPECT_EQ(tb.GetLineCount(), 2);
    ASSERT_TRUE(LoadText(tb, "A\tB\n"));
    EXPECT_EQ(tb.GetLineCount(), 1);
    EXPECT_EQ(tb.FindColumn("Id"), -1);
}

// The read results by position: outside the table, a cell a short row lacks, an empty cell, text.
TEST(ZvTBTest, ReadsByPositionAndCellState) {
    auto file = ZvFileConfig::OpenTBFile("T.bytes", Bytes("Id\tName\tN\n1\t\t7\n2\n3\tbob\t8\n"));
    ASSERT_TRUE(file);
    // The two text results differ in one case: an empty cell gives the default when read by header
    // name, but the empty text when read by column number.
    struct Case {
        const char* name;
        int32_t row;
        const char* header;
        std::string byHeader;
        std::string byColumn;
        int32_t number;
        // The return value tells whether the position lies in the table, not whether a value was
        // found. Row 3 lacks its third cell, so the read yields the default and still returns
        // true.
        bool inTable;
    };
    const Case cases[] = {
        {"row 0", 0, "Name", "dflt", "dflt", -9, false},
        {"row past the end", 5, "Name", "dflt", "dflt", -9, false},
        {"unknown header", 2, "Nope", "dflt", "dflt", -9, false},
        {"empty cell", 2, "Name", "dflt", "", -9, true},
        {"cell missing from short row", 3, "N", "dflt", "dflt", -9, true},
        {"cell with text", 4, "N", "8", "8", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start text is neither a default nor a cell, so a read that wrote nothing would show
        // up, including in the rows where it returns false.
        std::string text = "junk";
        EXPECT_EQ(file->GetString(c.row, c.header, "dflt", text), c.inTable);
        EXPECT_EQ(text, c.byHeader);
        text = "junk";
        // For the unknown header FindColumn gives -1, and the read by number must treat that as
        // outside the table.
        EXPECT_EQ(file->GetString(c.row, file->FindColumn(c.header), "dflt", text), c.inTable);
        EXPECT_EQ(text, c.byColumn);
        int32_t number = 0;
        EXPECT_EQ(file->GetInteger(c.row, c.header, -9, number), c.inTable);
        EXPECT_EQ(number, c.number);
        float real = 0;
        EXPECT_EQ(file->GetFloat(c.row, c.header, -9.0f, real), c.inTable);
        EXPECT_EQ(real, static_cast<float>(c.number));
    }
}

// A file whose column "V" (column 2) holds the cell in row 2.
std::unique_ptr<ITBFile> OpenOneCell(const std::string& cell) {
    // The cell must hold no tab or line feed. A tab would widen the row to three cells under a
    // header of two, and opening would throw.
    return ZvFileConfig::OpenTBFile("T.bytes", Bytes("K\tV\n1\t" + cell + "\n"));
}

TEST(ZvTBTest, GetIntegerCases) {
    struct Case {
        std::string cell;
        int32_t expected;  // with default 99
        bool formatError;
    };
    // Values from 2147483648 to 4294967295 wrap to negative: 3000000000 - 4294967296 =
    // -1294967296. One step beyond either end, 4294967296 or -2147483649, gives the default. Text
    // that is no whole number, or has more digits than 64 bits can hold, raises the format error.
    // The smallest value is written as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    const Case cases[] = {
        {" 42 ", 42, false},
        {"-7", -7, false},
        {"+5", 5, false},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483647 - 1, false},
        {"4294967295", -1, false},
        {"3000000000", -1294967296, false},
        {"4294967296", 99, false},
        {"-2147483649", 99, false},
        {"", 99, false},
        {"12abc", 0, true},
        {"1.5", 0, true},
        {"-", 0, true},
        {"99999999999999999999", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell \"" + c.cell + "\"");
        auto file = OpenOneCell(c.cell);
        ASSERT_TRUE(file);
        int32_t value = 0;
        if (c.formatError) {
            EXPECT_THROW(file->GetInteger(2, "V", 99, value), TBFormatError);
            continue;
        }
        EXPECT_TRUE(file->GetInteger(2, "V", 99, value));
        EXPECT_EQ(value, c.expected);
        // Reset so that the read by column number has to write the value itself and cannot pass on
        // the result of the read by name.
        value = 0;
        EXPECT_TRUE(file->GetInteger(2, 2, 99, value));
        EXPECT_EQ(value, c.expected);
    }
}

// The loaders read whole rows through ZvTB::Row; every read must give what ZvTBFile's read by
// column number gives with the loaders' defaults, a format error included.
TEST(ZvTBTest, RowReadsAgreeWithReadsByColumnNumber) {
    // Digit runs of 8, 9, 10 and 11 characters stand on both sides of the 32-bit limits. "/" and
    // ":" are the neighbours of '0' and '9' in ASCII, and \xB9 and \xBA are '9' and ':' with the
    // high bit set, so a digit test that is slightly too wide is caught. The last entry is split
    // so that the 7 is not read as part of the hex escape.
    const std::vector<std::string> cells = {"0",
                                            "7",
                                            "007",
                                            "123456789",
                                            "999999999",
                                            "1000000000",
                                            "2147483647",
                                            "2147483648",
                                            "4294967295",
                                            "4294967296",
                                            "9999999999",
                                            "12345678901",
                                            "-1",
                                            "-2147483648",
                                            "-2147483649",
                                            " 42",
                                            "42 ",
                                            "+5",
                                            "",
                                            "-",
                                            "12abc",
                                            "1.5",
                                            "0.25e1",
                                            "3.4e39",
                                            "text",
                                            "9x",
                                            "\xC2\xA0",
                                            "-0",
                                            "12345678",
                                            "99999999",
                                            "00000000",
                                            "1234567a",
                                            "a2345678",
                                            "/",
                                            ":",
                                            "9/8",
                                            "5\xB9",
                                            "\xBA"
                                            "7"};
    // Each cell stands twice in its row, once before a tab and once before the line feed, so both
    // ways of ending a cell are read.
    std::string text = "K\tV\tW\n";
    for (const std::string& cell : cells) {
        text += "1\t" + cell + "\t" + cell + "\n";
    }
    text += "1\n";            // a short row: V and W are missing
    text += "1\t2\t3\t4\t5";  // a last line longer than the header: 4 and 5 are in no column
    auto file = ZvFileConfig::OpenTBFile("T.bytes", Bytes(text));
    ASSERT_TRUE(file);
    // GetTable is reached through the concrete class, while the file is held as its interface. The
    // cast to a reference throws std::bad_cast if the file is of another type.
    const ZvTB* table = dynamic_cast<const ZvTBFile&>(*file).GetTable();
    ASSERT_NE(table, nullptr);

    // The outcome of one read: its value, or that it raised a format error.
    auto outcome = [](auto read) -> std::optional<std::string> {
        try {
            return read();
        } catch (const TBFormatError&) {
            return std::nullopt;
        }
    };
    for (int32_t row = 2; row <= file->GetHeight(); ++row) {
        const ZvTB::Row cells = table->GetRow(row);
        // Columns -1 and 0 lie before the table and 4 lies past its three columns, even in the
        // last row, which has cells there. In the short row 2 and 3 are missing.
        for (int32_t col : {-1, 0, 1, 2, 3, 4}) {
            SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(col));
            EXPECT_EQ(outcome([&] { return std::to_string(cells.Int(col)); }), outcome([&] {
                          int32_t value = 5;
                          file->GetInteger(row, col, 0, value);
                          return std::to_string(value);
                      }));
            EXPECT_EQ(outcome([&] { return std::to_string(cells.Float(col)); }), outcome([&] {
                          float value = 5;
                          file->GetFloat(row, col, 0.0f, value);
                          return std::to_string(value);
                      }));
            std::string fromRow = "stale", fromFile = "stale";
            cells.Text(col, fromRow);
            file->GetString(row, col, "", fromFile);
            EXPECT_EQ(fromRow, fromFile);
        }
    }
}

TEST(ZvTBTest, GetFloatCases) {
    struct Case {
        std::string cell;
        float expected;  // with default -1
        bool formatError;
    };
    // 3.4028234663852886e38 is the largest float. Larger numbers give the default, both 1e39,
    // which a double could still hold, and 1e400, which it could not. 1e-50 is too small for a
    // float and becomes 0, not the default. Words such as nan and inf are format errors, and a
    // comma is no decimal point.
    const Case cases[] = {
        {"0.5", 0.5f, false},       {" 2 ", 2.0f, false},
        {"-3.5e2", -350.0f, false}, {".25", 0.25f, false},
        {"3.", 3.0f, false},        {"3.4028234663852886e38", 3.4028234663852886e38f, false},
        {"1e39", -1.0f, false},     {"-1e39", -1.0f, false},
        {"1e400", -1.0f, false},    {"1e-50", 0.0f, false},
        {"abc", 0, true},           {"1e", 0, true},
        {"nan", 0, true},           {"inf", 0, true},
        {"1,5", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell \"" + c.cell + "\"");
        auto file = OpenOneCell(c.cell);
        ASSERT_TRUE(file);
        float value = 0;
        if (c.formatError) {
            EXPECT_THROW(file->GetFloat(2, "V", -1.0f, value), TBFormatError);
            continue;
        }
        EXPECT_TRUE(file->GetFloat(2, "V", -1.0f, value));
        EXPECT_EQ(value, c.expected);
    }
}

// These reads go to ZvTB directly and take no default, so the caller sees three outcomes: true
// with a value, false, or a format error. The second row holds the limits of the types and, in
// column 4, an empty cell.
TEST(ZvTBTest, TypedReadRanges) {
    ZvTB tb;
    ASSERT_TRUE(LoadText(tb, "A\tB\tC\tD\tE\n-32768\t65535\t-1\t\t18446744073709551615\n"));
    int16_t i16 = 5;
    EXPECT_TRUE(tb.GetInt16(2, 1, i16));
    EXPECT_EQ(i16, -32768);
    uint16_t u16 = 5;
    EXPECT_TRUE(tb.GetUInt16(2, 2, u16));
    EXPECT_EQ(u16, 65535);
    EXPECT_FALSE(tb.GetInt16(2, 2, i16));  // 65535 is out of range: output unchanged
    EXPECT_EQ(i16, -32768);
    uint32_t u32 = 5;
    // -1 is a valid number outside the range of this type, so the read returns false. The 64-bit
    // unsigned read below throws for the same cell.
    EXPECT_FALSE(tb.GetUInt32(2, 3, u32));
    EXPECT_EQ(u32, 5u);
    uint64_t u64 = 5;
    EXPECT_THROW(tb.GetUInt64(2, 3, u64), TBFormatError);  // negative
    EXPECT_TRUE(tb.GetUInt64(2, 5, u64));
    EXPECT_EQ(u64, 18446744073709551615ull);
    int64_t i64 = 5;
    EXPECT_THROW(tb.GetInt64(2, 5, i64), TBFormatError);  // beyond 64 bits signed
    // An empty cell: false; the 64-bit and double reads write 0, the others keep their output.
    EXPECT_FALSE(tb.GetInt64(2, 4, i64));
    EXPECT_EQ(i64, 0);
    double d = 5;
    EXPECT_FALSE(tb.GetDouble(2, 4, d));
    EXPECT_EQ(d, 0);
    int32_t i32 = 5;
    EXPECT_FALSE(tb.GetInt32(2, 4, i32));
    EXPECT_EQ(i32, 5);
}

// A write needs a cell that exists in the loaded row and never adds one: row 3 has only its first
// cell, row 4 does not exist and "Nope" is no column. The last read shows that the refused write
// left the short row as it was.
TEST(ZvTBTest, SetStringReplacesExistingCellsOnly) {
    auto file = ZvFileConfig::OpenTBFile("T.bytes", Bytes("Id\tName\n1\tx\n2\n"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->SetString(2, "Name", "renamed"));
    std::string text;
    file->GetString(2, "Name", "", text);
    EXPECT_EQ(text, "renamed");
    EXPECT_FALSE(file->SetString(3, "Name", "y"));  // the short row lacks the cell
    EXPECT_FALSE(file->SetString(4, "Name", "y"));
    EXPECT_FALSE(file->SetString(2, "Nope", "y"));
    EXPECT_TRUE(file->GetString(3, "Name", "dflt", text));
    EXPECT_EQ(text, "dflt");
}

TEST(ZvTBTest, ErrorLogLinesWhenEnabled) {
    LogCapture log;
    ZvTBFile file("T.bytes");
    const std::string bytes = "Id\tName\n1\t\n";
    ASSERT_TRUE(file.Load(reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<uint32_t>(bytes.size())));
    std::string text;
    int32_t number = 0;
    float real = 0;
    file.GetString(2, "Name", "", text);  // off by default: no line
    EXPECT_TRUE(log.Errors().empty());
    // The switch acts on later reads only; the same read just before it left no line.
    file.m_ErrorLogEnable = true;
    // An empty cell is logged as failed, although a read by header name returns true for it with
    // the default.
    file.GetString(2, "Name", "", text);
    file.GetInteger(2, "Nope", 0, number);
    file.GetFloat(5, "Id", 0, real);
    file.GetInteger(2, "Id", 0, number);  // reads a value: no line
    // The numbers are row and column. Header names appear as the column they resolve to, "Name" as
    // 2 and the unknown "Nope" as -1, and row 5 is past the end of the two rows.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"T.bytes:GetString(2, 2) failed.\n",
                                                      "T.bytes:GetInteger(2, -1) failed.\n",
                                                      "T.bytes:GetFloat(5, 1) failed.\n"}));
}

TEST(ZvTBTest, ClearForgetsTableAndName) {
    ZvTBFile file("T.bytes");
    const std::string bytes = "Id\n1\n";
    // 5 is the byte count of "Id\n1\n".
    ASSERT_TRUE(file.Load(reinterpret_cast<const uint8_t*>(bytes.data()), 5));
    // Clear also empties the file name, which was given to the constructor and not to Load, so
    // loading again would not bring it back.
    file.Clear();
    EXPECT_EQ(file.GetHeight(), 0);
    EXPECT_EQ(file.GetWidth(), 0);
    EXPECT_EQ(file.FindColumn("Id"), -1);
    EXPECT_EQ(file.GetFileName(), "");
}

}  // namespace
