/*
 * Exercises ZvObjectPool through its static calls on a small probe type: Init sets how many idle
 * objects may be kept, Return hands one in, and Get takes the oldest or makes a new one. The pool
 * belongs to the type, not to a test, so the fixture calls UnInit before and after each test.
 * Returned probes are tagged from 1 upwards while a newly made probe carries 0, which lets the
 * tests tell reuse from creation.
 */
#include "core/ZvObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;

namespace {

struct PoolProbe {
    int m_Tag = 0;
};

class ZvObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ZvObjectPool<PoolProbe>::UnInit(); }
    void TearDown() override { ZvObjectPool<PoolProbe>::UnInit(); }

    static void ReturnTagged(int count) {
        for (int i = 1; i <= count; ++i) {
            auto t = std::make_unique<PoolProbe>();
            t->m_Tag = i;
            ZvObjectPool<PoolProbe>::Return(std::move(t));
        }
    }
    static std::vector<int> TakeTags(int count) {
        std::vector<int> tags;
        for (int i = 0; i < count; ++i) {
            tags.push_back(ZvObjectPool<PoolProbe>::Get()->m_Tag);
        }
        return tags;
    }
};

TEST_F(ZvObjectPoolTest, KeepsUpToTheMaximumAndHandsOutOldestFirst) {
    ZvObjectPool<PoolProbe>::Init(5);
    // Six returns meet a maximum of 5: tags 1 to 5 stay and the object tagged 6 is dropped.
    ReturnTagged(6);
    EXPECT_EQ(ZvObjectPool<PoolProbe>::GetCount(), 5);
    // The five kept in the order returned, then new objects (tag 0).
    EXPECT_EQ(TakeTags(7), (std::vector<int>{1, 2, 3, 4, 5, 0, 0}));
    EXPECT_EQ(ZvObjectPool<PoolProbe>::GetCount(), 0);
}

TEST_F(ZvObjectPoolTest, HowManyReturnsAreKept) {
    struct Case {
        const char* name;
        int maxCount;  // -1: Init not called
        int returned;
        int kept;
    };
    const Case cases[] = {
        {"before Init", -1, 3, 0}, {"max 0", 0, 2, 0},     {"below max", 5, 3, 3},
        {"at max", 5, 5, 5},       {"above max", 5, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool outlives a loop turn, so the objects and maximum of the previous case must go
        // first; otherwise they would add to this case's count.
        ZvObjectPool<PoolProbe>::UnInit();
        if (c.maxCount >= 0) {
            ZvObjectPool<PoolProbe>::Init(c.maxCount);
        }
        ReturnTagged(c.returned);
        EXPECT_EQ(ZvObjectPool<PoolProbe>::GetCount(), c.kept);
    }
}

TEST_F(ZvObjectPoolTest, UnInitDropsTheIdleObjectsAndKeepsNothingAfterwards) {
    ZvObjectPool<PoolProbe>::Init(5);
    ReturnTagged(3);
    ZvObjectPool<PoolProbe>::UnInit();
    EXPECT_EQ(ZvObjectPool<PoolProbe>::GetCount(), 0);
    EXPECT_EQ(ZvObjectPool<PoolProbe>::GetMaxCount(), 0);
    ReturnTagged(1);
    EXPECT_EQ(ZvObjectPool<PoolProbe>::GetCount(), 0);
    // Get keeps working without a maximum.
    ASSERT_NE(ZvObjectPool<PoolProbe>::Get(), nullptr);
    ZvObjectPool<PoolProbe>::UnInit();
}

TEST_F(ZvObjectPoolTest, ReturningNothingKeepsNothing) {
    ZvObjectPool<PoolProbe>::Init(5);
    ZvObjectPool<PoolProbe>::Return(nullptr);
    EXPECT_EQ(ZvObjectPool<PoolProbe>::GetCount(), 0);
}

}  // namespace
