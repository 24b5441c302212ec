#include "config/TextMap.h"

#include <algorithm>
#include <cstring>

namespace game {

namespace {

// A block for texts stored one at a time, as tests and tools do; a whole file reserves its own.
constexpr std::size_t kBlockSize = 4096;

// Stores every text of the list in one block.
template <class Texts>
void SetAll(TextMap& map, const Texts& texts) {
    std::size_t count = 0;
    std::size_t bytes = 0;
    for (const auto& [key, text] : texts) {
        ++count;
        bytes += key.size() + text.size();
    }
    map.Reserve(count, bytes);
    for (const auto& [key, text] : texts) {
        map.Set(key, text);
    }
}

}  // namespace

TextMap::TextMap(std::initializer_list<value_type> texts) {
    SetAll(*this, texts);
}

TextMap::TextMap(const TextMap& other) {
    SetAll(*this, other);
}

TextMap& TextMap::operator=(const TextMap& other) {
    if (this != &other) {
        TextMap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TextMap::Set(std::string_view key, std::string_view text) {
    // A key is nearly always new: file it at once, and pay the second look-up (and the bytes
    // of the key kept twice) only for a repeated one.
    const std::string_view kept = Keep(key);
    const std::string_view keptText = Keep(text);
    if (!m_Texts.Insert(kept, keptText)) {
        *m_Texts.Find(kept) = keptText;
    }
}

void TextMap::Reserve(std::size_t texts, std::size_t bytes) {
    m_Texts.Reserve(m_Texts.Size() + texts);
    if (bytes > m_FreeSize) {
        m_Blocks.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        m_Free = m_Blocks.back().get();
        m_FreeSize = bytes;
    }
}

void TextMap::clear() {
    m_Texts.Clear();
    m_Blocks.clear();
    m_Free = nullptr;
    m_FreeSize = 0;
}

TextMap::TextRef TextMap::operator[](std::string_view key) {
    if (!m_Texts.Contains(key)) {
        Set(key, {});
    }
    return TextRef(*this, key);
}

std::string_view TextMap::Keep(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    if (text.size() > m_FreeSize) {
        const std::size_t size = std::max(text.size(), kBlockSize);
        m_Blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_Free = m_Blocks.back().get();
        m_FreeSize = size;
    }
    std::memcpy(m_Free, text.data(), text.size());
    const std::string_view kept(m_Free, text.size());
    m_Free += text.size();
    m_FreeSize -= text.size();
    return kept;
}

}  // namespace game
