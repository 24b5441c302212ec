// The activity reward list: the states of the arena's reward steps in group order, a collect
// that waits for the server's reward sync, the battle royale's display-only prizes and a p1 the
// window does not serve.
#include "ui/activity/UIActivityAwardPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "tests/ui/activity/ActivityTestSupport.h"

using namespace game;

namespace {

constexpr const char* kList = "WT_ActivityAwardPanel.list";

class ActivityAwardTest : public zvtest::ActivityWindowTest {
protected:
    UIActivityAwardPanel* Open(int32_t list) {
        m_Harness.Open(UI_WND::WT_ActivityAwardPanel, list);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIActivityAwardPanel>(UI_WND::WT_ActivityAwardPanel);
    }
    std::string RowPath(int index) { return ActivityWindowTest::RowPath(kList, index); }
    std::vector<int> States() {
        std::vector<int> states;
        for (int i = 0; i < m_Harness.Driver().NumItems(kList); ++i) {
            states.push_back(m_Harness.Driver().Page(RowPath(i), "state"));
        }
        return states;
    }
    RebateData& Rebate() { return m_Harness.Data().m_Rebate; }
};

TEST_F(ActivityAwardTest, ArenaStepsShowCollectedClaimableAndUnreachedInGroupOrder) {
    // Steps at 1, 3 and 5 wins; the first is collected.
    m_Harness.Data().m_Activity.m_ArenaWinCount = 3;
    Rebate().m_RebateCounts[1131] = 1;

    Open(UIActivityAwardPanel::kArenaList);

    EXPECT_EQ(States(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_Harness.Driver().Text(RowPath(1) + ".title"), "竞技场胜利3场");
    EXPECT_EQ(m_Harness.Driver().NumItems(RowPath(1) + ".items"), 1) << "present 102: money";
    EXPECT_TRUE(m_Harness.Driver().Visible(RowPath(1) + ".getBtn"));
    EXPECT_FALSE(m_Harness.Driver().Visible(RowPath(2) + ".getBtn"));
}

TEST_F(ActivityAwardTest, ACollectAsksTheServerAndTheRowChangesOnlyWithTheRewardSync) {
    m_Harness.Data().m_Activity.m_ArenaWinCount = 1;
    Open(UIActivityAwardPanel::kArenaList);
    ASSERT_EQ(States(), (std::vector<int>{1, 2, 2}));

    Tap(RowPath(0) + ".getBtn");

    EXPECT_EQ(m_Harness.SentBodies(c2s_request_rebate_present),
              (std::vector<std::vector<uint8_t>>{{0x6b, 0x04, 0, 0, 0, 0, 1}}))
        << "reward 1131, param 0, one claim";
    EXPECT_EQ(States(), (std::vector<int>{1, 2, 2})) << "nothing changes before the answer";
    Rebate().m_RebateCounts[1131] = 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 1131);
    EXPECT_EQ(States(), (std::vector<int>{0, 2, 2}));
}

TEST_F(ActivityAwardTest, RoyalePrizesAreSevenDisplayRowsTheRewardSyncLeavesAlone) {
    UIActivityAwardPanel* window = Open(UIActivityAwardPanel::kChickenList);

    EXPECT_EQ(States(), (std::vector<int>(7, 3)));
    EXPECT_EQ(m_Harness.Driver().Text(RowPath(0) + ".title"), "第1名");
    EXPECT_EQ(m_Harness.Driver().Text(RowPath(6) + ".title"), "第11名及以后");
    EXPECT_EQ(m_Harness.Driver().NumItems(RowPath(4) + ".items"), 1) << "present 2305";
    // A redraw would set the page back to 3.
    auto* row = dynamic_cast<platform::ui::Component*>(window->_awardList->GetChildAt(0));
    row->GetController("state")->SetSelectedIndex(0);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 1131);
    EXPECT_EQ(m_Harness.Driver().Page(RowPath(0), "state"), 0);
}

TEST_F(ActivityAwardTest, AListTheWindowDoesNotServeKeepsThePreviousOne) {
    Open(UIActivityAwardPanel::kArenaList);
    m_Harness.Hide(UI_WND::WT_ActivityAwardPanel);
    m_Harness.Advance(0.5f);

    UIActivityAwardPanel* window = Open(5);

    EXPECT_EQ(window->_showType, 5);
    EXPECT_EQ(m_Harness.Driver().NumItems(kList), 3);
    EXPECT_EQ(m_Harness.Driver().Text(RowPath(0) + ".title"), "竞技场胜利1场");
}

}  // namespace
