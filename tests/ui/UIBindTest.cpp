// Binding a window's layout: hits, each kind of miss with its log line and record, and the
// check of "ui://" URLs against the loaded packages.
#include "ui/core/UIBind.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "tests/support/ServiceTestSupport.h"

namespace game {
namespace {

namespace ui = platform::ui;

// A view "Main" of the package "lobby": bg.closeBtn (a button), title (a text), an item
// renderer "cell" without a source of its own, a controller "tab" and a transition "pop".
class UIBindTest : public ::testing::Test {
protected:
    // AddChild takes ownership and hands back a raw pointer, which is kept to compare with what
    // the bindings return. Only m_View is given a source, so a miss that starts at "cell" has to
    // find its package and component name further up the tree.
    void SetUp() override {
        BindLog::Clear();
        m_View.SetSource("lobby", "Main");
        auto bg = std::make_unique<ui::Component>();
        bg->SetName("bg");
        auto close = std::make_unique<ui::Button>();
        close->SetName("closeBtn");
        m_Close = bg->AddChild(std::move(close));
        m_View.AddChild(std::move(bg));
        auto title = std::make_unique<ui::TextField>();
        title->SetName("title");
        m_Title = m_View.AddChild(std::move(title));
        auto cell = std::make_unique<ui::Component>();
        cell->SetName("cell");
        m_Cell = m_View.AddChild(std::move(cell));
        m_Tab = m_View.AddController(
            std::make_unique<ui::Controller>("tab", std::vector<std::string>{"a", "b"}));
        m_Pop = m_View.AddTransition(std::make_unique<ui::Transition>("pop"));
    }
    // The miss records are static and outlive the fixture, so they are cleared after a test as
    // well as before it.
    void TearDown() override { BindLog::Clear(); }

