#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/ZvLog.h"

namespace game {

// The registry of live objects by their 32-bit id (the world keeps one for players, one for NPCs
// and one for scene items). It owns what is registered: Register takes the object over and
// Unregister hands it back, so the caller can return it to its pool. Ids normally come from the
// server; an id of 0 asks the registry for the next id of its own. Traverse walks the entries in
// the order they were registered, because the world's look-ups by template (first match wins)
// must not depend on hashing. Main thread only.
template <class T>
class ObjectIndex {
public:
    // Called for each entry by Traverse; false stops the walk.
    using Handler = std::function<bool(uint32_t id, T* obj)>;

    explicit ObjectIndex(std::size_t capacity = 0) { m_ObjectIndex.reserve(capacity); }

    // Ids handed out from now on carry the two-bit object kind in their top bits.
    void SetPrefix(uint32_t prefix) { m_NextID = (prefix << 30) | 1u; }

    // An id of 0 takes the next id of the registry (written back to id). Refused, leaving t with
    // the caller, when the id is already registered; an id so refused is not handed out again.
    bool Register(std::unique_ptr<T>& t, uint32_t& id) {
        if (!t) {
            ZvLog::Error("ObjectIndex.Register: no object");
            return false;
        }
        if (m_Traversing > 0) {
            ZvLog::Error("ObjectIndex.Register: called during Traverse");
            return false;
        }
        if (id == 0) {
            id = m_NextID++;
        }
        if (m_ObjectIndex.contains(id)) {
            return false;
        }
        m_Order.emplace_back(id, std::move(t));
        m_ObjectIndex.emplace(id, std::prev(m_Order.end()));
        return true;
    }

    // Removes the entry and hands its object back; nullptr when the id is not registered.
    std::unique_ptr<T> Unregister(uint32_t id) {
        if (m_Traversing > 0) {
            ZvLog::Error("ObjectIndex.Unregister: called during Traverse");
            return nullptr;
        }
        auto it = m_ObjectIndex.find(id);
        if (it == m_ObjectIndex.end()) {
            return nullptr;
        }
        std::unique_ptr<T> t = std::move(it->second->second);
        m_Order.erase(it->second);
        m_ObjectIndex.erase(it);
        return t;
    }

    T* GetObj(uint32_t id) const {
        auto it = m_ObjectIndex.find(id);
        return it == m_ObjectIndex.end() ? nullptr : it->second->second.get();
    }

    int32_t GetObjCount() const { return static_cast<int32_t>(m_ObjectIndex.size()); }

    // Visits the entries in the order they were registered until the handler returns false. The
    // handler may not register or unregister entries of this registry; such calls are refused.
    void Traverse(const Handler& handler) {
        TraverseGuard guard{m_Traversing};
        for (auto& [id, obj] : m_Order) {
            if (!handler(id, obj.get())) {
                break;
            }
        }
    }

private:
    struct TraverseGuard {
        explicit TraverseGuard(int& depth) : m_Depth(depth) { ++m_Depth; }
        ~TraverseGuard() { --m_Depth; }
        TraverseGuard(const TraverseGuard&) = delete;
        TraverseGuard& operator=(const TraverseGuard&) = delete;
        int& m_Depth;
    };

    using Entry = std::pair<uint32_t, std::unique_ptr<T>>;
    // Registration order; the map finds an entry's place in it.
    std::list<Entry> m_Order;
    std::unordered_map<uint32_t, typename std::list<Entry>::iterator> m_ObjectIndex;
    uint32_t m_NextID = 1;
    int m_Traversing = 0;
};

}  // namespace game
