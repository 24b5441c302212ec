// Buttons: what a tap does in each mode, greyed ones included, and related controllers
// (authored tabs).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Toolkit.h"

using namespace platform::ui;

namespace {

// Taps buttons without a stage and checks the selection, the click handlers and the controller
// page that result. The constructor puts a view with a three-page controller under the toolkit's
// root; the toolkit's tree owns both, and the fixture's raw pointers only refer to them. AddButton
// adds to that view in the same way. Tap first lets the button answer, then calls its onClick
// handlers, so handlers see the new state.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        m_View = m_Toolkit.GetRoot().AddChild(std::make_unique<Component>());
        m_Tabs = m_View->AddController(std::make_unique<Controller>(
            "tab", std::vector<std::string>{"cards", "decks", "skins"}));
    }

    Button* AddButton() { return m_View->AddChild(std::make_unique<Button>()); }

    // What the stage does for a tap on the button: its own answer, then its handlers.
    static void Tap(Button* button) {
        // Held until the end of Tap, so the button's own answer and its handlers run inside one
        // dispatch.
        Object::DispatchScope dispatch;
        EventContext context;
        context.sender = button;
        context.initiator = button;
        button->OnTapped(context);
        button->onClick.Call(context);
    }

    Toolkit m_Toolkit;
    Component* m_View = nullptr;
    Controller* m_Tabs = nullptr;
};

TEST_F(ButtonTest, EachModeAnswersTapsItsOwnWayGreyedOrNot) {
    struct Case {
        ButtonMode mode;
        bool grayed;
        std::vector<bool> selectedAfterTaps;
    };
    // Each list gives the selection after successive taps: a common button stays unselected, a
    // check button flips each time, and a radio button stays on when tapped again. Greying changes
    // none of this, as the grayed check row shows.
    const Case cases[] = {{ButtonMode::Common, false, {false, false}},
                          {ButtonMode::Check, false, {true, false, true}},
                          {ButtonMode::Check, true, {true, false}},
                          {ButtonMode::Radio, false, {true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " grayed " << c.grayed);
        Button* button = AddButton();
        button->SetMode(c.mode);
        button->SetGrayed(c.grayed);
        std::vector<bool> seen;
        // Handlers see the selection the tap made.
        button->onClick.Set([&] { seen.push_back(button->selected()); });
        for (size_t i = 0; i < c.selectedAfterTaps.size(); ++i) {
            Tap(button);
        }
        // One entry is added per handler call, so equal lists also mean that each tap ran the
        // handler exactly once.
        EXPECT_EQ(seen, c.selectedAfterTaps);
    }
}

TEST_F(ButtonTest, ARelatedControllerFollowsTheTappedTab) {
    std::vector<Button*> tabs;
    for (int page = 0; page < 3; ++page) {
        Button* tab = AddButton();
        tab->SetMode(ButtonMode::Radio);
        tab->SetRelatedController(m_Tabs, page);
        tabs.push_back(tab);
    }
    // No tap has happened yet: the controller starts on page 0, and relating the tab to that page
    // is enough to select it.
    EXPECT_TRUE(tabs[0]->selected());
    Tap(tabs[2]);
    EXPECT_EQ(m_Tabs->selectedIndex(), 2);
    EXPECT_TRUE(tabs[2]->selected());
    EXPECT_FALSE(tabs[0]->selected()) << "the other tabs lose their selection";
    // Exercises the opposite direction: the controller moves first and the tabs follow.
    m_Tabs->SetSelectedIndex(1);
    EXPECT_TRUE(tabs[1]->selected()) << "and code moving the page moves the selection";
    EXPECT_FALSE(tabs[2]->selected());

    // A common button with a page only moves the controller.
    Button* next = AddButton();
    // The mode is left at its default here, so the tap moves the page from 1 to 0 but leaves the
    // button itself unselected.
    next->SetRelatedController(m_Tabs, 0);
    Tap(next);
    EXPECT_EQ(m_Tabs->selectedIndex(), 0);
    EXPECT_FALSE(next->selected());
}

TEST_F(ButtonTest, ATabWhoseControllerWentWithItsComponentDoesNothing) {
    Component* panel = m_View->AddChild(std::make_unique<Component>());
    Controller* state = panel->AddController(
        std::make_unique<Controller>("state", std::vector<std::string>{"a", "b"}));
    Button* tab = AddButton();
    // The tab sits in the view while the controller belongs to the panel, so the tab outlives the
    // controller it points to.
    tab->SetRelatedController(state, 1);
    panel->Dispose();
    // A frame of zero length lets the toolkit deal with the disposed panel before the link is
    // checked.
    m_Toolkit.Update(0.0f);
    EXPECT_EQ(tab->relatedController(), nullptr);
    Tap(tab);  // must not reach the freed controller
}

}  // namespace
