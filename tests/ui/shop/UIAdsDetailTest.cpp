// The advert task list on the bundled account: each task's way to its place after the queue
// windows hide, a task whose videos are used up, and a reward the tables do not hold.
#include "ui/shop/UIAdsDetail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/ProgressBar.h"
#include "tests/ui/shop/AdWindowTestSupport.h"
#include "world/Player.h"

using namespace game;

namespace {

// Shows the task list over a queue window, presses the button of one row at a time and checks
// which window comes up and with what parameter. The queue window doubles as a probe: a button
// that acts hides it, and a button that is inert leaves it standing. Claim counts and removed
// table rows are set before the list is shown, since its rows are drawn from them.
constexpr const char* kList = "WT_AdsDetail.List";

class AdsDetailTest : public zvtest::AdWindowTest {
protected:
    void SetUp() override {
        AdWindowTest::SetUp();
        SetSys(SYS::Cooperate, true);
        SetSys(SYS::Tong, true);
    }
    std::string Row(int index, const char* child) { return RowPath(kList, index) + "." + child; }
    // A queue window is shown first; the task's tap hides it.
    void OpenOverAQueueWindow() {
        Show(UI_WND::WT_ActivityMain);
        Show(UI_WND::WT_AdsDetail);
    }
};

TEST_F(AdsDetailTest, EachTaskOpensItsPlaceOnceTheQueueWindowsAreHidden) {
    // The index is the row's place in the list. Row 5 names no window, so for it only the hiding
    // of the queue window and the list staying open are checked.
    const struct {
        int row;
        std::optional<UI_WND> opened;
        int32_t p1;
    } cases[] = {{0, UI_WND::WT_QuestPanel, 1},    {1, UI_WND::WT_QuestPanel, 1},
                 {2, UI_WND::WT_ShopPanel, 3},     {3, UI_WND::WT_ShopPanel, 3},
                 {4, UI_WND::WT_PrematchPanel, 1}, {5, std::nullopt, 0},
                 {6, UI_WND::WT_PrematchPanel, 0}, {7, UI_WND::WT_RecommendTong, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        OpenOverAQueueWindow();
        // Page 1 marks a task that still has videos left, and a used-up one shows page 0. A row on
        // page 0 would not react to the tap below.
        EXPECT_EQ(Page(RowPath(kList, c.row), "coled"), 1);
        // The bundled server puts the player into a guild a moment after the login.
        m_Harness.GetWorld().GetClientPlayer()->m_TongID = 0;
        Tap(Row(c.row, "gotoBtn"));
        EXPECT_FALSE(Shown(UI_WND::WT_ActivityMain));
        EXPECT_TRUE(Shown(UI_WND::WT_AdsDetail)) << "the list is no queue window";
        if (c.opened) {
            // The window must be known to be shown before its panel is dereferenced on the next
            // line.
            ASSERT_TRUE(Shown(*c.opened));
            EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(*c.opened)->m_ShowParam1, c.p1);
            // The opened window and the list are closed again so that the next row starts from the
            // same state and cannot pass on a window left over from this one.
            Close(*c.opened);
        }
        Close(UI_WND::WT_AdsDetail);
    }
    EXPECT_EQ(m_Harness.Driver().Text(Row(0, "desc")), "看广告领取每日任务宝箱");
}

TEST_F(AdsDetailTest, AUsedUpTaskShowsAFullBarAndItsButtonDoesNothing) {
    // Three claims use up the first row, whose bar ends at 3. One claim on the second row leaves
    // it open, so its bar stands at 1 and its page stays 1.
    Rebates().m_RebateCounts[RebateData::QUEST_DAY_BOX_REBATE_ID] = 3;
    Rebates().m_RebateCounts[RebateData::DOUBLE_QUEST_REBATE_ID] = 1;
    OpenOverAQueueWindow();
    auto* full = dynamic_cast<platform::ui::ProgressBar*>(m_Harness.Driver().Find(Row(0, "bar")));
    auto* part = dynamic_cast<platform::ui::ProgressBar*>(m_Harness.Driver().Find(Row(1, "bar")));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Page(RowPath(kList, 0), "coled"), 0);
    EXPECT_EQ(full->value(), full->max());
    EXPECT_EQ(full->max(), 3.0f);
    EXPECT_EQ(Page(RowPath(kList, 1), "coled"), 1);
    EXPECT_EQ(part->value(), 1.0f);

    Click(Row(0, "gotoBtn"));
    // The queue window still standing shows that the press was ignored entirely, and not merely
    // that the quest window failed to open.
    EXPECT_TRUE(Shown(UI_WND::WT_ActivityMain));
    EXPECT_FALSE(Shown(UI_WND::WT_QuestPanel));
}

TEST_F(AdsDetailTest, ARewardWithoutARowLeavesItsRowUndrawnAndInert) {
    // The reward goes before the list is shown, because row 6 looks it up when it is drawn. An
    // empty description is how the undrawn row is recognised.
    RemoveRebate(RebateData::BATTLE_LOSE_REBATE_ID);
    OpenOverAQueueWindow();
    EXPECT_EQ(m_Harness.Driver().Text(Row(6, "desc")), "");
    Click(Row(6, "gotoBtn"));
    EXPECT_TRUE(Shown(UI_WND::WT_ActivityMain));
    EXPECT_FALSE(Shown(UI_WND::WT_PrematchPanel));
}

}  // namespace
