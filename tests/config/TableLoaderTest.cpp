/*
 * Checks how tab-separated text becomes records keyed by an integer, and what is left when a load
 * fails. Text usually goes through a loader of ConfigExport and is read back through its maps and
 * getters; the integer group and list tests describe a small local record and call TableLoader
 * directly. Failing loads are judged by the exact lines that a LogCapture collects as well as by
 * the returned value. Further tests treat the tables as a set: loading adds to a table, clearing
 * empties it, and Init lists file names and loaders side by side.
 */
#include "config/TableLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestUtil.h"
#include "config/ConfigExport.h"

using namespace game;
using game::test::Bytes;
using game::test::LogCapture;

namespace {

// The keys come out in the map's own enumeration order, so comparing the result checks the order
// as well as the set.
std::vector<int32_t> KeysInOrder(const OrderedMap<int32_t, UIResSetting>& map) {
    std::vector<int32_t> keys;
    for (const auto& [key, record] : map)
        keys.push_back(key);
    return keys;
}

TEST(TableLoaderTest, HeaderOnlyFileIsAnEmptyTable) {
    ConfigExport configs;
    // A header without rows is a successful load, unlike a file of no bytes, which fails.
    EXPECT_TRUE(configs.LoadUIResSetting("UIResSetting.bytes", Bytes("Id\tPath\n")));
    EXPECT_TRUE(configs.m_UIResSettings.Empty());
}

TEST(TableLoaderTest, RecordsEnumerateInFileOrder) {
    std::string bytes = "Id\tPath\n";
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 200; ++i) {
        // The keys must differ, since a repeated key fails the load. 7919 shares no factor with
        // 1000, so the remainders do not repeat within 200 steps; the keys start at -500, 419 and
        // 338 and stay between -500 and 499.
        int32_t key = (i * 7919) % 1000 - 500;  // scattered, so a hash order would show
        keys.push_back(key);
        bytes += std::to_string(key) + "\tp" + std::to_string(i) + "\n";
    }
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadUIResSetting("UIResSetting.bytes", Bytes(bytes)));
    EXPECT_EQ(KeysInOrder(configs.m_UIResSettings), keys);
    // The path carries the row number, so finding p17 under the key of row 17 shows that keys and
    // records stay paired.
    ASSERT_NE(configs.GetUIResSetting(keys[17]), nullptr);
    EXPECT_EQ(configs.GetUIResSetting(keys[17])->path, "p17");
}

TEST(TableLoaderTest, KeyRules) {
    struct Case {
        const char* name;
        const char* bytes;
        bool loads;
        std::vector<int32_t> keys;  // in the map afterwards, in order
        std::string error;
    };
    // A load stops at the first bad row and keeps the rows before it, so a false result does not
    // mean an empty map: with keys 1, 2, 1, 3 the map holds 1 and 2, and 3 is never read. Rows in
    // the messages count from 1 with the header as row 1, and blank lines count too, which puts
    // the second 1 at row 4. Columns also count from 1, so the x is at cell (3, 1).
    const Case cases[] = {
        {"blank line is key 0", "Id\tPath\n5\ta\n\n6\tb\n", true, {5, 0, 6}, ""},
        {"repeated key fails at its second row",
         "Id\tPath\n1\ta\n2\tb\n1\tc\n3\td\n",
         false,
         {1, 2},
         "read file key repeated, file name : UIResSetting.bytes : key 1 at row 4"},
        {"second blank line repeats key 0",
         "Id\tPath\n\n7\tx\n\n8\ty\n",
         false,
         {0, 7},
         "read file key repeated, file name : UIResSetting.bytes : key 0 at row 4"},
        {"missing key column gives key 0 twice",
         "Path\na\nb\n",
         false,
         {0},
         "read file key repeated, file name : UIResSetting.bytes : key 0 at row 3"},
        {"text in the key column",
         "Id\tPath\n1\ta\nx\tb\n2\tc\n",
         false,
         {1},
         "read file format error, file name : UIResSetting.bytes : cell (3, 1) is not a number: "
         "\"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture and new tables for each case, so neither errors nor keys of one case reach
        // the next.
        LogCapture log;
        ConfigExport configs;
        EXPECT_EQ(configs.LoadUIResSetting("UIResSetting.bytes", Bytes(c.bytes)), c.loads);
        EXPECT_EQ(KeysInOrder(configs.m_UIResSettings), c.keys);
        if (c.error.empty()) {
            EXPECT_TRUE(log.Errors().empty());
        } else {
            // Exactly one line is expected, so a failing row must not be reported twice.
            EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
        }
    }
}

TEST(TableLoaderTest, BlankRowHasAllDefaults) {
    ConfigExport configs;
    // The row with key 4 comes first and fills its fields, so values carried over into the blank
    // row would show up there.
    ASSERT_TRUE(
        configs.LoadNpcRepresent("NpcRepresent.bytes", Bytes("id\tpath\tScale\n4\tm\t2\n\n")));
    const NpcRepresent* blank = configs.GetNpcRepresent(0);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->path, "");
    EXPECT_EQ(blank->scale, 0.0f);
    EXPECT_EQ(configs.GetNpcRepresent(4)->scale, 2.0f);
}

