/*
 * Builds small tab-separated attribute tables in memory, feeds them to AttributeConfig and
 * compares the lists that come back. The header and row helpers write the full slot width, so a
 * test spells out just the slots it cares about. The file name given to LoadAttrFile decides which
 * list kind receives the entries, and GetAttr then finds a list by kind and row id. The last test
 * goes through Init, which hands out file names and loader callbacks as two parallel lists.
 */
#include "config/AttributeConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestUtil.h"

using namespace game;
using game::test::Bytes;
using game::test::LogCapture;

namespace {

// The columns of all twelve slots, then one line per row given as (id, {slot: key, a, b}).
std::string AttrHeader() {
    std::string header = "id";
    for (int i = 1; i <= AttributeConfig::MAX_ATTRIBUTE_COUNT; ++i) {
        header += "\tKey" + std::to_string(i) + "\tValueA" + std::to_string(i) + "\tValueB" +
                  std::to_string(i);
    }
    return header + "\n";
}

// Slots past the end of the given list become blank cells, so {{"26", "80", ""}} yields one filled
// slot and eleven blank ones. Each given slot needs three strings, because cells 0 to 2 are
// indexed without a length check.
std::string AttrRow(const std::string& id, const std::vector<std::vector<std::string>>& slots) {
    std::string row = id;
    for (std::size_t i = 0; i < AttributeConfig::MAX_ATTRIBUTE_COUNT; ++i) {
        for (std::size_t v = 0; v < 3; ++v) {
            row += "\t" + (i < slots.size() ? slots[i][v] : std::string());
        }
    }
    return row + "\n";
}

struct Entry {
    int32_t key, a, b;
    bool operator==(const Entry&) const = default;
};

// A null list becomes an empty vector, so this helper cannot tell "no list" from "no entries";
// tests that care about the difference call GetAttr directly.
std::vector<Entry> Entries(const std::vector<Attribute>* list) {
    std::vector<Entry> entries;
    if (list) {
        for (const Attribute& attr : *list) {
            entries.push_back({static_cast<int32_t>(attr.m_Key), attr.m_Value1, attr.m_Value2});
        }
    }
    return entries;
}

TEST(AttributeConfigTest, OneSlotGivesOneEntry) {
    AttributeConfig config;
    ASSERT_TRUE(config.LoadAttrFile("CardAttribute.bytes",
                                    Bytes(AttrHeader() + AttrRow("7", {{"26", "80", ""}}))));
    const auto* list = config.GetAttr(ATTR_LIST_TYPE::altCard, 7);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].m_Key, ATTRIBUTE_TYPE::atAttackSpeed);
    EXPECT_EQ((*list)[0].m_Value1, 80);
    // The blank third cell reads as 0 and does not fail the load.
    EXPECT_EQ((*list)[0].m_Value2, 0);
}

TEST(AttributeConfigTest, SlotsAndRowsJoinTheListInFileOrder) {
    // Keys 136, 0 and -3 leave no entry, while 135 is still accepted. The blank slots in between
    // do not end the row either.
    std::vector<std::vector<std::string>> slots(12, {"", "", ""});
    slots[0] = {"1", "10", "11"};
    slots[4] = {"136", "50", "51"};  // beyond the last type
    slots[5] = {"0", "60", "61"};
    slots[6] = {"-3", "70", "71"};
    slots[11] = {"135", "120", "121"};
    // Id 7 occurs twice with id 8 between, and its second row appends to the list of the first.
    // That row's first slot has values but a blank key, so it adds just {26, 90, -2}.
    std::string bytes = AttrHeader() + AttrRow("7", slots) + AttrRow("8", {{"2", "1", "1"}}) +
                        AttrRow("7", {{"", "5", "5"}, {"26", "90", "-2"}});
    AttributeConfig config;
    ASSERT_TRUE(config.LoadAttrFile("CardAttribute.bytes", Bytes(bytes)));
    EXPECT_EQ(Entries(config.GetAttr(ATTR_LIST_TYPE::altCard, 7)),
              (std::vector<Entry>{{1, 10, 11}, {135, 120, 121}, {26, 90, -2}}));
    EXPECT_EQ(Entries(config.GetAttr(ATTR_LIST_TYPE::altCard, 8)), (std::vector<Entry>{{2, 1, 1}}));
}

TEST(AttributeConfigTest, ListsWithoutEntries) {
    AttributeConfig config;
    ASSERT_TRUE(config.LoadAttrFile("AwakeAttribute.bytes",
                                    Bytes(AttrHeader() + AttrRow("3", {{"5", "1", "2"}}))));
    EXPECT_NE(config.GetAttr(ATTR_LIST_TYPE::altAwake, 3), nullptr);
    EXPECT_EQ(config.GetAttr(ATTR_LIST_TYPE::altCard, 3), nullptr);   // other file
    EXPECT_EQ(config.GetAttr(ATTR_LIST_TYPE::altSkill, 3), nullptr);  // no file at all
    EXPECT_EQ(config.GetAttr(ATTR_LIST_TYPE::altAwake, 4), nullptr);  // id without rows
}

TEST(AttributeConfigTest, Failures) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"not an attribute file",
         "SkillAttribute.bytes",
         AttrHeader(),
         {"Error Attr Type.FileName: SkillAttribute.bytes"}},
        {"nothing to open",
         "CardAttribute.bytes",
         "",
         {"open tb file : buffer size is error, file name : CardAttribute.bytes",
          "read file errorCardAttribute.bytes"}},
        {"key that is no number",
         "CardAttribute.bytes",
         AttrHeader() + AttrRow("1", {{"speed", "1", "1"}}),
         {"read file format error, file name : CardAttribute.bytes : cell (2, 2) is not a "
          "number: \"speed\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture must start before the load, and each case gets its own, so the comparison
        // sees the lines of this one load in order.
        LogCapture log;
        AttributeConfig config;
        EXPECT_FALSE(config.LoadAttrFile(c.file, Bytes(c.bytes)));
        EXPECT_EQ(log.Errors(), c.errors);
    }
}

TEST(AttributeConfigTest, InitRegistersBothFilesInOrderAndEmpties) {
    AttributeConfig config;
    ASSERT_TRUE(config.LoadAttrFile("CardAttribute.bytes",
                                    Bytes(AttrHeader() + AttrRow("7", {{"26", "80", ""}}))));
    std::vector<std::string> names;
    std::vector<LoadSettingCallBack> loaders;
    // Init drops the entries loaded above, and the callbacks it returns write into this same
    // config. Loader 1 belongs to name 1.
    config.Init(names, loaders);
    EXPECT_EQ(config.GetAttr(ATTR_LIST_TYPE::altCard, 7), nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"CardAttribute.bytes", "AwakeAttribute.bytes"}));
    ASSERT_EQ(loaders.size(), 2u);
    ASSERT_TRUE(
        loaders[1]("AwakeAttribute.bytes", Bytes(AttrHeader() + AttrRow("9", {{"26", "1", ""}}))));
    EXPECT_NE(config.GetAttr(ATTR_LIST_TYPE::altAwake, 9), nullptr);
    config.UnInit();
    EXPECT_EQ(config.GetAttr(ATTR_LIST_TYPE::altAwake, 9), nullptr);
}

}  // namespace
