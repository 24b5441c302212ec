// The draw milestone window on the bundled milestone group (rewards 91 to 95 at 10, 50, 100, 200
// and 300 of progress kind 1): the buttons' pages, the bar and the dots by the last milestone
// reached, and one redraw for a burst of syncs.
#include "ui/shop/UIDrawCards50.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Progress writes straight into the rebate store, and the window is then either opened on it or
// told by an event, so no server answer is involved.
class DrawCards50Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
    }
    RebateData& Rebates() { return m_Harness.Data().m_Rebate; }
    // Claims are only added: an id marked by an earlier call in the same test stays claimed even
    // if a later call leaves it out.
    void Progress(int32_t value, std::vector<int32_t> claimed) {
        Rebates().m_AchieveCounts[static_cast<SACHIEVE_TYPE>(1)] = value;
        for (int32_t id : claimed) {
            Rebates().m_RebateCounts[id] = 1;
        }
    }
    UIDrawCards50* Open() {
        m_Harness.Open(UI_WND::WT_DrawCards50);
        m_Harness.Advance(0.4f);
        return m_Harness.Window<UIDrawCards50>(UI_WND::WT_DrawCards50);
    }
    static int Page(platform::ui::Component* com, const char* ctrl) {
        return com->GetController(ctrl)->selectedIndex();
    }
    // Keeps the order of the buttons, so index 0 in an expected list is the first milestone.
    static std::vector<int> Pages(const std::vector<platform::ui::Button*>& btns,
                                  const char* ctrl) {
        std::vector<int> pages;
        for (platform::ui::Button* button : btns) {
            pages.push_back(Page(button, ctrl));
        }
        return pages;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// A progress of 200 reaches 10, 50, 100 and 200 but not 300, so the last one reached is number 4,
// counted from one. It is still unclaimed here, while the three before it are claimed.
TEST_F(DrawCards50Test, MarksTheLastMilestoneReachedWhetherClaimedOrClaimable) {
    Progress(200, {91, 92, 93});
    UIDrawCards50* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(UIDrawCards50::LastReached(), 4);
    EXPECT_EQ(window->_bar->value(), 75.0f);
    EXPECT_EQ(Pages(window->_btns, "collected"), (std::vector<int>{1, 1, 1, 0, 0}));
    // Page 0 means claimable now. Claimed milestones and the one not yet reached share page 1, so
    // this controller alone cannot tell them apart.
    EXPECT_EQ(Pages(window->_btns, "canCollect"), (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_EQ(Pages(window->_btns, "select"), (std::vector<int>{0, 0, 0, 1, 0}));
    std::vector<int> dots;
    for (platform::ui::Component* dot : window->_dots) {
        dots.push_back(Page(dot, "state"));
    }
    EXPECT_EQ(dots, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(m_Harness.Driver().Text("WT_DrawCards50.currentValue"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("curwinvalue"), 200));
}

TEST_F(DrawCards50Test, NothingReachedLeavesTheBarAndSelectsNoButton) {
    Progress(0, {});
    UIDrawCards50* window = Open();
    // A value the window would not set by itself, so that a bar left alone can be told from one
    // reset to zero.
    window->_bar->SetValue(40);
    window->RefreshPanel();
    EXPECT_EQ(window->_bar->value(), 40.0f);
    EXPECT_EQ(Pages(window->_btns, "select"), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(DrawCards50Test, ABurstOfSyncsRedrawsOnce) {
    Progress(0, {});
    UIDrawCards50* window = Open();
    Progress(60, {});
    // Six events of two kinds arrive without a frame in between, and they must share one delayed
    // call.
    for (int i = 0; i < 3; ++i) {
        m_Harness.Fire(EVENT_TYPE_N_OnSyncAchieveCount);
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 91);
    }
    EXPECT_EQ(window->m_DelayCallInfos.size(), 1u) << "one pending redraw";
    // The store already says 60, yet the buttons keep their old pages until the delayed call runs.
    EXPECT_EQ(Pages(window->_btns, "select"), (std::vector<int>{0, 0, 0, 0, 0}));
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(window->m_DelayCallInfos.empty());
    // 60 has passed 10 and 50 but not 100, so the second button is the selected one.
    EXPECT_EQ(Pages(window->_btns, "select"), (std::vector<int>{0, 1, 0, 0, 0}));
}

}  // namespace
