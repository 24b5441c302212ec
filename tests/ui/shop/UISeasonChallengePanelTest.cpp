// The season challenge on the bundled rows (challenge groups 544 to 550 of two steps each, each
// group counted by its own achievement kind 107 to 113; score rewards 5511/5512; coin exchanges
// 5531 to 5533 for period index 0, 1 and 2): the challenge order and when it is decided, a
// group's current step, the period's exchange rows and their price colour, the season road's dot
// on hide, and the model handle and background texture over shows.
#include "ui/shop/UISeasonChallengePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/ZvObjectPool.h"
#include "net/NetProtocol.h"
#include "platform/ui/Graph.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/cards/UIRankSeasonMain.h"
#include "world/EngineObj.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr UI_WND kWnd = UI_WND::WT_SeasonChallengePanel;
const std::string kView = "WT_SeasonChallengePanel.";

// The achievement kind that counts a challenge group's progress in the bundled rows.
SACHIEVE_TYPE KindOf(int32_t group) {
    // Groups and kinds run in step, so 547 gives 107 + 547 - 544 = 110. There is no range check: a
    // group outside 544 to 550 yields the number of some unrelated kind.
    return static_cast<SACHIEVE_TYPE>(107 + group - 544);
}

// Progress, claims and purchases are written straight into the client's data by the inherited
// helpers. A window that is already open may not notice such a write, so the tests either prepare
// the data before Show or tap a tab to have the page rebuilt.
class SeasonChallengeTest : public zvtest::BenefitWindowTest {
protected:
    UISeasonChallengePanel* Show() { return Open<UISeasonChallengePanel>(kWnd); }
    // Hides the window and lets half a second pass, so that the checks that follow see the state
    // after the hide has run its course.
    void Close() {
        m_Harness.Hide(kWnd);
        m_Harness.Advance(0.5f);
    }
    std::string Row(const char* list, int index) { return RowPath(kView + list, index); }
    // Writes an opening row for the feature with its other fields at zero. Only the season road
    // test needs it.
    static void OpenFeature() {
        const auto id = static_cast<int32_t>(LogicDef::SYS_TYPE::SeasonChallege);
        Put(Tables().m_SysOpenSettings, id, SysOpenSetting{id, 0, 0, 0});
    }
};

// The order is decided when the list is built, not when a claim lands. Otherwise the row just
// tapped would jump away under the player's finger.
TEST_F(SeasonChallengeTest, ClaimableGroupsComeFirstAndKeepTheirPlaceUntilATabTap) {
    Progress(KindOf(546), 1);
    Progress(KindOf(549), 1);
    UISeasonChallengePanel* window = Show();
    ASSERT_NE(window, nullptr);
    // One point reaches the first step of 546 and 549, so these two lead in ascending order and
    // the other five follow, also ascending.
    EXPECT_EQ(window->_challengeGroupIdList,
              (std::vector<int32_t>{546, 549, 544, 545, 547, 548, 550}));
    EXPECT_EQ(Page(Row("itemList0", 0), "status"), 1);
    EXPECT_EQ(Page(Row("itemList0", 2), "status"), 0);

    Requests(c2s_request_rebate_present);
    Tap(Row("itemList0", 0) + ".getBtn");
    // A step's id is its group times ten plus the step number: 5461 is step 1 of group 546.
    EXPECT_EQ(SentIds(c2s_request_rebate_present), (std::vector<int32_t>{5461}));
    // The claim only counts once the server's answer has come back, so the test runs on until the
    // client has it recorded.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Rebates().IsRebateCollected(5461); }));
    m_Harness.Advance(0.2f);
    // The claimed group moved on to its next step in place.
    EXPECT_EQ(window->_challengeGroupIdList.front(), 546);
    // The single point counted so far does not reach the second step, so the row falls back from
    // claimable (1) to unfinished (0).
    EXPECT_EQ(Page(Row("itemList0", 0), "status"), 0);

    // The tap sorts again: 549 is now the only claimable group, and 546 drops back to its place
    // between 545 and 547.
    Tap(kView + "tabChallenge");
    EXPECT_EQ(window->_challengeGroupIdList,
              (std::vector<int32_t>{549, 544, 545, 546, 547, 548, 550}));
}

