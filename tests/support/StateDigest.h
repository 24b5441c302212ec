#pragma once
// A summary of the client's game state for tests to compare: what the server writes into the
// stores (their figures and the lists' entries; lists of long records, such as chat lines,
// rankings and histories, by their counts), the world's objects (ids, positions, move states,
// hit points) and the shown windows, as a stable text (one line per store, object and window
// list, in a fixed order) and its hash. Two clients that lived through the same session give
// the same text; the display side (smoothed positions, effects) and the client's own timers stay
// out of it.
#include <cstdint>
#include <string>

namespace game {
class DataManager;
class UIWndManager;
class World;
}  // namespace game

namespace zvtest {

struct StateDigest {
    std::string m_Text;
    // 64-bit FNV-1a of the text.
    uint64_t m_Hash = 0;

    bool operator==(const StateDigest& other) const { return m_Text == other.m_Text; }
};

// Any part may be null; a missing one is written as absent.
StateDigest DigestState(const game::DataManager* data, game::World* world,
                        const game::UIWndManager* windows);

}  // namespace zvtest
