// The after-battle advert offer on the bundled account: what a won or lost battle offers, the
// decline sent for a battle without an offer or with its videos used up, the video that sends
// no decline, one decline per press, the ad-free offer it opens, and the timed offer its hide
// lets pop up.
#include "ui/shop/UIAfterBattleAd.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/shop/AdWindowTestSupport.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kWnd = "WT_AfterBattleAd";

class AfterBattleAdTest : public zvtest::AdWindowTest {
protected:
    void SetUp() override {
        AdWindowTest::SetUp();
        // The server stays silent on declines and claims: the tests count what the window sends,
        // and an answer landing between two shows would end the offer the next show makes.
        m_Harness.Server().SetRule({c2s_reset_reabte_battle_state, {}, {{}}});
        m_Harness.Server().SetRule({c2s_request_rebate_present, {}, {{}}});
    }
    void Battle(int32_t state, int32_t loseCup, int32_t videosUsed) {
        Rebates().m_BattleFinishState = state;
        Rebates().m_LoseCup = loseCup;
        Rebates().m_RebateCounts[RebateData::BATTLE_LOSE_REBATE_ID] = videosUsed;
        Rebates().m_RebateCounts[RebateData::BATTLE_WIN_REBATE_ID] = videosUsed;
        // No timed offer waits to pop up unless a test sets one.
        Rebates().m_AutoShowSpecialTriggerID = 0;
    }
    std::size_t Declines() { return m_Harness.SentBodies(c2s_reset_reabte_battle_state).size(); }
    static std::string At(const char* child) { return std::string(kWnd) + "." + child; }
};

TEST_F(AfterBattleAdTest, ShowsTheOfferOfTheBattleOrDeclinesAtOnce) {
    const struct {
        const char* name;
        int32_t state, loseCup, videosUsed;
        bool shown;
        int page;
        std::string lose, count;
    } cases[] = {{"lost 12 cups, 2 of 3 videos left", 2, 12, 1, true, 1, "-12", "(2/3)"},
                 {"won, every video left", 1, 0, 0, true, 0, "", "(3/3)"},
                 {"no offer", 0, 0, 0, false, 0, "", ""},
                 {"lost with the videos used up", 2, 7, 3, false, 0, "", ""}};
    std::size_t declines = Declines();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Battle(c.state, c.loseCup, c.videosUsed);
        m_Harness.Open(UI_WND::WT_AfterBattleAd);
        m_Harness.Advance(0.3f);
        EXPECT_EQ(Shown(UI_WND::WT_AfterBattleAd), c.shown) << "closed at once otherwise";
        declines += c.shown ? 0 : 1;
        EXPECT_EQ(Declines(), declines);
        if (c.shown) {
            EXPECT_EQ(Page(kWnd, "state"), c.page);
            if (c.page == 1) {
                EXPECT_EQ(m_Harness.Driver().Text(At("loseValue")), c.lose);
            }
            EXPECT_EQ(m_Harness.Driver().Text(At("adBtn.value")), c.count);
            Close(UI_WND::WT_AfterBattleAd);
        }
    }
}

TEST_F(AfterBattleAdTest, TheVideoSendsNoDeclineAndEachCloseSendsOne) {
    Battle(2, 12, 0);
    const std::size_t declines = Declines();
    const std::size_t videos = Videos();
    Show(UI_WND::WT_AfterBattleAd);
    Tap(At("adBtn"));
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Shown(UI_WND::WT_AfterBattleAd));
    EXPECT_EQ(Videos(), videos + 1);
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        return !m_Harness.Sent(c2s_request_rebate_present).empty() &&
               m_Harness.Sent(c2s_request_rebate_present).back().m_Body ==
                   Claim(RebateData::BATTLE_LOSE_REBATE_ID);
    })) << "the loss's reward is claimed after the video";
    EXPECT_EQ(Declines(), declines);

    for (const char* button : {"refuseBtn", "closeBtn"}) {
        SCOPED_TRACE(button);
        Show(UI_WND::WT_AfterBattleAd);
        const std::size_t before = Declines();
        Tap(At(button));
        m_Harness.Advance(0.5f);
        EXPECT_FALSE(Shown(UI_WND::WT_AfterBattleAd));
        EXPECT_EQ(Declines(), before + 1);
    }
    EXPECT_EQ(Videos(), videos + 1);
}

TEST_F(AfterBattleAdTest, TheAdFreeButtonOpensItsOfferOverTheOneThatStays) {
    Battle(2, 12, 0);
    Show(UI_WND::WT_AfterBattleAd);
    const std::size_t declines = Declines();
    const std::size_t videos = Videos();
    Tap(At("buyAdBtn"));
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(Shown(UI_WND::WT_NoAdsPopupPanel));
    EXPECT_TRUE(Shown(UI_WND::WT_AfterBattleAd)) << "the offer stays open";
    EXPECT_EQ(Declines(), declines);
    EXPECT_EQ(Videos(), videos);
}

TEST_F(AfterBattleAdTest, ItsHidePopsUpTheTimedOfferThatWaits) {
    Battle(2, 12, 0);
    Rebates().m_SpecialTriggerEndTimes = {{1, m_Harness.GetWorld().GetServerTime() + 3600}};
    Show(UI_WND::WT_AfterBattleAd);
    Rebates().m_AutoShowSpecialTriggerID = 1;
    Tap(At("refuseBtn"));
    m_Harness.Advance(0.5f);
    ASSERT_TRUE(Shown(UI_WND::WT_TimedPopUpPanel));
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_TimedPopUpPanel)->m_ShowParam1, 1);
    EXPECT_EQ(Rebates().m_AutoShowSpecialTriggerID, 0);
}

}  // namespace
