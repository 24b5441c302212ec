// Text sizes and line breaks of plain and rich text, and the rich-text markup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/TextMetrics.h"

using platform::ui::RichMarkup;
using platform::ui::RichRun;
using platform::ui::TextLayout;
using platform::ui::TextMetrics;

namespace {

// One layout and its expected result. An empty wrap means no width limit, and width is that of the
// widest line, not the limit: "aaaa bbbb" wrapped at 60 gives 40. The what text also becomes part
// of the test's name.
struct LayoutCase {
    const char* what;
    std::string text;
    float size;
    std::optional<float> wrap;
    std::vector<std::string> lines;
    float width;
    float height;
};

class PlainLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PlainLayoutTest, LinesAndSize) {
    const LayoutCase& c = GetParam();
    // Leading is fixed at 3 for every case, so three lines of 20 come to 3 * 20 + 2 * 3 = 66.
    TextLayout layout = TextMetrics::Layout(c.text, c.size, 3.0f, c.wrap);
    EXPECT_EQ(layout.lines, c.lines);
    EXPECT_FLOAT_EQ(layout.width, c.width);
    EXPECT_FLOAT_EQ(layout.height, c.height);
}

const std::optional<float> kNoWrap;

// The limit is inclusive: seven characters of 10 fit in 70. A break at a space drops that space,
// and a word wider than the limit is cut, so "abcdefgh" at 30 gives abc, def, gh. A leading space
// is no place to break, as the first line would be empty. Each line takes at least one character
// even if the limit is narrower; otherwise the layout could not advance. A tab counts 40 at size
// 20 and control characters 0, yet both stay in the line's text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainLayoutTest,
    testing::Values(
        LayoutCase{"ascii", "abc", 20, kNoWrap, {"abc"}, 30, 20},
        LayoutCase{"cjk", "中文", 20, kNoWrap, {"中文"}, 40, 20},
        LayoutCase{"two lines", "ab\nc", 24, kNoWrap, {"ab", "c"}, 24, 51},
        LayoutCase{"empty is one line", "", 24, kNoWrap, {""}, 0, 24},
        LayoutCase{"trailing newline", "ab\n", 20, kNoWrap, {"ab", ""}, 20, 43},
        LayoutCase{"wrap at the space", "aaaa bbbb", 20, 60.0f, {"aaaa", "bbbb"}, 40, 43},
        LayoutCase{"fits exactly", "aaaa bb", 20, 70.0f, {"aaaa bb"}, 70, 20},
        LayoutCase{"unwrapped stays long", "aaaa bbbb", 20, kNoWrap, {"aaaa bbbb"}, 90, 20},
        LayoutCase{"tab is four spaces", "a\tb", 20, kNoWrap, {"a\tb"}, 60, 20},
        LayoutCase{
            "word wider than the field", "abcdefgh", 20, 30.0f, {"abc", "def", "gh"}, 30, 66},
        LayoutCase{
            "long word after a short one", "a bcdefg", 20, 30.0f, {"a", "bcd", "efg"}, 30, 66},
        LayoutCase{"overflowing space goes", "abc def", 20, 30.0f, {"abc", "def"}, 30, 43},
        LayoutCase{"a line keeps one point", "中文", 20, 5.0f, {"中", "文"}, 20, 43},
        LayoutCase{"leading space is no break", " abcd", 20, 30.0f, {" ab", "cd"}, 30, 43},
        LayoutCase{"controls have no width",
                   "a\x01\x7f"
                   "b",
                   20,
                   kNoWrap,
                   {"a\x01\x7f"
                    "b"},
                   20,
                   20},
        LayoutCase{"newline always breaks", "a\nb", 20, 100.0f, {"a", "b"}, 10, 43}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or hyphens in a parameter name, so "two lines" becomes
        // "two_lines". Names must also be unique, so two cases may not differ only in such
        // characters.
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because std::isalnum is undefined for negative values, which a
            // plain char can hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// Bad input is never dropped or merged: each byte that can't be part of a valid sequence becomes
// its own U+FFFD, and decoding resumes at the next byte.
TEST(TextMetricsTest, InvalidUtf8MeasuresOneReplacementPerBadByte) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000, neither of which is a valid
    // character, so they give three and four replacements. Literals such as "\xE4\xB8" "A" are
    // split because a hex escape would otherwise swallow the A as another digit.
    const std::vector<Case> cases = {
        {"\xE4\xB8", U"\uFFFD\uFFFD"},  // cut short
        {"\xE4\xB8"
         "A",
         U"\uFFFD\uFFFDA"},                                 // cut short before ASCII
        {"\x80\xBF", U"\uFFFD\uFFFD"},                      // stray continuations
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xFF", U"\uFFFD"},
        {"a\xE4\xB8\xAD", U"a\u4E2D"},  // valid stays valid
    };
    for (const Case& c : cases) {
        // PrintToString escapes the bytes, so a failure message stays readable for invalid UTF-8.
        EXPECT_EQ(TextMetrics::Decode(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
        // Measuring the raw bytes must agree with laying out their repaired form, so that Width
        // and Layout treat bad input alike.
        EXPECT_FLOAT_EQ(
            TextMetrics::Width(c.bytes, 20),
            TextMetrics::Layout(TextMetrics::Encode(c.decoded), 20, 3, std::nullopt).width);
    }
    // Two bad bytes give two replacements, each as wide as the font size: 2 * 20.
    EXPECT_FLOAT_EQ(TextMetrics::Width("\xE4\xB8", 20), 40.0f);
}

// Parse turns markup into a flat list of runs, each carrying the full style in force at that
// point. Fields that a case leaves out must equal the defaults of RichRun, since whole runs are
// compared.
TEST(RichMarkupTest, ParsesTagsInAnyCase) {
    struct Case {
        const char* what;
        std::string markup;
        std::string plain;
        std::vector<RichRun> runs;
    };
    RichRun red{.text = "red", .color = 0xFF0000};
    // Closing a tag brings back the style around it: after the inner blue "b", the last "g" is
    // green again. An image run holds its address as text, which PlainText leaves out. A tag that
    // is unknown or has a bad value stays as text and joins its neighbours, so the three bad sizes
    // make a single run. In "[[b]x" the first bracket becomes text and parsing goes on at the
    // second, which opens a real tag.
    const std::vector<Case> cases = {
        {"plain", "hello", "hello", {{.text = "hello"}}},
        {"colour", "a[color=#FF0000]red[/color]b", "aredb", {{.text = "a"}, red, {.text = "b"}}},
        {"upper-case name is the debug console's", "[Color=#FF0000]red[/COLOR]", "red", {red}},
        {"unclosed runs to the end",
         "[Color=#FF0000]red and more",
         "red and more",
         {{.text = "red and more", .color = 0xFF0000}}},
        {"styles nest",
         "[b]x[i]y[/i][/b]z",
         "xyz",
         {{.text = "x", .bold = true}, {.text = "y", .bold = true, .italic = true}, {.text = "z"}}},
        {"inner colour wins",
         "[color=#00FF00]g[color=#0000ff]b[/color]g[/color]",
         "gbg",
         {{.text = "g", .color = 0x00FF00},
          {.text = "b", .color = 0x0000FF},
          {.text = "g", .color = 0x00FF00}}},
        {"size and underline",
         "[size=40][u]big[/u][/size]",
         "big",
         {{.text = "big", .underline = true, .size = 40}}},
        {"image",
         "a[img]ui://common/icon[/img]b",
         "ab",
         {{.text = "a"}, {.text = "ui://common/icon", .image = true}, {.text = "b"}}},
        {"unclosed image takes the rest",
         "[IMG]ui://x/y",
         "",
         {{.text = "ui://x/y", .image = true}}},
        {"unknown tag is text",
         "[url=x]go[/url]",
         "[url=x]go[/url]",
         {{.text = "[url=x]go[/url]"}}},
        {"bad colour is text",
         "[color=red]r[/color]",
         "[color=red]r[/color]",
         {{.text = "[color=red]r[/color]"}}},
        {"short colour is text", "[color=#FFF]r", "[color=#FFF]r", {{.text = "[color=#FFF]r"}}},
        {"bad size is text",
         "[size=0]a[size=x]b[size=-3]c",
         "[size=0]a[size=x]b[size=-3]c",
         {{.text = "[size=0]a[size=x]b[size=-3]c"}}},
        {"value on a plain tag is text", "[b=1]x", "[b=1]x", {{.text = "[b=1]x"}}},
        {"stray closing tag is text", "x[/b]y", "x[/b]y", {{.text = "x[/b]y"}}},
        {"no closing bracket", "a[b", "a[b", {{.text = "a[b"}}},
        {"bracket before a real tag", "[[b]x", "[x", {{.text = "["}, {.text = "x", .bold = true}}},
    };
    for (const Case& c : cases) {
        std::vector<RichRun> runs = RichMarkup::Parse(c.markup);
        // The plain text is built from the parsed runs, so a parsing error can show up in both
        // checks.
        EXPECT_EQ(RichMarkup::PlainText(runs), c.plain) << c.what;
        EXPECT_EQ(runs, c.runs) << c.what;
    }
}

// MetricRuns passes parsed runs on to the same Layout that plain text uses, so wrapping and
// leading follow the same rules.
TEST(RichMarkupTest, MeasuresRunsAtTheirSizeAndImagesAsSquares) {
    struct Case {
        const char* what;
        std::string markup;
        std::optional<float> wrap;
        float width;
        float height;
    };
    // A line is as high as its tallest run, so "ab" at 20 followed by "cd" at 40 is 60 wide and 40
    // high. With "c" at 40 on a second line, the height is 20 + 3 + 40 = 63. Bold adds no width,
    // and the last case breaks at a space that belongs to a different run than the word before it.
    const std::vector<Case> cases = {
        {"tags take no room", "[color=#FF0000]abc[/color]", std::nullopt, 30, 20},
        {"size run", "ab[size=40]cd[/size]", std::nullopt, 20 + 40, 40},
        {"sized second line", "ab\n[size=40]c", std::nullopt, 20, 20 + 3 + 40},
        {"image is a square", "a[img]ui://common/icon[/img]b", std::nullopt, 10 + 20 + 10, 20},
        {"sized image", "[size=30][img]ui://a/b[/img][/size]", std::nullopt, 30, 30},
        {"malformed tag is measured", "[x]", std::nullopt, 30, 20},
        {"wraps after tags go", "[b]aaaa[/b] bbbb", 60.0f, 40, 43},
    };
    for (const Case& c : cases) {
        // The 20 is the size for runs that set none of their own, images included.
        TextLayout layout =
            TextMetrics::Layout(RichMarkup::MetricRuns(RichMarkup::Parse(c.markup)), 20, 3, c.wrap);
        EXPECT_FLOAT_EQ(layout.width, c.width) << c.what;
        EXPECT_FLOAT_EQ(layout.height, c.height) << c.what;
    }
}

}  // namespace
