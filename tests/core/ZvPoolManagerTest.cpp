/*
 * Checks how ZvPoolManager ties pools to its table of maximum counts. A pool joins under a table
 * name, either with a pair of hooks that record their calls or as a type whose ZvObjectPool is
 * then inspected; Init hands joined pools their maximum and UnInit takes it back. The manager is a
 * singleton shared by the tests, so they borrow free names and give them up in TearDown. A test
 * that finds too few free names skips itself.
 */
#include "core/ZvPoolManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace game;

namespace {

struct PoolManagerProbe {
    int m_Tag = 0;
};

// Tests join their own hooks to table entries that no real type has joined yet, and leave them
// free again afterwards.
class ZvPoolManagerTest : public ::testing::Test {
protected:
    // A manager still initialised from earlier would run a joining pool's init hook at once, which
    // the tests that join before Init do not expect.
    void SetUp() override { ZvPoolManager::Inst().UnInit(); }
    // The recorder hooks hold this fixture's address, so their entries must leave the table before
    // the fixture is destroyed.
    void TearDown() override {
        for (const std::string& name : m_Joined) {
            ZvPoolManager::RemovePool(name);
        }
        ZvPoolManager::Inst().UnInit();
    }

    // Free table entries, in table order; empty when fewer than count are free.
    static std::vector<std::string> FreeNames(std::size_t count) {
        std::vector<std::string> names;
        for (const auto& entry : ZvPoolManager::GetMaxTable()) {
            if (names.size() < count && !ZvPoolManager::HasPool(entry.m_Name)) {
                names.emplace_back(entry.m_Name);
            }
        }
        // All or nothing: callers index the result up to count - 1 and need to test only for
        // empty.
        return names.size() == count ? names : std::vector<std::string>{};
    }

    bool JoinRecorder(const std::string& name) {
        bool ok = ZvPoolManager::AddPool(
            name,
            [this, name](int32_t max) {
                m_Calls.push_back("init " + name + " " + std::to_string(max));
            },
            [this, name] { m_Calls.push_back("uninit " + name); });
        // Only a successful join is noted, so TearDown does not remove an entry that something
        // else holds.
        if (ok) {
            m_Joined.push_back(name);
        }
        return ok;
    }