// Steps 5471 and 5472 need 1 and 5 points. The step shown moves on only when the one before is
// collected, not when it is merely reached.
TEST_F(SeasonChallengeTest, AGroupShowsItsFirstUncollectedStepOrItsLastOne) {
    const struct {
        const char* what;
        int32_t claimed1, claimed2, progress;
        int32_t shown;
        // The bar's value stops at its maximum: with 9 points on the second step it reads 5 of 5.
        float max, value;
        // 0 is not reached yet, 1 is claimable and 2 is collected.
        int status;
    } cases[] = {
        {"nothing done", 0, 0, 0, 5471, 1, 0, 0},
        {"first step reached", 0, 0, 3, 5471, 1, 1, 1},
        {"first step claimed", 1, 0, 3, 5472, 5, 3, 0},
        {"all collected", 1, 1, 9, 5472, 5, 5, 2},
    };
    UISeasonChallengePanel* window = Show();
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counts are set in each case, so nothing carries over from the case before.
        Rebates().m_RebateCounts[5471] = c.claimed1;
        Rebates().m_RebateCounts[5472] = c.claimed2;
        Progress(KindOf(547), c.progress);
        EXPECT_EQ(UISeasonChallengePanel::CurrentStep(547), c.shown);
        // The counts were changed without an event, so the tap is what redraws the rows.
        // CurrentStep needs no such help, as it reads the data when called.
        Tap(kView + "tabChallenge");
        const auto& order = window->_challengeGroupIdList;
        // The row has to be looked up because claimability moves it: with nothing done 547 stands
        // at index 3, after 544, 545 and 546, and once its first step is reached it leads the
        // list.
        const int row =
            static_cast<int>(std::find(order.begin(), order.end(), 547) - order.begin());
        const std::string path = Row("itemList0", row);
        EXPECT_EQ(Page(path, "status"), c.status);
        auto* bar =
            dynamic_cast<platform::ui::ProgressBar*>(m_Harness.Driver().Find(path + ".Bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->max(), c.max);
        EXPECT_EQ(bar->value(), c.value);
    }
}

TEST_F(SeasonChallengeTest, TheTitleNamesTheSeasonCard) {
    ASSERT_NE(Show(), nullptr);
    const std::string card = UISeasonChallengePanel::SeasonCardName();
    // With an empty name the title check below could pass without naming any card.
    ASSERT_FALSE(card.empty());
    EXPECT_EQ(Text(Row("itemList0", 0) + ".title"), "与" + card + "一起完成赛季挑战");
}

// 5511 is already claimed, so it falls behind 5512 although its id is lower.
TEST_F(SeasonChallengeTest, ScoreRewardsListClaimableOnesFirst) {
    Claimed(5511);
    Progress(satSeasonChallegeScore, 300);
    UISeasonChallengePanel* window = Show();
    ASSERT_NE(window, nullptr);
    Tap(kView + "tabAchievement");
    EXPECT_EQ(window->_rebateIdList, (std::vector<int32_t>{5512, 5511}));
    EXPECT_EQ(Text(kView + "achievementValue"), "300");
    EXPECT_EQ(Text(Row("itemList1", 0) + ".ptsValue"), "300");
    EXPECT_EQ(Page(Row("itemList1", 0), "status"), 1);
    EXPECT_EQ(Page(Row("itemList1", 1), "status"), 2);
}

// The two gifts are tracked apart: buying the 998 one turns only its own page to 1, and the second
// button must still send the 328 package.
TEST_F(SeasonChallengeTest, AGiftBoughtOutTurnsItsPageAndTheOtherIsStillBought) {
    Bought(RebateData::SEASON_CHALLENGE_998_REDEEM_ID);
    ASSERT_NE(Show(), nullptr);
    Tap(kView + "tabGift");
    EXPECT_EQ(Page(kView + "giftSub", "buy998"), 1);
    EXPECT_EQ(Page(kView + "giftSub", "buy328"), 0);
    EXPECT_GT(m_Harness.Driver().NumItems(kView + "giftSub.items2"), 0);
    Requests(c2s_request_redeem);
    Tap(kView + "giftSub.buyBtn2");
    // The id in a redeem request comes after four leading bytes, hence the 4.
    EXPECT_EQ(SentIds(c2s_request_redeem, 4),
              (std::vector<int32_t>{RebateData::SEASON_CHALLENGE_328_REDEEM_ID}));
}

// Exchange 5531 has period index 0 and is listed in every period, while 5532 and 5533 appear only
// in periods 1 and 2. Period 3 has no row of its own and is left with 5531 alone.
TEST_F(SeasonChallengeTest, ExchangeRowsAreThoseOfTheCurrentPeriodIndexOrOfNone) {
    const struct {
        int32_t recurIndex;
        std::vector<int32_t> listed;
    } cases[] = {
        {1, {5531, 5532}},
        {2, {5531, 5533}},
        {3, {5531}},
    };
    UISeasonChallengePanel* window = Show();
    ASSERT_NE(window, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recurIndex);
        // Changed while the window is open, so the tab tap must read the index afresh.
        m_Harness.GetWorld().m_RecurActivityIndex = c.recurIndex;
        Tap(kView + "tabExchange");
        EXPECT_EQ(window->_rebateIdList, c.listed);
        EXPECT_EQ(m_Harness.Driver().NumItems(kView + "itemList4"),
                  static_cast<int>(c.listed.size()));
    }
}

