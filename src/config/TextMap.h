#pragma once
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/OrderedMap.h"

namespace game {

// The texts of one language file by key. A file holds thousands of short texts that are read
// once at start-up and looked up while windows draw, so the keys and texts are copied into a few
// large blocks instead of taking an allocation each, and the index is one flat table.
class TextMap {
public:
    using value_type = std::pair<std::string_view, std::string_view>;
    using const_iterator = OrderedMap<std::string_view, std::string_view>::const_iterator;

    TextMap() = default;
    TextMap(std::initializer_list<value_type> texts);
    TextMap(const TextMap& other);
    TextMap& operator=(const TextMap& other);
    TextMap(TextMap&& other) noexcept = default;
    TextMap& operator=(TextMap&& other) noexcept = default;

    // Stores the text under the key, replacing an earlier text of that key.
    void Set(std::string_view key, std::string_view text);
    // Room for this many more texts and bytes of keys and texts, so that storing them takes
    // no further allocation.
    void Reserve(std::size_t texts, std::size_t bytes);

    // The text of the key, or null. The view lives as long as the map.
    const std::string_view* Find(std::string_view key) const { return m_Texts.Find(key); }
    bool contains(std::string_view key) const { return m_Texts.Contains(key); }
    std::size_t size() const { return m_Texts.Size(); }
    bool empty() const { return m_Texts.Empty(); }
    void clear();

    // The texts in the order their keys were first stored.
    const_iterator begin() const { return m_Texts.begin(); }
    const_iterator end() const { return m_Texts.end(); }

    // What map[key] gives: the key's text (empty until set), which an assignment replaces.
    class TextRef {
    public:
        TextRef& operator=(std::string_view text) {
            m_Map.Set(m_Key, text);
            return *this;
        }
        operator std::string_view() const { return *m_Map.Find(m_Key); }

    private:
        friend class TextMap;
        TextRef(TextMap& map, std::string_view key) : m_Map(map), m_Key(key) {}
        TextMap& m_Map;
        std::string m_Key;
    };
    TextRef operator[](std::string_view key);

private:
    // A copy of the text in the blocks; the view stays valid until clear or destruction.
    std::string_view Keep(std::string_view text);

    // Keys and texts are views into m_Blocks. Moving the map moves the blocks, which keeps
    // every view valid; copying stores every text again.
    OrderedMap<std::string_view, std::string_view> m_Texts;
    std::vector<std::unique_ptr<char[]>> m_Blocks;
    char* m_Free = nullptr;
    std::size_t m_FreeSize = 0;
};

}  // namespace game
