/*
 * Checks how texts with numbered places are filled. The parameterized test feeds each row's text
 * and argument list to Fill and compares the result, while the last test passes mixed argument
 * types straight to Format.
 */
#include "config/TextFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::TextFormat;

namespace {

struct FillRow {
    std::string text;
    std::vector<std::string> args;
    std::string filled;
};

class TextFormatFillTest : public ::testing::TestWithParam<FillRow> {};

TEST_P(TextFormatFillTest, ReplacesOnlyNumberedPlacesItHasArgumentsFor) {
    const FillRow& row = GetParam();
    EXPECT_EQ(TextFormat::Fill(row.text, row.args), row.filled);
}

// Doubled braces stand for one literal brace, so "{{0}}" gives "{0}" and "{{{0}}}" gives "{a}". An
// inserted "{1}" is not filled again, and a place without an argument stays as written, even with
// a number of twenty digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFormatFillTest,
    ::testing::Values(FillRow{"获得{0}金币", {"100"}, "获得100金币"},
                      FillRow{"{1} beats {0}", {"a", "b"}, "b beats a"},
                      FillRow{"{0}{0}", {"x"}, "xx"}, FillRow{"no places", {"x"}, "no places"},
                      FillRow{"{2} stays", {"a", "b"}, "{2} stays"},
                      FillRow{"{} {x} {0", {"a"}, "{} {x} {0"}, FillRow{"{{0}}", {"a"}, "{0}"},
                      FillRow{"{{{0}}}", {"a"}, "{a}"}, FillRow{"a}b{", {"x"}, "a}b{"},
                      FillRow{"%s %d %n {:x}", {"a"}, "%s %d %n {:x}"},
                      FillRow{"{0}", {"{1}"}, "{1}"},
                      FillRow{"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
                      FillRow{"trailing {", {}, "trailing {"}, FillRow{"", {"a"}, ""}));

TEST(TextFormatTest, FormatTakesTextsAndIntegers) {
    EXPECT_EQ(TextFormat::Format("{0}: {1} / {2}", "Lv", 3, std::string("max")), "Lv: 3 / max");
    EXPECT_EQ(TextFormat::Format("{0}", -7), "-7");
    EXPECT_EQ(TextFormat::Format("none"), "none");
}

}  // namespace
