#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

// One reward or cost item: a shared drop type, the parameter naming the item of that type and
// the amount.
struct DropItem {
    int32_t droptype = 0;
    int32_t dropparam = 0;
    int32_t dropcount = 0;
    bool operator==(const DropItem&) const = default;
};

// The number of items that numbered groups read one after the other hold together: the length
// of the shortest group. Nothing makes a file's groups equally long, so readers that index the
// groups together stop here rather than read past the end of a shorter one.
template <class... Lists>
std::size_t CommonLength(const std::vector<int32_t>& first, const Lists&... rest) {
    return std::min({first.size(), rest.size()...});
}

// Items n of three parallel groups, for n below their common length.
inline std::vector<DropItem> DropItems(const std::vector<int32_t>& types,
                                       const std::vector<int32_t>& params,
                                       const std::vector<int32_t>& counts) {
    std::vector<DropItem> items(CommonLength(types, params, counts));
    for (std::size_t n = 0; n < items.size(); ++n) {
        items[n] = {types[n], params[n], counts[n]};
    }
    return items;
}

}  // namespace game
