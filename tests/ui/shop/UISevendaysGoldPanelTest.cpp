// The seven-day gold card over one day written into groups 118 and 119: a free reward and a paid
// one unlocked by package 89, the paid one a choice of two copies of a card of the present's
// quality. Reward states, the locks, the card choice and the claims.
#include "ui/shop/UISevendaysGoldPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kList = "WT_SevendaysGoldPanel.n20";
// These ids belong to rows that SetUp writes: 9181 and 9191 are the rewards of groups 118 and 119,
// and 9116 is the present whose card is chosen.
constexpr int32_t kFree = 9181;
constexpr int32_t kPaid = 9191;
constexpr int32_t kGoldCard = 89;
constexpr int32_t kChoice = 9116;

// Both rewards are reached from the start, so whatever still separates them in a test comes from
// the purchase or from the card choice.
class SevendaysGoldTest : public zvtest::BenefitWindowTest {
protected:
    void SetUp() override {
        BenefitWindowTest::SetUp();
        // The present has no fixed contents: it gives two copies of a card of quality 3 that the
        // player picks.
        PutPresent(kChoice, {}, 2, 3);
        PutRebate(kFree, 118, 101, satTotalLoginDay, 0, 1);
        // The package named here is what locks the reward. The free one above passes 0 and so has
        // no lock.
        PutRebate(kPaid, 119, kChoice, satTotalLoginDay, kGoldCard, 1);
        SetRebateGroup(118, {kFree});
        SetRebateGroup(119, {kPaid});
        Progress(satTotalLoginDay, 1);
    }
    UISevendaysGoldPanel* Show() {
        return Open<UISevendaysGoldPanel>(UI_WND::WT_SevendaysGoldPanel);
    }
    // Each group holds one reward, so the single day is always row 0.
    std::string Row() { return RowPath(kList, 0); }
    // A hidden panel can still be found in the window manager, so it counts only while it is
    // shown. Null therefore means that no box is open.
    const UIBasePanel* AwardsBox() {
        return Shown(UI_WND::WT_AwardsBoxPanel)
                   ? m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel)
                   : nullptr;
    }
};

// The login day is reached on both sides, yet only the free one is claimable (state 1). The paid
// side stays at 0 for want of the package.
TEST_F(SevendaysGoldTest, BeforeTheGoldCardIsBoughtThePaidSideIsLockedAndAChoiceIsOnlyPreviewed) {
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Page("WT_SevendaysGoldPanel", "buyBtn"), 0);
    EXPECT_TRUE(Visible(Row() + ".lockIcon"));
    EXPECT_EQ(Page(Row() + ".itemL", "state"), 1);
    EXPECT_EQ(Page(Row() + ".itemR", "state"), 0);
    EXPECT_EQ(Page(Row(), "achieve"), 0);

    Tap(Row() + ".itemR");
    const UIBasePanel* box = AwardsBox();
    ASSERT_NE(box, nullptr) << "the choice is previewed";
    EXPECT_EQ(box->m_ShowParam1, 3);
    EXPECT_EQ(box->m_ShowParam2, kChoice);
    // Tapping the locked side may open the box but must not send a claim.
    EXPECT_TRUE(Requests(c2s_request_rebate_present).empty());
    // The box is closed before the rows underneath are tapped again.
    m_Harness.Hide(UI_WND::WT_AwardsBoxPanel);
    m_Harness.Advance(0.5f);

    Tap(Row() + ".itemL");
    EXPECT_EQ(SentIds(c2s_request_rebate_present), (std::vector<int32_t>{kFree}));
    Tap("WT_SevendaysGoldPanel.buyBtn");
    EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{kGoldCard}));
}

// Buying the card unlocks the paid reward but does not settle which card it gives. The first tap
// therefore asks for the choice, and only a tap after the choice sends the claim.
TEST_F(SevendaysGoldTest, OnceBoughtAReachedPaidRewardIsClaimedAfterItsCardIsChosen) {
    Bought(kGoldCard);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Page("WT_SevendaysGoldPanel", "buyBtn"), 1);
    EXPECT_FALSE(Visible(Row() + ".lockIcon"));
    EXPECT_EQ(Page(Row() + ".itemR", "state"), 1);

    Tap(Row() + ".itemR");
    ASSERT_NE(AwardsBox(), nullptr) << "no card chosen yet: the box to choose it";
    EXPECT_TRUE(Requests(c2s_request_rebate_present).empty());
    // With the box gone, the null check after the second tap proves that the tap did not open it
    // again.
    m_Harness.Hide(UI_WND::WT_AwardsBoxPanel);
    m_Harness.Advance(0.5f);

    // Stands in for the server's sync of the choice. Writing the card alone tells no one, so the
    // event is fired after it.
    Rebates().m_SelectCardIDs[kChoice] = 3;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPresentSelectCard, kChoice);
    m_Harness.Advance(0.1f);
    Tap(Row() + ".itemR");
    EXPECT_EQ(AwardsBox(), nullptr);
    EXPECT_EQ(SentIds(c2s_request_rebate_present), (std::vector<int32_t>{kPaid}));
}