    std::vector<std::string> m_Joined;
    std::vector<std::string> m_Calls;
};

TEST_F(ZvPoolManagerTest, JoinedPoolKeepsNoMoreThanItsTableMaximum) {
    // The free entry with the smallest maximum keeps the test cheap.
    std::string name;
    int32_t max = 0;
    for (const auto& entry : ZvPoolManager::GetMaxTable()) {
        // The name.empty() test takes the first free entry whatever its maximum; compared with the
        // starting max of 0, no positive maximum would ever be smaller.
        if (!ZvPoolManager::HasPool(entry.m_Name) && (name.empty() || entry.m_MaxCount < max)) {
            name = entry.m_Name;
            max = entry.m_MaxCount;
        }
    }
    if (name.empty()) {
        GTEST_SKIP() << "every pooled type has joined";
    }
    ASSERT_GT(max, 0);
    ASSERT_TRUE(ZvPoolManager::AddPool<PoolManagerProbe>(name));
    // AddPool is called directly here, not through JoinRecorder, so the name has to be noted by
    // hand for TearDown.
    m_Joined.push_back(name);
    ASSERT_TRUE(ZvPoolManager::Inst().Init());
    using Pool = ZvObjectPool<PoolManagerProbe>;
    for (int32_t i = 0; i < max + 3; ++i) {
        Pool::Return(std::make_unique<PoolManagerProbe>());
    }
    EXPECT_EQ(Pool::GetCount(), max);
    // A kept object goes back out; the pool then takes one more again.
    ASSERT_NE(Pool::Get(), nullptr);
    // Get left max - 1 objects idle: the first of these returns fills the gap and the second is
    // dropped.
    Pool::Return(std::make_unique<PoolManagerProbe>());
    Pool::Return(std::make_unique<PoolManagerProbe>());
    EXPECT_EQ(Pool::GetCount(), max);
    EXPECT_EQ(ZvPoolManager::GetMaxCount("NoSuchType"), 0);
}

TEST_F(ZvPoolManagerTest, InitAndUnInitVisitJoinedPoolsInTableOrder) {
    auto names = FreeNames(3);
    if (names.empty()) {
        GTEST_SKIP() << "every pooled type has joined";
    }
    // Join out of table order; the calls still follow the table.
    ASSERT_TRUE(JoinRecorder(names[2]));
    ASSERT_TRUE(JoinRecorder(names[0]));
    ASSERT_TRUE(JoinRecorder(names[1]));
    m_Calls.clear();  // the SetUp UnInit happened before joining
    EXPECT_TRUE(ZvPoolManager::Inst().Init());
    ZvPoolManager::Inst().UnInit();
    std::vector<std::string> expected;
    for (const auto& n : names) {
        expected.push_back("init " + n + " " + std::to_string(ZvPoolManager::GetMaxCount(n)));
    }
    // UnInit also runs forward through the table, not in reverse of Init.
    for (const auto& n : names) {
        expected.push_back("uninit " + n);
    }
    EXPECT_EQ(m_Calls, expected);
}

TEST_F(ZvPoolManagerTest, JoiningRefusesUnknownAndRepeatedNames) {
    EXPECT_FALSE(ZvPoolManager::AddPool<PoolManagerProbe>("NoSuchType"));
    auto names = FreeNames(1);
    if (names.empty()) {
        GTEST_SKIP() << "every pooled type has joined";
    }
    ASSERT_TRUE(JoinRecorder(names[0]));
    EXPECT_TRUE(ZvPoolManager::HasPool(names[0]));
    // The name counts as taken whichever form of AddPool joined it first.
    EXPECT_FALSE(ZvPoolManager::AddPool<PoolManagerProbe>(names[0]));
}

TEST_F(ZvPoolManagerTest, JoinedObjectPoolGetsItsMaximumUntilUnInit) {
    auto names = FreeNames(1);
    if (names.empty()) {
        GTEST_SKIP() << "every pooled type has joined";
    }
    ASSERT_TRUE(ZvPoolManager::AddPool<PoolManagerProbe>(names[0]));
    m_Joined.push_back(names[0]);
    using Pool = ZvObjectPool<PoolManagerProbe>;
    Pool::Return(std::make_unique<PoolManagerProbe>());
    EXPECT_EQ(Pool::GetCount(), 0);  // before Init nothing is kept
    ZvPoolManager::Inst().Init();
    EXPECT_EQ(Pool::GetMaxCount(), ZvPoolManager::GetMaxCount(names[0]));
    Pool::Return(std::make_unique<PoolManagerProbe>());
    EXPECT_EQ(Pool::GetCount(), 1);
    ZvPoolManager::Inst().UnInit();
    EXPECT_EQ(Pool::GetMaxCount(), 0);
    EXPECT_EQ(Pool::GetCount(), 0);
    ZvPoolManager::Inst().UnInit();  // twice is harmless
}

TEST_F(ZvPoolManagerTest, PoolJoiningAfterInitGetsItsMaximumAtOnce) {
    auto names = FreeNames(1);
    if (names.empty()) {
        GTEST_SKIP() << "every pooled type has joined";
    }
    ZvPoolManager::Inst().Init();
    ASSERT_TRUE(JoinRecorder(names[0]));
    // The init hook has run inside AddPool, exactly once, with the table's maximum.
    EXPECT_EQ(m_Calls,
              (std::vector<std::string>{"init " + names[0] + " " +
                                        std::to_string(ZvPoolManager::GetMaxCount(names[0]))}));
}

}  // namespace
