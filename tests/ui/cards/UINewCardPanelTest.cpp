// The new card window on the bundled cards: the level-1 values floored, the texts and pictures of
// a presented card, and the one-second lock before the player may close it.
#include "ui/cards/UINewCardPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

// Checks the new card window from two sides: first the static level value, the base times a rate
// in ten-thousandths rounded down, and then a window opened for one card, with its texts,
// pictures, model and timed close. The value cases need no harness, while the window case starts
// one for itself. There the steps of time between the taps matter, because the same tap is ignored
// before the lock ends and closes the window after it.
TEST(NewCardValueTest, FloorsTheLevelValue) {
    struct Case {
        int32_t base;
        int32_t rate;
        int32_t value;
    };
    // 2 at 15001 gives 3.0002 and so 3, and 7 at 9999 gives 6.9993 and so 6, where rounding to
    // nearest would give 7. The product of 300000 and 20000 is 6,000,000,000, more than 32 bits
    // hold, so the multiplication has to be done in a wider type.
    for (const Case& c : {Case{2, 15001, 3}, Case{80, 10000, 80}, Case{7, 9999, 6},
                          Case{0, 20000, 0}, Case{300000, 20000, 600000}}) {
        EXPECT_EQ(UINewCardPanel::LevelValue(c.base, c.rate), c.value) << c.base << " x " << c.rate;
    }
}

class NewCardTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs on a harness
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }
    std::string Text(const char* child) {
        return m_Harness.Driver().Text(std::string("WT_NewCardPanel.") + child);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// Card 7: quality 4 (the gold title and colour band), occupation 7.
TEST_F(NewCardTest, PresentsTheCardAndLocksTheCloseForASecond) {
    m_Harness.Open(UI_WND::WT_NewCardPanel, 7);
    m_Harness.Advance(0.5f);
    auto* window = m_Harness.Window<UINewCardPanel>(UI_WND::WT_NewCardPanel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_titleBg->url(), "ui://common/i_gj_jies_di2_2");
    EXPECT_EQ(window->_coBg1->url(), "ui://card/i_yx_bq4");
    EXPECT_EQ(window->_occIcon->url(), "ui://card/icon_zy_gj");
    EXPECT_FALSE(Text("name").empty());
    EXPECT_FALSE(Text("attcValue").empty());
    EXPECT_EQ(Text("classValue"), UICommonFun::GetUIStr("occupation7"));
    // A result of 0 from rfind with position 0 means the description starts with this text; what
    // follows it is left open.
    EXPECT_EQ(Text("skillDesc").rfind(UICommonFun::GetUIStr("cardskill3"), 0), 0u);
    EXPECT_NE(window->_showObj, nullptr) << "the card's model";

    ASSERT_TRUE(m_Harness.Driver().Tap("WT_NewCardPanel.closeEvtbg"));
    // About 0.8 s after the open, still within the lock. The next step brings it to about 1.1 s,
    // when the closing hint appears and a second tap is accepted. The first tap must not be
    // remembered and close the window by itself.
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_NewCardPanel)) << "locked";
    EXPECT_FALSE(window->_closeDesc->visible());
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(window->_closeDesc->visible());
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_NewCardPanel.closeEvtbg"));
    m_Harness.Advance(0.4f);
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_NewCardPanel))
        << "no queued card: it hides";
    // The window object outlives its hide and can still be read; only the model it held has been
    // given up.
    EXPECT_EQ(window->_showObj, nullptr);
}

}  // namespace