// Card 0 means that none is chosen: no icon, no name, and the add mark is shown. The last two
// cases use the same card with presents of quality 3 and 2, so the changed background shows that
// it follows the present and not the card.
TEST_F(SevendaysGoldTest, AChosenCardShowsItsIconAndNameWithTheCountOnTheQualitysBackground) {
    struct Case {
        int32_t card;
        int32_t quality;
        std::string icon;
        std::string name;
        bool add;
        std::string bg;
    };
    const ConfigManager& config = *ConfigManager::Inst;
    // Card 3 has to exist in the bundled tables, since its icon and name are read without a
    // further check.
    const CardSetting* card3 = Tables().GetCardSetting(3);
    for (const Case& c : {
             Case{0, 3, "", "", true, "ui://common/i_itembg_passport3"},
             Case{3, 3, "ui://avatar/" + config.GetCardIcon(card3, 0),
                  config.GetCardName(card3, 0) + "X2", false, "ui://common/i_itembg_passport3"},
             Case{3, 2, "ui://avatar/" + config.GetCardIcon(card3, 0),
                  config.GetCardName(card3, 0) + "X2", false, "ui://common/i_itembg_passport2"},
         }) {
        SCOPED_TRACE(c.card);
        // The count of 2 is where the "X2" after the card's name comes from.
        PutPresent(kChoice, {}, 2, c.quality);
        Rebates().m_SelectCardIDs[kChoice] = c.card;
        UISevendaysGoldPanel* window = Show();
        ASSERT_NE(window, nullptr);
        // The window stays open from one case to the next and no event is fired, so the redraw is
        // asked for directly.
        window->RefreshPanel();
        EXPECT_EQ(m_Harness.Driver().Url(Row() + ".itemR.item"), c.icon);
        EXPECT_EQ(Text(Row() + ".itemR.itemName"), c.name);
        EXPECT_EQ(Visible(Row() + ".addImg"), c.add);
        EXPECT_TRUE(Visible(Row() + ".changeBtn"));
        EXPECT_EQ(m_Harness.Driver().Url(Row() + ".itemR.itembg"), c.bg);
    }
    // Card 3 is still chosen from the last case: the change button opens the box even when a
    // choice has been made.
    Tap(Row() + ".changeBtn");
    ASSERT_NE(AwardsBox(), nullptr);
    EXPECT_EQ(AwardsBox()->m_ShowParam2, kChoice);
}

// The reference belongs to the show, not to the drawing. Loading on each redraw would raise the
// count with every sync, while a single hide gives back only one.
TEST_F(SevendaysGoldTest, TheHeaderTextureIsHeldOncePerShowAndGivenBackOnce) {
    UISevendaysGoldPanel* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextureRefs(UISevendaysGoldPanel::SEVENDAYS_TOP_BG), 1);
    // Each of these syncs may redraw the open window, so all three are fired before the count is
    // read.
    for (const int32_t evt : {EVENT_TYPE_N_OnSyncRedeemInfo, EVENT_TYPE_N_OnSyncRebateInfo,
                              EVENT_TYPE_N_OnSyncPresentSelectCard}) {
        m_Harness.Fire(evt, kChoice);
    }
    m_Harness.Advance(0.1f);
    EXPECT_EQ(TextureRefs(UISevendaysGoldPanel::SEVENDAYS_TOP_BG), 1) << "redraws load nothing";
    m_Harness.Hide(UI_WND::WT_SevendaysGoldPanel);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(TextureRefs(UISevendaysGoldPanel::SEVENDAYS_TOP_BG), 0);
    // The same panel object is shown again, which is why the pointer stays good for the calls
    // below.
    ASSERT_EQ(Show(), window);
    EXPECT_EQ(TextureRefs(UISevendaysGoldPanel::SEVENDAYS_TOP_BG), 1);
    m_Harness.Hide(UI_WND::WT_SevendaysGoldPanel);
    m_Harness.Advance(0.5f);
    // The hide has already returned the texture, so destroying the panel must find nothing left to
    // return. The pointer is not used after this.
    window->Destory();
    m_Harness.Advance(0.1f);
    EXPECT_EQ(TextureRefs(UISevendaysGoldPanel::SEVENDAYS_TOP_BG), 0) << "not given back twice";
}

}  // namespace
