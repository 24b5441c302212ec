// The lookup helpers of the configuration manager over tables read straight from text.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestUtil.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardSkillSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/UnLockMapSetting.h"
#include "world/Npc.h"

using namespace game;
using game::test::Bytes;

namespace {

// gtest builds a new fixture object for every test, so a test starts with an empty ConfigExport
// and loads just the tables it needs.
class ConfigLookupTest : public ::testing::Test {
protected:
    ConfigLookupTest() { m_Manager.m_Configs = std::make_unique<ConfigExport>(); }
    ConfigExport& Configs() { return *m_Manager.m_Configs; }

    ConfigManager m_Manager;
};

// With an AniCount of 2 or more the index is one-based and picks the tag and animation of the same
// number. With 1 or 0 the index is ignored and the first pair is returned, so skill 2 gives "fx"
// and "cast" for 0 and 9 alike.
TEST_F(ConfigLookupTest, SkillTagByAnimationCount) {
    ASSERT_TRUE(Configs().LoadSkill("Skill.bytes",
                                    Bytes("Id\tAniCount\tAnimName1\tAnimName2\tTagName1\tTagName2\n"
                                          "1\t2\tatk1\tatk2\ttag1\t\n"
                                          "2\t1\tcast\tcast2\tfx\tfx2\n"
                                          "3\t0\tcast\t\t\t\n"
                                          "4\t3\ta\tb\tt1\tt2\n")));
    // Skill 4 has an AniCount of 3 but the table carries two names, so index 3 is within the count
    // and still finds nothing.
    struct Row {
        int32_t skill, index;
        std::string tag, anim;
    } rows[] = {
        {1, 1, "tag1", "atk1"}, {1, 2, "", "atk2"},   {1, 0, "", ""},     {1, -1, "", ""},
        {2, 0, "fx", "cast"},   {2, 9, "fx", "cast"}, {3, 1, "", "cast"}, {4, 3, "", ""},
        {4, 2, "t2", "b"},      {999, 1, "", ""},
    };
    for (const Row& row : rows) {
        // Both outputs start as "old" to prove that they are overwritten even when the skill is
        // unknown or the index is out of range; a caller's earlier value does not survive a miss.
        std::string tag = "old", anim = "old";
        m_Manager.GetSkillTag(row.skill, row.index, tag, anim);
        EXPECT_EQ(tag, row.tag) << row.skill << "/" << row.index;
        EXPECT_EQ(anim, row.anim) << row.skill << "/" << row.index;
    }
}

// An index outside the paths and an unknown id both give an empty string, so a caller cannot tell
// the two apart.
TEST_F(ConfigLookupTest, MapDynamicPathIsOneBased) {
    ASSERT_TRUE(Configs().LoadMapDynamicItem(
        "MapDynamicItem.bytes", Bytes("Id\tPath1\tPath2\n13\tmodel/door_a\tmodel/door_b\n")));
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 0), "");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 1), "model/door_a");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 2), "model/door_b");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, 3), "");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(13, -1), "");
    EXPECT_EQ(m_Manager.GetMapDynamicPath(14, 1), "");
}

TEST_F(ConfigLookupTest, UIResPathOrEmpty) {
    ASSERT_TRUE(
        Configs().LoadUIResSetting("UIResSetting.bytes", Bytes("Id\tPath\n2\teffect/fade_in\n")));
    EXPECT_EQ(m_Manager.GetUIResPath(2), "effect/fade_in");
    EXPECT_EQ(m_Manager.GetUIResPath(0), "");
}

// Template 0 is the row used when an id is not found. The two rows differ in every column, so the
// NPC's fields tell which one was read.
const char kTemplates[] =
    "Id\tMoveSpeed\tTouchRange\tRepresentID\tbIsSkillNpc\n"
    "0\t40\t16\t900\t0\n"
    "1001\t64\t32\t101\t1\n";

TEST_F(ConfigLookupTest, LoadFromTemplateFillsTheNpc) {
    ASSERT_TRUE(Configs().LoadNpcTemplate("NpcTemplate.bytes", Bytes(kTemplates)));
    Npc npc;
    ASSERT_TRUE(m_Manager.LoadFromTemplate(1001, &npc, 5));
    EXPECT_EQ(npc.m_TemplateID, 1001);
    EXPECT_EQ(npc.m_Level, 5);
    EXPECT_EQ(npc.m_MoveSpeed, 64);
    EXPECT_EQ(npc.m_TouchRange, 32);
    EXPECT_EQ(npc.m_ModelID, 101);
    EXPECT_TRUE(npc.m_IsSkillNpc);
    // This compares addresses: the NPC refers to the very row the table returns, not to a copy
    // with equal values.
    EXPECT_EQ(npc.m_NpcTemplate, Configs().GetNpcTemplate(1001));
}

