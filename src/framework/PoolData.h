#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/Ref.h"

namespace game {

// The displays of one asset key: the idle ones, oldest first, and the ones handed out.
template <class T>
struct PoolData {
    int32_t lastUseFrame = 0;
    std::vector<platform::engine::Ref<T>> items;
    std::vector<platform::engine::Ref<T>> activeItems;

    explicit PoolData(std::size_t capacity = 0) {
        items.reserve(capacity);
        activeItems.reserve(capacity);
    }
};

}  // namespace game
