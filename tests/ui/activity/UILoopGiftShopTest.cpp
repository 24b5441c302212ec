// The rotating event's gift boxes and coin shop on the bundled rows: the boxes and goods of the
// current period kind only, the row styles, the limit and sold-out states, the card choice a box
// needs before it is bought, the purchase confirmation, and a period rolling over while shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "net/NetProtocol.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/ui/activity/LoopEventTestSupport.h"
#include "ui/activity/UILoopGiftPanel.h"
#include "ui/activity/UILoopShopWnd.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kGift = "WT_LoopGiftPanel";
constexpr const char* kShop = "WT_LoopShopWnd";
// The bundled boxes: 221 (kind 1, a card of choice, limit 2), 222 (kind 1, no limit) and 223
// (kind 2); the goods: 1231 (kind 1, limit 1), 1232 (kind 1, no limit), 1233 (kind 2), 1234
// (kind 1, not offered), 1235 and 1236 (kind 3, limits 0 and -1).
constexpr int32_t kChoiceBox = 221;
// Box 221 gives this present. The chosen card is stored under the present's id, not the box's, and
// the card window is opened with it too.
constexpr int32_t kChoicePresent = 2201;

class LoopGiftShopTest : public zvtest::LoopEventTest {
protected:
    RebateData& Rebate() { return m_Harness.Data().m_Rebate; }
    // Rows count from 0 and follow the order of the panel's _showRedeemList; ShopRow does the same
    // for the shop's _rebateIDList.
    std::string GiftRow(int index) { return RowPath(std::string(kGift) + ".boxList", index); }
    std::string ShopRow(int index) { return RowPath(std::string(kShop) + ".goodsList", index); }
};

TEST_F(LoopGiftShopTest, TheGiftsListOnlyTheCurrentKindsBoxes) {
    // Period 3 is a kind without boxes and leaves the list empty. Period 5 starts the cycle of
    // four again and shows the boxes of period 1.
    const struct {
        int32_t period;
        std::vector<int32_t> boxes;
    } cases[] = {{1, {221, 222}}, {2, {223}}, {3, {}}, {5, {221, 222}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        SetPeriod(c.period);
        UILoopGiftPanel* gifts = Show<UILoopGiftPanel>(UI_WND::WT_LoopGiftPanel);
        EXPECT_EQ(gifts->_showRedeemList, c.boxes);
        // The style page counts kinds from 0: period 3 gives 2, and period 5 gives (5 - 1) % 4 =
        // 0.
        EXPECT_EQ(m_Harness.Driver().Page(kGift, "loopIndex"), (c.period - 1) % 4);
        // Closing here makes each case start from a fresh show under its own period.
        Close(UI_WND::WT_LoopGiftPanel);
    }
}

TEST_F(LoopGiftShopTest, BoxRowsShowTheirStyleLimitAndPrice) {
    SetPeriod(1);
    // The count is in the store before the show, so the first drawing already reads one of two
    // bought.
    Rebate().m_RedeemCounts[kChoiceBox] = 1;
    UILoopGiftPanel* gifts = Show<UILoopGiftPanel>(UI_WND::WT_LoopGiftPanel);
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(GiftRow(0) + ".limit"), "限购 1/2");
    EXPECT_EQ(d.Text(GiftRow(1) + ".limit"), "") << "box 222 has no limit";
    EXPECT_EQ(d.Text(GiftRow(1) + ".BuyBtn.title"), "6元");
    EXPECT_FALSE(d.Find(GiftRow(1) + ".BuyBtn")->grayed());

    Rebate().m_RedeemCounts[kChoiceBox] = 2;
    // The event carries the box whose count changed, and the row is redrawn while the panel stays
    // open. At 2 of 2 the sold-out text takes the place of the price and the button greys.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRedeemInfo, kChoiceBox);
    EXPECT_EQ(d.Text(GiftRow(0) + ".BuyBtn.title"), "已售罄");
    EXPECT_TRUE(d.Find(GiftRow(0) + ".BuyBtn")->grayed());

    // From the fourth row on every box takes the last style.
    gifts->_showRedeemList = {221, 222, 221, 222, 221};
    // The bundled kinds offer at most two boxes, too few to reach the fourth style, so the list is
    // filled by hand with repeated boxes and drawn directly.
    gifts->RefreshList();
    // The style is the row index capped at 3, whatever box the row holds: row 3 and row 4 both
    // take style 3.
    for (const auto& [index, style] : {std::pair{0, 0}, {2, 2}, {3, 3}, {4, 3}}) {
        EXPECT_EQ(d.Page(GiftRow(index), "type"), style) << index;
    }
}

