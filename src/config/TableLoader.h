#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ITBFile.h"
#include "config/TBFormatError.h"
#include "config/TableSchema.h"
#include "config/ZvFileConfig.h"
#include "core/OrderedMap.h"
#include "core/ZvLog.h"

namespace game {

// Reads one table file into its map from the table's description: every data row becomes one
// record stored under its key, in file order. The columns are found once per file; a missing
// column gives every record its default. Opening failures, malformed cells and a repeated key
// end the load with false and an error line; rows read before the failure stay in the map.
class TableLoader {
public:
    // The most columns one numbered group reads (Name1 to Name40).
    static constexpr int32_t MAX_GROUP_COUNT = 40;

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
    static std::vector<Placed> Place(const ITBFile& file, const std::vector<ColumnInfo>& columns);
    // The index of the key column among the described columns, or -1.
    static int32_t KeyIndex(const std::vector<ColumnInfo>& columns, std::string_view keyColumn);
    static void ReadText(const ITBFile& file, int32_t row, int32_t col,
                         std::string_view defaultValue, std::string& out);
    static void LogOpenFailed(std::string_view fileName);
    static void LogFormatError(std::string_view fileName, const TBFormatError& error);
    static void LogRepeatedKey(std::string_view fileName, int32_t key, int32_t row);
    static void LogBadKeyColumn(std::string_view fileName, std::string_view keyColumn);
};

template <class R>
bool TableLoader::Load(const TableSchema<R>& schema, std::string_view fileName,
                       std::span<const uint8_t> asset, OrderedMap<int32_t, R>& map) {
    std::vector<ColumnInfo> infos;
    infos.reserve(schema.columns.size());
    for (const auto& c : schema.columns)
        infos.push_back(c.info);
    int32_t keyIndex = KeyIndex(infos, schema.keyColumn);
    if (keyIndex < 0) {
        LogBadKeyColumn(fileName, schema.keyColumn);
        return false;
    }
    int32_t R::*keyField = schema.columns[static_cast<std::size_t>(keyIndex)].intField;
    try {
        auto file = ZvFileConfig::OpenTBFile(fileName, asset);
        if (!file) {
            LogOpenFailed(fileName);
            return false;
        }
        std::vector<Placed> placed = Place(*file, infos);
        std::string scratch;
        const int32_t height = file->GetHeight();
        for (int32_t row = 2; row <= height; ++row) {
            R record{};
            for (std::size_t i = 0; i < schema.columns.size(); ++i) {
                const TableColumn<R>& c = schema.columns[i];
                const Placed& at = placed[i];
                switch (c.info.kind) {
                    case ColumnKind::Int:
                        file->GetInteger(row, at.col, c.intDefault, record.*c.intField);
                        break;
                    case ColumnKind::Float:
                        file->GetFloat(row, at.col, c.floatDefault, record.*c.floatField);
                        break;
                    case ColumnKind::Text:
                        ReadText(*file, row, at.col, c.textDefault, record.*c.textField);
                        break;
                    case ColumnKind::IntList:
                        file->GetString(row, at.col, {}, scratch);
                        SplitIntList(scratch, record.*c.intListField);
                        break;
                    case ColumnKind::FloatList:
                        file->GetString(row, at.col, {}, scratch);
                        SplitFloatList(scratch, record.*c.floatListField);
                        break;
                    case ColumnKind::IntGroup: {
                        auto& list = record.*c.intListField;
                        list.reserve(at.group.size());
                        for (int32_t col : at.group) {
                            int32_t value = 0;
                            file->GetInteger(row, col, c.intDefault, value);
                            list.push_back(value);
                        }
                        break;
                    }
                    case ColumnKind::TextGroup: {
                        auto& list = record.*c.textListField;
                        list.reserve(at.group.size());
                        for (int32_t col : at.group) {
                            ReadText(*file, row, col, c.textDefault, list.emplace_back());
                        }
                        break;
                    }
                }
            }
            int32_t key = record.*keyField;
            if (!map.Insert(key, std::move(record))) {
                LogRepeatedKey(fileName, key, row);
                return false;
            }
        }
        return true;
    } catch (const TBFormatError& error) {
        LogFormatError(fileName, error);
        return false;
    }
}

}  // namespace game
