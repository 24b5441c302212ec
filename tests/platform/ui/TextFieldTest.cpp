// Text fields, rich text and inputs: sizes by auto-size mode, template variables, fonts and the
// input's change event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toolkit.h"

using platform::ui::AutoSize;
using platform::ui::RichRun;
using platform::ui::RichText;
using platform::ui::TextField;
using platform::ui::TextInput;
using platform::ui::Toolkit;

namespace {

// A table test in which the expected numbers follow from the font size: an ASCII character is half
// of it wide and a Chinese one the full size, while height is the sum of the lines plus a leading
// of 3 between them. So "ab\ncd" at 24 is 24 wide and 24 + 3 + 24 = 51 high.
TEST(TextFieldTest, SizeFollowsTheAutoSizeMode) {
    struct Case {
        const char* what;
        AutoSize autoSize;
        bool singleLine;
        std::string text;
        float width;  // as set before the text
        float fontSize;
        std::vector<std::string> lines;
        float wantWidth;
        float wantHeight;
    };
    // At size 20, "aaaa bbbb" needs 90. Both grows to 90 and ignores the 60 set before. Height
    // keeps 60 and wraps into two lines, 20 + 3 + 20 = 43 high. None and Shrink also wrap at 60
    // but leave the height alone.
    const std::vector<Case> cases = {
        {"both follows the text", AutoSize::Both, false, "abc", 200, 20, {"abc"}, 30, 20},
        {"both never wraps", AutoSize::Both, false, "aaaa bbbb", 60, 20, {"aaaa bbbb"}, 90, 20},
        {"default size and leading", AutoSize::Both, false, "ab\ncd", 0, 24, {"ab", "cd"}, 24, 51},
        {"height wraps at the width",
         AutoSize::Height,
         false,
         "aaaa bbbb",
         60,
         20,
         {"aaaa", "bbbb"},
         60,
         43},
        {"single line does not wrap",
         AutoSize::Height,
         true,
         "aaaa bbbb",
         60,
         20,
         {"aaaa bbbb"},
         60,
         20},
        {"none keeps the size",
         AutoSize::None,
         false,
         "aaaa bbbb",
         60,
         20,
         {"aaaa", "bbbb"},
         60,
         36},
        {"shrink keeps the size",
         AutoSize::Shrink,
         false,
         "中文中文",
         60,
         20,
         {"中文中", "文"},
         60,
         36},
    };
    for (const Case& c : cases) {
        TextField field;
        // The height of 36 matches neither one line (20) nor two (43), so a mode that wrongly
        // resizes the field can't pass by chance.
        field.SetSize(c.width, 36);
        field.SetAutoSize(c.autoSize);
        field.SetSingleLine(c.singleLine);
        // The 24-point case skips the setter, so it checks the size a new field starts with and
        // not one that was set.
        if (c.fontSize != TextField::kDefaultFontSize) {
            field.SetFontSize(c.fontSize);
        }
        field.SetText(c.text);
        EXPECT_EQ(field.lines(), c.lines) << c.what;
        EXPECT_FLOAT_EQ(field.width(), c.wantWidth) << c.what;
        EXPECT_FLOAT_EQ(field.height(), c.wantHeight) << c.what;
    }
    // "shrink" with a single line: the text is wider than the field, the field is not.
    TextField wide;
    wide.SetSize(60, 36);
    wide.SetAutoSize(AutoSize::Shrink);
    wide.SetSingleLine(true);
    wide.SetText("中文中文");
    // No font size is set here, so the four characters measure 4 * 24 = 96 against a field width
    // of 60.
    EXPECT_FLOAT_EQ(wide.textWidth(), 96);
    EXPECT_FLOAT_EQ(wide.width(), 60);
}

// The layout must be redone when only the width changes. At 60 the text takes two lines, 43 high;
// at 100 its 90 fits, so the height drops back to 20 with no new SetText.
TEST(TextFieldTest, ANewWidthWrapsTheTextAgain) {
    TextField field;
    field.SetFontSize(20);
    field.SetAutoSize(AutoSize::Height);
    field.SetWidth(60);
    field.SetText("aaaa bbbb");
    EXPECT_FLOAT_EQ(field.height(), 43);
    field.SetWidth(100);
    EXPECT_FLOAT_EQ(field.height(), 20);
    EXPECT_EQ(field.lines(), std::vector<std::string>{"aaaa bbbb"});
}

// A marker is a name in braces with an optional default after the equals sign. Setting a variable
// must refresh both the rendered text and the size, with no further call.
TEST(TextFieldTest, TemplateVariablesRenderAtOnce) {
    TextField field;
    field.SetFontSize(20);
    field.SetAutoSize(AutoSize::Both);
    field.SetTemplateVars(true);
    field.SetText("Lv.{level=1} {count=0}/{maxCount=10}{none}");
    // The marker "none" has neither a default nor a value yet, so it renders as nothing.
    EXPECT_EQ(field.text(), "Lv.1 0/10");
    field.SetVar("level", "12");
    EXPECT_EQ(field.text(), "Lv.12 0/10");
    // "Lv.12 0/10" has ten characters, each 10 wide at size 20.
    EXPECT_FLOAT_EQ(field.width(), 10 * 10) << "the size follows at once";
    field.SetVar("count", "3");
    field.SetVar("none", "!");
    EXPECT_EQ(field.text(), "Lv.12 3/10!");
    // The template is kept apart from the rendered text; without it a later SetVar would have no
    // markers left to fill.
    EXPECT_EQ(field.templateText(), "Lv.{level=1} {count=0}/{maxCount=10}{none}");

    // Braces that make no marker stay text.
    field.SetText("{a {=x} {b=2}} {open");
    // Only {b=2} is a marker here. It gives 2, and the brace after it stays, as do the empty name
    // and the brace that is never closed.
    EXPECT_EQ(field.text(), "{a {=x} 2} {open");

    // Without template variables the markers are plain text; a new text keeps the values.
    field.SetText("{level=1}");
    // The value 12 set for the earlier text wins over this marker's default of 1.
    EXPECT_EQ(field.text(), "12");
    field.SetTemplateVars(false);
    EXPECT_EQ(field.text(), "{level=1}");
}

// The toolkit is declared before the fields and so outlives them. A field holds on to the font
// name it resolved, which is why a changed default shows only after ApplyFormat; a font set by
// name is not affected by the default.
TEST(TextFieldTest, AnEmptyFontResolvesToTheDefaultWhenFormatted) {
    Toolkit toolkit;
    toolkit.GetFonts().SetDefault("ht");
    TextField plain;
    TextField named;
    named.SetFont("jcyt");
    EXPECT_EQ(plain.ResolvedFont(), "ht");
    toolkit.GetFonts().SetDefault("other");
    EXPECT_EQ(plain.ResolvedFont(), "ht") << "until the format is applied again";
    plain.ApplyFormat();
    named.ApplyFormat();
    EXPECT_EQ(plain.ResolvedFont(), "other");
    EXPECT_EQ(named.ResolvedFont(), "jcyt");
    EXPECT_EQ(plain.fontSize(), 24);
    EXPECT_EQ(plain.leading(), 3);
}

TEST(RichTextTest, MeasuresWithoutTagsAndKeepsRuns) {
    RichText rich;
    rich.SetFontSize(20);
    rich.SetAutoSize(AutoSize::Both);
    rich.SetText("[Color=#FF0000]2[/color][size=40]x[/size][img]ui://common/icon[/img][url]");
    // The image address is left out of the plain text, while the unknown [url] tag is kept as
    // ordinary text.
    EXPECT_EQ(rich.PlainText(), "2x[url]");
    EXPECT_EQ(rich.Runs().front(), (RichRun{.text = "2", .color = 0xFF0000}));
    // The four runs are "2", "x", the image and "[url]".
    EXPECT_EQ(rich.Runs().size(), 4u);
    // In order: "2" at size 20, "x" at size 40, the image as a square of 20, and the five
    // characters of "[url]".
    EXPECT_FLOAT_EQ(rich.width(), 10 + 20 + 20 + 50);
    // The tallest run sets the height of the line.
    EXPECT_FLOAT_EQ(rich.height(), 40);

    rich.SetTemplateVars(true);
    rich.SetText("[color=#00FF00]{n=1}[/color]");
    rich.SetVar("n", "7");
    // The variable is filled in before the markup is parsed, so its value takes the colour of the
    // tags around the marker.
    EXPECT_EQ(rich.Runs(), (std::vector<RichRun>{{.text = "7", .color = 0x00FF00}}));
}

// UserType stands for the user's edit and replaces the whole text. SetText fires nothing, and
// neither does typing "gm" a second time, since the text stays the same; clearing the text does
// count as a change.
TEST(TextInputTest, OnlyTheUsersChangesFireOnChanged) {
    TextInput input;
    input.SetPromptText("search");
    std::vector<std::string> seen;
    // The handler reads the text back from the input, so the new text must be stored before the
    // event fires.
    input.onChanged.Add([&] { seen.push_back(input.text()); });
    input.SetText("from code");
    input.UserType("gm");
    input.UserType("gm");
    input.UserType("gm add");
    input.UserType("");
    EXPECT_EQ(seen, (std::vector<std::string>{"gm", "gm add", ""}));
    EXPECT_EQ(input.promptText(), "search");
}

// The root owns the input and the test keeps a plain pointer, which it must not use after the
// disposal. UserType has to return properly even though its own handler disposed the input.
TEST(TextInputTest, AHandlerMayDisposeItsInput) {
    Toolkit toolkit;
    TextInput* input = toolkit.GetRoot().AddChild(std::make_unique<TextInput>());
    int calls = 0;
    input->onChanged.Add([&] {
        ++calls;
        input->Dispose();
    });
    input->UserType("x");
    EXPECT_EQ(calls, 1);
    // The child count is checked only after an update, so the test doesn't demand that the child
    // is gone while the event is still running.
    toolkit.Update(0.0f);
    EXPECT_EQ(toolkit.GetRoot().numChildren(), 0);
}

}  // namespace
