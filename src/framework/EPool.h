#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace game {

// A keyed set of small object pools: per key, objects made by the key's create function and
// kept for reuse up to a limit, with a check against giving one object back twice. Nothing in
// the game uses it yet. Main thread only.
template <class T>
class EPool {
public:
    using CreateFunc = std::function<T()>;
    using DestroyFunc = std::function<void(const T&)>;

    static constexpr std::size_t kInitialCapacity = 1;
    static constexpr std::size_t kMaxKept = 100;

    EPool() = default;
    EPool(const EPool&) = delete;
    EPool& operator=(const EPool&) = delete;
    ~EPool() { Clear(); }

    // A kept object of the key, or a new one; the key's pool is made on first use.
    T Get(const std::string& key, CreateFunc createFunc, DestroyFunc destroyFunc) {
        auto found = _poolMaps.find(key);
        if (found == _poolMaps.end()) {
            Pool pool;
            pool.m_Create = std::move(createFunc);
            pool.m_Destroy = std::move(destroyFunc);
            pool.m_Free.reserve(kInitialCapacity);
            found = _poolMaps.emplace(key, std::move(pool)).first;
        }
        Pool& pool = found->second;
        if (!pool.m_Free.empty()) {
            T object = std::move(pool.m_Free.back());
            pool.m_Free.pop_back();
            return object;
        }
        ++pool.m_Made;
        return pool.m_Create ? pool.m_Create() : T{};
    }

    // Every object the key's pool has made and not destroyed; 0 for a key without a pool.
    int32_t MaxCount(const std::string& key) const {
        auto found = _poolMaps.find(key);
        return found == _poolMaps.end() ? 0 : found->second.m_Made;
    }

    // Keeps the object for the key's next Get; a full pool destroys it, an object given back
    // twice is refused with a warning. Nothing happens for a key without a pool.
    void Release(const std::string& key, const T& element) {
        auto found = _poolMaps.find(key);
        if (found == _poolMaps.end()) {
            return;
        }
        Pool& pool = found->second;
        if (std::find(pool.m_Free.begin(), pool.m_Free.end(), element) != pool.m_Free.end()) {
            platform::engine::EngineLog::Instance().Write(
                platform::engine::EngineLog::Severity::Warning,
                key + ": an object was released to its pool twice.");
            return;
        }
        if (pool.m_Free.size() >= kMaxKept) {
            --pool.m_Made;
            if (pool.m_Destroy) {
                pool.m_Destroy(element);
            }
            return;
        }
        pool.m_Free.push_back(element);
    }

    // Destroys every kept object and forgets every pool.
    void Clear() {
        auto pools = std::move(_poolMaps);
        _poolMaps.clear();
        for (auto& [key, pool] : pools) {
            for (const T& element : pool.m_Free) {
                if (pool.m_Destroy) {
                    pool.m_Destroy(element);
                }
            }
        }
    }

private:
    struct Pool {
        CreateFunc m_Create;
        DestroyFunc m_Destroy;
        std::vector<T> m_Free;
        int32_t m_Made = 0;
    };

    std::unordered_map<std::string, Pool> _poolMaps;
};

}  // namespace game
