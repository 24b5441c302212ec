#pragma once
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

// A map that enumerates its entries in the order they were added and finds them by key in
// constant time. Entries are only ever added or cleared all at once, which is what tables read
// from files need: a walk over the map follows the rows of the file.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds the entry; false, with the map unchanged, when the key is already present.
    bool Insert(const K& key, V value) {
        auto [it, added] = m_Index.try_emplace(key, m_Entries.size());
        if (!added) {
            return false;
        }
        m_Entries.emplace_back(key, std::move(value));
        return true;
    }

    const V* Find(const K& key) const {
        auto it = m_Index.find(key);
        return it == m_Index.end() ? nullptr : &m_Entries[it->second].second;
    }
    bool Contains(const K& key) const { return m_Index.find(key) != m_Index.end(); }

    void Clear() {
        m_Entries.clear();
        m_Index.clear();
    }
    void Reserve(std::size_t count) {
        m_Entries.reserve(count);
        m_Index.reserve(count);
    }

    std::size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    // The n-th entry added (0-based).
    const value_type& At(std::size_t n) const { return m_Entries[n]; }

    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

private:
    std::vector<value_type> m_Entries;
    std::unordered_map<K, std::size_t, Hash> m_Index;
};

}  // namespace game
