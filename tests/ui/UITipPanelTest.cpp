// The tooltip as the player meets it: the window shown since the UI's game start, a tip opened
// at the point last touched, kept inside the root and clear of the finger, its list rows
// stacked and reused, and a tap on the mask behind it closing it.
#include "ui/core/UITipPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextField.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// A rich text one line high at that size.
std::string Line(int size) {
    // The size tag sets the line height that the expected positions are worked out from: Line(30)
    // adds 30 units.
    return "[size=" + std::to_string(size) + "]tip[/size]";
}

// Every test starts with the tip window already created by the harness. m_Tip is a borrowed
// pointer, valid only while m_Harness keeps its windows, and the tests read its members directly.
class UITipPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        m_Tip = m_Harness.Tip();
        ASSERT_NE(m_Tip, nullptr);
        ASSERT_NE(m_Tip->_contentBox, nullptr);
    }
    // A touch somewhere the tip does not cover (the tip is closed); the tip then opens there.
    void TouchAt(float x, float y) {
        // A failed ASSERT in a helper leaves only the helper, not the calling test. With an open
        // tip the tap could land on the mask and close it instead of just setting the touch point.
        ASSERT_FALSE(m_Tip->IsTipOpen());
        m_Harness.Driver().TapAt(x, y);
    }
    // Converted to root coordinates because the box's own x and y are relative to its parent,
    // while the touches are given in root units.
    platform::engine::Vec2 BoxPos() const { return m_Tip->_contentBox->LocalToRoot({0, 0}); }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    UITipPanel* m_Tip = nullptr;
};

TEST_F(UITipPanelTest, IsShownAtGameStartWithTheTipClosed) {
    EXPECT_TRUE(m_Tip->IsShow());
    EXPECT_FALSE(m_Tip->IsTipOpen());
    // A mask left visible would lie over the whole screen and catch taps although no tip is open.
    EXPECT_FALSE(m_Tip->_bgMask->visible());
    EXPECT_TRUE(BindLog::Entries().empty());
}

// A touch point and the expected top left corner of the box, both in root units.
struct PlaceCase {
    const char* name;
    float touchX;
    float touchY;
    float x;
    float y;
};

class UITipPanelPlaceTest : public UITipPanelTest,
                            public ::testing::WithParamInterface<PlaceCase> {};

// The bundled box is 300 wide; a one-line text 30 high makes it 100 high.
TEST_P(UITipPanelPlaceTest, PlacesTheBoxBesideTheTouchInsideTheRoot) {
    const PlaceCase& c = GetParam();
    TouchAt(c.touchX, c.touchY);
    UICommonFun::ShowTip("title", Line(30));

    ASSERT_TRUE(m_Tip->IsTipOpen());
    EXPECT_FLOAT_EQ(m_Tip->_contentBox->width(), 300.0f);
    EXPECT_FLOAT_EQ(m_Tip->_contentBox->height(), 100.0f);
    EXPECT_FLOAT_EQ(BoxPos().x, c.x);
    EXPECT_FLOAT_EQ(BoxPos().y, c.y);
}

// Across, the box is centred on the touch: 400 - 150 = 250. A touch at 10 would give -140 and is
// moved to the margin of 5; at 700 the box would end at 850, past the root's 828, so it goes to
// 828 - 300 = 528. Upwards, its bottom stays 50 above the finger: 700 - 50 - 100 = 550. A touch at
// 120 would give -30, so the box goes below instead, at 120 + 50 = 170.
INSTANTIATE_TEST_SUITE_P(
    Touches, UITipPanelPlaceTest,
    ::testing::Values(PlaceCase{"left_edge_gives_the_margin", 10, 700, 5, 550},
                      PlaceCase{"near_the_right_edge_sits_flush_right", 700, 700, 528, 550},
                      PlaceCase{"middle_is_centred_on_the_touch", 400, 700, 250, 550},
                      PlaceCase{"too_near_the_top_goes_below", 400, 120, 250, 170},
                      PlaceCase{"room_above_stands_above", 400, 500, 250, 350}),
    zvtest::CaseName{});

TEST_F(UITipPanelTest, PlacesTheBoxInRootUnitsOnAScaledScreen) {
    // Twice the design size, so one root unit is two pixels. The expected corner equals that of
    // the left edge case, which shows that neither the touch nor the box is placed in pixels.
    m_Harness.Driver().SetScreen(828 * 2, 1470 * 2);
    // Lets the layout take up the new screen size before the touch is made.
    m_Harness.Advance(0.5f);
    TouchAt(10, 700);
    UICommonFun::ShowTip("title", Line(30));
    EXPECT_FLOAT_EQ(BoxPos().x, 5.0f);
    EXPECT_FLOAT_EQ(BoxPos().y, 550.0f);
}

TEST_F(UITipPanelTest, ShowTipFillsTheTitleAndTheText) {
    TouchAt(400, 700);
    UICommonFun::ShowTip("Gold", "[color=#FFCC00]100[/color] gold");

    EXPECT_TRUE(m_Tip->IsTipOpen());
    EXPECT_TRUE(m_Tip->_bgMask->visible());
    EXPECT_EQ(m_Tip->_title->text(), "Gold");
    // PlainText leaves out the colour tags, so this compares what the player reads and not the
    // markup passed in.
    EXPECT_EQ(m_Tip->_content->PlainText(), "100 gold");
}

