// The reading rules of the feature, quest and activity tables, over small tables loaded through
// their loaders.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ConfigTestUtil.h"
#include "config/ConfigExport.h"
#include "core/ZvRandom.h"
#include "platform/engine/Clock.h"

using namespace game;
using game::test::Bytes;

namespace {

TEST(FeatureTablesTest, ConfigSettingValuesList) {
    ConfigExport configs;
    // An empty list cell is valid and gives an empty vector, while "3|4" is split at the bar into
    // 3 and 4.
    ASSERT_TRUE(configs.LoadConfigSetting("ConfigSetting.bytes",
                                          Bytes("Id\tvalue\tvalues\n1\t5\t\n2\t0\t3|4\n")));
    EXPECT_EQ(configs.GetConfigSetting(1)->value, 5);
    EXPECT_TRUE(configs.GetConfigSetting(1)->values.empty());
    EXPECT_EQ(configs.GetConfigSetting(2)->values, (std::vector<int32_t>{3, 4}));
}

TEST(FeatureTablesTest, RoleNameJoinsTwoPartsOfTwoRows) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadRandomRoleName(
        "RandomRoleName.bytes", Bytes("Id\tFirstName\tSecondName\n0\t10\t20\n1\t11\t21\n")));
    // Stands in for the language lookup by putting the key in brackets, so the result shows which
    // keys were used and in what order.
    const RoleNameText text = [](int32_t key) { return "<" + std::to_string(key) + ">"; };
    struct Case {
        int32_t first, second;
        std::string name;
    };
    // The first id picks a FirstName and the second id a SecondName: (0, 1) takes 10 from row 0
    // and 21 from row 1. An id without a row adds nothing, so (99, 0) leaves only "<20>" and two
    // unknown ids give an empty name.
    const Case cases[] = {
        {0, 1, "<10><21>"}, {1, 1, "<11><21>"}, {0, 99, "<10>"}, {99, 0, "<20>"}, {-1, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_EQ(MakeRoleName(configs.m_RandomRoleNames, c.first, c.second, text), c.name);
    }

    // The random form draws the first id, then the second, each below 100.
    const uint32_t saved = ZvRandom::GetRandomSeed();
    // The same seed is set twice, so the two draws made by hand and those inside
    // MakeRandomRoleName start from the same state. The results agree only if the function draws
    // the first id before the second and uses the same bound.
    for (uint32_t seed : {1u, 7u, 123456u}) {
        ZvRandom::RandomSeed(seed);
        const auto first = static_cast<int32_t>(ZvRandom::Random(RANDOM_ROLE_NAME_ID_COUNT));
        const auto second = static_cast<int32_t>(ZvRandom::Random(RANDOM_ROLE_NAME_ID_COUNT));
        ZvRandom::RandomSeed(seed);
        EXPECT_EQ(MakeRandomRoleName(configs.m_RandomRoleNames, text),
                  MakeRoleName(configs.m_RandomRoleNames, first, second, text));
    }
    // The generator is shared, so its earlier seed is put back for whatever runs next.
    ZvRandom::RandomSeed(saved);
}

TEST(FeatureTablesTest, UnlockedArenaByCups) {
    struct Case {
        const char* rows;  // Id and RequireCup per line
        int32_t cup;
        std::optional<int32_t> arena;
    };
    const char* rising = "1\t0\n2\t400\n3\t1000\n";
    // The walk keeps the last row whose RequireCup is not above the cups: 999 passes 0 and 400,
    // stops at 1000 and gives arena 2. A value equal to the limit counts as reached. With -1 even
    // the first row needs more, so there is no arena.
    const Case cases[] = {
        {rising, 0, 1},
        {rising, 399, 1},
        {rising, 400, 2},
        {rising, 999, 2},
        {rising, 1000, 3},
        {rising, 5000, 3},
        {rising, -1, std::nullopt},
        {"1\t10\n2\t100\n", 5, std::nullopt},
        {"", 100, std::nullopt},
        // Not sorted: the walk stops at the first row that needs more.
        {"1\t0\n2\t500\n3\t300\n", 400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " cup " + std::to_string(c.cup));
        // A fresh object per case keeps the rows of one case out of the next.
        ConfigExport configs;
        ASSERT_TRUE(configs.LoadUnLockMapSetting("UnLockMapSetting.bytes",
                                                 Bytes(std::string("Id\tRequireCup\n") + c.rows)));
        const UnLockMapSetting* row = FindUnLockMapSetting(configs.m_UnLockMapSettings, c.cup);
        // A null row becomes nullopt, so "no arena" can be compared like any other result.
        EXPECT_EQ(row ? std::optional<int32_t>(row->id) : std::nullopt, c.arena);
    }
}