// Id 4242 has no row, so the model and the row link come from template 0 while m_TemplateID stays
// 4242. To learn which row was used, look at m_NpcTemplate, not at the id.
TEST_F(ConfigLookupTest, LoadFromTemplateFallsBackToTemplateZeroAndKeepsTheAskedId) {
    ASSERT_TRUE(Configs().LoadNpcTemplate("NpcTemplate.bytes", Bytes(kTemplates)));
    Npc npc;
    ASSERT_TRUE(m_Manager.LoadFromTemplate(4242, &npc, 0));
    EXPECT_EQ(npc.m_TemplateID, 4242);
    // The level asked for is 0 and is raised to 1.
    EXPECT_EQ(npc.m_Level, 1);
    EXPECT_EQ(npc.m_ModelID, 900);
    EXPECT_FALSE(npc.m_IsSkillNpc);
    EXPECT_EQ(npc.m_NpcTemplate, Configs().GetNpcTemplate(0));
    // Template 1001 exists, so this failure comes from the null NPC.
    EXPECT_FALSE(m_Manager.LoadFromTemplate(1001, nullptr, 1));
}

// Without a row 0 there is nothing to fall back on, and the call returns false. The preset id 7
// shows that a failed call does not write the id it was asked for.
TEST_F(ConfigLookupTest, LoadFromTemplateFailsWithoutEitherTemplate) {
    ASSERT_TRUE(Configs().LoadNpcTemplate("NpcTemplate.bytes", Bytes("Id\tMoveSpeed\n1001\t64\n")));
    Npc npc;
    npc.m_TemplateID = 7;
    EXPECT_FALSE(m_Manager.LoadFromTemplate(4242, &npc, 3));
    EXPECT_EQ(npc.m_TemplateID, 7) << "left untouched";
}

}  // namespace

namespace {

TEST_F(ConfigLookupTest, GetMultConfigIndexesTheListAndClampsAtItsEnd) {
    // Row 6 has a list but value 0, and row 12 has a value but no list, which keeps the two
    // lookups apart. In row 26 the "x" is dropped, leaving 0, 50, 100.
    ASSERT_TRUE(Configs().LoadConfigSetting("ConfigSetting.bytes", Bytes("Id\tvalue\tvalues\n"
                                                                         "6\t0\t10|20|30\n"
                                                                         "12\t3000\t\n"
                                                                         "26\t0\t0|50|x|100\n")));
    const auto key = CONST_CONFIG_KEY::cskAddCardCountCostMoney;
    struct Row {
        // An index past the end gives the last entry, so 7 and INT32_MAX both read 30. A negative
        // index is not clamped to the first entry but reads 0.
        int32_t index, value;
    } rows[] = {{0, 10}, {1, 20}, {2, 30}, {7, 30}, {-1, 0}, {INT32_MAX, 30}, {INT32_MIN, 0}};
    for (const Row& row : rows) {
        EXPECT_EQ(m_Manager.GetMultConfig(key, row.index), row.value) << row.index;
    }
    for (int32_t index : {-1, 0, 1, 5}) {
        EXPECT_EQ(m_Manager.GetMultConfig(CONST_CONFIG_KEY::cskTowerBaseLife, index), 0)
            << "an empty list reads 0 whatever the value";
        EXPECT_EQ(m_Manager.GetMultConfig(CONST_CONFIG_KEY::cskInvalid, index), 0);
    }
    EXPECT_EQ(m_Manager.GetMultConfig(CONST_CONFIG_KEY::cksChangeNickName, 2), 100)
        << "the piece that is no number leaves no gap";
    // GetConfig reads the single value and ignores the list, so the key whose list is 10, 20, 30
    // gives 0. A result of 0 can mean a stored 0, an invalid key or a missing row.
    EXPECT_EQ(m_Manager.GetConfig(CONST_CONFIG_KEY::cskTowerBaseLife), 3000);
    EXPECT_EQ(m_Manager.GetConfig(CONST_CONFIG_KEY::cskAddCardCountCostMoney), 0);
    EXPECT_EQ(m_Manager.GetConfig(CONST_CONFIG_KEY::cskInvalid), 0);
    EXPECT_EQ(m_Manager.GetConfig(CONST_CONFIG_KEY::cskBattleTowerAttrRate), 0) << "no row";
}

// A key's number is the Id of its row in ConfigSetting. An enumerator added in the middle that
// moves the later ones would make them read other rows; the sampled keys and the total reveal such
// a shift.
TEST(ConfigKeyTest, KeysKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cskBattleTowerAttrRate), 5);
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cskFirstRedeemID), 18);
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cksMaxRoundAddMoney), 20);
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cksTriggerRedeemIDs), 40);
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cskRandomBoxClearTimeCostPerMinute), 65);
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cskDailyRedeemCountOpenDay), 77);
    EXPECT_EQ(static_cast<int32_t>(CONST_CONFIG_KEY::cskTotal), 79);
}

