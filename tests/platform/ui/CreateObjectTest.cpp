// Objects made from component descriptions: nested sources, dot paths, the nesting limit and
// what an object shows once its package's assets are gone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Group.h"
#include "platform/ui/List.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Packages.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"
#include "tests/support/EngineFixture.h"

using namespace platform::ui;

namespace {

// Adds package descriptions, some from the data folder and some written inline, creates components
// from them and checks the resulting object trees. Adding parses the description, while nested
// sources and transition values are settled when an object is created, so several tests expect Add
// to succeed and CreateObject to return null with LastError filled. Created trees belong to the
// returned unique_ptr, and children are looked up by name or dot path as raw pointers. Chain
// generates nested components to reach the depth limit.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A package whose component C<i> holds C<i+1>, for depth components.
std::string Chain(int depth) {
    std::string items;
    for (int i = 0; i < depth; ++i) {
        // Joins the items with commas and leaves the children array open. Depth 2 gives C0, whose
        // child "c" has the source C1, and then C1 with no children.
        items += (i ? "," : "") + std::string(R"({"id": "C)") + std::to_string(i) +
                 R"(", "type": "component", "width": 10, "height": 10, "children": [)";
        // The last component gets no child, since it would name an item the package does not have.
        if (i + 1 < depth) {
            items +=
                R"({"name": "c", "type": "component", "src": "C)" + std::to_string(i + 1) + R"("})";
        }
        items += "]}";
    }
    return R"({"schema": "ui-package/1", "name": "deep", "items": [)" + items + "]}";
}

class CreateObjectTest : public zvtest::EngineFixture {
protected:
    Toolkit m_Toolkit;
    // Refers into the toolkit, so it has to be declared after it.
    Packages& m_Packages = m_Toolkit.GetPackages();
};

TEST_F(CreateObjectTest, TheMessageBoxComesWithItsChildrenReachableByPath) {
    ASSERT_NE(m_Packages.Add(ReadText(std::string(ZV_SOURCE_DIR) + "/data/ui/common_fui.json"),
                             "common", {}),
              nullptr)
        << m_Packages.LastError();
    std::unique_ptr<Component> box = m_Packages.CreateObjectFromURL("ui://common/MessageBox");
    ASSERT_NE(box, nullptr) << m_Packages.LastError();
    EXPECT_EQ(box->packageName(), "common");
    EXPECT_EQ(box->itemName(), "MessageBox");
    EXPECT_FLOAT_EQ(box->width(), 620);
    EXPECT_TRUE(box->opaque());
    // Each dot steps into a nested component: "n1.closeBtn.title" passes through n1 and closeBtn,
    // both made from items of their own.
    for (const char* path : {"n11", "n1", "n1.title", "n1.closeBtn", "n1.closeBtn.title", "n9",
                             "n10", "n8", "n8.bg"}) {
        EXPECT_NE(box->GetChildByPath(path), nullptr) << path;
    }
    Object* close = box->GetChildByPath("n1.closeBtn");
    EXPECT_FLOAT_EQ(close->x(), 540);
    // Two uses show the size rule from both sides: closeBtn states a size and keeps it, while n9
    // below states none.
    EXPECT_FLOAT_EQ(close->width(), 70) << "the child's own size overrides its item's";
    Object* n9 = box->GetChild("n9");
    EXPECT_FLOAT_EQ(n9->width(), 220) << "without one it takes its item's size";
    EXPECT_FLOAT_EQ(n9->y(), 310);
    EXPECT_EQ(n9->AsComponent()->itemName(), "Button1");
    EXPECT_NE(box->GetChildByPath("n9.title"), box->GetChildByPath("n10.title"))
        << "every use of an item is an object of its own";
    for (const char* path : {"n9", "n10", "n8", "n1.closeBtn"}) {
        // The cast checks the class that was created, which a lookup by name alone would not show.
        EXPECT_NE(dynamic_cast<Button*>(box->GetChildByPath(path)), nullptr) << path;
    }
    auto* text = dynamic_cast<RichText*>(box->GetChild("n11"));
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->fontSize(), 26);
    EXPECT_EQ(text->align(), TextAlign::Center);
}