TEST(FeatureTablesTest, ArenaShowBuffIDs) {
    struct Case {
        const char* cell;
        std::vector<int32_t> ids;
    };
    // Pieces between bars that are empty or not a number are left out without failing the rest:
    // "1|x|2" gives 1 and 2, and "4||5|" gives 4 and 5. Blanks around a number are accepted.
    const Case cases[] = {
        {"", {}}, {"3", {3}}, {"1|x|2", {1, 2}}, {"4||5|", {4, 5}}, {" 6 |7", {6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        UnLockMapSetting map;
        map.showbuffids = c.cell;
        EXPECT_EQ(GetShowBuffIDs(map), c.ids);
    }
}

TEST(FeatureTablesTest, QuestTextKeyAndCompletion) {
    struct Case {
        int32_t type, param;
        std::string key;
    };
    // Type 58 puts the parameter into the key, even when it is 0. The other types tried here leave
    // it out: type 6 with parameter 4 is still "quest_ach6".
    const Case cases[] = {
        {6, 0, "quest_ach6"},     {6, 4, "quest_ach6"}, {58, 4, "quest_ach58_4"},
        {58, 0, "quest_ach58_0"}, {0, 0, "quest_ach0"},
    };
    for (const Case& c : cases) {
        QuestSetting quest;
        quest.achievetype = c.type;
        quest.achieveparam = c.param;
        EXPECT_EQ(QuestAchieveTextKey(quest), c.key);
    }
    // Reaching the count is enough; going past it still counts as complete.
    QuestSetting quest;
    quest.achievecount = 3;
    EXPECT_FALSE(IsQuestComplete(quest, 2));
    EXPECT_TRUE(IsQuestComplete(quest, 3));
    EXPECT_TRUE(IsQuestComplete(quest, 4));
}

TEST(FeatureTablesTest, FeatureOpenConditions) {
    struct Case {
        const char* name;
        bool hasRow;
        SysOpenSetting row;  // id, opencup, finishguide, finishquestid
        bool hasPlayer;
        SysOpenPlayer player;  // cup, guideFinished, mainLineQuestID
        SysOpenResult result;
    };
    using R = SysOpenResult;
    // A condition of 0 is not asked, so a row of zeros is open to a player with nothing. The quest
    // has to lie beyond the required one: with 5 required, main line quest 5 is still closed and 6
    // is open. Missing cups give CupShort and the other failures give Closed, so the order of the
    // checks decides which result a player sees.
    const Case cases[] = {
        {"no row", false, {}, true, {1000, true, 100}, R::Closed},
        {"no client player", true, {1, 0, 0, 0}, false, {}, R::Closed},
        {"no conditions", true, {1, 0, 0, 0}, true, {0, false, 0}, R::Open},
        {"cups short", true, {1, 100, 0, 0}, true, {99, true, 100}, R::CupShort},
        {"cups reached", true, {1, 100, 0, 0}, true, {100, false, 0}, R::Open},
        {"tutorial not finished", true, {1, 0, 1, 0}, true, {0, false, 0}, R::Closed},
        {"tutorial finished", true, {1, 0, 1, 0}, true, {0, true, 0}, R::Open},
        {"quest not past", true, {1, 0, 0, 5}, true, {0, false, 5}, R::Closed},
        {"quest past", true, {1, 0, 0, 5}, true, {0, false, 6}, R::Open},
        {"cups are checked first", true, {1, 100, 1, 5}, true, {0, false, 0}, R::CupShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags turn into null pointers, which is how the function is told that there is no
        // row or no player.
        EXPECT_EQ(CheckSysOpen(c.hasRow ? &c.row : nullptr, c.hasPlayer ? &c.player : nullptr),
                  c.result);
    }
}

TEST(FeatureTablesTest, PetTiersAndCupBonusByCount) {
    ConfigExport configs;
    std::string header = "PetID\tBaseAddCup\tLevelAddCup";
    std::string row = "1\t10\t3";
    // Builds 20 drop columns, four for each tier. column[4] is the letter after "Drop", so
    // DropRate of tier 5 holds 500 + 'R' = 582. Each cell is different, and reading a wrong tier
    // or column gives a wrong number.
    for (int tier : {1, 5, 10, 15, 20}) {
        for (const char* column : {"DropRate", "DropType", "DropParam", "DropCount"}) {
            header += "\t" + std::string(column) + std::to_string(tier);
            row += "\t" + std::to_string(tier * 100 + static_cast<int>(column[4]));
        }
    }
    ASSERT_TRUE(configs.LoadPetSetting("PetSetting.bytes", Bytes(header + "\n" + row + "\n")));
    const PetSetting& pet = *configs.GetPetSetting(1);
    struct Case {
        int32_t count, tier, bonus;
    };
    // The tier is the highest of 1, 5, 10, 15 and 20 that the count reaches, with 0 treated as
    // tier 1. The bonus is 10 plus 3 for each pet after the first: 4 gives 10 + 3 * 3 = 19. It
    // stops growing at 20 pets, so 23 gives the same 67 as 20.
    const Case cases[] = {
        {0, 1, 10},   {1, 1, 10},   {4, 1, 19},   {5, 5, 22},   {9, 5, 34},   {10, 10, 37},
        {14, 10, 49}, {15, 15, 52}, {19, 15, 64}, {20, 20, 67}, {23, 20, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        EXPECT_EQ(PetDropTier(c.count), c.tier);
        EXPECT_EQ(PetCupBonus(pet, c.count), c.bonus);
        // Each cell holds tier * 100 plus a letter of its column's name: R(ate), T(ype),
        // P(aram), C(ount).
        EXPECT_EQ(PetDropRate(pet, c.count), c.tier * 100 + 'R');
        EXPECT_EQ(GetPetTierReward(pet, c.count),
                  (PetTierReward{c.tier * 100 + 'T', c.tier * 100 + 'P', c.tier * 100 + 'C'}));
    }
}

TEST(FeatureTablesTest, MachineEffectByLevel) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadEggMachineSetting("EggMachineSetting.bytes",
                                              Bytes("MachineID\tLevelParam\n1\t10|20|30\n2\t\n")));
    struct Case {
        int32_t machine, level, param;
    };
    // Levels count from 1, so level 3 reads the third value, 30. Level 0, negative levels and
    // levels past the end give 0, as does machine 2 with its empty list.
    const Case cases[] = {
        {1, 1, 10}, {1, 3, 30}, {1, 4, 0}, {1, 5, 0}, {1, 0, 0}, {1, -1, 0}, {2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.machine) + " level " + std::to_string(c.level));
        EXPECT_EQ(EggMachineLevelParam(*configs.GetEggMachineSetting(c.machine), c.level), c.param);
    }
}

TEST(FeatureTablesTest, EquipmentTitleAndTipByLevel) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadEquipSetting(
        "EquipSetting.bytes",
        Bytes("EquipID\tName\tMaxLvName\tDesc1\tDesc2\tDesc3\n1\t50\t51\t61\t62\t63\n")));
    // A reference into the loaded table, valid only while configs lives and is not loaded again.
    const EquipSetting& equip = *configs.GetEquipSetting(1);
    struct Case {
        int32_t level, name, desc;
    };
    // Levels 1 to 3 pick Desc1 to Desc3, so level 3 gives 63; outside that range the description
    // key is 0. From level 4 on, one past the last description, the title changes from Name to
    // MaxLvName.
    const Case cases[] = {
        {0, 50, 0}, {1, 50, 61}, {3, 50, 63}, {4, 51, 0}, {5, 51, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(EquipNameKey(equip, c.level), c.name);
        EXPECT_EQ(EquipDescKey(equip, c.level), c.desc);
    }
}

