/*
 * Checks walks over a set of bits that is changed while it is being walked, and what resizing does
 * to the bits. A table drives the walks: each case sets some bits, walks below a count, changes
 * the bits when one index is visited and compares the indices seen. The cases around 63 and 64 lie
 * on the edge between two words, where a walk has to move on. A second test covers shrinking,
 * growing back and clearing.
 */
#include "platform/engine/IndexBits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::engine {
namespace {

// The frame steps walk these bits while the callbacks they make change them: each case sets
// some bits, walks below a count, and lets the visit of one index change the bits.
struct WalkCase {
    std::string name;
    std::size_t size;
    std::vector<std::size_t> set;
    // The walk stops before this index, which may be lower than the size: with a count of 131, bit
    // 130 is visited and bit 131 is not.
    std::size_t count;
    // Called as index `at` is visited.
    std::size_t at;
    std::function<void(IndexBits&)> change;
    std::vector<std::size_t> visited;
};

TEST(IndexBitsTest, AWalkSeesTheBitsAsTheyStandWhenItReachesEachWord) {
    // For cases that test the walk alone. Their visited index does not matter, since this changes
    // nothing.
    const auto none = [](IndexBits&) {};
    // A change ahead of the walk takes effect even within the current word, so bits may not be
    // copied a word at a time. A change behind it has no effect on this walk: setting 4 while at
    // 40 adds no visit.
    const std::vector<WalkCase> cases = {
        {"set bits below the count, across words, lowest first",
         200,
         {0, 63, 64, 127, 128, 199},
         200,
         0,
         none,
         {0, 63, 64, 127, 128, 199}},
        {"the count cuts a word", 200, {5, 70, 130, 131}, 131, 0, none, {5, 70, 130}},
        {"a bit cleared ahead in the same word is passed by",
         100,
         {1, 2, 3},
         100,
         1,
         [](IndexBits& b) { b.Set(3, false); },
         {1, 2}},
        {"a bit cleared ahead in a later word is passed by",
         200,
         {10, 150},
         200,
         10,
         [](IndexBits& b) { b.Set(150, false); },
         {10}},
        {"a bit set ahead is visited, in this word and a later one",
         200,
         {10},
         200,
         10,
         [](IndexBits& b) {
             b.Set(20, true);
             b.Set(190, true);
         },
         {10, 20, 190}},
        {"a bit set behind waits for the next walk",
         100,
         {40},
         100,
         40,
         [](IndexBits& b) { b.Set(4, true); },
         {40}},
        {"the last bit of a word, then the next word", 130, {63, 64}, 130, 63, none, {63, 64}},
        {"bits grown during the walk lie beyond its count",
         64,
         {63},
         64,
         63,
         [](IndexBits& b) {
             b.Resize(300);
             b.Set(64, true);
         },
         {63}},
    };
    for (const WalkCase& c : cases) {
        IndexBits bits;
        bits.Resize(c.size);
        for (std::size_t i : c.set) {
            bits.Set(i, true);
        }
        std::vector<std::size_t> visited;
        // The index is recorded before the change is made, so the visit that triggers a change is
        // part of the result.
        bits.ForEach(c.count, [&](std::size_t i) {
            visited.push_back(i);
            if (i == c.at) {
                c.change(bits);
            }
        });
        EXPECT_EQ(visited, c.visited) << c.name;
    }
}

TEST(IndexBitsTest, ShrinkingClearsWhatItCutsOffSoGrowingBackAddsClearBits) {
    IndexBits bits;
    bits.Resize(130);
    for (std::size_t i : {3u, 70u, 100u, 129u}) {
        bits.Set(i, true);
    }
    // Keeps indices 0 to 70. Bit 70 is the last one kept and shares its word with 100, so the rest
    // of that word must be cleared too, and not just the word holding 129.
    bits.Resize(71);
    bits.Resize(130);
    std::vector<std::size_t> visited;
    bits.ForEach(130, [&](std::size_t i) { visited.push_back(i); });
    EXPECT_EQ(visited, (std::vector<std::size_t>{3, 70}));
    EXPECT_FALSE(bits.Test(100));
    // Reading beyond the size is allowed, unlike a check that would demand a valid index.
    EXPECT_FALSE(bits.Test(5000)) << "an index past the end reads as clear";
    bits.Clear();
    EXPECT_FALSE(bits.Test(3));
    // Index 129 is the last one of the size 130, so it can be set again without another Resize.
    bits.Set(129, true);
    EXPECT_TRUE(bits.Test(129)) << "clearing keeps the size";
}

}  // namespace
}  // namespace platform::engine
