#include "config/TableLoader.h"

#include "config/TBNumber.h"

namespace game {

std::vector<int32_t> TableLoader::FindGroup(const ITBFile& file, std::string_view name) {
    std::vector<int32_t> cols;
    std::string header(name);
    for (int32_t i = 1; i <= MAX_GROUP_COUNT; ++i) {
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

template <class T, class Parse>
void SplitList(std::string_view text, std::vector<T>& out, Parse parse) {
    if (text.empty()) {
        return;
    }
    while (true) {
        std::size_t bar = text.find('|');
        T value{};
        if (parse(text.substr(0, bar), value)) {
            out.push_back(value);
        }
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

std::vector<TableLoader::Placed> TableLoader::Place(const ITBFile& file,
                                                    const std::vector<ColumnInfo>& columns) {
    std::vector<Placed> placed(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].kind == ColumnKind::IntGroup || columns[i].kind == ColumnKind::TextGroup) {
            placed[i].group = FindGroup(file, columns[i].header);
        } else {
            placed[i].col = file.FindColumn(columns[i].header);
        }
    }
    return placed;
}

int32_t TableLoader::KeyIndex(const std::vector<ColumnInfo>& columns, std::string_view keyColumn) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].kind == ColumnKind::Int && columns[i].header == keyColumn) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void TableLoader::ReadText(const ITBFile& file, int32_t row, int32_t col,
                           std::string_view defaultValue, std::string& out) {
    // By column number an empty cell reads "", by header text it reads the default; tables are
    // read as if by header text.
    file.GetString(row, col, defaultValue, out);
    if (out.empty() && !defaultValue.empty()) {
        out.assign(defaultValue);
    }
}

void TableLoader::LogOpenFailed(std::string_view fileName) {
    ZvLog::Error("read file error" + std::string(fileName));
}

void TableLoader::LogFormatError(std::string_view fileName, const TBFormatError& error) {
    ZvLog::Error("read file format error, file name : " + std::string(fileName) + " : " +
                 error.what());
}

void TableLoader::LogRepeatedKey(std::string_view fileName, int32_t key, int32_t row) {
    ZvLog::Error("read file key repeated, file name : " + std::string(fileName) + " : key " +
                 std::to_string(key) + " at row " + std::to_string(row));
}

void TableLoader::LogBadKeyColumn(std::string_view fileName, std::string_view keyColumn) {
    ZvLog::Error("table description has no integer key column \"" + std::string(keyColumn) +
                 "\", file name : " + std::string(fileName));
}

}  // namespace game
