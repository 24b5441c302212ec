/*
 * Tests a hash map that is walked in the order of adding. The first test fills it through Insert
 * far enough to make it grow; the second uses the two-step way, in which Stage offers a value to
 * fill in and Commit or Discard decides whether it becomes an entry.
 */
#include "core/OrderedMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using game::OrderedMap;

namespace {

std::vector<int32_t> Keys(const OrderedMap<int32_t, std::string>& map) {
    std::vector<int32_t> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

// Keys that step by large powers of two and by the shifts of a scaled table collide in the low
// bits; every one must still be found, and a walk must follow the order of adding.
TEST(OrderedMapTest, FindsEveryKeyAndWalksInAddingOrderAcrossGrowth) {
    OrderedMap<int32_t, std::string> map;
    std::vector<int32_t> added;
    for (int32_t n = 0; n < 3000; ++n) {
        // For n = 0, 1, 2, 3 the keys are 0, -100001, 2 and 12288. The three forms do not overlap
        // within 3000 steps, so each Insert must succeed.
        const int32_t key = (n % 3 == 0) ? n * 4096 : (n % 3 == 1 ? -n * 100000 - 1 : n);
        ASSERT_TRUE(map.Insert(key, std::to_string(n))) << key;
        added.push_back(key);
    }
    EXPECT_EQ(map.Size(), added.size());
    EXPECT_EQ(Keys(map), added);
    for (std::size_t n = 0; n < added.size(); ++n) {
        const std::string* value = map.Find(added[n]);
        ASSERT_NE(value, nullptr) << added[n];
        EXPECT_EQ(*value, std::to_string(n));
    }
    // Here 3 is a value of n but not a key, since n = 3 was filed under 12288.
    EXPECT_EQ(map.Find(3), nullptr);
    EXPECT_FALSE(map.Contains(-7));
    EXPECT_FALSE(map.Insert(added[1234], "again"));
    EXPECT_EQ(*map.Find(added[1234]), "1234");
    EXPECT_EQ(map.Size(), added.size());
}

TEST(OrderedMapTest, StagedEntryIsFiledOnCommitAndDroppedOnARepeatedKeyOrDiscard) {
    OrderedMap<int32_t, std::string> map;
    map.Reserve(4);
    map.Stage() = "one";
    EXPECT_TRUE(map.Commit(1));
    // The repeated key drops the staged text and leaves the first value, "one", in place.
    map.Stage() = "other one";
    EXPECT_FALSE(map.Commit(1));
    map.Stage() = "half read";
    map.Discard();
    map.Stage() = "two";
    EXPECT_TRUE(map.Commit(2));
    EXPECT_EQ(Keys(map), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(*map.Find(1), "one");
    EXPECT_EQ(*map.Find(2), "two");

    map.Clear();
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find(1), nullptr);
    map.Stage() = "after clear";
    EXPECT_TRUE(map.Commit(1));
    EXPECT_EQ(*map.Find(1), "after clear");
}

}  // namespace