TEST_F(LoopGiftShopTest, ABoxOfChoiceNeedsItsCardBeforeItIsBought) {
    SetPeriod(1);
    Show<UILoopGiftPanel>(UI_WND::WT_LoopGiftPanel);
    platform::ui::TestDriver& d = m_Harness.Driver();
    // Page 0 of "choose" means that no card is stored for the present yet.
    EXPECT_EQ(d.Page(GiftRow(0), "choose"), 0);

    // Without a card the click ends in a notice, and no redeem request goes out.
    Click(GiftRow(0) + ".BuyBtn");
    EXPECT_EQ(LastNotice(), "请先选择卡牌");
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_redeem).empty());

    Click(GiftRow(0) + ".ChooseBtn");
    EXPECT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));
    EXPECT_EQ(ShownP1(UI_WND::WT_AwardsBoxPanel), 3);
    EXPECT_EQ(ShownP2(UI_WND::WT_AwardsBoxPanel), kChoicePresent);
    Close(UI_WND::WT_AwardsBoxPanel);

    // The choice is put into the store as a sync would leave it. The event then names the present,
    // and the row redraws with the card's icon.
    Rebate().m_SelectCardIDs[kChoicePresent] = 4;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPresentSelectCard, kChoicePresent);
    EXPECT_EQ(d.Page(GiftRow(0), "choose"), 1);
    EXPECT_EQ(d.Url(GiftRow(0) + ".Item2.icon"),
              UICommonFun::GetDropIcon(static_cast<int32_t>(LogicDef::DROP_TYPE::dtCard), 4));
    // Once a card is chosen its icon opens the same window for the same present.
    Click(GiftRow(0) + ".Item2");
    EXPECT_EQ(ShownP2(UI_WND::WT_AwardsBoxPanel), kChoicePresent) << "the card is changed there";
}

TEST_F(LoopGiftShopTest, TheBoxAsksForACardByItsChoiceFlagAloneNotByTheCardCount) {
    // The second case has a card count of 0 and is still refused, the third has a count of 3 and
    // goes through, so the flag alone decides. The order matters as well: the sent messages add up
    // over the cases, and the refused ones expect none so far.
    const struct {
        int32_t canSelectAll, cardCount;
        bool refused;
    } cases[] = {{1, 3, true}, {1, 0, true}, {0, 3, false}};
    // This host stays in place for the whole test, as the last case expects its purchase to go
    // out.
    zvtest::FixedSdkHost purchasesOn;
    SetPeriod(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.canSelectAll) + " " + std::to_string(c.cardCount));
        // The row is changed in the table itself before the panel is shown, and no card is stored
        // for the present in any of the cases.
        PresentSetting* present = Tables().m_PresentSettings.Find(kChoicePresent);
        ASSERT_NE(present, nullptr);
        present->canselectallcard = c.canSelectAll;
        present->selectcardcount = c.cardCount;
        Show<UILoopGiftPanel>(UI_WND::WT_LoopGiftPanel);
        // Notices add up over the cases, so the count is taken just before the click and only the
        // click's own notice is measured.
        const std::size_t notices = m_Harness.Notices().size();

        Click(GiftRow(0) + ".BuyBtn");
        if (c.refused) {
            EXPECT_EQ(m_Harness.Notices().size(), notices + 1);
            EXPECT_EQ(LastNotice(), "请先选择卡牌");
            EXPECT_TRUE(m_Harness.SentBodies(c2s_request_redeem).empty());
        } else {
            EXPECT_EQ(m_Harness.Notices().size(), notices);
            // The box id is the fifth byte of the request; 221 fits into a single byte and the
            // bytes around it are zero.
            EXPECT_EQ(m_Harness.SentBodies(c2s_request_redeem),
                      (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0, kChoiceBox, 0, 0}}));
        }
        Close(UI_WND::WT_LoopGiftPanel);
    }
}