// The price is 50, so 49 and 50 coins are the two sides of the limit: one short is red, the exact
// amount is white. The colour is only a hint, and the row opens the confirmation either way.
TEST_F(SeasonChallengeTest, AnUnaffordableExchangeIsPricedInRedAndStillOpensTheConfirmation) {
    constexpr int32_t kCoin = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSeasonCoin);
    const struct {
        int32_t coins;
        uint32_t colour;
    } cases[] = {{49, 0xFF0000}, {50, 0xFFFFFF}};
    m_Harness.GetWorld().m_RecurActivityIndex = 1;
    ASSERT_NE(Show(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        m_Harness.SetCurrency(kCoin, c.coins);
        Tap(kView + "tabExchange");
        EXPECT_EQ(Text(kView + "currencyValue"), std::to_string(c.coins));
        const std::string row = Row("itemList4", 0);
        auto* price =
            dynamic_cast<platform::ui::TextField*>(m_Harness.Driver().Find(row + ".price"));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(Text(row + ".price"), "50");
        EXPECT_EQ(price->color(), c.colour);
        Tap(row);
        ASSERT_TRUE(Shown(UI_WND::WT_ShopConfirmPanel));
        const UIBasePanel* confirm = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ShopConfirmPanel);
        // The first parameter 1 stands for a reward, and the second is that reward's id.
        EXPECT_EQ(confirm->m_ShowParam1, 1);
        EXPECT_EQ(confirm->m_ShowParam2, 5531);
        // Hidden again so that the next case's check sees a confirmation opened by its own tap.
        m_Harness.Hide(UI_WND::WT_ShopConfirmPanel);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(SeasonChallengeTest, HidingRedrawsTheSeasonRoadsDotOnlyWhenTheRoadExists) {
    OpenFeature();
    // Taken out of the way, or it would keep the dot lit after 5441 is claimed.
    Claimed(5521);  // the free top-up reward, claimable from the start
    ASSERT_NE(Show(), nullptr);
    Progress(KindOf(544), 1);  // claimable, and no event tells anyone
    Close();
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_RankSeasonMain), nullptr)
        << "hiding never makes the road";

    // The road is opened after the progress was made, so it draws its dot lit from the start.
    m_Harness.Open(UI_WND::WT_RankSeasonMain);
    m_Harness.Advance(0.5f);
    auto* road = m_Harness.Window<UIRankSeasonMain>(UI_WND::WT_RankSeasonMain);
    ASSERT_NE(road, nullptr);
    ASSERT_NE(road->_sjtzBtnRed, nullptr);
    EXPECT_TRUE(road->_sjtzBtnRed->visible());
    ASSERT_NE(Show(), nullptr);
    Claimed(5441);  // claimed meanwhile, again without an event
    // Time alone must not redraw the dot. It stays lit here although nothing is claimable any
    // more, which proves that the hide below is what turns it off.
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(road->_sjtzBtnRed->visible());
    Close();
    EXPECT_FALSE(road->_sjtzBtnRed->visible());
}

// The second round shows that the first hide really returned what it took: a lost handle would
// leave the pool count wrong, and a lost texture reference would make the count 2.
TEST_F(SeasonChallengeTest, EachShowTakesItsOwnModelAndTextureAndGivesThemBack) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Read before the show, as showing the window takes a handle out of the pool.
        const int32_t pooled = ZvObjectPool<EngineObj>::GetCount();
        UISeasonChallengePanel* window = Show();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->_modelObj, nullptr);
        // In the first round the pool may still be empty, so the count says nothing about reuse.
        if (round > 0) {
            // The handle given back on the first hide is taken from the pool again.
            ASSERT_GT(pooled, 0);
            EXPECT_EQ(ZvObjectPool<EngineObj>::GetCount(), pooled - 1);
        }
        // The model is not in its holder at once, so the test runs on until it arrives.
        EXPECT_TRUE(m_Harness.RunUntil([&] { return window->_model->Holder() != nullptr; }));
        EXPECT_EQ(TextureRefs(UISeasonChallengePanel::_BG_RES_ID), 1);
        Close();
        EXPECT_EQ(window->_modelObj, nullptr) << "the handle is forgotten once returned";
        EXPECT_EQ(window->_model->Holder(), nullptr);
        EXPECT_EQ(TextureRefs(UISeasonChallengePanel::_BG_RES_ID), 0);
    }
}

}  // namespace
