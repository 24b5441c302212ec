#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

// Entry n of a list read by level (level n, 1-based), or the value type's zero for a level the
// list does not reach: lists of numbered columns and "|" lists may be shorter than the levels
// their readers ask for.
template <class T>
T LevelEntry(const std::vector<T>& list, int32_t level) {
    if (level < 1 || static_cast<std::size_t>(level) > list.size()) {
        return T{};
    }
    return list[static_cast<std::size_t>(level) - 1];
}

}  // namespace game