TEST(FeatureTablesTest, DayDropEquipmentByLocalWeekday) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadEquipSetting("EquipSetting.bytes",
                                         Bytes("EquipID\tIsRandomEquip\tDropWeek\n"
                                               "1\t1\t3\n"      // random: never the day's drop
                                               "2\t0\t3\n"      // the first Wednesday drop
                                               "3\t0\t3\n"      // a later one
                                               "4\t0\t0\n")));  // Sunday
    constexpr int64_t kWednesday = 1767744000;                  // 2026-01-07 00:00:00 UTC
    constexpr int32_t kHour = 3600;
    struct Case {
        const char* name;
        int64_t serverTime;
        int32_t utcOffset;
        std::optional<int32_t> equip;
    };
    // DropWeek counts from Sunday as 0, which makes Wednesday 3. The weekday is that of the local
    // time: 20:00 on Tuesday in UTC is 04:00 on Wednesday at +8, so row 2 drops, while 02:00 on
    // Wednesday is 21:00 on Tuesday at -5 and nothing does. Of the two matching rows the first
    // wins.
    const Case cases[] = {
        {"Wednesday", kWednesday + 12 * kHour, 0, 2},
        {"Sunday", kWednesday - 3 * 24 * kHour, 0, 4},
        {"Monday has none", kWednesday - 2 * 24 * kHour, 0, std::nullopt},
        {"Tuesday evening in UTC is Wednesday at +8", kWednesday - 4 * kHour, 8 * kHour, 2},
        {"Wednesday early in UTC is Tuesday at -5", kWednesday + 2 * kHour, -5 * kHour,
         std::nullopt},
    };
    auto& clock = platform::engine::Clock::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset reaches the function through the shared clock, while the time to judge is
        // passed as an argument.
        clock.UseManual(0, 1767225600000LL, c.utcOffset);
        const EquipSetting* drop =
            FindDayDropEquip(configs.m_EquipSettings, static_cast<int32_t>(c.serverTime));
        EXPECT_EQ(drop ? std::optional<int32_t>(drop->equipid) : std::nullopt, c.equip);
    }
    // The checks in the loop don't leave the test on failure, so this line is reached and later
    // tests get the real clock back.
    clock.UseReal();
}

}  // namespace
