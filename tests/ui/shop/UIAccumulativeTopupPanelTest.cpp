// The accumulated top-up over small reward groups written into the tier groups: the order of the
// rows, the bar and claim state of a row, the item widgets by drop position, the tiers' dots and
// the tier kept over a hide.
#include "ui/shop/UIAccumulativeTopupPanel.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Writes small reward groups, progress and claim counts into the data store, opens the window
// through the harness and reads the outcome back from its widget tree and its fields. The data
// goes in before the window is shown or refreshed, because the rows, tier dots and header text are
// drawn from it. Clicks are judged by the claim messages that leave the client or by the window
// that opens. Texture reference counts are read on both sides of a hide to see that the header
// picture is released.
constexpr const char* kList = "WT_AccumulativeTopupPanel.accmTab.n21";
constexpr int32_t kTopUp = static_cast<int32_t>(satDayRedeemCount);

class AccumulativeTopupTest : public zvtest::BenefitWindowTest {
protected:
    UIAccumulativeTopupPanel* Show() {
        return Open<UIAccumulativeTopupPanel>(UI_WND::WT_AccumulativeTopupPanel);
    }
    // Rewards 9001.. in the first tier, each with a target of 10 times its place.
    void FirstTier(int count) {
        // With a count of 4 this writes rewards 9001 to 9004 with targets 10, 20, 30 and 40, all
        // measured on the same counter, and then makes them the whole of group 114.
        std::vector<int32_t> ids;
        for (int i = 1; i <= count; ++i) {
            PutRebate(9000 + i, 114, 101, kTopUp, 0, 10 * i);
            ids.push_back(9000 + i);
        }
        SetRebateGroup(114, ids);
    }
    // The reward the row's claim button carries.
    int32_t RowRebate(int row) {
        // A missing widget or one that is no button gives -1, which matches none of the rewards
        // used here. A button whose data is not exactly an int32_t makes the any_cast throw.
        auto* button = dynamic_cast<platform::ui::Button*>(
            m_Harness.Driver().Find(RowPath(kList, row) + ".getBtn"));
        return button != nullptr ? std::any_cast<int32_t>(button->data()) : -1;
    }
};

TEST_F(AccumulativeTopupTest, TheTopRowShowsTheGroupsLastRewardThenTheOthersInOrder) {
    struct Case {
        int count;
        std::vector<int32_t> rows;
        std::vector<int> pins;
    };
    // The window is not hidden between the cases, so RefreshPanel is called after Show to draw the
    // group just written. With four rewards the last one, 9004, comes first on pin page 0, and
    // 9001 to 9003 follow on pin page 1.
    for (const Case& c : {Case{1, {9001}, {0}}, Case{4, {9004, 9001, 9002, 9003}, {0, 1, 1, 1}}}) {
        SCOPED_TRACE(c.count);
        FirstTier(c.count);
        UIAccumulativeTopupPanel* window = Show();
        ASSERT_NE(window, nullptr);
        window->RefreshPanel();
        std::vector<int32_t> rows;
        std::vector<int> pins;
        for (int i = 0; i < m_Harness.Driver().NumItems(kList); ++i) {
            rows.push_back(RowRebate(i));
            pins.push_back(Page(RowPath(kList, i), "pin"));
        }
        // Comparing whole lists checks the number of rows as well as their order, so a missing or
        // an extra row fails too.
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(pins, c.pins);
    }
}

