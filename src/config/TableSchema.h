#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How the cells of one column become a record field.
enum class ColumnKind {
    Int,        // signed 32-bit integer
    Float,      // 32-bit float
    Text,       // text, never null
    IntList,    // one cell of "|"-separated integers
    FloatList,  // one cell of "|"-separated floats
    IntGroup,   // numbered columns Name1, Name2, ... (at most 40) of integers
    TextGroup,  // numbered columns Name1, Name2, ... (at most 40) of texts
};

// A column as the type-free parts of the configuration see it.
struct ColumnInfo {
    std::string_view header;  // the header text, or a group's name without its numbers
    ColumnKind kind;
};

// One column of a table description: its header, its kind, the record field it fills and the
// value a record gets when the cell gives nothing. Write them with the col:: helpers below.
template <class R>
struct TableColumn {
    ColumnInfo info;
    int32_t R::*intField = nullptr;
    float R::*floatField = nullptr;
    std::string R::*textField = nullptr;
    std::vector<int32_t> R::*intListField = nullptr;
    std::vector<float> R::*floatListField = nullptr;
    std::vector<std::string> R::*textListField = nullptr;
    int32_t intDefault = 0;
    float floatDefault = 0;
    std::string_view textDefault;
};

// A whole table: the record type's name (its file is that name plus ".bytes"), the header of the
// integer column whose value keys the table map, and the columns in the order they are read.
template <class R>
struct TableSchema {
    std::string_view name;
    std::string_view keyColumn;
    std::vector<TableColumn<R>> columns;

    std::string FileName() const { return std::string(name) + ".bytes"; }
};

// The column helpers of a table description, as in
//   col::Int("Id", &UIResSetting::id), col::Text("Path", &UIResSetting::path)
namespace col {

template <class R>
TableColumn<R> Int(std::string_view header, int32_t R::*field, int32_t defaultValue = 0) {
    TableColumn<R> c;
    c.info = ColumnInfo{header, ColumnKind::Int};
    c.intField = field;
    c.intDefault = defaultValue;
    return c;
}

template <class R>
TableColumn<R> Float(std::string_view header, float R::*field, float defaultValue = 0) {
    TableColumn<R> c;
    c.info = ColumnInfo{header, ColumnKind::Float};
    c.floatField = field;
    c.floatDefault = defaultValue;
    return c;
}

template <class R>
TableColumn<R> Text(std::string_view header, std::string R::*field,
                    std::string_view defaultValue = {}) {
    TableColumn<R> c;
    c.info = ColumnInfo{header, ColumnKind::Text};
    c.textField = field;
    c.textDefault = defaultValue;
    return c;
}

// A "|"-separated list in one cell; items that are not numbers are left out.
template <class R>
TableColumn<R> IntList(std::string_view header, std::vector<int32_t> R::*field) {
    TableColumn<R> c;
    c.info = ColumnInfo{header, ColumnKind::IntList};
    c.intListField = field;
    return c;
}

template <class R>
TableColumn<R> FloatList(std::string_view header, std::vector<float> R::*field) {
    TableColumn<R> c;
    c.info = ColumnInfo{header, ColumnKind::FloatList};
    c.floatListField = field;
    return c;
}

// Columns name1, name2, ... up to the first missing number (at most 40): one entry each, the
// default for an empty cell.
template <class R>
TableColumn<R> IntGroup(std::string_view name, std::vector<int32_t> R::*field,
                        int32_t defaultValue = 0) {
    TableColumn<R> c;
    c.info = ColumnInfo{name, ColumnKind::IntGroup};
    c.intListField = field;
    c.intDefault = defaultValue;
    return c;
}

template <class R>
TableColumn<R> TextGroup(std::string_view name, std::vector<std::string> R::*field,
                         std::string_view defaultValue = {}) {
    TableColumn<R> c;
    c.info = ColumnInfo{name, ColumnKind::TextGroup};
    c.textListField = field;
    c.textDefault = defaultValue;
    return c;
}

}  // namespace col

}  // namespace game