TEST_F(LoopGiftShopTest, TheShopListsTheKindsOfferedGoodsWithItsCoin) {
    const struct {
        int32_t period;
        std::vector<int32_t> goods;
        int32_t coin;
    } cases[] = {{1, {1231, 1232}, 10}, {2, {1233}, 11}, {3, {1235, 1236}, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        SetPeriod(c.period);
        // Each coin gets its own amount, 100, 110 and 120, so a window reading another period's
        // coin would show a different number.
        m_Harness.SetCurrency(c.coin, c.coin * 10);
        UILoopShopWnd* shop = Show<UILoopShopWnd>(UI_WND::WT_LoopShopWnd);
        // Good 1234 is of kind 1 as well but is missing from the first list because it is not
        // offered.
        EXPECT_EQ(shop->_rebateIDList, c.goods);
        EXPECT_EQ(m_Harness.Driver().Text(std::string(kShop) + ".currencyValue"),
                  std::to_string(c.coin * 10));
        EXPECT_EQ(m_Harness.Driver().Page(kShop, "loopIndex"), c.period - 1);
        // The rows carry a style control of their own, which has to agree with the window's.
        EXPECT_EQ(m_Harness.Driver().Page(ShopRow(0), "loopIndex"), c.period - 1);
        Close(UI_WND::WT_LoopShopWnd);
    }
}

TEST_F(LoopGiftShopTest, OnlyAReachedPositiveLimitSellsOutAndEveryRowOpensTheConfirmation) {
    // Good 1231 has a limit of 1 and sells out at one claim. The other goods are claimed 9 times
    // and stay open, since no limit, a limit of 0 and a limit of -1 all count as unlimited.
    const struct {
        int32_t period, good, claimed, state;
    } cases[] = {
        {1, 1231, 0, 0}, {1, 1231, 1, 1}, {1, 1232, 9, 0}, {3, 1235, 9, 0}, {3, 1236, 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.good) + " claimed " + std::to_string(c.claimed));
        SetPeriod(c.period);
        Rebate().m_RebateCounts[c.good] = c.claimed;
        UILoopShopWnd* shop = Show<UILoopShopWnd>(UI_WND::WT_LoopShopWnd);
        // The row is found through the list the window built, so the test does not depend on the
        // order of the goods: 1236 sits in row 1 of period 3. The check below keeps the end
        // iterator from being turned into a row.
        const auto at = std::find(shop->_rebateIDList.begin(), shop->_rebateIDList.end(), c.good);
        ASSERT_NE(at, shop->_rebateIDList.end());
        const std::string row = ShopRow(static_cast<int>(at - shop->_rebateIDList.begin()));
        EXPECT_EQ(m_Harness.Driver().Page(row, "state"), c.state);

        // The click goes to the row itself, sold out or not, and the confirmation receives the
        // good's id as its second parameter.
        Click(row);
        EXPECT_TRUE(Shown(UI_WND::WT_ShopConfirmPanel));
        EXPECT_EQ(ShownP1(UI_WND::WT_ShopConfirmPanel), 1);
        EXPECT_EQ(ShownP2(UI_WND::WT_ShopConfirmPanel), c.good);
        // The confirmation is closed in each case; left open, it would satisfy the next case's
        // check before its click had any effect.
        Close(UI_WND::WT_ShopConfirmPanel);
        Close(UI_WND::WT_LoopShopWnd);
    }
}

TEST_F(LoopGiftShopTest, APeriodRollingOverWhileShownBringsTheNewPeriodsGoodsAndBoxes) {
    SetPeriod(1);
    // Both coins are filled before the show, so the switch from coin 10 to coin 11 is seen as 100
    // turning into 200.
    m_Harness.SetCurrency(10, 100);
    m_Harness.SetCurrency(11, 200);
    UILoopShopWnd* shop = Show<UILoopShopWnd>(UI_WND::WT_LoopShopWnd);
    // Both windows are open together, so the single event below has to reach each of them.
    UILoopGiftPanel* gifts = Show<UILoopGiftPanel>(UI_WND::WT_LoopGiftPanel);
    EXPECT_EQ(m_Harness.Driver().Text(std::string(kShop) + ".currencyValue"), "100");

    SetPeriod(2);
    m_Harness.Fire(EVENT_TYPE_W_OnRecurActivityTimeChange);

    // The pointers from before the event are read again without another show: the windows stay
    // open and rebuild their lists in place.
    EXPECT_EQ(shop->_rebateIDList, (std::vector<int32_t>{1233}));
    EXPECT_EQ(m_Harness.Driver().Text(std::string(kShop) + ".currencyValue"), "200");
    EXPECT_EQ(m_Harness.Driver().Page(kShop, "loopIndex"), 1);
    EXPECT_EQ(gifts->_showRedeemList, (std::vector<int32_t>{223}));
}

}  // namespace