TEST_F(ConfigLookupTest, UnlockMapWalkStopsBeforeTheFirstRowNeedingMoreCups) {
    // The rows ascend in RequireCup, and the last one whose need is met is returned. With 299 cups
    // the row needing 100 is met and the one needing 300 ends the walk, giving id 2; exactly 300
    // gives id 3.
    ASSERT_TRUE(Configs().LoadUnLockMapSetting("UnLockMapSetting.bytes",
                                               Bytes("Id\tRequireCup\n1\t0\n2\t100\n3\t300\n")));
    struct Row {
        int32_t cup, id;  // 0: null
    } rows[] = {{0, 1}, {99, 1}, {100, 2}, {299, 2}, {300, 3}, {5000, 3}, {-1, 0}};
    for (const Row& row : rows) {
        const UnLockMapSetting* map = m_Manager.GetUnlockMapSetting(row.cup);
        EXPECT_EQ(map != nullptr ? map->id : 0, row.id) << row.cup;
    }
}

TEST_F(ConfigLookupTest, UnlockMapBelowTheFirstRowIsNull) {
    ASSERT_TRUE(Configs().LoadUnLockMapSetting("UnLockMapSetting.bytes",
                                               Bytes("Id\tRequireCup\n1\t10\n2\t100\n")));
    // The first row needs 10 cups, so 5 meets no row. There is no fallback to the first map, and
    // callers have to expect null.
    EXPECT_EQ(m_Manager.GetUnlockMapSetting(5), nullptr);
    ASSERT_NE(m_Manager.GetUnlockMapSetting(10), nullptr);
}

TEST_F(ConfigLookupTest, CompeteRewardsKeepTheFirstRowAndValidTypesKeepFileOrder) {
    // Rows 10 and 11 repeat type 3 rank 1. The repeat is accepted, and the earlier row with 500
    // gold is kept.
    ASSERT_TRUE(Configs().LoadCompeteRewardSetting("CompeteRewardSetting.bytes",
                                                   Bytes("Id\tTypeId\tRank\tGold\n"
                                                         "10\t3\t1\t500\n"
                                                         "11\t3\t1\t900\n"
                                                         "12\t3\t2\t300\n")));
    // A nonzero Enable counts as on, so -1 keeps type 3 and 0 drops type 2. The valid types come
    // out as {5, 3}, in row order and not sorted.
    ASSERT_TRUE(Configs().LoadCompeteTypeSetting("CompeteTypeSetting.bytes",
                                                 Bytes("TypeId\tEnable\n5\t1\n2\t0\n3\t-1\n")));
    // The pair lookups and the list of valid types rely on this call, which works from the loaded
    // tables and so comes after the loads. It succeeds with just these two tables present.
    ASSERT_TRUE(m_Manager.ParseMultKeySetting());
    const CompeteRewardSetting* first = m_Manager.GetCompeteRewardSetting(3, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 10);
    EXPECT_EQ(first->gold, 500);
    ASSERT_NE(m_Manager.GetCompeteRewardSetting(3, 2), nullptr);
    EXPECT_EQ(m_Manager.GetCompeteRewardSetting(3, 3), nullptr);
    EXPECT_EQ(m_Manager.GetCompeteRewardSetting(4, 1), nullptr);
    EXPECT_EQ(m_Manager.m_competeValidTypes, (std::vector<int32_t>{5, 3}));
}

