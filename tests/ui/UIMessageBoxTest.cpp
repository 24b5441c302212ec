// The message box on the bundled layout, read and tapped through the driver: its fill for one
// button or a pair, the callbacks of the tapped button only, the clear on every hide, and a
// callback that asks a new question.
#include "ui/core/UIMessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/EventLogListener.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

using View = zvtest::WindowHarness::MessageBoxView;
using Buttons = std::vector<View::Button>;

// Titles the shortcuts put on their buttons, compared as exact text, so a change of wording there
// has to be made here too.
constexpr const char* kOk = "确定";
constexpr const char* kCancel = "取消";

// The listener lines of the box's shows.
std::vector<std::string> BoxShownLines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
        // The space and bar after the 4 keep out lines for a longer number such as 40.
        if (line.starts_with("window shown: 4 |")) {
            lines.push_back(line);
        }
    }
    return lines;
}

class UIMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // harness and m_Box without checking them again.
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        m_Box = m_Harness.Window<UIMessageBox>(UI_WND::WT_MessageBox);
        ASSERT_NE(m_Box, nullptr) << "made hidden by the game phase";
    }
    // A callback that writes its name down.
    UIMessageBox::VoidDelegate Note(const std::string& name) {
        // The name is captured by value because the argument is gone by the time a button is
        // tapped; m_Ran is reached through this, so the callback is good only while the fixture
        // lives.
        return [this, name] { m_Ran.push_back(name); };
    }
    platform::ui::TestDriver::Result Tap(const std::string& button) {
        return m_Harness.Driver().Tap("WT_MessageBox." + button);
    }
    // Asks the harness again on each call, so call it after the step whose effect is to be read.
    View Box() const { return m_Harness.MessageBox(); }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    // Not owned: it is looked up in the harness, which is declared first and so destroyed last.
    UIMessageBox* m_Box = nullptr;
    std::vector<std::string> m_Ran;
};

// One fill and one tap. An empty btnName2 asks for the single button n8, two titles ask for the
// pair n9 and n10.
struct FillCase {
    const char* name;
    bool closeButton;
    const char* btnName1;
    const char* btnName2;
    Buttons buttons;
    // The button tapped and the callback that runs.
    const char* tap;
    const char* runs;
};

class UIMessageBoxFillTest : public UIMessageBoxTest,
                             public ::testing::WithParamInterface<FillCase> {};

// Both callbacks are passed in every case, even when only one button appears, so a wrong pairing
// of button and callback shows up in m_Ran.
TEST_P(UIMessageBoxFillTest, ShowsTheButtonsAskedForAndTheTappedOneRunsItsCallbackThenHides) {
    const FillCase& c = GetParam();
    m_Box->ShowMsgBox("leave the room?", c.closeButton, c.btnName1, Note("fn1"), c.btnName2,
                      Note("fn2"));

    const View shown = Box();
    EXPECT_TRUE(shown.shown);
    EXPECT_EQ(shown.title, "提示");
    EXPECT_EQ(shown.text, "leave the room?");
    EXPECT_EQ(shown.closeButton, c.closeButton);
    EXPECT_EQ(shown.buttons, c.buttons);

    ASSERT_TRUE(Tap(c.tap));
    // Comparing the whole list also fails if the callback ran twice or the other one ran as well.
    EXPECT_EQ(m_Ran, std::vector<std::string>{c.runs});
    m_Harness.Advance(0.3f);  // and any hide animation
    const View hidden = Box();
    EXPECT_FALSE(hidden.shown);
    EXPECT_EQ(hidden.text, "");
    EXPECT_TRUE(hidden.closeButton) << "the close button is back until the next fill";
    EXPECT_FALSE(m_Box->_fn1 || m_Box->_fn2 || m_Box->_fn3) << "hiding drops all three";
}

