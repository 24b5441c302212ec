// The card draw window over the bundled tables and game server: the pages of the buy buttons and
// the cost check by gold and tickets, the lead-in before the draw request, a hide during it, a
// second click during it, the milestone bar and the background picture's references.
#include "ui/shop/UIBuyCardPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

// Sets gold and tickets, opens the draw window on a started harness and follows a tap through to
// the draw request. A tap that can be paid starts a timed lead-in, and the request leaves only
// when that ends, so the tests step the clock to just before and just after that moment. Between
// the two a hide or another tap must not produce an extra request. The milestone bar is tested
// apart from this with a reward table written by hand.
constexpr int32_t kTicket = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctBuyCard10);
constexpr const char* kGoldError = "钻石不足";

// The span only points into the text and copies nothing, so the string behind it must live until
// the loader returns.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class BuyCardTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a harness that
    // did not start. The handshake's syncs are awaited before a test writes its own gold and
    // tickets.
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
    }

    UIBuyCardPanel* Open() {
        m_Harness.Open(UI_WND::WT_BuyCardPanel);
        m_Harness.Advance(0.3f);
        return m_Harness.Window<UIBuyCardPanel>(UI_WND::WT_BuyCardPanel);
    }
    void Tap(const char* child) {
        ASSERT_TRUE(m_Harness.Driver().Tap(std::string("WT_BuyCardPanel.") + child))
            << m_Harness.Driver().LastFailure();
    }
    std::vector<std::vector<uint8_t>> Draws() { return m_Harness.SentBodies(c2s_request_buy_card); }
    bool Noticed(const std::string& text) const {
        const std::vector<std::string> notices = m_Harness.Notices();
        return std::find(notices.begin(), notices.end(), text) != notices.end();
    }
    // A picture without an entry counts as zero, so it makes no difference whether a released
    // picture is erased from the map or kept with a count of 0.
    int32_t PictureCount(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
    bool Shown(UI_WND wnd) const {
        const std::vector<UI_WND> shown = m_Harness.ShownWindows();
        return std::find(shown.begin(), shown.end(), wnd) != shown.end();
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// The single draw's state page is 0 from 200 gold on and 1 below that, whether or not a ticket is
// held.
struct BuyCase {
    const char* name;
    int32_t gold;
    int32_t tickets;
    bool isTen;
    // Pages of "buy1" "state", "buy10" "draw" and "state".
    int oneState;
    // Page 1 goes with a ticket in hand, page 2 with a draw that would be paid in gold.
    int tenDraw;
    // Page 0 means that a ticket or 1800 gold covers the ten cards, page 1 that neither does.
    int tenState;
    bool sent;
};

class BuyCardCheckTest : public BuyCardTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyCardCheckTest, PaysByTicketOrGoldAndSendsTheDrawAfterTheLeadIn) {
    const BuyCase& c = GetParam();
    // Gold and tickets are set before the window opens, because the pages checked right after the
    // show depend on them.
    m_Harness.SetGold(c.gold);
    m_Harness.SetCurrency(kTicket, c.tickets);
    UIBuyCardPanel* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_oneState->selectedIndex(), c.oneState);
    EXPECT_EQ(window->_tenDraw->selectedIndex(), c.tenDraw);
    EXPECT_EQ(window->_tenState->selectedIndex(), c.tenState);

    Tap(c.isTen ? "buy10" : "buy1");
    EXPECT_EQ(Noticed(kGoldError), !c.sent);
    // A paid tap switches this controller to 1 for the length of the lead-in, and it must be back
    // at 0 once the draw has gone out. A refused tap never leaves 0.
    EXPECT_EQ(window->_buyCtrl->selectedIndex(), c.sent ? 1 : 0);
    // The two steps straddle the end of the lead-in: at 1.0 s nothing may have been sent, and at
    // 1.2 s the request must be there.
    m_Harness.Advance(1.0f);
    EXPECT_TRUE(Draws().empty()) << "the lead-in runs 1.1 s";
    m_Harness.Advance(0.2f);
    if (c.sent) {
        // The second byte tells the two draws apart: 1 for ten cards, 0 for one.
        EXPECT_EQ(Draws(),
                  (std::vector<std::vector<uint8_t>>{{1, c.isTen ? uint8_t{1} : uint8_t{0}}}));
        EXPECT_TRUE(Shown(UI_WND::WT_BuyCardShowPanel));
        EXPECT_EQ(window->_buyCtrl->selectedIndex(), 0);
    } else {
        EXPECT_TRUE(Draws().empty());
        EXPECT_FALSE(Shown(UI_WND::WT_BuyCardShowPanel));
    }
}

// The gold cases sit on both sides of each price, 199 against 200 and 1799 against 1800. A ticket
// pays for ten cards even with no gold, but it does not help a single card that is one gold short.
INSTANTIATE_TEST_SUITE_P(
    Costs, BuyCardCheckTest,
    ::testing::Values(BuyCase{"one card short of gold", 199, 0, false, 1, 2, 1, false},
                      BuyCase{"one card paid", 200, 0, false, 0, 2, 1, true},
                      BuyCase{"one card needs gold with a ticket", 199, 1, false, 1, 1, 0, false},
                      BuyCase{"ten cards short of gold", 1799, 0, true, 0, 2, 1, false},
                      BuyCase{"ten cards by ticket", 0, 1, true, 1, 1, 0, true},
                      BuyCase{"ten cards by gold", 1800, 0, true, 0, 2, 0, true}),
    zvtest::CaseName{});

