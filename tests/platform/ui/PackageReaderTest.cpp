// The strict reader of UI package descriptions: what it keeps of a good one, and why it refuses
// a bad one.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/PackageReader.h"

using namespace platform::ui;

namespace {

// A package "p" with one texture and the given items.
std::string Package(const std::string& items, const std::string& extra = "") {
    // The items go in without their brackets, separated by commas. Whatever is passed as extra
    // lands before the items key and must end in its own comma, or the text is no longer JSON.
    return R"({"schema": "ui-package/1", "name": "p", "textures": ["p_atlas0"], )" + extra +
           R"("items": [)" + items + "]}";
}

// A complete, valid image whose texture is the one Package lists. Cases below use it as a target
// for src, and twice over to provoke a duplicate id.
const std::string kImage =
    R"({"id": "img", "type": "image", "texture": "p_atlas0", "width": 10, "height": 10})";

TEST(PackageReaderTest, KeepsEveryKeyOfTheMessageBoxLayout) {
    std::string text = Package(kImage +
                                   R"(,
        {"id": "Button1", "type": "component", "extends": "button", "width": 220, "height": 80,
         "opaque": true, "mode": "check", "title": "ok",
         "children": [{"name": "title", "type": "text", "y": 22, "width": 220, "height": 36,
                       "fontSize": 28, "align": "center"}]},
        {"id": "Box", "type": "component", "width": 620, "height": 420, "mask": "bg",
         "controllers": [{"name": "state", "pages": ["a", "b", "c"], "selected": 1}],
         "transitions": [{"name": "show", "duration": 0.3, "items": [
            {"time": 0, "target": "n9", "type": "xy", "value": [64, -120]},
            {"time": 0.3, "target": "n9", "type": "xy", "value": [64, 0], "tween": true}]}],
         "children": [
           {"name": "bg", "type": "image", "src": "img", "scale": [2, 3], "pivot": [0.5, 0.5]},
           {"name": "g", "type": "group"},
           {"name": "n9", "type": "component", "src": "ui://p/Button1", "x": 70, "group": "g",
            "display": {"controller": "state", "pages": [0, 2]},
            "relations": [{"target": "parent", "type": "width"}], "data": {"slot": 3}},
           {"name": "other", "type": "component", "src": "ui://q/Elsewhere"},
           {"name": "rows", "type": "list", "defaultItem": "ui://p/Button1", "virtual": true,
            "items": [{"title": "one"}]}]})",
                               R"("sounds": [{"id": "click", "asset": "snd_click"}], )");
    PackageReader reader;
    // The second argument is the name the package has to carry. A refusal gives an empty optional,
    // with the reason in LastError.
    std::optional<PackageDesc> desc = reader.Read(text, "p");
    // Has to be an ASSERT, because the lines below dereference desc. Printing LastError tells
    // which key of the long text was refused.
    ASSERT_TRUE(desc) << reader.LastError();
    EXPECT_EQ(desc->sounds.at(0).asset, "snd_click");
    ASSERT_EQ(desc->items.size(), 3u);
    // Items keep their order in the text: img is 0, Button1 is 1, Box is 2.
    const ItemDesc& button = desc->items[1];
    EXPECT_EQ(button.extends, "button");
    EXPECT_EQ(button.mode, "check");
    EXPECT_EQ(button.children.at(0).fontSize, 28.0f);
    const ItemDesc& box = desc->items[2];
    EXPECT_EQ(box.extends, "component") << "extends defaults to a plain component";
    EXPECT_EQ(box.controllers.at(0).selected, 1);
    EXPECT_TRUE(box.transitions.at(0).items.at(1).tween);
    // Children keep their order too: bg, g, n9, other, rows.
    const ObjectDesc& n9 = box.children.at(2);
    EXPECT_EQ(n9.display->pages, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(n9.relations.at(0).type, "width");
    // The contents of data are free: slot is no key of the format, yet it is kept as given.
    // Elsewhere an unknown key is refused.
    EXPECT_EQ(n9.data->at("slot"), 3);
    // Optional, so that an absent width can be told from a width of 0.
    EXPECT_FALSE(n9.width) << "an absent size stays absent (the item's size applies)";
    EXPECT_EQ(box.children.at(0).scale, (std::array<float, 2>{2, 3}));
    EXPECT_TRUE(box.children.at(4).isVirtual.value());
}

// One row of the table below: a label for the trace, the whole package text, and the wording that
// has to occur in the error.
struct Refused {
    const char* name;
    std::string text;
    const char* error;  // a part of LastError
};

TEST(PackageReaderTest, RefusesBadDescriptionsSayingWhy) {
    // A names B by its bare id and B names A by its full URL. The cycle is found only if both
    // forms lead to the same item, which gives A -> B -> A in the error. Each item is well formed
    // by itself.
    const std::string cycleA =
        R"({"id": "A", "type": "component", "width": 1, "height": 1,
            "children": [{"name": "b", "type": "component", "src": "B"}]})";
    const std::string cycleB =
        R"({"id": "B", "type": "component", "width": 1, "height": 1,
            "children": [{"name": "a", "type": "component", "src": "ui://p/A"}]})";
    // The expected parts pin down how an error states its place: the array index, then the id or
    // name in parentheses, then the key, as in items[0] (x).type. Changing that wording breaks
    // these rows, and shortening an expected part makes its row accept more errors. A new check in
    // the reader should get a row here with just that one mistake in an otherwise valid text, so
    // that no other check can answer first.
    const Refused cases[] = {
        {"NotJson", "{\"schema\": ", "not JSON"},
        {"NotAnObject", "[1, 2]", "expected a JSON object"},
        {"NoSchema", R"({"name": "p", "items": []})", "wrong schema"},
        {"OldSchema", R"({"package": "p", "components": []})", "wrong schema"},
        {"OtherSchema", R"({"schema": "ui-package/2", "name": "p", "items": []})", "wrong schema"},
        {"AnotherName", R"({"schema": "ui-package/1", "name": "q", "items": []})",
         "package name \"q\" differs from \"p\""},
        {"DuplicateId", Package(kImage + "," + kImage), "duplicate item id \"img\""},
        {"SoundAndItemShareAnId", Package(kImage, R"("sounds": [{"id": "img", "asset": "s"}], )"),
         "duplicate item id \"img\""},
        {"IdThatCannotEndAUrl",
         Package(R"({"id": "a/b", "type": "image", "texture": "p_atlas0", "width": 1,
                     "height": 1})"),
         "\"a/b\" cannot end a ui:// URL"},
        {"ChildNameWithADot", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "a.b", "type": "group"}]})"),
         "cannot be found by its path"},
        {"UnknownItemType", Package(R"({"id": "x", "type": "sprite", "width": 1, "height": 1})"),
         "items[0] (x).type: unknown type \"sprite\""},
        {"UnknownObjectType", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "t", "type": "label3d"}]})"),
         "children[0] (t).type: unknown type \"label3d\""},
        {"UnknownTopKey", Package(kImage, R"("version": 2, )"), "unknown key \"version\""},
        {"UnknownItemKey",
         Package(R"({"id": "img", "type": "image", "texture": "p_atlas0", "width": 1,
                     "height": 1, "frames": 2})"),
         "items[0] (img): unknown key \"frames\""},
        {"KeyOfAnotherType", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "g", "type": "group", "text": "hi"}]})"),
         "unknown key \"text\""},
        {"UnknownWord", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "t", "type": "text", "align": "middle"}]})"),
         "align: unknown value \"middle\""},
        {"WrongValueType",
         Package(R"({"id": "img", "type": "image", "texture": "p_atlas0", "width": "10",
                     "height": 1})"),
         "width: expected a number"},
        {"MissingItems", R"({"schema": "ui-package/1", "name": "p"})", "items: missing"},
        {"SrcNamesNothing", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "i", "type": "image", "src": "nothing"}]})"),
         "src: \"nothing\" names no item of package \"p\""},
        {"OwnUrlNamesNothing", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "c", "type": "component", "src": "ui://p/nope"}]})"),
         "names no item of package \"p\""},
        {"SrcOfWrongKind",
         Package(kImage + R"(, {"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "c", "type": "component", "src": "img"}]})"),
         "\"img\" is a image, not a component"},
        {"TextureNotListed",
         Package(R"({"id": "img", "type": "image", "texture": "other", "width": 1,
                     "height": 1})"),
         "is not a texture of the package"},
        {"SelfSource", Package(R"({"id": "A", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "a", "type": "component", "src": "A"}]})"),
         "src cycle: A -> A"},
        {"SrcCycle", Package(cycleA + "," + cycleB), "src cycle: A -> B -> A"},
        {"MaskIsNoChild",
         Package(R"({"id": "C", "type": "component", "width": 1, "height": 1, "mask": "m"})"),
         "mask: \"m\" is not a child"},
        {"GearOnNoController", Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "children": [{"name": "t", "type": "text",
                                   "display": {"controller": "c", "pages": [0]}}]})"),
         "\"c\" is not a controller of \"C\""},
        {"SelectedPageOutOfRange",
         Package(R"({"id": "C", "type": "component", "width": 1, "height": 1,
                     "controllers": [{"name": "c", "pages": ["a"], "selected": 1}]})"),
         "selected: no such page"},
        {"HugeNumber",
         Package(R"({"id": "img", "type": "image", "texture": "p_atlas0", "width": 1e300,
                     "height": 1})"),
         "expected a finite number"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each row, so an error left from the row before cannot satisfy this
        // one.
        PackageReader reader;
        EXPECT_FALSE(reader.Read(c.text, "p"));
        // Looks for a part of the message, which leaves the rest of it free to change. The full
        // text is printed when the part is not found.
        EXPECT_NE(reader.LastError().find(c.error), std::string::npos) << reader.LastError();
    }
}

TEST(PackageReaderTest, SplitsOnlyWholeUiUrls) {
    // For a refused URL the two expected names are placeholders and are not compared.
    struct Case {
        const char* url;
        bool ok;
        const char* package;
        const char* item;
    };
    // The refused rows each break one rule: no package name, no slash after it, a second slash,
    // another scheme, and a bare id with no scheme. The bare id is valid as a src, so a caller has
    // to deal with that form itself.
    const Case cases[] = {
        {"ui://common/i_frame", true, "common", "i_frame"},
        {"ui://avatar/", true, "avatar", ""},
        {"ui:///item", false, "", ""},
        {"ui://common", false, "", ""},
        {"ui://a/b/c", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"i_frame", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string package, item;
        EXPECT_EQ(PackageReader::SplitUrl(c.url, package, item), c.ok) << c.url;
        // Nothing is checked about the two output strings after a refusal, so callers should not
        // count on what they hold then.
        if (c.ok) {
            EXPECT_EQ(package, c.package);
            EXPECT_EQ(item, c.item);
        }
    }
}

}  // namespace
