#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ITBFile.h"
#include "config/TBFormatError.h"
#include "config/TableSchema.h"
#include "config/ZvFileConfig.h"
#include "config/ZvTB.h"
#include "config/ZvTBFile.h"
#include "core/OrderedMap.h"

namespace game {

// Reads configuration files. Load turns every data row of a table file into one record stored
// under its key, in file order, driven by the table's description: the columns are found once
// per file and a missing column gives every record its default. Opening failures, malformed
// cells and a repeated key end the load with false and an error line; rows read before the
// failure stay in the map.
class TableLoader {
public:
    // The most columns one numbered group reads (Name1 to Name40).
    static constexpr int32_t MAX_GROUP_COUNT = 40;

    // Opens the file and hands it to read (bool(const ITBFile&)). A file that does not open
    // logs "read file error" followed by the file name; a format error raised while the file is
    // read ends the read; both give false.
    template <class Read>
    static bool ReadFile(std::string_view fileName, std::span<const uint8_t> asset, Read&& read);

    template <class R>
    static bool Load(const TableSchema<R>& schema, std::string_view fileName,
                     std::span<const uint8_t> asset, OrderedMap<int32_t, R>& map);

    // The file's columns name1, name2, ... up to the first missing number, at most 40.
    static std::vector<int32_t> FindGroup(const ITBFile& file, std::string_view name);
    // The items of a "|" list that are numbers; empty pieces and other text are left out.
    static void SplitIntList(std::string_view text, std::vector<int32_t>& out);
    static void SplitFloatList(std::string_view text, std::vector<float>& out);

private:
    // Where one described column stands in the file: its column number (-1 when absent) or,
    // for a numbered group, the column of each number.
    struct Placed {
        int32_t col = -1;
        std::vector<int32_t> group;
    };
    static Placed Place(const ITBFile& file, std::string_view header, ColumnKind kind);
    // Inlined into the row loop: a table of thousands of rows reads millions of cells, and the
    // call would cost more than reading a short number.
    template <class R>
    [[gnu::always_inline]] static void ReadColumn(const ZvTB::Row& cells,
                                                  const TableColumn<R>& column, const Placed& at,
                                                  std::string& scratch, R& record);
    static void LogOpenFailed(std::string_view fileName);
    static void LogFormatError(std::string_view fileName, const TBFormatError& error);
    static void LogRepeatedKey(std::string_view fileName, int32_t key, int32_t row);
    static void LogNoKeyColumn(std::string_view fileName, std::string_view keyColumn);
};

template <class Read>
bool TableLoader::ReadFile(std::string_view fileName, std::span<const uint8_t> asset, Read&& read) {
    try {
        auto opened = ZvFileConfig::OpenTBFile(fileName, asset);
        const auto* file = dynamic_cast<const ZvTBFile*>(opened.get());
        if (!file || !file->GetTable()) {
            LogOpenFailed(fileName);
            return false;
        }
        return std::forward<Read>(read)(*file);
    } catch (const TBFormatError& error) {
        LogFormatError(fileName, error);
        return false;
    }
}

template <class R>
inline void TableLoader::ReadColumn(const ZvTB::Row& cells, const TableColumn<R>& column,
                                    const Placed& at, std::string& scratch, R& record) {
    // By column number an empty text cell reads "", which is also the default that reading by
    // header text would give.
    switch (column.kind) {
        case ColumnKind::Int:
            record.*column.intField = cells.Int(at.col);
            break;
        case ColumnKind::Float:
            record.*column.floatField = cells.Float(at.col);
            break;
        case ColumnKind::Text:
            cells.Text(at.col, record.*column.textField);
            break;
        case ColumnKind::IntList:
            cells.Text(at.col, scratch);
            SplitIntList(scratch, record.*column.intListField);
            break;
        case ColumnKind::FloatList:
            cells.Text(at.col, scratch);
            SplitFloatList(scratch, record.*column.floatListField);
            break;
        case ColumnKind::IntGroup: {
            auto& list = record.*column.intListField;
            list.reserve(at.group.size());
            for (int32_t col : at.group) {
                list.push_back(cells.Int(col));
            }
            break;
        }
        case ColumnKind::TextGroup: {
            auto& list = record.*column.textListField;
            list.reserve(at.group.size());
            for (int32_t col : at.group) {
                cells.Text(col, list.emplace_back());
            }
            break;
        }
    }
}

template <class R>
bool TableLoader::Load(const TableSchema<R>& schema, std::string_view fileName,
                       std::span<const uint8_t> asset, OrderedMap<int32_t, R>& map) {
    int32_t R::*keyField = nullptr;
    for (const auto& c : schema.columns) {
        if (c.kind == ColumnKind::Int && c.header == schema.keyColumn) {
            keyField = c.intField;
            break;
        }
    }
    if (!keyField) {
        LogNoKeyColumn(fileName, schema.keyColumn);
        return false;
    }
    return ReadFile(fileName, asset, [&](const ZvTBFile& file) {
        std::vector<Placed> placed;
        placed.reserve(schema.columns.size());
        for (const auto& c : schema.columns) {
            placed.push_back(Place(file, c.header, c.kind));
        }
        std::string scratch;
        const int32_t height = file.GetHeight();
        if (height > 1) {
            map.Reserve(map.Size() + static_cast<std::size_t>(height - 1));
        }
        const ZvTB& table = *file.GetTable();
        for (int32_t row = 2; row <= height; ++row) {
            // Each record is read where it will stay, then filed under its key.
            R& record = map.Stage();
            const ZvTB::Row cells = table.GetRow(row);
            try {
                for (std::size_t i = 0; i < schema.columns.size(); ++i) {
                    ReadColumn(cells, schema.columns[i], placed[i], scratch, record);
                }
            } catch (...) {
                map.Discard();
                throw;
            }
            const int32_t key = record.*keyField;
            if (!map.Commit(key)) {
                LogRepeatedKey(fileName, key, row);
                return false;
            }
        }
        return true;
    });
}

}  // namespace game