TEST_F(BuyCardTest, AHideDuringTheLeadInSendsNothingAndTheNextShowBuys) {
    m_Harness.SetGold(5000);
    UIBuyCardPanel* window = Open();
    Tap("buy1");
    m_Harness.Advance(0.5f);
    m_Harness.Hide(UI_WND::WT_BuyCardPanel);
    // The clock runs well past the 1.1 s lead-in, so a timer that survived the hide would have
    // sent its request by now.
    m_Harness.Advance(1.5f);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(window->_buyCtrl->selectedIndex(), 0) << "the buttons are not left locked";

    // The same window object is shown again and must run a whole new lead-in. Exactly one request
    // at the end shows that the first tap was dropped and not merely delayed.
    ASSERT_EQ(Open(), window);
    Tap("buy1");
    m_Harness.Advance(1.2f);
    EXPECT_EQ(Draws(), (std::vector<std::vector<uint8_t>>{{1, 0}}));
}

TEST_F(BuyCardTest, ASecondClickDuringTheLeadInPaysNoSecondDraw) {
    m_Harness.SetGold(5000);
    Open();
    Tap("buy10");
    m_Harness.Advance(0.4f);
    // The gold would cover all three taps, 1800 and 200 and 1800 out of 5000, so it is the running
    // lead-in that turns the later two away. Only the first tap's ten-card draw may be sent.
    Tap("buy1");
    Tap("buy10");
    m_Harness.Advance(2.0f);
    EXPECT_EQ(Draws(), (std::vector<std::vector<uint8_t>>{{1, 1}}));
}

struct BarCase {
    const char* name;
    int32_t goal1;
    int32_t goal2;
    int32_t done;
    int32_t bar;
};

class BuyCardBarTest : public BuyCardTest, public ::testing::WithParamInterface<BarCase> {};

// Both milestones count the same kind of progress (kind 0), as the bundled ones do.
TEST_P(BuyCardBarTest, FillsHalfTowardTheFirstMilestoneThenTheWholeTowardTheSecond) {
    const BarCase& c = GetParam();
    // Each call builds one tab-separated line with 18 fields in the order of the header below.
    // Only the id and the goal vary, and the id is reused as the description.
    auto row = [](int32_t id, int32_t goal) {
        return std::to_string(id) + "\t50\t1\t101\t0\t0\t" + std::to_string(goal) +
               "\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t" + std::to_string(id) + "\n";
    };
    const std::string rows =
        "RebateID\tGroup\tEnable\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\t"
        "LimitCount\tRecurActivityReset\tRecurActivityIndex\tDailyReset\tWeeklyReset\t"
        "MonthlyReset\tSeasonReset\tCostType\tCostParam\tCostCount\tDesc\n" +
        row(51, c.goal1) + row(52, c.goal2);
    ConfigExport& tables = *ConfigManager::Inst->m_Configs;
    // The bundled rewards are cleared first, so that rewards 51 and 52 are the only ones the bar
    // can be worked out from. This has to be done before the window opens.
    tables.m_RebateSettings.Clear();
    ASSERT_TRUE(tables.LoadRebateSetting("RebateSetting.bytes", Bytes(rows)));
    m_Harness.Data().m_Rebate.m_AchieveCounts[static_cast<SACHIEVE_TYPE>(0)] = c.done;
    UIBuyCardPanel* window = Open();
    // The calculation and the widget are checked separately, so a failure tells whether the number
    // is wrong or was not put on the bar.
    EXPECT_EQ(UIBuyCardPanel::GetBarValue(), c.bar);
    EXPECT_EQ(window->_coverBar->value(), static_cast<float>(c.bar));
}

// Progress 10 of 25 is 40 percent of the first half, so the bar shows 20, and 30 of 50 gives 60.
// With both goals at 0 a progress of 0 already meets them and the bar is full. Progress -1 does
// not meet a first goal of 0, and the result must be 0 without a division by that goal.
INSTANTIATE_TEST_SUITE_P(Bars, BuyCardBarTest,
                         ::testing::Values(BarCase{"toward the first", 25, 50, 10, 20},
                                           BarCase{"toward the second", 25, 50, 30, 60},
                                           BarCase{"both met", 25, 50, 50, 100},
                                           BarCase{"goals 0 count as met", 0, 0, 0, 100},
                                           BarCase{"a first goal of 0 divides nothing", 0, 50, -1,
                                                   0}),
                         zvtest::CaseName{});

TEST_F(BuyCardTest, GivesBackThePictureOnceForEachShow) {
    // The count is compared with its value before the first show, so references held elsewhere do
    // not disturb the check.
    const int32_t before = PictureCount(UIBuyCardPanel::kBgTexture);
    for (int i = 0; i < 3; ++i) {
        Open();
        EXPECT_EQ(PictureCount(UIBuyCardPanel::kBgTexture), before + 1);
        m_Harness.Hide(UI_WND::WT_BuyCardPanel);
        m_Harness.Advance(0.5f);
        EXPECT_EQ(PictureCount(UIBuyCardPanel::kBgTexture), before);
    }
}

}  // namespace