TEST_F(AccumulativeTopupTest, ARowsBarIsCappedAtItsTargetAndItsStateFollowsProgressAndClaims) {
    struct Case {
        const char* name;
        int32_t progress;
        int claimed;
        float value;
        int state;
        std::vector<int32_t> claims;
    };
    // The single reward has a target of 10. Progress 4 shows 4 and state 0, progress 25 is cut to
    // 10 and gives state 1, and the same progress with one claim already made gives state 2. Only
    // the middle case may send a claim.
    for (const Case& c :
         {Case{"below the target", 4, 0, 4, 0, {}}, Case{"above it", 25, 0, 10, 1, {9001}},
          Case{"reached and used up", 25, 1, 10, 2, {}}}) {
        SCOPED_TRACE(c.name);
        FirstTier(1);
        Progress(satDayRedeemCount, c.progress);
        // The claim count is written straight into the store before the window opens, and 1 uses
        // the reward up. Writing it for each case also clears what the case before left.
        Rebates().m_RebateCounts[9001] = c.claimed;
        UIAccumulativeTopupPanel* window = Show();
        ASSERT_NE(window, nullptr);
        window->RefreshPanel();
        const std::string row = RowPath(kList, 0);
        auto* bar = dynamic_cast<platform::ui::ProgressBar*>(m_Harness.Driver().Find(row + ".Bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->max(), 10.0f);
        EXPECT_EQ(bar->value(), c.value);
        EXPECT_EQ(Page(row, "BtnState"), c.state);
        // The claim goes to the store whatever the row shows; the store sends only what it may.
        Requests(c2s_request_rebate_present);
        Click(row + ".getBtn");
        EXPECT_EQ(SentIds(c2s_request_rebate_present), c.claims);
    }
}

TEST_F(AccumulativeTopupTest, AHiddenDropTypeLeavesItsWidgetHiddenAndLaterDropsKeepTheirPlaces) {
    // Drop 1 is a daily-benefit counter, which reward lists never show.
    PutPresent(9101, {{{36, 0, 1}}, {{1, 0, 500}}, {{2, 0, 20}}});
    // Present 9101 has three drops, and item1 to item3 stand for them by position. The hidden
    // first drop must not pull the second into item1, and the two different icons below show that
    // each later drop kept its own widget.
    PutRebate(9001, 114, 9101, kTopUp, 0, 10);
    SetRebateGroup(114, {9001});
    ASSERT_NE(Show(), nullptr);
    const std::string items = RowPath(kList, 0) + ".items";
    EXPECT_FALSE(Visible(items + ".item1"));
    EXPECT_TRUE(Visible(items + ".item2"));
    EXPECT_TRUE(Visible(items + ".item3"));
    EXPECT_EQ(m_Harness.Driver().Url(items + ".item2.icon"), "ui://avatar/icon_item_gold0");
    EXPECT_EQ(m_Harness.Driver().Url(items + ".item3.icon"), "ui://avatar/icon_item_zs0");
}

TEST_F(AccumulativeTopupTest, EachTierShowsADotWhileOneOfItsRewardsCanBeClaimed) {
    // The counter is set to 20, so the 500 target of group 114 is out of reach and the 10 targets
    // of 115 and 116 are met. Reward 9003 is already claimed, which leaves 115 as the only tier
    // with a dot.
    PutRebate(9001, 114, 101, kTopUp, 0, 500);
    PutRebate(9002, 115, 101, kTopUp, 0, 10);
    PutRebate(9003, 116, 101, kTopUp, 0, 10);
    SetRebateGroup(114, {9001});
    SetRebateGroup(115, {9002});
    SetRebateGroup(116, {9003});
    Progress(satDayRedeemCount, 20);
    Claimed(9003);
    UIAccumulativeTopupPanel* window = Show();
    ASSERT_NE(window, nullptr);
    const std::string tab = "WT_AccumulativeTopupPanel.accmTab.";
    EXPECT_FALSE(Visible(tab + "topup10.red"));
    EXPECT_TRUE(Visible(tab + "topup100.red"));
    EXPECT_FALSE(Visible(tab + "topup200.red"));
    // One claimable tier is enough to raise the window's own flag, even though the other two have
    // no dot.
    EXPECT_TRUE(window->_accmTabComShowRed);
    EXPECT_FALSE(Visible("WT_AccumulativeTopupPanel.tabAcc")) << "only the top-up page shows";
    EXPECT_EQ(window->_accmValue->text(), "20");
}

TEST_F(AccumulativeTopupTest, TheTierChosenStaysOverAHideAndTheHeaderIsGivenBackEachTime) {
    UIAccumulativeTopupPanel* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextureRefs(UIAccumulativeTopupPanel::ACCM_TOPUP_TOP_BG), 1);
    Tap("WT_AccumulativeTopupPanel.accmTab.topup200");
    // This test writes no groups, so 1161 comes from the bundled tables. The list must hold
    // exactly this id, which shows that the tap replaced the first tier's rewards.
    EXPECT_EQ(window->_accmSubTemplateRebateIDs, (std::vector<int32_t>{1161}));
    m_Harness.Hide(UI_WND::WT_AccumulativeTopupPanel);
    // The reference is read only after half a second has passed, which gives the hide time to
    // finish.
    m_Harness.Advance(0.5f);
    EXPECT_EQ(TextureRefs(UIAccumulativeTopupPanel::ACCM_TOPUP_TOP_BG), 0);
    // The second show must hand back the same window object, since the chosen tier is kept in its
    // fields. A new object would start again without the choice.
    ASSERT_EQ(Show(), window);
    EXPECT_EQ(window->_accmTabBtnSelectIndex, 2);
    EXPECT_EQ(window->_accmSubTemplateRebateIDs, (std::vector<int32_t>{1161}));
    // Both buttons are checked because the index alone could be right while the first tier's
    // button is still drawn as selected.
    EXPECT_TRUE(window->_accmTabBtnList[2]->selected());
    EXPECT_FALSE(window->_accmTabBtnList[0]->selected());
    EXPECT_EQ(TextureRefs(UIAccumulativeTopupPanel::ACCM_TOPUP_TOP_BG), 1);
}

TEST_F(AccumulativeTopupTest, TheGoButtonLeavesForTheShopsStoreTab) {
    ASSERT_NE(Show(), nullptr);
    Tap(RowPath(kList, 0) + ".gotoBtn");
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_AccumulativeTopupPanel));
    EXPECT_TRUE(Shown(UI_WND::WT_ShopPanel));
    // The parameter the shop was opened with tells which tab it was sent to, and 3 is the value
    // this button must pass.
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ShopPanel)->m_ShowParam1, 3);
}

}  // namespace
