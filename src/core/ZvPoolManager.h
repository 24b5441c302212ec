#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/ZvObjectPool.h"

namespace game {

// Sets the maxima of the object pools at start-up and clears them at shut-down. Its table names
// every pooled type with its maximum, in the order the pools are set and cleared. A pooled type
// joins the table's entry of its name once, where the type is defined, with a file-scope
//     const bool kPooled = ZvPoolManager::AddPool<Player>("Player");
// in the type's .cpp; entries that no type has joined yet are passed over.
class ZvPoolManager {
public:
    struct PoolMax {
        std::string_view m_Name;
        int32_t m_MaxCount;
    };
    using InitFn = std::function<void(int32_t maxCount)>;
    using UnInitFn = std::function<void()>;

    // The single instance, created on first use.
    static ZvPoolManager& Inst();

    // The pooled types with their maxima, in order.
    static std::span<const PoolMax> GetMaxTable();
    // The maximum of a pooled type; 0 for a name outside the table.
    static int32_t GetMaxCount(std::string_view name);

    // Joins T's pool to the table entry of name. False (and an error line) for a name outside the
    // table or one already joined. Joining after Init sets the pool's maximum at once.
    template <class T>
    static bool AddPool(std::string_view name) {
        return AddPool(name, &ZvObjectPool<T>::Init, &ZvObjectPool<T>::UnInit);
    }
    static bool AddPool(std::string_view name, InitFn init, UnInitFn uninit);
    static bool HasPool(std::string_view name);
    // Un-initialises the pool of name and leaves the entry free again (for tests).
    static bool RemovePool(std::string_view name);

    // Sets each joined pool's maximum, in table order.
    bool Init();
    // Un-initialises each joined pool in table order: nothing is kept any more. Safe to repeat.
    void UnInit();

private:
    ZvPoolManager() = default;
    bool m_Inited = false;
};

}  // namespace game
