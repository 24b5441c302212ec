#include "config/TextMap.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

using game::TextMap;

namespace {

std::string Text(const TextMap& map, std::string_view key) {
    const std::string_view* text = map.Find(key);
    return text != nullptr ? std::string(*text) : "<none>";
}

// Thousands of texts fill many blocks; every key must still find its own text, and a later
// text of a key must replace the earlier one without adding a key.
TEST(TextMapTest, FindsEveryTextAcrossBlocksAndKeepsTheLastTextOfAKey) {
    TextMap map;
    for (int n = 0; n < 5000; ++n) {
        map.Set(std::to_string(n), "text " + std::to_string(n) + std::string(n % 40, 'x'));
    }
    map.Set("17", "replaced");
    map.Set("18", "");
    EXPECT_EQ(map.size(), 5000u);
    for (int n : {0, 1, 999, 4999}) {
        EXPECT_EQ(Text(map, std::to_string(n)),
                  "text " + std::to_string(n) + std::string(n % 40, 'x'));
    }
    EXPECT_EQ(Text(map, "17"), "replaced");
    EXPECT_EQ(Text(map, "18"), "");
    EXPECT_TRUE(map.contains("18")) << "an empty text is still a text";
    EXPECT_FALSE(map.contains("5000"));
    EXPECT_FALSE(map.contains(""));
}

// The texts written in a test or a tool: a list, map[key] = text, copies and moves, each
// independent of the map it came from.
TEST(TextMapTest, ListsAssignmentsCopiesAndMovesHoldTheirOwnTexts) {
    TextMap map = {{"okBtn", "OK"}, {"cancelBtn", "Cancel"}, {"okBtn", "Fine"}};
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(Text(map, "okBtn"), "Fine");

    std::string key = "linuxTime";
    map[key] = std::string("{0}-{1} {2}:{3}:{4}");
    key = "overwritten";  // the map keeps its own copy of the key
    map["cancelBtn"] = "Back";
    EXPECT_EQ(Text(map, "linuxTime"), "{0}-{1} {2}:{3}:{4}");
    EXPECT_EQ(Text(map, "cancelBtn"), "Back");
    EXPECT_EQ(std::string_view(map["absent"]), "");
    EXPECT_TRUE(map.contains("absent")) << "map[key] adds the key as a standard map does";

    TextMap copy = map;
    map["okBtn"] = "changed";
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(Text(copy, "okBtn"), "Fine");
    EXPECT_EQ(Text(copy, "linuxTime"), "{0}-{1} {2}:{3}:{4}");

    TextMap moved = std::move(copy);
    EXPECT_EQ(Text(moved, "cancelBtn"), "Back");
    TextMap assigned;
    assigned = moved;
    moved = {{"only", "one"}};
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(assigned.size(), 4u);
    EXPECT_EQ(Text(assigned, "okBtn"), "Fine");
}

}  // namespace