TEST_F(ConfigLookupTest, LoopCardGroupsListGroupIdsPerEventAndDay) {
    ASSERT_TRUE(Configs().LoadLoopCardGroupSetting(
        "LoopCardGroupSetting.bytes", Bytes("GroupID\tRecurActivityIndex\tRecurActivityDay\n"
                                            "101\t1\t1\n102\t1\t1\n103\t1\t2\n201\t2\t1\n")));
    ASSERT_TRUE(m_Manager.ParseMultKeySetting());
    const auto* day1 = m_Manager.GetLoopCardGroupList(1, 1);
    ASSERT_NE(day1, nullptr);
    EXPECT_EQ(*day1, (std::vector<int32_t>{101, 102}));
    // A missing day and a missing event both give null, not an empty list, so the result has to be
    // checked before it is dereferenced.
    EXPECT_EQ(m_Manager.GetLoopCardGroupList(1, 3), nullptr);
    EXPECT_EQ(m_Manager.GetLoopCardGroupList(3, 1), nullptr);
    ASSERT_NE(m_Manager.GetLoopCardGroupList(2, 1), nullptr);
}

}  // namespace

namespace {

// One parse indexes all six tables, so they are loaded first. Some ids descend on purpose: the
// groups {9, 3}, {30, 10} and {7, 5} would come out reversed if they were sorted by id.
TEST_F(ConfigLookupTest, CardIndexesFindRowsByPairAndGroupsKeepFileOrder) {
    ASSERT_TRUE(Configs().LoadCardSkillSetting(
        "CardSkillSetting.bytes",
        Bytes("id\tCardID\tSkillIndex\n501\t5\t1\n502\t5\t2\n601\t6\t1\n")));
    ASSERT_TRUE(Configs().LoadCardUpLevel("CardUpLevel.bytes",
                                          Bytes("id\tQuality\tLevel\tRequireMoney\n"
                                                "1\t1\t1\t20\n2\t1\t2\t50\n3\t2\t1\t40\n")));
    ASSERT_TRUE(Configs().LoadUpSkillPreviewSetting("UpSkillPreviewSetting.bytes",
                                                    Bytes("id\tCardID\n9\t5\n3\t5\n4\t6\n")));
    ASSERT_TRUE(Configs().LoadRedeemSetting("RedeemSetting.bytes",
                                            Bytes("RedeemID\tGroup\n30\t2\n10\t2\n20\t1\n")));
    ASSERT_TRUE(
        Configs().LoadRebateSetting("RebateSetting.bytes", Bytes("RebateID\tGroup\n7\t4\n5\t4\n")));
    ASSERT_TRUE(Configs().LoadPassportSetting("PassportSetting.bytes",
                                              Bytes("id\tGroup\n101\t1\n102\t1\n201\t2\n")));
    ASSERT_TRUE(m_Manager.ParseMultKeySetting());

    ASSERT_NE(m_Manager.GetCardSkill(5, 2), nullptr);
    EXPECT_EQ(m_Manager.GetCardSkill(5, 2)->id, 502);
    EXPECT_EQ(m_Manager.GetCardSkill(5, 3), nullptr);
    EXPECT_EQ(m_Manager.GetCardSkill(7, 1), nullptr);
    ASSERT_NE(m_Manager.GetCardUpLevel(1, 2), nullptr);
    EXPECT_EQ(m_Manager.GetCardUpLevel(1, 2)->requiremoney, 50);
    EXPECT_EQ(m_Manager.GetCardUpLevel(2, 2), nullptr);
    using Ids = std::vector<int32_t>;
    ASSERT_NE(m_Manager.GetCardPreviewIDs(5), nullptr);
    EXPECT_EQ(*m_Manager.GetCardPreviewIDs(5), (Ids{9, 3}));
    EXPECT_EQ(m_Manager.GetCardPreviewIDs(8), nullptr);
    ASSERT_NE(m_Manager.GetRedeemGroup(2), nullptr);
    EXPECT_EQ(*m_Manager.GetRedeemGroup(2), (Ids{30, 10}));
    ASSERT_NE(m_Manager.GetRebateGroup(4), nullptr);
    EXPECT_EQ(*m_Manager.GetRebateGroup(4), (Ids{7, 5}));
    EXPECT_EQ(m_Manager.GetRebateGroup(1), nullptr);
    ASSERT_NE(m_Manager.GetPassportGroup(1), nullptr);
    EXPECT_EQ(*m_Manager.GetPassportGroup(1), (Ids{101, 102}));
}

// Loading accepts repeated pairs, but ParseMultKeySetting fails on them, since one pair cannot
// lead to two rows. Compete rewards differ: there a repeat is passed over and the first row stays.
TEST_F(ConfigLookupTest, RepeatedPairsCannotBeIndexed) {
    struct Row {
        const char* file;
        std::string text;
        std::string error;
    } rows[] = {
        {"CardSkillSetting.bytes", "id\tCardID\tSkillIndex\n501\t5\t1\n502\t5\t1\n",
         "CardSkillSetting.bytes: card 5 skill index 1 given twice, rows 501 and 502"},
        {"CardUpLevel.bytes", "id\tQuality\tLevel\n1\t3\t1\n2\t3\t2\n3\t3\t1\n",
         "CardUpLevel.bytes: quality 3 level 1 given twice, rows 1 and 3"},
    };
    for (const Row& row : rows) {
        game::test::LogCapture log;
        // Each text gets its own manager. In the fixture's shared one, the repeated skill rows of
        // the first case would still be loaded while the second is parsed.
        ConfigManager manager;
        manager.m_Configs = std::make_unique<ConfigExport>();
        const bool loaded =
            std::string(row.file) == "CardUpLevel.bytes"
                ? manager.m_Configs->LoadCardUpLevel(row.file, Bytes(row.text))
                : manager.m_Configs->LoadCardSkillSetting(row.file, Bytes(row.text));
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(manager.ParseMultKeySetting()) << row.file;
        // The whole list is compared, so exactly one error is expected. It names the earlier row
        // and the one repeating it: 1 and 3 for CardUpLevel, with the unrelated row 2 between
        // them.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{row.error});
    }
}

// The base constructor has set m_Configs by the time SetUp runs. A failed ASSERT in SetUp keeps
// the test body from running on half-loaded tables.
class CardPresentationTest : public ConfigLookupTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Configs().LoadCardSetting(
            "CardSetting.bytes", Bytes("CardID\tNpcTemplateID\ticonName\tBigIconName\tName\n"
                                       "5\t1005\tcard_knight\tcard_knight_big\t105\n"
                                       "6\t1006\tcard_archer\tcard_archer_big\t106\n")));
        ASSERT_TRUE(Configs().LoadCardSkinSetting(
            "CardSkinSetting.bytes",
            Bytes("SkinID\tCardID\tSkinName\tSkinNpcID\tSkinIcon\tSkinBigIcon\n"
                  "61\t6\t601\t2006\tskin_archer_gold\tskin_archer_gold_big\n")));
        // Name and SkinName hold text numbers, not the text itself: 105 is looked up in
        // CardSettingTB and 601 in CardSkinTB, so the name checks need both files.
        ASSERT_TRUE(m_Manager.LoadLanguageFile("CardSettingTB.bytes",
                                               Bytes("{\"105\":\"骑士\",\"106\":\"弓手\"}")));
        ASSERT_TRUE(
            m_Manager.LoadLanguageFile("CardSkinTB.bytes", Bytes("{\"601\":\"黄金弓手\"}")));
    }
    const CardSetting* Card(int32_t id) { return Configs().GetCardSetting(id); }
};

