// Controllers: page selection, bind failures for pages a layout lacks, and the display gear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

// Moves a controller's page by index and by name, then checks the page, the change count and the
// reported bind failures. The constructor gives the view a source, whose package and item names
// later appear in each failure entry. The view owns the "title" controller, and m_Title only
// points to it. The toolkit is declared first, so it exists before the view and is destroyed after
// it. The change count starts at 0 and runs on unless a test resets it.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        m_View = std::make_unique<Component>();
        m_View->SetSource("common", "TopNotify");
        m_Title = m_View->AddController(std::make_unique<Controller>(
            "title", std::vector<std::string>{"rank", "season", "end"}));
        m_Title->onChanged.Add([this] { ++m_Changes; });
    }

    Toolkit m_Toolkit;
    std::unique_ptr<Component> m_View;
    Controller* m_Title = nullptr;
    int m_Changes = 0;
};

TEST_F(ControllerTest, SelectingByIndexOrNameMovesThePageAndFiresOncePerChange) {
    EXPECT_EQ(m_Title->selectedIndex(), 0);
    EXPECT_TRUE(m_Title->SetSelectedPage("end"));
    EXPECT_EQ(m_Title->selectedIndex(), 2);
    EXPECT_EQ(m_Title->selectedPage(), "end");
    EXPECT_TRUE(m_Title->SetSelectedIndex(2)) << "the same page again is no change";
    EXPECT_TRUE(m_Title->SetSelectedIndex(1));
    EXPECT_EQ(m_Title->selectedPage(), "season");
    // Two real moves happened, 0 to 2 and 2 to 1. Choosing page 2 again returned true, since the
    // page is valid, but fired nothing.
    EXPECT_EQ(m_Changes, 2);
    EXPECT_EQ(m_View->GetController("title"), m_Title);
    EXPECT_TRUE(m_Toolkit.GetBindFailures().Entries().empty());
}

TEST_F(ControllerTest, APageTheLayoutLacksKeepsThePageAndIsReported) {
    struct Case {
        int index;
        const char* name;  // used instead of the index when set
        const char* reported;
    };
    // The last field is the request as text, so an index is reported by its digits and a name as
    // it was given.
    const Case cases[] = {{3, nullptr, "3"}, {-1, nullptr, "-1"}, {0, "final", "final"}};
    // Starts away from page 0, so that falling back to the first page would not look like keeping
    // the current one.
    m_Title->SetSelectedIndex(1);
    // The move just above already fired once, so the count restarts here.
    m_Changes = 0;
    std::vector<BindFailure> hooked;
    m_Toolkit.GetBindFailures().SetHook([&](const BindFailure& f) { hooked.push_back(f); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        // Cleared each round to leave a single entry to compare. The hook's own list is not
        // cleared and reaches 3.
        m_Toolkit.GetBindFailures().Clear();
        const bool ok = c.name != nullptr ? m_Title->SetSelectedPage(c.name)
                                          : m_Title->SetSelectedIndex(c.index);
        EXPECT_FALSE(ok);
        EXPECT_EQ(m_Title->selectedIndex(), 1);
        ASSERT_EQ(m_Toolkit.GetBindFailures().Entries().size(), 1u);
        EXPECT_EQ(m_Toolkit.GetBindFailures().Entries()[0],
                  (BindFailure{"common", "TopNotify", "title", c.reported}));
    }
    EXPECT_EQ(m_Changes, 0);
    EXPECT_EQ(hooked.size(), 3u) << "the game's hook sees every failure";
}

TEST_F(ControllerTest, AControllerWithoutPagesSelectsNothing) {
    Controller empty("state", {});
    // With no pages, -1 is the one state possible, and even index 0 is refused.
    EXPECT_EQ(empty.selectedIndex(), -1);
    EXPECT_EQ(empty.selectedPage(), "");
    EXPECT_FALSE(empty.SetSelectedIndex(0));
}

TEST_F(ControllerTest, AnAuthoredSelectionOutsideThePagesStartsOnTheFirst) {
    // Index 5 is outside two pages, so the start becomes 0 instead of an invalid selection.
    Controller state("state", {"a", "b"}, 5);
    EXPECT_EQ(state.selectedIndex(), 0);
    // Moves to 1 first, since from page 0 the shrink to a single page would prove nothing.
    state.SetSelectedIndex(1);
    state.SetPages({"only"});
    EXPECT_EQ(state.selectedIndex(), 0) << "fewer pages fall back to the first";
}

TEST_F(ControllerTest, TheDisplayGearShowsAChildOnlyOnItsPages) {
    auto child = std::make_unique<Component>();
    Component* shown = m_View->AddChild(std::move(child));
    Object* inner = shown->AddChild(std::make_unique<Object>());
    // Ties the child to pages 0 and 2 of the controller.
    shown->SetDisplay({m_Title, {0, 2}});

    struct Case {
        int page;
        bool ownFlag;
        bool visible;
    };
    // The page and the child's own flag must both allow it. Page 1 hides it although the flag is
    // set, and the last row hides it on a matching page because the flag is off.
    const Case cases[] = {{0, true, true}, {1, true, false}, {2, true, true}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " own flag " << c.ownFlag);
        m_Title->SetSelectedIndex(c.page);
        shown->SetVisible(c.ownFlag);
        EXPECT_EQ(shown->EffectiveVisible(), c.visible);
        EXPECT_EQ(inner->EffectiveVisible(), c.visible) << "a descendant follows the gear";
    }
    shown->ClearDisplay();
    shown->SetVisible(true);
    // Page 1 hid the child while the gear was set, so being visible here shows that the gear is
    // gone.
    m_Title->SetSelectedIndex(1);
    EXPECT_TRUE(shown->EffectiveVisible());
}

}  // namespace
