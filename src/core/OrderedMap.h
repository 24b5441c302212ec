#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// A map that enumerates its entries in the order they were added and finds them by key in
// constant time. Entries are only ever added or cleared all at once, which is what tables read
// from files need: a walk over the map follows the rows of the file. The entries stand in one
// vector and the index is an open-addressing table of entry numbers, so adding an entry
// allocates nothing once the map has been reserved for its rows.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    // Adds the entry; false, with the map unchanged, when the key is already present.
    bool Insert(const K& key, V value) {
        if (!Index(key, m_Entries.size())) {
            return false;
        }
        m_Entries.emplace_back(key, std::move(value));
        return true;
    }

    // Adds a value-initialised entry at the end for the caller to fill in place; Commit then
    // files it under its key, or Discard drops it. Nothing else may change the map in between.
    V& Stage() { return m_Entries.emplace_back().second; }
    // Files the staged entry under key; false, with the staged entry dropped, when the key is
    // already present.
    bool Commit(const K& key) {
        const std::size_t staged = m_Entries.size() - 1;
        if (!Index(key, staged)) {
            m_Entries.pop_back();
            return false;
        }
        m_Entries.back().first = key;
        return true;
    }
    void Discard() { m_Entries.pop_back(); }

    const V* Find(const K& key) const {
        const uint32_t at = Locate(key);
        return at == kEmpty ? nullptr : &m_Entries[at].second;
    }
    // The value may be changed in place; its key may not.
    V* Find(const K& key) {
        const uint32_t at = Locate(key);
        return at == kEmpty ? nullptr : &m_Entries[at].second;
    }
    bool Contains(const K& key) const { return Locate(key) != kEmpty; }

    void Clear() {
        m_Entries.clear();
        m_Slots.clear();
    }
    void Reserve(std::size_t count) {
        m_Entries.reserve(count);
        if (count * 2 > m_Slots.size()) {
            Rehash(count, m_Entries.size());
        }
    }

    std::size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    // The n-th entry added (0-based).
    const value_type& At(std::size_t n) const { return m_Entries[n]; }

    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    std::size_t Mask() const { return m_Slots.size() - 1; }

    // Spreads the key's hash over the slot bits: the standard hash of an integer is the
    // integer itself, and table keys often step by 100 or 1000.
    static std::size_t Mix(const K& key) {
        const uint64_t h = static_cast<uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    uint32_t Locate(const K& key) const {
        if (m_Slots.empty()) {
            return kEmpty;
        }
        for (std::size_t slot = Mix(key) & Mask();; slot = (slot + 1) & Mask()) {
            const uint32_t at = m_Slots[slot];
            if (at == kEmpty || m_Entries[at].first == key) {
                return at;
            }
        }
    }

    // Files entry number `at` under key, unless an earlier entry has that key. The entries
    // before `at` are the indexed ones.
    bool Index(const K& key, std::size_t at) {
        if ((at + 1) * 2 > m_Slots.size()) {
            Rehash(at + 1, at);
        }
        std::size_t slot = Mix(key) & Mask();
        for (uint32_t other; (other = m_Slots[slot]) != kEmpty; slot = (slot + 1) & Mask()) {
            if (m_Entries[other].first == key) {
                return false;
            }
        }
        m_Slots[slot] = static_cast<uint32_t>(at);
        return true;
    }

    // Sizes the index for count entries at most half full and files the first `indexed`
    // entries again.
    void Rehash(std::size_t count, std::size_t indexed) {
        std::size_t size = 16;
        while (size < count * 2) {
            size *= 2;
        }
        m_Slots.assign(size, kEmpty);
        for (std::size_t i = 0; i < indexed; ++i) {
            std::size_t slot = Mix(m_Entries[i].first) & Mask();
            while (m_Slots[slot] != kEmpty) {
                slot = (slot + 1) & Mask();
            }
            m_Slots[slot] = static_cast<uint32_t>(i);
        }
    }

    std::vector<value_type> m_Entries;
    std::vector<uint32_t> m_Slots;
};

}  // namespace game
