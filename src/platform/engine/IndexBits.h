#pragma once
// One bit per index of a list (the player's components, its animated behaviours): whether that
// entry takes part in a frame step. A step visits the set bits a word at a time, so a frame in
// which a few of many entries have work passes the rest by 64 at once.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::engine {

class IndexBits {
public:
    // Bits from `count` on read as clear; growing adds clear bits.
    void Resize(std::size_t count) {
        m_Words.resize((count + 63) / 64);
        if (count % 64 != 0) {
            m_Words.back() &= (uint64_t{1} << (count % 64)) - 1;
        }
    }
    void Set(std::size_t index, bool on) {
        uint64_t& word = m_Words[index / 64];
        const uint64_t bit = uint64_t{1} << (index % 64);
        word = on ? (word | bit) : (word & ~bit);
    }
    // Clears every bit and keeps the size, so a walk under way stays within it.
    void Clear() { std::fill(m_Words.begin(), m_Words.end(), uint64_t{0}); }
    bool Test(std::size_t index) const {
        return index / 64 < m_Words.size() && ((m_Words[index / 64] >> (index % 64)) & 1) != 0;
    }

    // Calls visit(index) for each set bit below `count`, lowest first. The word is read again
    // after every call, so a bit the call clears further on is passed by and one it sets further
    // on is visited, as a walk that tests each index in turn would do; the call may also grow the
    // bits.
    template <typename Visit>
    void ForEach(std::size_t count, Visit&& visit) const {
        const std::size_t words = (count + 63) / 64;
        for (std::size_t w = 0; w < words; ++w) {
            const std::size_t base = w * 64;
            const uint64_t below =
                count - base >= 64 ? ~uint64_t{0} : (uint64_t{1} << (count - base)) - 1;
            uint64_t bits = m_Words[w] & below;
            while (bits != 0) {
                const auto offset = static_cast<std::size_t>(std::countr_zero(bits));
                visit(base + offset);
                // Everything above the bit just visited, as the word stands now.
                const uint64_t above = offset == 63 ? 0 : ~uint64_t{0} << (offset + 1);
                bits = m_Words[w] & below & above;
            }
        }
    }

private:
    std::vector<uint64_t> m_Words;
};

}  // namespace platform::engine