    // The view owns the whole tree. The pointers below are borrowed from it and are valid only as
    // long as it lives.
    ui::Component m_View;
    ui::Button* m_Close = nullptr;
    ui::TextField* m_Title = nullptr;
    ui::Component* m_Cell = nullptr;
    ui::Controller* m_Tab = nullptr;
    ui::Transition* m_Pop = nullptr;
};

// Each lookup has to return the very object built in SetUp, so pointers are compared and not
// names. The dotted path walks from the view through "bg" to the button.
TEST_F(UIBindTest, HitsYieldTheControlAndRecordNothing) {
    EXPECT_EQ(UIBind::Child<ui::Button>(&m_View, "bg.closeBtn"), m_Close);
    EXPECT_EQ(UIBind::Child<ui::Object>(&m_View, "bg.closeBtn"), m_Close);
    // A button is a component too: asking for the base kind hits.
    EXPECT_EQ(UIBind::Child<ui::Component>(&m_View, "bg.closeBtn"), m_Close);
    EXPECT_EQ(UIBind::Child<ui::TextField>(&m_View, "title"), m_Title);
    EXPECT_EQ(UIBind::Ctrl(&m_View, "tab"), m_Tab);
    EXPECT_EQ(UIBind::Trans(&m_View, "pop"), m_Pop);
    EXPECT_TRUE(BindLog::Entries().empty());
}

TEST_F(UIBindTest, MissLogsAndRecordsWhereWhatAndWhichKind) {
    struct Case {
        const char* name;
        // The bindings return pointers to different types. Converting them to const void* lets one
        // table hold them all, since a miss only needs a comparison with null.
        std::function<const void*(const ui::Component*)> bind;
        // The lookup starts here. It is null in the last case, which must be recorded like other
        // misses, with empty package and component names.
        const ui::Component* from;
        BindMiss miss;
    };
    // The record keeps the path as it was asked for: "top.closeBtn" stays whole although the
    // lookup already fails at "top". A control that exists under the name but has another kind
    // counts as a miss too, and the kind recorded is the one requested, as with "title" asked for
    // as a button.
    const std::vector<Case> cases = {
        {"no such child",
         [](const ui::Component* v) { return UIBind::Child<ui::Button>(v, "bg.okBtn"); },
         &m_View,
         {"lobby", "Main", "bg.okBtn", "button"}},
        {"no such parent on the path",
         [](const ui::Component* v) { return UIBind::Child<ui::Button>(v, "top.closeBtn"); },
         &m_View,
         {"lobby", "Main", "top.closeBtn", "button"}},
        {"wrong kind",
         [](const ui::Component* v) { return UIBind::Child<ui::Button>(v, "title"); },
         &m_View,
         {"lobby", "Main", "title", "button"}},
        {"no controller",
         [](const ui::Component* v) { return UIBind::Ctrl(v, "page"); },
         &m_View,
         {"lobby", "Main", "page", "controller"}},
        {"no transition",
         [](const ui::Component* v) { return UIBind::Trans(v, "fade"); },
         &m_View,
         {"lobby", "Main", "fade", "transition"}},
        {"item renderer names its view's source",
         [](const ui::Component* v) { return UIBind::Child<ui::TextField>(v, "count"); },
         m_Cell,
         {"lobby", "Main", "count", "text"}},
        {"no view at all",
         [](const ui::Component* v) { return UIBind::Child<ui::TextField>(v, "title"); },
         nullptr,
         {"", "", "title", "text"}},
    };
    for (const Case& c : cases) {
        // Clearing before each case makes the exact count of one below meaningful. Without it the
        // records of earlier cases would add up.
        BindLog::Clear();
        EXPECT_EQ(c.bind(c.from), nullptr) << c.name;
        ASSERT_EQ(BindLog::Entries().size(), 1u) << c.name;
        EXPECT_EQ(BindLog::Entries()[0], c.miss) << c.name;
        // The expected text is built from the expected record, so log and record must agree. The
        // first case gives: UI bind failed: package "lobby" component "Main" has no button
        // "bg.okBtn".
        const std::string line = "UI bind failed: package \"" + c.miss.package + "\" component \"" +
                                 c.miss.component + "\" has no " + c.miss.kind + " \"" +
                                 c.miss.child + "\"";
        // A lower bound is enough here, so an equal line logged earlier does not fail the case.
        // The exact count is checked on the records instead.
        EXPECT_GE(zvtest::LogLines(line), 1) << c.name;
    }
}

// The log is a list and not just the last miss. A controller miss and a transition miss land in
// the same list, oldest first.
TEST_F(UIBindTest, MissesAccumulateInOrderUntilCleared) {
    UIBind::Ctrl(&m_View, "one");
    UIBind::Trans(&m_View, "two");
    ASSERT_EQ(BindLog::Entries().size(), 2u);
    EXPECT_EQ(BindLog::Entries()[0].child, "one");
    EXPECT_EQ(BindLog::Entries()[1].child, "two");
    BindLog::Clear();
    EXPECT_TRUE(BindLog::Entries().empty());
}

class UrlLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlLog::Clear();
        // The check stands in for the loaded packages with two known items. The views are copied
        // into strings because the set is keyed by string pairs. The lookup is by package and item
        // together, so a known item under the wrong package is not found.
        UrlLog::SetItemCheck([](std::string_view package, std::string_view item) {
            static const std::set<std::pair<std::string, std::string>> items = {
                {"common", "i_gj_ty_80di"}, {"chat", "Emoji1"}};
            return items.count({std::string(package), std::string(item)}) > 0;
        });
    }
    void TearDown() override {
        // The check is static like the records. Taking it out keeps it from judging URLs in later
        // tests.
        UrlLog::SetItemCheck(nullptr);
        UrlLog::Clear();
    }
};

TEST_F(UrlLogTest, RecordsOnlyUrlsNamingNoItem) {
    struct Case {
        const char* url;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"ui://common/i_gj_ty_80di", true},
        {"ui://chat/Emoji1", true},
        {"ui://avatar/", true},  // an empty name shows nothing on purpose
        {"", true},
        {"Textures/icon.png", true},  // not a package URL
        {"ui://chat/Emoji9", false},
        {"ui://common/Emoji1", false},  // the item lives in another package
        {"ui://nopkg/i_gj_ty_80di", false},
        {"ui://common", false},  // names no item at all
    };
    // Rejected URLs are gathered in table order. Comparing the whole list at the end proves three
    // things at once: each is recorded once, in the order checked, and no accepted URL is among
    // them.
    std::vector<std::string> dangling;
    for (const Case& c : cases) {
        EXPECT_EQ(UrlLog::Check(c.url), c.ok) << c.url;
        if (!c.ok) {
            dangling.emplace_back(c.url);
        }
    }
    EXPECT_EQ(UrlLog::Entries(), dangling);
}

// The URL is one the table above rejects. With no check installed there is nothing to judge it by,
// so it passes and leaves no record.
TEST_F(UrlLogTest, WithoutACheckNothingIsRecorded) {
    UrlLog::SetItemCheck(nullptr);
    EXPECT_TRUE(UrlLog::Check("ui://chat/Emoji9"));
    EXPECT_TRUE(UrlLog::Entries().empty());
}

}  // namespace
}  // namespace game