// Every kind of the description, with the keys of its kind, an extension's authored values and
// a use's overrides, a controller driving a display gear, a transition and authored list rows.
constexpr const char* kKinds = R"({"schema": "ui-package/1", "name": "k", "textures": ["k_atlas0"],
  "items": [
    {"id": "clip", "type": "movieclip", "texture": "k_atlas0", "width": 30, "height": 20,
     "frames": 4, "interval": 0.2},
    {"id": "Btn", "type": "component", "extends": "button", "width": 50, "height": 20,
     "mode": "check", "title": "authored",
     "children": [{"name": "title", "type": "text"}]},
    {"id": "Bar", "type": "component", "extends": "progressBar", "width": 100, "height": 10,
     "min": 10, "max": 20, "value": 15, "titleType": "valueAndMax"},
    {"id": "Sld", "type": "component", "extends": "slider", "width": 100, "height": 10,
     "max": 10, "wholeNumbers": true},
    {"id": "Combo", "type": "component", "extends": "comboBox", "width": 100, "height": 20,
     "items": [{"title": "One", "value": "1"}, {"title": "Two", "value": "2"}]},
    {"id": "All", "type": "component", "width": 400, "height": 300,
     "controllers": [{"name": "tab", "pages": ["a", "b"], "selected": 1}],
     "transitions": [{"name": "in", "duration": 0.5, "items": [
       {"time": 0, "target": "g", "type": "xy", "value": [1, 2]},
       {"time": 0.5, "target": "g", "type": "alpha", "value": 0.5, "tween": true},
       {"time": 0.5, "target": "b", "type": "controller", "value": {"controller": "tab", "page": 0}}]}],
     "children": [
       {"name": "t", "type": "text", "text": "hi", "font": "f", "fontSize": 30, "color": "#102030",
        "align": "right", "valign": "bottom", "singleLine": true, "leading": 4},
       {"name": "in", "type": "input", "prompt": "name?", "display": {"controller": "tab", "pages": [0]}},
       {"name": "g", "type": "graph", "width": 10, "height": 8, "shape": "rect", "lineSize": 2,
        "fillColor": "#FF000080", "lineColor": "#00FF00"},
       {"name": "mc", "type": "movieclip", "src": "clip", "playing": false, "frame": 2},
       {"name": "b", "type": "component", "src": "Btn", "title": "used", "selected": true},
       {"name": "bar", "type": "component", "src": "Bar", "value": 12},
       {"name": "s", "type": "component", "src": "Sld", "value": 3.6},
       {"name": "c", "type": "component", "src": "Combo", "selectedIndex": 1},
       {"name": "l", "type": "list", "defaultItem": "ui://k/Btn", "layout": "row", "columnGap": 3,
        "selectionMode": "none", "overflow": "scroll", "items": [{"name": "r0", "title": "first"}, {"title": "second"}]}]}]})";