TEST(TableLoaderTest, ColumnsInAnyOrderExtraOrMissing) {
    ConfigExport configs;
    // "HeadHeight" missing, "Unused" read by nobody, columns shuffled.
    ASSERT_TRUE(configs.LoadNpcRepresent(
        "NpcRepresent.bytes", Bytes("Scale\tUnused\tpath\tid\tEnableDir\tAniMoveSpeed\tUIPath\n"
                                    "1.5\tzzz\tm.prefab\t9\t1\t\tui.prefab\n"
                                    "1e39\t\t\t10\n")));
    const NpcRepresent* r = configs.GetNpcRepresent(9);
    ASSERT_NE(r, nullptr);
    // HeadHeight has no column and AniMoveSpeed has a column with an empty cell. Both read as 0,
    // and neither fails the load.
    EXPECT_EQ(r->headheight, 0);
    EXPECT_EQ(r->animovespeed, 0);
    EXPECT_EQ(r->path, "m.prefab");
    EXPECT_EQ(r->uipath, "ui.prefab");
    EXPECT_EQ(r->enabledir, 1);
    EXPECT_EQ(r->scale, 1.5f);
    // This row ends after its id cell, which leaves EnableDir, AniMoveSpeed and UIPath without
    // cells, and it still loads.
    ASSERT_NE(configs.GetNpcRepresent(10), nullptr);
    EXPECT_EQ(configs.GetNpcRepresent(10)->scale, 0.0f);  // beyond the float range
}