// The name field becomes the test's suffix, as in Fills/UIMessageBoxFillTest, so gtest needs it
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Fills, UIMessageBoxFillTest,
    ::testing::Values(
        // The second callback comes without a second title: no second button.
        FillCase{"SingleWithClose", true, "Go", "", {{"n8", "Go"}}, "n8", "fn1"},
        FillCase{"PairLeft", false, "Yes", "No", {{"n9", "Yes"}, {"n10", "No"}}, "n9", "fn1"},
        FillCase{"PairRight", false, "Yes", "No", {{"n9", "Yes"}, {"n10", "No"}}, "n10", "fn2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box isn't hidden between the three requests, so each fill also has to remove what the one
// before left: n8 must be gone once the pair n9 and n10 is asked for.
TEST_F(UIMessageBoxTest, ShortcutsFillTheBoxWithTheirButtonTitlesAndNoCloseButton) {
    UICommonFun::ShowMsgBoxOk("saved", nullptr);
    EXPECT_EQ(Box().buttons, (Buttons{{"n8", kOk}}));
    EXPECT_FALSE(Box().closeButton);
    UICommonFun::ShowMsgBoxCancel("waiting", nullptr);
    EXPECT_EQ(Box().buttons, (Buttons{{"n8", kCancel}}));
    UICommonFun::ShowMsgBoxOkOrCancel("leave?", nullptr, nullptr);
    EXPECT_EQ(Box().buttons, (Buttons{{"n9", kOk}, {"n10", kCancel}}));

    ASSERT_TRUE(Tap("n10"));
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(m_Box->IsShow()) << "a button without a callback only hides the box";
}

TEST_F(UIMessageBoxTest, ARequestWhileShownReplacesTheContentsWithoutANewShow) {
    EventLogListener listener;
    // The two requests differ in text, close button and number of buttons, so anything left over
    // from the first is noticed below.
    m_Box->ShowMsgBox("first", true, "Yes", Note("yes"), "No", Note("no"));
    m_Harness.Advance(0.5f);  // any show animation has run its course
    m_Box->ShowMsgBox("second", false, "Go", Note("go"));

    // A show for the second request would add another line to this list and fail the comparison.
    EXPECT_EQ(BoxShownLines(m_Harness.Log()),
              std::vector<std::string>{"window shown: 4 | first | Yes | No"})
        << "one show, with the texts it was filled with";
    EXPECT_FALSE(m_Harness.Driver().IsTweening("WT_MessageBox")) << "not animated again";
    EXPECT_FLOAT_EQ(m_Box->m_View->scaleX(), 1.0f);
    const View shown = Box();
    EXPECT_EQ(shown.text, "second");
    EXPECT_FALSE(shown.closeButton);
    EXPECT_EQ(shown.buttons, (Buttons{{"n8", "Go"}}));

    // The pair's callbacks are still held, but their buttons cannot be reached.
    EXPECT_FALSE(Tap("n9"));
    EXPECT_FALSE(Tap("n10"));
    ASSERT_TRUE(Tap("n8"));
    EXPECT_EQ(m_Ran, std::vector<std::string>{"go"});
}

TEST_F(UIMessageBoxTest, EveryWayOfHidingBringsTheCloseButtonBack) {
    // The ASSERT inside the first entry returns from that lambda only; the loop goes on and the
    // checks after the hide still run.
    const std::vector<std::pair<const char*, std::function<void()>>> hides = {
        {"the button", [&] { ASSERT_TRUE(Tap("n8")); }},
        {"the shortcut", [] { UICommonFun::HideMsgBox(); }},
        {"the registry", [&] { m_Harness.Hide(UI_WND::WT_MessageBox); }},
    };
    for (const auto& [name, hide] : hides) {
        SCOPED_TRACE(name);
        m_Box->ShowMsgBox("sure?", false, "Go", nullptr);
        // Without this the check after the hide could pass on a close button that had never been
        // taken away.
        ASSERT_FALSE(Box().closeButton);
        hide();
        m_Harness.Advance(0.3f);
        EXPECT_FALSE(m_Box->IsShow());
        EXPECT_TRUE(Box().closeButton);
    }
}

// The tap both hides the box and runs the callback. Were the hide or its clear to take effect
// after the callback, it would wipe out the question the callback had just asked.
TEST_F(UIMessageBoxTest, ACallbackAskingANewQuestionLeavesItShown) {
    m_Box->ShowMsgBox(
        "delete the deck?", false, "Yes",
        [this] {
            m_Ran.push_back("yes");
            UICommonFun::ShowMsgBoxOk("deck deleted", Note("ok"));
        },
        "No", Note("no"));

    ASSERT_TRUE(Tap("n9"));
    // Time enough for a late end of the first hide to show itself by closing the new question.
    m_Harness.Advance(0.5f);
    const View asked = Box();
    EXPECT_TRUE(asked.shown);
    EXPECT_EQ(asked.text, "deck deleted");
    EXPECT_EQ(asked.buttons, (Buttons{{"n8", kOk}}));

    ASSERT_TRUE(Tap("n8"));
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(m_Box->IsShow());
    // "no" is missing because n10 was never tapped, and "ok" proves that the new question's
    // callback outlived the clear of the old ones.
    EXPECT_EQ(m_Ran, (std::vector<std::string>{"yes", "ok"}));
}

}  // namespace