TEST_F(UITipPanelTest, StacksListRowsBelowEachOtherAndSizesTheBox) {
    TouchAt(400, 700);
    // An open list without rows is 60 high and its text is cleared, so nothing of an earlier plain
    // tip shows behind the rows.
    m_Tip->OpenListPanel("group");
    EXPECT_FLOAT_EQ(m_Tip->_contentBox->height(), 60.0f);
    EXPECT_EQ(m_Tip->_content->text(), "");
    m_Tip->AddImageTemp("ui://avatar/i_djk_lv", "ui://avatar/card_icon_1", "x2", Line(30));
    m_Tip->AddTitleTemp("2/3", Line(40));
    m_Tip->AddImageTemp("ui://avatar/i_djk_zi", "ui://avatar/card_icon_5", "", Line(30));
    m_Tip->EndAddListTemp();

    ASSERT_EQ(m_Tip->_usedImgSubs.size(), 2u);
    ASSERT_EQ(m_Tip->_usedTitleSubs.size(), 1u);
    // Rows start at 45, and each next one begins 5 below the end of the last, whatever its kind:
    // 45 + 30 + 5 = 80, then 80 + 40 + 5 = 125. The last row ends at 155, and the box adds 25
    // below it to reach 180.
    EXPECT_FLOAT_EQ(m_Tip->_usedImgSubs[0]->y(), 45.0f);
    EXPECT_FLOAT_EQ(m_Tip->_usedTitleSubs[0]->y(), 80.0f);
    EXPECT_FLOAT_EQ(m_Tip->_usedImgSubs[1]->y(), 125.0f);
    EXPECT_FLOAT_EQ(m_Tip->_contentBox->height(), 180.0f);
    EXPECT_FLOAT_EQ(BoxPos().y, 700.0f - 50 - 180) << "placed again for the final height";
    auto* title = UIBind::Child<platform::ui::TextField>(m_Tip->_usedTitleSubs[0].Get(), "n5");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "2/3");
    EXPECT_TRUE(BindLog::Entries().empty());
    // An empty URL log means that all the pictures given to the two image rows were found.
    EXPECT_TRUE(UrlLog::Entries().empty());
}

TEST_F(UITipPanelTest, ATapOnTheMaskClosesTheTipAndASecondListReusesItsRows) {
    TouchAt(400, 700);
    m_Tip->OpenListPanel("first");
    m_Tip->AddImageTemp("", "", "", Line(20));
    m_Tip->AddImageTemp("", "", "", Line(20));
    m_Tip->AddTitleTemp("a", Line(20));
    m_Tip->EndAddListTemp();
    // The first row's address and the number of children are noted before the tip closes;
    // comparing them later tells a reused row from a new one that merely looks the same.
    const platform::ui::Component* firstImage = m_Tip->_usedImgSubs[0].Get();
    const int children = m_Tip->_contentBox->numChildren();

    // Far from the box: only the mask is there.
    ASSERT_TRUE(m_Harness.Driver().TapAt(400, 1400)) << m_Harness.Driver().LastFailure();
    EXPECT_FALSE(m_Tip->IsTipOpen());
    EXPECT_FALSE(m_Tip->_bgMask->visible());
    EXPECT_TRUE(m_Tip->_usedImgSubs.empty());
    EXPECT_EQ(m_Tip->_cacheImgSubs.size(), 2u);
    EXPECT_FALSE(m_Tip->_cacheImgSubs[0]->visible()) << "recycled rows are hidden";

    m_Tip->OpenListPanel("second");
    m_Tip->AddImageTemp("", "", "", Line(20));
    m_Tip->AddTitleTemp("b", Line(20));
    m_Tip->EndAddListTemp();
    // Cached rows stay children of the box, only hidden. The second list needs one image and one
    // title row, so it takes one of the two cached images, leaving one, and the only cached title,
    // leaving none.
    EXPECT_EQ(m_Tip->_contentBox->numChildren(), children) << "no new row";
    EXPECT_EQ(m_Tip->_usedImgSubs[0].Get(), firstImage) << "taken from the front of the cache";
    EXPECT_EQ(m_Tip->_cacheImgSubs.size(), 1u);
    EXPECT_TRUE(m_Tip->_cacheTitleSubs.empty());
}

TEST_F(UITipPanelTest, HidingAndShowingTheWindowRecyclesTheRows) {
    TouchAt(400, 700);
    m_Tip->OpenListPanel("list");
    m_Tip->AddTitleTemp("a", Line(20));
    m_Tip->EndAddListTemp();

    // Hiding without the animation recycles the rows at once, so the caches can be checked without
    // advancing time.
    m_Tip->HideIgnoreAni();
    EXPECT_TRUE(m_Tip->_usedTitleSubs.empty());
    EXPECT_EQ(m_Tip->_cacheTitleSubs.size(), 1u);
    m_Harness.Open(UI_WND::WT_TipPanel);
    EXPECT_TRUE(m_Tip->IsShow());
    // Opening the window again must not put the same row into the cache twice, which would hand
    // one row out for two places.
    EXPECT_EQ(m_Tip->_cacheTitleSubs.size(), 1u);
}

}  // namespace