TEST(TableLoaderTest, NumberedGroups) {
    struct Case {
        const char* name;
        std::string header;
        std::string row;
        std::vector<std::string> paths;
    };
    std::string wide = "Id", wideRow = "1";
    std::vector<std::string> first40;
    // Header and row grow in step, so column PathN holds pN. Five columns more than the limit are
    // written, and the expected list stops at p40.
    for (int i = 1; i <= 45; ++i) {
        wide.append("\tPath").append(std::to_string(i));
        wideRow.append("\tp").append(std::to_string(i));
        if (i <= 40)
            first40.push_back(std::string("p").append(std::to_string(i)));
    }
    // The loader looks for the group's name followed by 1, 2, 3 and so on, and stops at the first
    // number that has no column. Path4 is therefore lost when Path3 is missing, Path2 alone gives
    // nothing, and Path01 does not match Path1. The header fixes the length while the row supplies
    // only contents, so missing cells become empty entries. Columns past the fortieth are ignored
    // without failing the load.
    const Case cases[] = {
        {"gap ends the group", "Id\tPath1\tPath2\tPath4", "1\ta\tb\td", {"a", "b"}},
        {"columns in any order", "Path2\tId\tPath1\tPath3", "b\t1\ta\tc", {"a", "b", "c"}},
        {"empty cell is an entry", "Id\tPath1\tPath2\tPath3", "1\ta\t\tc", {"a", "", "c"}},
        {"short row still one entry each", "Id\tPath1\tPath2\tPath3", "1\ta", {"a", "", ""}},
        {"no leading zeros", "Id\tPath01\tPath1", "1\tx\ty", {"y"}},
        {"no first column, no group", "Id\tPath2", "1\tb", {}},
        {"at most 40", wide, wideRow, first40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigExport configs;
        ASSERT_TRUE(configs.LoadMapDynamicItem("MapDynamicItem.bytes",
                                               Bytes(c.header + "\n" + c.row + "\n")));
        const MapDynamicItem* item = configs.GetMapDynamicItem(1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->path, c.paths);
    }
}

TEST(TableLoaderTest, IntegerGroupEmptyCellIsZero) {
    struct Tips {
        int32_t id = 0;
        std::vector<int32_t> tips;
    };
    // The description names the group without a number; the digits belong to the file's headers.
    static const TableSchema<Tips> schema{
        "Id", {col::Int("Id", &Tips::id), col::IntGroup("Tips", &Tips::tips)}};
    OrderedMap<int32_t, Tips> map;
    ASSERT_TRUE(TableLoader::Load(schema, "Tips.bytes",
                                  Bytes("Id\tTips1\tTips2\tTips3\n1\t11\t\t13\n"), map));
    // The empty cell keeps its place as 0, so 13 stays third. A list within one cell behaves
    // differently and drops empty items.
    EXPECT_EQ(map.Find(1)->tips, (std::vector<int32_t>{11, 0, 13}));
}

TEST(TableLoaderTest, BarSeparatedLists) {
    struct Case {
        std::string cell;
        std::vector<int32_t> ints;
        std::vector<float> floats;
    };
    std::string many;
    std::vector<int32_t> manyInts;
    std::vector<float> manyFloats;
    // The list runs to 300 items, well past the 40 columns at which a numbered group stops.
    for (int i = 1; i <= 300; ++i) {
        if (i > 1)
            many += '|';
        many += std::to_string(i);
        manyInts.push_back(i);
        manyFloats.push_back(static_cast<float>(i));
    }
    // The same cell is read as integers and as floats. An item that does not fit the type is left
    // out, without failing the load or leaving a 0 in its place: 1.5|2 gives the integers 2 alone,
    // and 5|x|7 gives 5 and 7. Spaces around an item and a leading plus are accepted. 4294967295
    // is too large for int32 but fits a float, while 1e39 fits neither. In a plain float column
    // the same 1e39 reads as 0.
    const Case cases[] = {
        {"", {}, {}},
        {"3", {3}, {3}},
        {"1|2|", {1, 2}, {1, 2}},
        {"5|x|7", {5, 7}, {5, 7}},
        {"5||7", {5, 7}, {5, 7}},
        {"1.5|2", {2}, {1.5f, 2}},
        {" -4 | +6 ", {-4, 6}, {-4, 6}},
        {"|", {}, {}},
        {"4294967295|1e39|9", {9}, {4294967295.0f, 9}},
        {many, manyInts, manyFloats},  // no bound on the number of items
    };
    struct Lists {
        int32_t id = 0;
        std::vector<int32_t> values;
        std::vector<float> params;
    };
    static const TableSchema<Lists> schema{
        "Id",
        {col::Int("Id", &Lists::id), col::IntList("values", &Lists::values),
         col::FloatList("params", &Lists::params)}};
    for (const Case& c : cases) {
        // The trace shows at most 20 characters, which keeps the cell of 300 items readable.
        SCOPED_TRACE("cell \"" + c.cell.substr(0, 20) + "\"");
        // A load adds to what the map already holds, and each case uses key 1, so each case needs
        // an empty map.
        OrderedMap<int32_t, Lists> map;
        ASSERT_TRUE(TableLoader::Load(
            schema, "Lists.bytes", Bytes("Id\tvalues\tparams\n1\t" + c.cell + "\t" + c.cell + "\n"),
            map));
        EXPECT_EQ(map.Find(1)->values, c.ints);
        EXPECT_EQ(map.Find(1)->params, c.floats);
    }
    // A list stops at the end of its cell's text, also when more bytes follow in memory.
    const std::string longer = "1|2|3";
    std::vector<int32_t> ints;
    // The view covers "1|2|" and the next byte in memory is the 3. A parser that looked for a
    // terminating zero instead of the view's end would read it as a third item.
    TableLoader::SplitIntList(std::string_view(longer).substr(0, 4), ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2}));
    std::vector<float> floats;
    // This view is "1|2", so the last number ends with the view itself and no bar inside it marks
    // the end.
    TableLoader::SplitFloatList(std::string_view(longer).substr(0, 3), floats);
    EXPECT_EQ(floats, (std::vector<float>{1, 2}));
    // A row too short to hold the list cell reads an empty list.
    OrderedMap<int32_t, Lists> map;
    ASSERT_TRUE(TableLoader::Load(schema, "Lists.bytes", Bytes("Id\tvalues\tparams\n1\n"), map));
    EXPECT_TRUE(map.Find(1)->values.empty());
    EXPECT_TRUE(map.Find(1)->params.empty());
}

TEST(TableLoaderTest, UnreadableFileLogsReadFileError) {
    LogCapture log;
    ConfigExport configs;
    // No bytes means not even a header. Two lines are logged in this order, the cause first, and
    // the second joins the file name to its text without a space; the comparison is exact.
    EXPECT_FALSE(configs.LoadUIWndSetting("UIWndSetting.bytes", Bytes("")));
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "open tb file : buffer size is error, file name : UIWndSetting.bytes",
                  "read file errorUIWndSetting.bytes"}));
}

TEST(TableLoaderTest, GetterOfMissingKeyIsNull) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadLevelData("LevelData.bytes", Bytes("Level\tExperience\n1\t100\n")));
    // A missing key gives null and not a default record, so callers must check. Key 0 is no
    // exception: it exists only when some row yields it.
    EXPECT_EQ(configs.GetLevelData(2), nullptr);
    EXPECT_EQ(configs.GetLevelData(0), nullptr);
    EXPECT_EQ(configs.GetLevelData(1)->experience, 100);
}

