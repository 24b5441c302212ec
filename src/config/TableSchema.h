#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// How the cells of one column become a record field. Every kind reads 0, "" or an empty list
// where the cell gives nothing.
enum class ColumnKind {
    Int,        // signed 32-bit integer
    Float,      // 32-bit float
    Text,       // text, never null
    IntList,    // one cell of "|"-separated integers
    FloatList,  // one cell of "|"-separated floats
    IntGroup,   // numbered columns Name1, Name2, ... (at most 40) of integers
    TextGroup,  // numbered columns Name1, Name2, ... (at most 40) of texts
};

// One column of a table description: its header (a group's name without its numbers), its kind
// and the record field it fills; exactly the field of its kind is set. Write them with the col::
// helpers below.
template <class R>
struct TableColumn {
    std::string_view header;
    ColumnKind kind;
    int32_t R::*intField = nullptr;
    float R::*floatField = nullptr;
    std::string R::*textField = nullptr;
    std::vector<int32_t> R::*intListField = nullptr;
    std::vector<float> R::*floatListField = nullptr;
    std::vector<std::string> R::*textListField = nullptr;
};

// A whole table: the header of the integer column whose value keys the table map, and the
// columns in the order they are read.
template <class R>
struct TableSchema {
    std::string_view keyColumn;
    std::vector<TableColumn<R>> columns;
};

// The column helpers of a table description, as in
//   col::Int("Id", &UIResSetting::id), col::Text("Path", &UIResSetting::path)
namespace col {

template <class R>
TableColumn<R> Int(std::string_view header, int32_t R::*field) {
    TableColumn<R> c{header, ColumnKind::Int};
    c.intField = field;
    return c;
}

template <class R>
TableColumn<R> Float(std::string_view header, float R::*field) {
    TableColumn<R> c{header, ColumnKind::Float};
    c.floatField = field;
    return c;
}

template <class R>
TableColumn<R> Text(std::string_view header, std::string R::*field) {
    TableColumn<R> c{header, ColumnKind::Text};
    c.textField = field;
    return c;
}

// A "|"-separated list in one cell; items that are not numbers are left out.
template <class R>
TableColumn<R> IntList(std::string_view header, std::vector<int32_t> R::*field) {
    TableColumn<R> c{header, ColumnKind::IntList};
    c.intListField = field;
    return c;
}

template <class R>
TableColumn<R> FloatList(std::string_view header, std::vector<float> R::*field) {
    TableColumn<R> c{header, ColumnKind::FloatList};
    c.floatListField = field;
    return c;
}

// Columns name1, name2, ... up to the first missing number (at most 40): one entry each, also
// for an empty cell.
template <class R>
TableColumn<R> IntGroup(std::string_view name, std::vector<int32_t> R::*field) {
    TableColumn<R> c{name, ColumnKind::IntGroup};
    c.intListField = field;
    return c;
}

template <class R>
TableColumn<R> TextGroup(std::string_view name, std::vector<std::string> R::*field) {
    TableColumn<R> c{name, ColumnKind::TextGroup};
    c.textListField = field;
    return c;
}

}  // namespace col

}  // namespace game
