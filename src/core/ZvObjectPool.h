#pragma once
#include <cstdint>
#include <memory>
#include <queue>
#include <type_traits>

namespace game {

// Idle objects of one type kept for reuse, at most m_MaxCount of them (0, keeping nothing, until
// the pool manager sets it). All state is static per T. Objects travel as std::unique_ptr<T>:
// Get hands ownership to the caller and Return takes it back, so an object is never both in the
// pool and in use, and whatever the pool drops is destroyed at once. Main thread only.
template <class T>
class ZvObjectPool {
    static_assert(std::is_default_constructible_v<T>,
                  "pooled types need a parameterless constructor");

public:
    static void Init(int32_t maxCount) { m_MaxCount = maxCount; }

    // Destroys every idle object; from now on nothing is kept until the next Init.
    static void UnInit() {
        m_Objects = {};
        m_MaxCount = 0;
    }

    // The oldest idle object, or a new one. The caller initialises what it takes.
    static std::unique_ptr<T> Get() {
        if (m_Objects.empty()) {
            return std::make_unique<T>();
        }
        std::unique_ptr<T> t = std::move(m_Objects.front());
        m_Objects.pop();
        return t;
    }

    // Keeps t for reuse while the pool holds fewer than m_MaxCount objects, otherwise destroys it.
    // The caller un-initialises t first; the pool neither resets nor checks it.
    static void Return(std::unique_ptr<T> t) {
        if (t && static_cast<int64_t>(m_Objects.size()) < m_MaxCount) {
            m_Objects.push(std::move(t));
        }
    }

    // The number of idle objects held.
    static int32_t GetCount() { return static_cast<int32_t>(m_Objects.size()); }
    static int32_t GetMaxCount() { return m_MaxCount; }

private:
    static inline std::queue<std::unique_ptr<T>> m_Objects;
    static inline int32_t m_MaxCount = 0;
};

}  // namespace game
