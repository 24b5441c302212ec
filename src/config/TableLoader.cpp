/*
 * Supplies the parts of table loading that do not depend on the record type. Place runs once per
 * described column before the rows are read, so header searches are not repeated for each row. The
 * list splitters then run for every list cell, and the Log functions word the errors that end a
 * load.
 */
#include "config/TableLoader.h"

#include <algorithm>

#include "config/TBNumber.h"
#include "core/ZvLog.h"

namespace game {

std::vector<int32_t> TableLoader::FindGroup(const ITBFile& file, std::string_view name) {
    std::vector<int32_t> cols;
    std::string header(name);
    // The search stops at the first gap: with Skill1, Skill2 and Skill4 in the file, only the
    // first two columns are returned.
    for (int32_t i = 1; i <= MAX_GROUP_COUNT; ++i) {
        // Cuts off the previous number, so "Skill1" becomes "Skill2" and not "Skill12".
        header.resize(name.size());
        header += std::to_string(i);
        int32_t col = file.FindColumn(header);
        if (col < 0) {
            break;
        }
        cols.push_back(col);
    }
    return cols;
}

namespace {

// Appends to out without clearing it. For "3||x|7" it reserves room for four items and adds 3 and
// 7, since parse rejects the empty piece and the "x".
template <class T, class Parse>
void SplitList(std::string_view text, std::vector<T>& out, Parse parse) {
    if (text.empty()) {
        return;
    }
    out.reserve(out.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) +
                1);
    while (true) {
        std::size_t bar = text.find('|');
        T value{};
        if (parse(text.substr(0, bar), value)) {
            out.push_back(value);
        }
        // The last piece has no bar after it. Returning here is needed because npos + 1 wraps to
        // 0, which would remove nothing and repeat the piece forever.
        if (bar == std::string_view::npos) {
            return;
        }
        text.remove_prefix(bar + 1);
    }
}

}  // namespace

void TableLoader::SplitIntList(std::string_view text, std::vector<int32_t>& out) {
    SplitList(text, out, TBNumber::TryParseInt32);
}

void TableLoader::SplitFloatList(std::string_view text, std::vector<float>& out) {
    SplitList(text, out, TBNumber::TryParseFloat);
}

// An absent column leaves col at -1 and an absent group leaves the list empty; neither is an
// error.
TableLoader::Placed TableLoader::Place(const ITBFile& file, std::string_view header,
                                       ColumnKind kind) {
    Placed placed;
    if (kind == ColumnKind::IntGroup || kind == ColumnKind::TextGroup) {
        placed.group = FindGroup(file, header);
    } else {
        placed.col = file.FindColumn(header);
    }
    return placed;
}

void TableLoader::LogOpenFailed(std::string_view fileName) {
    ZvLog::Error("read file error" + std::string(fileName));
}

void TableLoader::LogFormatError(std::string_view fileName, const TBFormatError& error) {
    ZvLog::Error("read file format error, file name : " + std::string(fileName) + " : " +
                 error.what());
}

// The row counts from 1 with the header included, so the first data row is reported as row 2.
void TableLoader::LogRepeatedKey(std::string_view fileName, int32_t key, int32_t row) {
    ZvLog::Error("read file key repeated, file name : " + std::string(fileName) + " : key " +
                 std::to_string(key) + " at row " + std::to_string(row));
}

// Reported before the file is opened: the fault lies in the schema, not in the file.
void TableLoader::LogNoKeyColumn(std::string_view fileName, std::string_view keyColumn) {
    ZvLog::Error("table description has no integer key column \"" + std::string(keyColumn) +
                 "\", file name : " + std::string(fileName));
}

}  // namespace game
