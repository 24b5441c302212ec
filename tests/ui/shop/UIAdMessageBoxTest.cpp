// The watch-advert box on the bundled data: the kinds it closes on, the quest present's claim,
// the advert claims that go through the reward store's checks, the sweep's three refusals, and
// every button closing the box.
#include "ui/shop/UIAdMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConstConfigKey.h"
#include "core/LogicDef.h"
#include "net/NetProtocol.h"
#include "tests/ui/cards/CardWindowFixture.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Opens the box with a kind and, for quests, a quest id, presses one of its buttons and checks
// what follows: the message sent, the notice shown and the box closed. Reward counts, day counts
// and sweep cards are written into the store before the button is pressed, since the checks behind
// it read them. An advert leaves no message of its own to compare here, so the number of advert
// log messages before and after the press shows whether a video was started.
constexpr const char* kBox = "WT_AdMessageBox";

class AdMessageBoxTest : public zvtest::CardWindowTest {
protected:
    RebateData& Rebate() { return m_Harness.Data().m_Rebate; }
    void Click(const std::string& path) {
        // A failed ASSERT leaves only this helper and not the test that called it, so the checks
        // after a missed click still run and may fail as well.
        ASSERT_TRUE(D().FireClick(std::string(kBox) + "." + path)) << D().LastFailure();
        m_Harness.Advance(0.5f);  // the box's hide animation
    }
    // The count covers the whole test so far, so callers compare it with a value taken before the
    // click.
    std::size_t AdLogs() { return m_Harness.SentBodies(c2s_request_log_ad_action).size(); }
    int32_t Config(CONST_CONFIG_KEY key) { return ConfigManager::Inst->GetConfig(key); }
};

TEST_F(AdMessageBoxTest, AKindItDoesNotKnowClosesTheBoxAtOnce) {
    for (int32_t kind : {0, 4}) {
        Open(UI_WND::WT_AdMessageBox, kind);
        m_Harness.Advance(0.5f);
        EXPECT_FALSE(Shown(UI_WND::WT_AdMessageBox)) << kind;
    }
    // A known kind must still open after the two refusals, which shows that the box closed because
    // of the kind and not because it cannot open at all.
    Open(UI_WND::WT_AdMessageBox, UIAdMessageBox::kCoPlayKind);
    EXPECT_TRUE(Shown(UI_WND::WT_AdMessageBox));
    EXPECT_EQ(D().Page(kBox, "type"), 1);
}

TEST_F(AdMessageBoxTest, CollectClaimsTheQuestsPresentWithTheQuestAsTwoBytes) {
    Open(UI_WND::WT_AdMessageBox, UIAdMessageBox::kQuestKind, 3);
    EXPECT_EQ(D().Page(kBox, "type"), 0);
    EXPECT_GT(D().NumItems(std::string(kBox) + ".itemList.itemList"), 0) << "the quest's present";
    Click("itemList.collectBtn");
    EXPECT_FALSE(Shown(UI_WND::WT_AdMessageBox));
    // The quest id 3 travels as two bytes with the low one first, so the body is 3, 0.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_get_quest_present),
              (std::vector<std::vector<uint8_t>>{{3, 0}}));
}

TEST_F(AdMessageBoxTest, AnAdvertRewardUsedUpTodayShowsItsErrorAndPlaysNoVideo) {
    struct Case {
        int32_t kind;
        const char* button;
        int32_t rebate;
    };
    // Each entry pairs a kind with its own watch button and the reward that button's advert pays.
    const Case cases[] = {{UIAdMessageBox::kQuestKind, "itemList.watchBtn", 101},
                          {UIAdMessageBox::kCoPlayKind, "TipsBoxSub.watchBtn", 104}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebate);
        // The limit is read from the table so the count can be set exactly to it, which is the
        // first value that refuses a claim. The null check comes first because the row is
        // dereferenced just below.
        const RebateSetting* row = Tables().GetRebateSetting(c.rebate);
        ASSERT_NE(row, nullptr);
        Rebate().m_HaveFreeADPrivilege = false;
        Rebate().m_RebateCounts[c.rebate] = row->limitcount;
        const std::size_t before = AdLogs();
        Open(UI_WND::WT_AdMessageBox, c.kind, 3);
        Click(c.button);
        EXPECT_FALSE(Shown(UI_WND::WT_AdMessageBox));
        EXPECT_TRUE(Noticed(ErrorText(RebateData::kErrRebateLimit)));
        EXPECT_EQ(AdLogs(), before) << "no video for a reward that cannot be claimed";

        // The same click is repeated with only the count reset. Without this half, a button that
        // did nothing would also pass the check that no video was played.
        Rebate().m_RebateCounts[c.rebate] = 0;
        Open(UI_WND::WT_AdMessageBox, c.kind, 3);
        Click(c.button);
        EXPECT_GT(AdLogs(), before) << "the video road of a reward still open";
    }
}

TEST_F(AdMessageBoxTest, TheSweepRefusesWithTheFirstRuleThatFailsAndCloses) {
    // Both bounds come from the game's configuration, so the cases stay on the edge of each rule
    // when the configured numbers change.
    const int32_t begin = Config(CONST_CONFIG_KEY::cksCooperateBeginRound);
    const int32_t plays = Config(CONST_CONFIG_KEY::cksCooperateDayCount);
    struct Case {
        int32_t round;
        int32_t played;
        int32_t cards;
        int32_t error;
    };
    // Each case breaks one rule and meets the ones before it. A best round equal to the begin
    // round is still too low and gives 66, one round more with all plays used gives 67, and one
    // round more with plays left but no sweep card gives 68.
    const Case cases[] = {{begin, 0, 1, 66}, {begin + 1, plays, 1, 67}, {begin + 1, 0, 0, 68}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Rebate().m_DayLimitCounts[dlcCooperateDayMaxRound] = c.round;
        Rebate().m_DayLimitCounts[dlcCooperateCount] = c.played;
        m_Harness.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSweepCard), c.cards);
        Open(UI_WND::WT_AdMessageBox, UIAdMessageBox::kSweepKind);
        EXPECT_EQ(D().Page(kBox, "type"), 2);
        // The round shown must be the one from the store, so the expected text is built from the
        // same format string with the case's round.
        EXPECT_EQ(D().Text(std::string(kBox) + ".sweepDesc1.countValue"),
                  UICommonFun::FormatStr(UIText("daymaxround"), c.round));
        Click("sweepDesc1.sweepBtn");
        EXPECT_FALSE(Shown(UI_WND::WT_AdMessageBox));
        EXPECT_TRUE(Noticed(ErrorText(c.error)));
    }
    // This runs after the loop and covers all three refusals at once, because the sent messages
    // add up over the test.
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_sweep_cooperate).empty());
}

}  // namespace
