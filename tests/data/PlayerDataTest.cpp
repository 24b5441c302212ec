// The player store's rules: win percentage, custom data, currencies, the reward list with its
// pooled records and the merging of role notifications.
#include "data/PlayerData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"

using namespace game;

namespace {

using Awards = ZvObjectPool<PlayerData::AwardsInfo>;

// The percentage is cut, not rounded: 2 of 3 gives 66. No games at all gives 0 instead of a
// division by zero. In 32 bits, 50,000,000 x 100 = 5,000,000,000 would wrap, and 0xFFFFFFFF + 7
// would become 6, so the sum and the product need a wider type.
TEST(PlayerDataTest, WinPercentage) {
    struct Case {
        uint32_t wins, losses, pct;
    };
    // The last four are server counts whose sum or wins x 100 leave 32 bits.
    const Case cases[] = {{1, 2, 33},           {0, 0, 0},
                          {3, 0, 100},          {0, 5, 0},
                          {2, 1, 66},           {50'000'000, 0, 100},
                          {0xFFFFFFFFu, 7, 99}, {0xFFFFFFFFu, 0xFFFFFFFFu, 50},
                          {7, 0xFFFFFFFFu, 0}};
    PlayerData player;
    for (const Case& c : cases) {
        player.m_TotalWinCount = c.wins;
        player.m_TotalLoseCount = c.losses;
        EXPECT_EQ(player.GetWinPct(), c.pct) << c.wins << "/" << c.losses;
    }
}

// The type picks the array: 1 the flag bits, 2 the 8-bit, 3 the 16-bit and 4 the 32-bit values.
// Narrower arrays keep the low bits: 300 - 256 = 44 and 70000 - 65536 = 4464. A flag reads back as
// its mask, not as 1, so index 5 gives 32 and index 31, the sign bit, gives INT_MIN.
TEST(PlayerDataTest, CustomDataIsCutToItsArrayAndBoundedByIndex) {
    struct Case {
        int32_t type, index, value, read;
    };
    const Case cases[] = {
        {2, 3, 300, 44},                     // 300 cut to 8 bits
        {3, 0, 70000, 4464},                 // cut to 16 bits
        {4, 31, -1, -1},                     // all 32 bits
        {1, 5, 7, 32},                       // the flag's own bit
        {1, 31, 1, INT_MIN}, {2, 32, 9, 0},  // outside 0..31
        {2, -1, 9, 0},       {5, 0, 9, 0},   // no such type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.index));
        // A fresh store for each case: a refused write then reads as 0 and cannot pick up a value
        // from the case before.
        PlayerData player;
        player.SetCustomData(c.type, c.index, c.value);
        EXPECT_EQ(player.GetCustomData(c.type, c.index), c.read);
    }

    PlayerData player;
    player.m_CustomData.m_BitValue = 0x20;
    EXPECT_EQ(player.GetCustomData(1, 5), 32);
    EXPECT_EQ(player.GetCustomData(1, 4), 0);
    player.SetCustomData(1, 5, 0);
    EXPECT_EQ(player.m_CustomData.m_BitValue, 0) << "a zero value clears the flag";
}

TEST(PlayerDataTest, CustomDataBlockReplacesEveryValueOrNothing) {
    // The block is little-endian and in the order of the types: 4 bytes of flags, 32 bytes, 32 x 2
    // bytes and 32 x 4 bytes, 228 in all.
    std::vector<uint8_t> block = {0x21, 0, 0, 0};
    for (int i = 0; i < 32; ++i) {
        block.push_back(static_cast<uint8_t>(i + 1));
    }
    for (int i = 0; i < 32; ++i) {
        // Low byte first, so index 2 holds the bytes 02 01 and reads as 0x0102.
        block.push_back(static_cast<uint8_t>(i));
        block.push_back(0x01);
    }
    for (int i = 0; i < 32; ++i) {
        // The top byte 0x80 sets the highest bit, so index 31 must come back as 0x8000001F, which
        // shows that all four bytes are read as unsigned.
        block.insert(block.end(), {static_cast<uint8_t>(i), 0, 0, 0x80});
    }
    ASSERT_EQ(block.size(), static_cast<std::size_t>(PlayerData::CustomData::BLOCK_SIZE));
    ByteStream stream;
    stream.Assign(block);
    BinaryReader reader(stream);
    PlayerData player;
    ASSERT_TRUE(player.UpdateCustomData(reader, 0));
    EXPECT_EQ(player.m_CustomData.m_BitValue, 0x21);
    EXPECT_EQ(player.GetCustomData(2, 31), 32);
    EXPECT_EQ(player.GetCustomData(3, 2), 0x0102);
    EXPECT_EQ(player.m_CustomData.m_Uint32s[31], 0x8000001Fu);
    EXPECT_EQ(reader.Remaining(), 0);

    // A block cut short leaves the values as they were.
    block.pop_back();
    ByteStream shortStream;
    shortStream.Assign(block);
    BinaryReader shortReader(shortStream);
    PlayerData kept;
    kept.SetCustomData(2, 0, 5);
    // With 227 bytes the flags at the front are complete, yet m_BitValue stays 0: a short block is
    // refused as a whole, not filled in as far as it reaches.
    EXPECT_FALSE(kept.UpdateCustomData(shortReader, 0));
    EXPECT_EQ(kept.GetCustomData(2, 0), 5);
    EXPECT_EQ(kept.m_CustomData.m_BitValue, 0);
}

// Valid indexes are 0 to 14. A write outside them must not reach a neighbouring value, and a read
// outside them gives 0, even for INT_MAX.
TEST(PlayerDataTest, CurrenciesOutsideTheFifteenAreIgnoredAndReadAsZero) {
    PlayerData player;
    player.SetCurrency(14, 70);
    player.SetCurrency(0, 3);
    player.SetCurrency(15, 99);
    player.SetCurrency(-1, 99);
    EXPECT_EQ(player.GetCurrency(14), 70);
    EXPECT_EQ(player.GetCurrency(0), 3);
    EXPECT_EQ(player.GetCurrency(15), 0);
    EXPECT_EQ(player.GetCurrency(-1), 0);
    EXPECT_EQ(player.GetCurrency(INT_MAX), 0);
}

// The pools exist only between SetUp and TearDown. Each test keeps its PlayerData as a local, so
// its records are gone before the pools are shut down.
class PlayerAwardsTest : public ::testing::Test {
protected:
    void SetUp() override { ZvPoolManager::Inst().Init(); }
    void TearDown() override { ZvPoolManager::Inst().UnInit(); }
};

TEST_F(PlayerAwardsTest, TheRecordsArePooledUnderTheirName) {
    EXPECT_TRUE(ZvPoolManager::HasPool("PlayerData::AwardsInfo"));
    EXPECT_EQ(Awards::GetMaxCount(), 50);
}

TEST_F(PlayerAwardsTest, ARecordTakenBackFromThePoolGetsEveryField) {
    PlayerData player;
    player.AddAwardsInfo(1, 2, 3);
    player.AddAwardsInfo(24, 1, 500);  // guild experience is not listed
    ASSERT_EQ(player.m_AwardsInfos.size(), 1u);
    // Keeps only the address, to compare after the reset has emptied the list; it is not
    // dereferenced.
    const PlayerData::AwardsInfo* first = player.m_AwardsInfos[0].get();
    player.ResetAwardsData();
    EXPECT_TRUE(player.m_AwardsInfos.empty());
    EXPECT_EQ(Awards::GetCount(), 1);

    // The zeros are deliberate: the reused record still held 2 and 3, so a field left unset would
    // show the old value.
    player.AddAwardsInfo(8, 0, 0);
    ASSERT_EQ(player.m_AwardsInfos.size(), 1u);
    EXPECT_EQ(player.m_AwardsInfos[0].get(), first) << "the same record, reused";
    EXPECT_EQ(player.m_AwardsInfos[0]->DropType, 8);
    EXPECT_EQ(player.m_AwardsInfos[0]->DropParam, 0);
    EXPECT_EQ(player.m_AwardsInfos[0]->DropCount, 0);
    EXPECT_EQ(Awards::GetCount(), 0) << "one owner at a time";

    // Clearing drops the records instead of returning them.
    player.ClearData();
    EXPECT_TRUE(player.m_AwardsInfos.empty());
    // Still 0, where ResetAwardsData above brought the count to 1: the two ways of emptying the
    // list differ in what happens to the records.
    EXPECT_EQ(Awards::GetCount(), 0);
}

// A merged notice keeps the first push's subtype and nParam2 and takes the later nParam1: 5/8 then
// 6/3 gives 6/8. If both parameters are then equal, as with 5/8 then 8/3 giving 8/8, the notice is
// removed. A first push is not tested that way, so 4/4 is queued.
TEST(PlayerDataTest, RankingNoticesMergeAndLeaveWhenBackWhereTheyStarted) {
    using Notice = PlayerData::RoleNotifyData;
    struct Push {
        uint8_t type, subType;
        int32_t p1, p2;
    };
    struct Case {
        const char* name;
        std::vector<Push> pushes;
        std::vector<Notice> queue;
    };
    const Case cases[] = {
        {"back where it started", {{1, 0, 5, 8}, {1, 2, 8, 3}}, {}},
        {"merged keeps its variant", {{1, 0, 5, 8}, {1, 2, 6, 3}}, {{1, 0, 6, 8, 0, 0}}},
        {"two kinds", {{1, 0, 5, 8}, {2, 0, 4, 4}}, {{1, 0, 5, 8, 0, 0}, {2, 0, 4, 4, 0, 0}}},
        {"other kinds always queue",
         {{3, 0, 1, 1}, {3, 0, 1, 1}},
         {{3, 0, 1, 1, 0, 0}, {3, 0, 1, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData player;
        for (const Push& p : c.pushes) {
            player.PushRoleNotifyData(p.type, p.subType, p.p1, p.p2, 0, 0);
        }
        // Must be fatal: the loop below advances the iterator once for each expected notice and
        // would run past a shorter list.
        ASSERT_EQ(player.m_RoleNotifyDataList.size(), c.queue.size());
        auto it = player.m_RoleNotifyDataList.begin();
        for (const Notice& want : c.queue) {
            EXPECT_EQ(it->byType, want.byType);
            EXPECT_EQ(it->bySubType, want.bySubType);
            EXPECT_EQ(it->nParam1, want.nParam1);
            EXPECT_EQ(it->nParam2, want.nParam2);
            ++it;
        }
    }
}

TEST(PlayerDataTest, ClearingKeepsTheNewRoleFlagAndTheNotices) {
    PlayerData player;
    player.m_Money = 10;
    player.m_LoadMapCup = 300;
    player.m_TotalWinCount = 4;
    player.m_IsFirstLogin = true;
    player.m_LoginIsNewRole = true;
    player.m_HeadBoxs = {1, 2};
    player.SetCurrency(3, 9);
    player.SetCustomData(4, 0, 12);
    // Type 3 queues without merging or cancelling, so its equal parameters cannot remove it and
    // the final count tests ClearData alone.
    player.PushRoleNotifyData(3, 0, 1, 1, 0, 0);
    player.ClearData();
    EXPECT_EQ(player.m_Money, 0);
    EXPECT_EQ(player.m_LoadMapCup, 0);
    EXPECT_EQ(player.m_TotalWinCount, 0u);
    EXPECT_FALSE(player.m_IsFirstLogin);
    EXPECT_TRUE(player.m_HeadBoxs.empty());
    EXPECT_EQ(player.GetCurrency(3), 0);
    EXPECT_EQ(player.GetCustomData(4, 0), 0);
    EXPECT_TRUE(player.m_LoginIsNewRole);
    EXPECT_EQ(player.m_RoleNotifyDataList.size(), 1u);
}

}  // namespace