TEST_F(CardPresentationTest, SkinRowWinsWhicheverCardItBelongsTo) {
    const CardSetting* knight = Card(5);
    ASSERT_NE(knight, nullptr);
    // Skin 0 has no row, so the card's own values are returned.
    EXPECT_EQ(m_Manager.GetCardIcon(knight, 0), "card_knight");
    EXPECT_EQ(m_Manager.GetCardBigIcon(knight, 0), "card_knight_big");
    EXPECT_EQ(m_Manager.GetCardName(knight, 0), "骑士");
    EXPECT_EQ(m_Manager.GetCardNpcID(knight, 0), 1005);
    // Skin 61 belongs to the archer; asked with the knight it still gives the skin's values.
    EXPECT_EQ(m_Manager.GetCardIcon(knight, 61), "skin_archer_gold");
    EXPECT_EQ(m_Manager.GetCardBigIcon(knight, 61), "skin_archer_gold_big");
    EXPECT_EQ(m_Manager.GetCardName(knight, 61), "黄金弓手");
    EXPECT_EQ(m_Manager.GetCardNpcID(knight, 61), 2006);
    // Skin 99 has no row and there is no card to fall back on, so the strings are empty and the
    // NPC id is 0.
    EXPECT_EQ(m_Manager.GetCardIcon(nullptr, 99), "");
    EXPECT_EQ(m_Manager.GetCardName(nullptr, 99), "");
    EXPECT_EQ(m_Manager.GetCardNpcID(nullptr, 99), 0);
    // A skin row that is found is enough by itself; the null card does not matter.
    EXPECT_EQ(m_Manager.GetCardName(nullptr, 61), "黄金弓手");
}

}  // namespace
