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
    void SetUp() override { ZvPoolManager::Inst().UnInit(); }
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
        return names.size() == count ? names : std::vector<std::string>{};
    }

    bool JoinRecorder(const std::string& name) {
        bool ok = ZvPoolManager::AddPool(
            name,
            [this, name](int32_t max) {
                m_Calls.push_back("init " + name + " " + std::to_string(max));
            },
            [this, name] { m_Calls.push_back("uninit " + name); });
        if (ok) {
            m_Joined.push_back(name);
        }
        return ok;
    }

    std::vector<std::string> m_Joined;
    std::vector<std::string> m_Calls;
};

TEST_F(ZvPoolManagerTest, TableOfMaxima) {
    const std::pair<const char*, int32_t> expected[] = {
        {"Scene", 1},
        {"Region", 256},
        {"Tile", 1048576},
        {"Player", 16},
        {"Npc", 32},
        {"Doodad", 32},
        {"MoneyDoodad", 32},
        {"Bullet", 32},
        {"EngineObj", 64},
        {"EffectInfo", 32},
        {"DelayCallInfo", 5},
        {"TongData::TongMemberInfo", 40},
        {"TongData::TongSimpleInfo", 20},
        {"TongData::TongMemberHistory", 10},
        {"TongData::TongChatHistory", 20},
        {"TongData::AllTongChatMsg", 40},
        {"TongData::TongRoomInfo", 5},
        {"FriendData::SearchData", 5},
        {"FriendData::FriendInfo", 30},
        {"PlayerData::AwardsInfo", 50},
        {"PrizeData::PrizeInfo", 10},
        {"BuyCardInfo", 10},
        {"ChatMessage", 150},
        {"ChickenRoleInfo", 16},
    };
    auto table = ZvPoolManager::GetMaxTable();
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(table[i].m_Name, expected[i].first);
        EXPECT_EQ(table[i].m_MaxCount, expected[i].second);
        EXPECT_EQ(ZvPoolManager::GetMaxCount(expected[i].first), expected[i].second);
    }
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
    EXPECT_EQ(m_Calls,
              (std::vector<std::string>{"init " + names[0] + " " +
                                        std::to_string(ZvPoolManager::GetMaxCount(names[0]))}));
}

}  // namespace