TEST(TableLoaderTest, LoadAddsAndClearAllDataEmpties) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadUIResSetting("UIResSetting.bytes", Bytes("Id\tPath\n1\ta\n")));
    // The second load keeps the first one's records and appends its own, so enumeration order also
    // follows the order of the loads.
    ASSERT_TRUE(configs.LoadUIResSetting("UIResSetting.bytes", Bytes("Id\tPath\n2\tb\n")));
    EXPECT_EQ(KeysInOrder(configs.m_UIResSettings), (std::vector<int32_t>{1, 2}));
    configs.ClearAllData();
    EXPECT_TRUE(configs.m_UIResSettings.Empty());
}

TEST(TableLoaderTest, InitRegistersEveryTableInCatalogueOrder) {
    ConfigExport configs;
    ASSERT_TRUE(configs.LoadUIResSetting("UIResSetting.bytes", Bytes("Id\tPath\n1\ta\n")));
    // Both lists start with one entry, which shows that Init appends to them and leaves what they
    // already hold.
    std::vector<std::string> names{"earlier.bytes"};
    std::vector<LoadSettingCallBack> loaders(1);
    configs.Init(names, loaders);
    EXPECT_EQ(configs.GetUIResSetting(1), nullptr);  // Init empties the tables first
    // The comparison covers order as well as content, so a table added to the catalogue must be
    // added here at the same position.
    const std::vector<std::string> expected{"earlier.bytes",
                                            "UIResSetting.bytes",
                                            "UIWndSetting.bytes",
                                            "MapList.bytes",
                                            "CharacterAction.bytes",
                                            "MapDynamicItem.bytes",
                                            "NpcRepresent.bytes",
                                            "PlayerRepresent.bytes",
                                            "BulletRepresent.bytes",
                                            "NpcTemplate.bytes",
                                            "Skill.bytes",
                                            "LevelData.bytes",
                                            "DoodadTemplate.bytes",
                                            "BuffRepresent.bytes",
                                            "VipInfo.bytes",
                                            "VipPrivilege.bytes",
                                            "CardSetting.bytes",
                                            "CardUpLevel.bytes",
                                            "ConfigSetting.bytes",
                                            "CardGroup.bytes",
                                            "CardSkillSetting.bytes",
                                            "UpSkillPreviewSetting.bytes",
                                            "PresentSetting.bytes",
                                            "RedeemSetting.bytes",
                                            "RebateSetting.bytes",
                                            "PassportSetting.bytes",
                                            "HeadBox.bytes",
                                            "RandomRoleName.bytes",
                                            "UnLockMapSetting.bytes",
                                            "ShopSetting.bytes",
                                            "GoodsSetting.bytes",
                                            "DummyBattleSetting.bytes",
                                            "GuideSetting.bytes",
                                            "RankPrizePresent.bytes",
                                            "CardRes.bytes",
                                            "TongLevelSetting.bytes",
                                            "EquipSetting.bytes",
                                            "CooperateBattleSetting.bytes",
                                            "QuestSetting.bytes",
                                            "MainQuestSetting.bytes",
                                            "SysOpenSetting.bytes",
                                            "PetSetting.bytes",
                                            "GMCMDSetting.bytes",
                                            "ActivityCardGroupSetting.bytes",
                                            "RuneBattleSetting.bytes",
                                            "AuctionDropSetting.bytes",
                                            "EggMachineSetting.bytes",
                                            "SpecialTriggerSetting.bytes",
                                            "CardSkinSetting.bytes",
                                            "LoopCardGroupSetting.bytes",
                                            "RandomBoxSetting.bytes",
                                            "LoopBossTipSetting.bytes",
                                            "SeasonSpecialCard.bytes",
                                            "CompeteTypeSetting.bytes",
                                            "CompeteRewardSetting.bytes",
                                            "CompeteDummySetting.bytes",
                                            "SeasonUnlockCard.bytes",
                                            "BattleSceneBuffSetting.bytes",
                                            "PveSceneBuffSetting.bytes"};
    EXPECT_EQ(names, expected);
    // Names and loaders are parallel lists in which an index means the same table in both.
    ASSERT_EQ(loaders.size(), names.size());
    // With the earlier entry at index 0, index 4 is CharacterAction. The loader fills the object
    // on which Init was called, so that object must still exist when the loader runs.
    EXPECT_TRUE(loaders[4]("CharacterAction.bytes", Bytes("Id\tAniName\n3\tborn\n")));
    ASSERT_NE(configs.GetCharacterAction(3), nullptr);
    EXPECT_EQ(configs.GetCharacterAction(3)->aniname, "born");
}

}  // namespace