// Creates the "All" component once and goes through its children one kind at a time. Values come
// from two places, the shared item and the particular use of it, and a value given by the use
// wins. The tab page is changed midway, so later checks run with page 0 selected.
TEST_F(CreateObjectTest, EveryKindIsItsClassWithItsKeysApplied) {
    ASSERT_NE(m_Packages.Add(kKinds, "k", {}), nullptr) << m_Packages.LastError();
    std::unique_ptr<Component> all = m_Packages.CreateObject("k", "All");
    ASSERT_NE(all, nullptr) << m_Packages.LastError();

    auto* t = dynamic_cast<TextField*>(all->GetChild("t"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "hi");
    EXPECT_EQ(t->font(), "f");
    EXPECT_FLOAT_EQ(t->fontSize(), 30);
    // The text "#102030" is read as hexadecimal digits, giving the number 0x102030.
    EXPECT_EQ(t->color(), 0x102030u);
    EXPECT_EQ(t->align(), TextAlign::Right);
    EXPECT_EQ(t->valign(), TextVAlign::Bottom);
    EXPECT_TRUE(t->singleLine());
    EXPECT_FLOAT_EQ(t->leading(), 4);

    auto* input = dynamic_cast<TextInput*>(all->GetChild("in"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->promptText(), "name?");
    Controller* tab = all->GetController("tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->selectedIndex(), 1);
    // The description starts the tab on page 1 and the input's gear lists page 0, so it begins
    // hidden and appears once the page moves.
    EXPECT_FALSE(input->EffectiveVisible()) << "shown on page 0 only";
    tab->SetSelectedIndex(0);
    EXPECT_TRUE(input->EffectiveVisible());

    auto* g = dynamic_cast<Graph*>(all->GetChild("g"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->shape().type, GraphShapeType::Rect);
    EXPECT_FLOAT_EQ(g->shape().lineSize, 2);
    // Eight digits carry alpha last: in #FF000080 it is hexadecimal 80, which is 128 of 255. The
    // line colour has six digits and gets alpha 1.
    EXPECT_FLOAT_EQ(g->shape().fillColor.a, 128 / 255.0f);
    EXPECT_EQ(g->shape().lineColor, (platform::engine::Color{0, 1, 0, 1}));

    auto* mc = dynamic_cast<MovieClip*>(all->GetChild("mc"));
    ASSERT_NE(mc, nullptr);
    // The frame count comes from the clip item, while the current frame and the stopped state come
    // from this use.
    EXPECT_EQ(mc->frames(), 4);
    EXPECT_EQ(mc->frame(), 2);
    EXPECT_FALSE(mc->playing());
    // The use gives no size, so the clip item's width of 30 applies.
    EXPECT_FLOAT_EQ(mc->width(), 30);

    auto* b = dynamic_cast<Button*>(all->GetChild("b"));
    ASSERT_NE(b, nullptr);
    // The mode is stated just on the item and is kept, although the use overrides the title.
    EXPECT_EQ(b->mode(), ButtonMode::Check);
    EXPECT_EQ(b->title(), "used") << "the use overrides the item's title";
    EXPECT_TRUE(b->selected());
    auto* bar = dynamic_cast<ProgressBar*>(all->GetChild("bar"));
    ASSERT_NE(bar, nullptr);
    // The minimum stays at the item's 10, while the use's 12 replaces the item's value of 15.
    EXPECT_FLOAT_EQ(bar->min(), 10);
    EXPECT_FLOAT_EQ(bar->value(), 12);
    auto* s = dynamic_cast<Slider*>(all->GetChild("s"));
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->value(), 4) << "whole numbers round the value";
    auto* c = dynamic_cast<ComboBox*>(all->GetChild("c"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->values(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(c->selectedIndex(), 1);

    auto* l = dynamic_cast<List*>(all->GetChild("l"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->layout(), ListLayout::Row);
    EXPECT_FLOAT_EQ(l->columnGap(), 3);
    // Scrolling overflow in the description is what gives the list its scroll pane.
    EXPECT_NE(l->scrollPane(), nullptr);
    ASSERT_EQ(l->numChildren(), 2);
    EXPECT_EQ(l->GetChildAt(0)->name(), "r0");
    // The authored row replaces the default item's title with its own. The row added next has no
    // override and shows the item's "authored".
    EXPECT_EQ(dynamic_cast<Button*>(l->GetChildAt(1))->title(), "second");
    l->AddItemFromPool();
    ASSERT_EQ(l->numChildren(), 3) << "rows from the default item come from the packages";
    EXPECT_EQ(dynamic_cast<Button*>(l->GetChildAt(2))->title(), "authored");

    Transition* in = all->GetTransition("in");
    ASSERT_NE(in, nullptr);
    EXPECT_FLOAT_EQ(in->duration(), 0.5f);
    ASSERT_EQ(in->items().size(), 3u);
    EXPECT_EQ(in->items()[0].type, TransitionAction::XY);
    // An xy key keeps its pair in order, so [1, 2] leaves 2 at index 1 for y.
    EXPECT_FLOAT_EQ(in->items()[0].value[1], 2);
    EXPECT_TRUE(in->items()[1].tween);
    // The nested value object is split into the controller's name and its page.
    EXPECT_EQ(in->items()[2].controller, "tab");
    EXPECT_EQ(in->items()[2].page, 0);
}

TEST_F(CreateObjectTest, ATransitionKeyWhoseValueDoesNotFitItsTypeFails) {
    struct Case {
        const char* key;
        const char* error;
    };
    // Each key has a value its type cannot use: one number instead of a pair, text instead of an
    // alpha, and a controller without a page. The second column is the part of the error that must
    // appear.
    const Case cases[] = {
        {R"("type": "xy", "value": 3)", "a xy key with the value 3"},
        {R"("type": "alpha", "value": "x")", "an alpha key"},
        {R"("type": "controller", "value": {"controller": "c"})", "a controller key"},
    };
    for (const Case& c : cases) {
        // Builds the smallest package around the key. The target "g" really exists, so the value
        // is the one thing left to fail on.
        std::string bytes =
            std::string(R"({"schema": "ui-package/1", "name": "bad", "items": [)") +
            R"({"id": "C", "type": "component", "width": 1, "height": 1, )" +
            R"("children": [{"name": "g", "type": "group"}], )" +
            R"("transitions": [{"name": "t", "items": [{"time": 0, "target": "g", )" + c.key +
            "}]}]}]}";
        // The package is accepted with the bad key in it; the error appears when the component is
        // created.
        ASSERT_NE(m_Packages.Add(bytes, "bad", {}), nullptr) << m_Packages.LastError();
        EXPECT_EQ(m_Packages.CreateObject("bad", "C"), nullptr) << c.key;
        EXPECT_NE(m_Packages.LastError().find(c.error), std::string::npos)
            << m_Packages.LastError();
        // The next round adds a package under the same name, so this one is taken out first.
        m_Packages.Remove("bad");
    }
}

TEST_F(CreateObjectTest, NestingStopsAtThirtyTwoComponents) {
    // Depth 32 runs from C0 to C31 and is the deepest chain accepted. One more component, C32,
    // makes the whole creation return null, not a shortened tree.
    ASSERT_NE(m_Packages.Add(Chain(32), "deep", {}), nullptr) << m_Packages.LastError();
    EXPECT_NE(m_Packages.CreateObject("deep", "C0"), nullptr) << m_Packages.LastError();
    m_Packages.Remove("deep");
    ASSERT_NE(m_Packages.Add(Chain(33), "deep", {}), nullptr);
    EXPECT_EQ(m_Packages.CreateObject("deep", "C0"), nullptr);
    EXPECT_NE(m_Packages.LastError().find("nest deeper than 32"), std::string::npos)
        << m_Packages.LastError();
}

TEST_F(CreateObjectTest, AChainAcrossPackagesBackToItselfStops) {
    // Package a names a component of package b before b has been added, which works because
    // sources are looked up at creation.
    ASSERT_NE(m_Packages.Add(R"({"schema": "ui-package/1", "name": "a", "items": [
        {"id": "A", "type": "component", "width": 1, "height": 1,
         "children": [{"name": "b", "type": "component", "src": "ui://b/B"}]}]})",
                             "a", {}),
              nullptr);
    ASSERT_NE(m_Packages.Add(R"({"schema": "ui-package/1", "name": "b", "items": [
        {"id": "B", "type": "component", "width": 1, "height": 1,
         "children": [{"name": "a", "type": "component", "src": "ui://a/A"}]}]})",
                             "b", {}),
              nullptr);
    // A leads to B and B back to A, so creation would go on without end. The nesting limit ends
    // it, with the same error as a chain that is merely too deep.
    EXPECT_EQ(m_Packages.CreateObjectFromURL("ui://a/A"), nullptr);
    EXPECT_NE(m_Packages.LastError().find("nest deeper than 32"), std::string::npos);
}

TEST_F(CreateObjectTest, AUrlNamingNoComponentGivesNull) {
    ASSERT_NE(m_Packages.Add(ReadText(std::string(ZV_SOURCE_DIR) + "/data/ui/common_fui.json"),
                             "common", {}),
              nullptr);
    for (const char* url : {"ui://common/nothing", "ui://other/MessageBox", "ui://common/i_frame",
                            "MessageBox", "ui://common/"}) {
        EXPECT_EQ(m_Packages.CreateObjectFromURL(url), nullptr) << url;
        EXPECT_FALSE(m_Packages.LastError().empty()) << url;
    }
}

TEST_F(CreateObjectTest, AppliesCommonKeysGroupsMasksAndRelations) {
    // The description puts many keys on one text child, and the checks below read them back one by
    // one. Names in it, such as the mask "m" and the group "g", must end up as pointers to the
    // actual children.
    ASSERT_NE(m_Packages.Add(R"({"schema": "ui-package/1", "name": "p", "items": [
        {"id": "P", "type": "component", "width": 300, "height": 200, "mask": "m",
         "reversedMask": true, "overflow": "hidden",
         "children": [
           {"name": "m", "type": "graph", "width": 300, "height": 200},
           {"name": "g", "type": "group", "visible": false},
           {"name": "t", "type": "text", "x": 5, "y": 6, "width": 100, "height": 20,
            "pivot": [0.5, 0.5], "anchor": true, "scale": [2, 3], "alpha": 0.5,
            "touchable": false, "grayed": true, "group": "g", "data": 7,
            "relations": [{"target": "parent", "type": "width"}]}]}]})",
                             "p", {}),
              nullptr)
        << m_Packages.LastError();
    std::unique_ptr<Component> p = m_Packages.CreateObject("p", "P");
    ASSERT_NE(p, nullptr) << m_Packages.LastError();
    Object* t = p->GetChild("t");
    EXPECT_FLOAT_EQ(t->x(), 5);
    EXPECT_TRUE(t->pivotAsAnchor());
    EXPECT_FLOAT_EQ(t->scaleY(), 3);
    EXPECT_FLOAT_EQ(t->alpha(), 0.5f);
    EXPECT_FALSE(t->touchable());
    EXPECT_TRUE(t->grayed());
    // any_cast needs the exact stored type, so the JSON number 7 has to be held as int32_t; a cast
    // to a different integer type would throw.
    EXPECT_EQ(std::any_cast<int32_t>(t->data()), 7);
    EXPECT_EQ(t->group(), p->GetChild("g"));
    // The text's own visible flag is not set in the description, so the hidden state comes from
    // the group "g", whose flag is false.
    EXPECT_FALSE(t->EffectiveVisible()) << "its group is hidden";
    EXPECT_EQ(p->mask(), p->GetChild("m"));
    EXPECT_TRUE(p->reversedMask());
    // The parent starts 300 wide and the child 100, a difference of 200. At 400 the child becomes
    // 400 - 200 = 200, where a proportional rule would give about 133.
    p->SetWidth(400);
    EXPECT_FLOAT_EQ(t->width(), 200) << "the width relation keeps the difference to the parent";
}

}  // namespace
