/*
 * Lets code that knows nothing of a record type load, clear, count and print the rows of one
 * table. Each instance ties a map of records to the schema that describes their columns, and owns
 * neither. Loading hands both to TableLoader, which fills the map; DescribeRecord goes the other
 * way, following the same schema's member pointers to turn a stored record back into text.
 */
#pragma once
#include <charconv>

#include "config/IConfigTable.h"
#include "config/TableLoader.h"
#include "core/OrderedMap.h"

namespace game {

// Binds one table map of the registry to its description.
template <class R>
class ConfigTable : public IConfigTable {
public:
    // Both arguments are kept by reference and must outlive this object. The file name and column
    // infos are copied once, so the accessors can return references to them.
    ConfigTable(OrderedMap<int32_t, R>& map, const TableSchema<R>& schema)
        : m_Map(map), m_Schema(schema), m_FileName(schema.FileName()) {
        for (const auto& c : schema.columns)
            m_Columns.push_back(c.info);
    }

    std::string_view Name() const override { return m_Schema.name; }
    const std::string& FileName() const override { return m_FileName; }
    std::string_view KeyColumn() const override { return m_Schema.keyColumn; }
    const std::vector<ColumnInfo>& Columns() const override { return m_Columns; }

    // Rows join what the map already holds, so loading the same file again without Clear in
    // between fails at its first key.
    bool Load(std::string_view fileName, std::span<const uint8_t> asset) override {
        return TableLoader::Load(m_Schema, fileName, asset, m_Map);
    }
    void Clear() override { m_Map.Clear(); }
    std::size_t Count() const override { return m_Map.Size(); }

    std::optional<std::vector<std::string>> DescribeRecord(int32_t key) const override {
        const R* record = m_Map.Find(key);
        if (!record) {
            return std::nullopt;
        }
        std::vector<std::string> texts;
        for (const auto& c : m_Schema.columns) {
            switch (c.info.kind) {
                case ColumnKind::Int:
                    texts.push_back(std::to_string(record->*c.intField));
                    break;
                case ColumnKind::Float:
                    texts.push_back(FloatText(record->*c.floatField));
                    break;
                case ColumnKind::Text:
                    texts.push_back(record->*c.textField);
                    break;
                // Both kinds keep their numbers in intListField; they differ only in how the file
                // spells them, one cell or numbered columns.
                case ColumnKind::IntList:
                case ColumnKind::IntGroup:
                    texts.push_back(
                        Join(record->*c.intListField, [](int32_t v) { return std::to_string(v); }));
                    break;
                case ColumnKind::FloatList:
                    texts.push_back(Join(record->*c.floatListField, FloatText));
                    break;
                case ColumnKind::TextGroup:
                    texts.push_back(
                        Join(record->*c.textListField, [](const std::string& v) { return v; }));
                    break;
            }
        }
        return texts;
    }

private:
    // to_chars gives the shortest text that reads back as the same float, whatever the locale:
    // 0.1f becomes "0.1".
    static std::string FloatText(float value) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, end) : std::string();
    }
    // The bar goes before each item but the first, so 3, 5, 8 gives "3|5|8" and an empty list
    // gives "".
    template <class List, class ToText>
    static std::string Join(const List& list, ToText toText) {
        std::string text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0)
                text += '|';
            text += toText(list[i]);
        }
        return text;
    }

    OrderedMap<int32_t, R>& m_Map;
    const TableSchema<R>& m_Schema;
    std::string m_FileName;
    std::vector<ColumnInfo> m_Columns;
};

}  // namespace game
