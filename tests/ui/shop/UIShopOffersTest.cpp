// The shop's cup pass and fund tabs, the purchase confirmation, the activity currency shops, the
// ad-free offer and the shop's pictures, over the bundled tables and game server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/shop/ShopTestSupport.h"
#include "ui/shop/UIActivityShopPanel.h"
#include "ui/shop/UINoAdsPopupPanel.h"
#include "ui/shop/UIShopConfirmPanel.h"
#include "ui/shop/UIShopPanel.h"
#include "ui/shop/UIShopTab1.h"
#include "ui/shop/UIShopTab2.h"
#include "ui/shop/UIShopTab3.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

// Price colours: white when the player can pay, red when not.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

// Drives the shop's windows through the harness. Balances, purchases and claims are mostly written
// straight into the client's data, then shown by opening a window or firing the matching sync
// event.
class ShopOffersTest : public zvtest::ShopWindowTest {
protected:
    void SetUp() override {
        zvtest::ShopWindowTest::SetUp();
        m_Sdk.m_Redeem = true;
    }
    UIShopPanel* OpenTab(int32_t p1) { return Open<UIShopPanel>(UI_WND::WT_ShopPanel, p1); }
    // A failed assertion here leaves only this helper, not the test that called it.
    void SetCups(int32_t cups) {
        Player* player = World::Current()->GetClientPlayer();
        ASSERT_NE(player, nullptr);
        player->m_Cup = cups;
    }
    const platform::ui::Object* Row(const std::string& list, int index) {
        return m_Harness.Driver().Find(list, index);
    }
    // Gives null when the path leads to nothing or to something other than a button. The callers
    // use the result at once, so the window must be open and the path must be right.
    const platform::ui::Button* Button(const std::string& path) {
        return dynamic_cast<const platform::ui::Button*>(m_Harness.Driver().Find(path));
    }
};

TEST_F(ShopOffersTest, TheCupPassBarReachesTheLastStepTheCupsHaveAndGroup111FollowsGroup110) {
    // The bar goes by whole rows, not in proportion: 150 cups reach row one and give 220 - 4 =
    // 216, and 600 reach row three and give 660 - 4 = 656. With 120 cups no step is reached and
    // the bar stands at 25, where a proportional one would be at 176.
    struct Bar {
        int32_t cups;
        float value;
    };
    // Group 110's free steps need 150, 300 and 600 cups: three rows of 220.
    for (const Bar bar : {Bar{120, 25.0f}, Bar{150, 216.0f}, Bar{600, 3 * 220.0f - 4}}) {
        SetCups(bar.cups);
        UIShopPanel* shop = OpenTab(UIShopPanel::cupFund);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->_tab1->_curShowGroupID, UIShopTab1::FIRST_GROUP);
        EXPECT_EQ(shop->_tab1->_itemList->numItems(), 3);
        EXPECT_EQ(shop->_tab1->_bar->max(), 3 * 220.0f);
        EXPECT_EQ(shop->_tab1->_bar->value(), bar.value) << bar.cups;
        // Closed so that the next opening draws the bar for the new cups.
        Close(UI_WND::WT_ShopPanel);
    }
    // The pass not bought: every row locked, a premium slot asks to buy the pass.
    UIShopPanel* shop = OpenTab(UIShopPanel::cupFund);
    // Page 1 means that the pass is still to be bought and 0 that it is owned, the reverse of the
    // fund tab's button pages.
    EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tab1", "btnState"), 1);
    EXPECT_TRUE(zvtest::RowVisible(Row("WT_ShopPanel.tab1.listSub.itemList", 0), "lock"));

    // Collecting everything in group 110 is what lets the tab move on to group 111.
    for (const int32_t id : *ConfigManager::Inst->GetRebateGroup(UIShopTab1::FIRST_GROUP)) {
        Rebate().m_RebateCounts[id] = 1;
    }
    // Package 1101 is the pass. It is written before the event, so one redraw picks up both the
    // purchase and the claims.
    Rebate().m_RedeemCounts[1101] = 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo);
    EXPECT_EQ(shop->_tab1->_curShowGroupID, UIShopTab1::SECOND_GROUP);
    EXPECT_EQ(shop->_tab1->_itemList->numItems(), 1);
    EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tab1", "btnState"), 0);
    EXPECT_FALSE(zvtest::RowVisible(Row("WT_ShopPanel.tab1.listSub.itemList", 0), "lock"));
}

// A fund reward needs two things: its tier's package and enough login days. The two tiers are sold
// apart, so buying the left one must leave the right one's lock in place.
TEST_F(ShopOffersTest, AFundTierUnlocksByItsPurchaseAndItsRowsClaimByLoginDays) {
    UIShopPanel* shop = OpenTab(UIShopPanel::goldFund);
    ASSERT_NE(shop, nullptr);
    const std::string list = "WT_ShopPanel.tabFund.listSub.itemList";
    EXPECT_EQ(shop->_tabFund->_tabList->numItems(), 3) << "as long as the longer tier";
    EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tabFund", "buyBtn30"), 0);
    EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tabFund", "buyBtn98"), 0);
    EXPECT_TRUE(zvtest::RowVisible(Row(list, 0), "lock1"));

    // The left fund bought; one login day so far.
    Rebate().m_RedeemCounts[1201] = 1;
    Rebate().m_AchieveCounts[satTotalLoginDay] = 1;
    // The counts above were written without telling the open window, and this event makes it
    // redraw its locks and buttons.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRedeemInfo);
    EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tabFund", "buyBtn30"), 1);
    EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tabFund", "buyBtn98"), 0);
    EXPECT_FALSE(zvtest::RowVisible(Row(list, 0), "lock1"));
    EXPECT_TRUE(zvtest::RowVisible(Row(list, 0), "lock2"));
    // State 0 is locked or not reached, 1 is claimable and 2 is collected.
    EXPECT_EQ(shop->_tabFund->GetRebateState(12001), 1) << "day 1 reached";
    EXPECT_EQ(shop->_tabFund->GetRebateState(12002), 0) << "day 2 not yet";
    EXPECT_EQ(shop->_tabFund->GetRebateState(12101), 0) << "the right fund is not bought";
    // No event follows, because GetRebateState reads the counts at the moment it is called.
    Rebate().m_RebateCounts[12001] = 1;
    EXPECT_EQ(shop->_tabFund->GetRebateState(12001), 2);

    // An unlocked tier's buy button does nothing; a locked one buys its fund.
    Click("WT_ShopPanel.tabFund.buyExtraBtn30");
    EXPECT_TRUE(Bodies(c2s_request_redeem).empty());
    Click("WT_ShopPanel.tabFund.buyExtraBtn98");
    ASSERT_EQ(Bodies(c2s_request_redeem).size(), 1u);
    // The package id is sent low byte first after four bytes: b2 04 is 0x04b2, or 1202, the right
    // fund.
    EXPECT_EQ(Bodies(c2s_request_redeem)[0], (std::vector<uint8_t>{0, 0, 0, 0, 0xb2, 0x04, 0}));
}

// The pack cannot be bought in any of the three cases, each time for a different reason. Only the
// one already bought is unlocked, so the lock must go by the purchase count: "cannot be bought"
// alone must not be read as "bought".
TEST_F(ShopOffersTest, AFundTierThatCannotBeBoughtStaysLockedUnlessItsPackWasBought) {
    struct Case {
        const char* name;
        int32_t bought;
        // The pack's sale starts this many days after the role's creation; 0: always on sale.
        int32_t openDay;
        // The pack the right tier's rewards point at: 1202, or one without a row.
        int32_t pack;
        bool unlocked;
    };
    const Case cases[] = {
        {"bought up", 1, 0, 1202, true},
        {"not on sale yet", 0, 3, 1202, false},
        {"no package row", 0, 0, 1299, false},
    };
    ConfigExport& tables = *ConfigManager::Inst->m_Configs;
    // Day 1 is reached in every case, so the reward's state hangs on the lock alone.
    Rebate().m_AchieveCounts[satTotalLoginDay] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedeemSetting* row = tables.m_RedeemSettings.Find(1202);
        ASSERT_NE(row, nullptr);
        // The table row is changed in place and outlives the case, so every case writes both
        // fields, back to 0 where the pack has no sale window.
        row->openday = c.openDay;
        row->lastday = c.openDay > 0 ? 7 : 0;
        // Points every reward of the right tier at the case's package. 1299 has no row, which
        // tests a lookup that finds nothing.
        for (const int32_t id : *ConfigManager::Inst->GetRebateGroup(UIShopTab3::RIGHT_GROUP)) {
            tables.m_RebateSettings.Find(id)->achieveparam = c.pack;
        }
        Rebate().m_RedeemCounts[1202] = c.bought;
        EXPECT_FALSE(Rebate().CanRedeem(c.pack, false)) << "in no case can the pack be bought";

        UIShopPanel* shop = OpenTab(UIShopPanel::goldFund);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(m_Harness.Driver().Page("WT_ShopPanel.tabFund", "buyBtn98"), c.unlocked ? 1 : 0);
        EXPECT_EQ(zvtest::RowVisible(Row("WT_ShopPanel.tabFund.listSub.itemList", 0), "lock2"),
                  !c.unlocked);
        EXPECT_EQ(shop->_tabFund->GetRebateState(12101), c.unlocked ? 1 : 0) << "day 1 reached";
        // The next case changes the tables again and needs a fresh opening to show them.
        Close(UI_WND::WT_ShopPanel);
    }
}

// The button sends a request only if the goods are not sold out and the price can be paid, but the
// window closes after the click in every case.
TEST_F(ShopOffersTest, TheConfirmationShowsGoodsOrARewardWithItsPriceAndAlwaysCloses) {
    struct Confirm {
        const char* name;
        // With p1 = 2 the window shows shop goods, p2 being the shop and p3 the box. With p1 = 1
        // it shows a reward, p2 is its id and p3 is not needed.
        int32_t p1;
        int32_t p2;
        int32_t p3;
        int32_t gold;
        int soldOut;
        const char* price;
        // 0: the colour is not looked at.
        uint32_t color;
        // The one request the click must send, or 0 when it must send neither kind.
        uint16_t request;
    };
    const std::vector<Confirm> cases = {
        // Daily box 3: 50 gold, once.
        {"goods affordable", 2, 2, 3, 100, 0, "50", kWhite, c2s_request_buy_shop_goods},
        {"goods too dear", 2, 2, 3, 10, 0, "50", kRed, 0},
        // Daily box 1: bought up to its limit.
        {"goods at the limit", 2, 2, 1, 100, 1, "300", 0, 0},
        // Daily box 2: free, limit 0 is no limit.
        {"goods of limit 0", 2, 2, 2, 100, 0, "0", kWhite, c2s_request_buy_shop_goods},
        // Rewards of limit 0 and -1, for 10 gold and for 100000 money.
        {"reward of limit 0", 1, 1041, 0, 100, 0, "10", kWhite, c2s_request_rebate_present},
        {"reward of limit -1", 1, 1042, 0, 100, 0, "100000", kRed, 0},
    };
    // Every case reads the daily boxes as the login left them: the server's answers to the buys
    // are held back, as one could land before the next case opens its box.
    m_Harness.Server().SetRule({c2s_request_buy_shop_goods, {2, 2}, {{}}});
    // Each rule names a shop and a box. Box 1 needs none, as its case expects no buy to be sent.
    m_Harness.Server().SetRule({c2s_request_buy_shop_goods, {2, 3}, {{}}});
    for (const Confirm& c : cases) {
        SCOPED_TRACE(c.name);
        m_Harness.SetGold(c.gold);
        // Requests pile up over the cases, so each case compares with the counts taken before its
        // own click.
        const std::size_t goods = Bodies(c2s_request_buy_shop_goods).size();
        const std::size_t claims = Bodies(c2s_request_rebate_present).size();
        ASSERT_NE(Open<UIShopConfirmPanel>(UI_WND::WT_ShopConfirmPanel, c.p1, c.p2, c.p3), nullptr);
        // Limits of 0 and -1 both mean no limit, so those cases stay on page 0. Only box 1, bought
        // up to its limit, turns to 1.
        EXPECT_EQ(m_Harness.Driver().Page("WT_ShopConfirmPanel", "state"), c.soldOut);
        EXPECT_EQ(Button("WT_ShopConfirmPanel.buyBtn")->title(), c.price);
        if (c.color != 0) {
            EXPECT_EQ(Button("WT_ShopConfirmPanel.buyBtn")->titleColor(), c.color);
        }
        EXPECT_FALSE(m_Harness.Driver().Text("WT_ShopConfirmPanel.name").empty());
        Click("WT_ShopConfirmPanel.buyBtn");
        m_Harness.Advance(0.3f);
        EXPECT_FALSE(Shown(UI_WND::WT_ShopConfirmPanel));
        EXPECT_EQ(Bodies(c2s_request_buy_shop_goods).size(),
                  goods + (c.request == c2s_request_buy_shop_goods ? 1 : 0));
        EXPECT_EQ(Bodies(c2s_request_rebate_present).size(),
                  claims + (c.request == c2s_request_rebate_present ? 1 : 0));
    }
}

// Opening the confirmation while it is shown does not swap its goods: the price stays at 50 for
// box 3. Box 2 and its price of 0 appear only once the window has been hidden and opened anew.
TEST_F(ShopOffersTest, AConfirmationOpenedAgainAfterAHideShowsTheNewGoods) {
    ASSERT_NE(Open<UIShopConfirmPanel>(UI_WND::WT_ShopConfirmPanel, 2, 2, 3), nullptr);
    m_Harness.Open(UI_WND::WT_ShopConfirmPanel, 2, 2, 2);
    EXPECT_EQ(Button("WT_ShopConfirmPanel.buyBtn")->title(), "50") << "shown: the old goods";
    m_Harness.Hide(UI_WND::WT_ShopConfirmPanel);
    m_Harness.Advance(0.3f);
    ASSERT_NE(Open<UIShopConfirmPanel>(UI_WND::WT_ShopConfirmPanel, 2, 2, 2), nullptr);
    EXPECT_EQ(Button("WT_ShopConfirmPanel.buyBtn")->title(), "0");
}

TEST_F(ShopOffersTest, TheRuneShopLocksItsLaterBoxesByTheBestRoundAndTheArenaShopNever) {
    // One round short of the first lock, which opens at 40, so all three locked boxes stay shut.
    m_Harness.Data().m_Activity.m_wMaxRuneFinishRound = 39;
    // The states are listed in row order, 1 being locked. Shop 4 has seven boxes with boxes 4 to 6
    // locked, and shop 5 has three with no lock at all.
    struct Shop {
        int32_t id;
        std::vector<int> states;
        int icon;
    };
    for (const Shop& shop : {Shop{4, {0, 0, 0, 1, 1, 1, 0}, 6}, Shop{5, {0, 0, 0}, 7}}) {
        SCOPED_TRACE(shop.id);
        UIActivityShopPanel* panel =
            Open<UIActivityShopPanel>(UI_WND::WT_ActivityShopPanel, shop.id);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(m_Harness.Driver().Page("WT_ActivityShopPanel.currency", "icon"), shop.icon);
        ASSERT_EQ(panel->_list->numItems(), static_cast<int>(shop.states.size()));
        for (std::size_t i = 0; i < shop.states.size(); ++i) {
            const platform::ui::Object* row =
                Row("WT_ActivityShopPanel.shopList", static_cast<int>(i));
            EXPECT_EQ(zvtest::RowPage(row, "state"), shop.states[i]) << i;
        }
        Close(UI_WND::WT_ActivityShopPanel);
    }
    ASSERT_NE(Open<UIActivityShopPanel>(UI_WND::WT_ActivityShopPanel, 4), nullptr);
    const std::vector<std::string> needs = {"40", "60", "80"};
    for (int box = 4; box <= 6; ++box) {
        // Boxes count from 1 and rows from 0, so box 4 is row 3 and takes the first entry of
        // needs.
        const platform::ui::Object* row = Row("WT_ActivityShopPanel.shopList", box - 1);
        EXPECT_EQ(zvtest::RowText(row, "lockDesc"), "符文挑战达到" + needs[box - 4] + "轮解锁");
    }
    // A locked box answers with a notice and must not get as far as the confirmation.
    Click("WT_ActivityShopPanel.shopList.box4.buyBtn");
    EXPECT_TRUE(Noticed("未达到解锁条件"));
    EXPECT_FALSE(Shown(UI_WND::WT_ShopConfirmPanel));
    Click("WT_ActivityShopPanel.shopList.box7.buyBtn");
    EXPECT_TRUE(Shown(UI_WND::WT_ShopConfirmPanel)) << "box 7 is past the lock table";
}

// The button's own click does not turn the offer. The mark appears only after the payment has gone
// through and the purchase count has come back as 1.
TEST_F(ShopOffersTest, TheAdFreeOfferTurnsToItsBoughtMarkOnThePurchaseSync) {
    ASSERT_NE(Open<UINoAdsPopupPanel>(UI_WND::WT_NoAdsPopupPanel), nullptr);
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_NoAdsPopupPanel.buyBtn"));
    EXPECT_EQ(Button("WT_NoAdsPopupPanel.buyBtn")->title(), "12元");
    EXPECT_FALSE(m_Harness.Driver().Visible("WT_NoAdsPopupPanel.finish"));
    Click("WT_NoAdsPopupPanel.buyBtn");
    // The server's pre-pay order, the payment, then the purchase sync.
    ASSERT_TRUE(m_Harness.RunUntil(
        [this] { return Rebate().GetRedeemCount(UINoAdsPopupPanel::kRedeemID) == 1; }));
    // The count can change before the window has redrawn, so a few more frames are run.
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(m_Harness.Driver().Visible("WT_NoAdsPopupPanel.finish"));
    EXPECT_FALSE(m_Harness.Driver().Visible("WT_NoAdsPopupPanel.buyBtn"));
}

// A picture not given back would add to its count with every cycle, so three rounds of show and
// hide bring out a leak that one round might not.
TEST_F(ShopOffersTest, TheShopsPicturesAreGivenBackOverShowsHidesAndSaleChanges) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_NE(OpenTab(UIShopPanel::giftShop), nullptr);
        // Two steps through the sale entries: each must release the background of the entry it
        // leaves.
        Click("WT_ShopPanel.tab2.sale.btnR");
        Click("WT_ShopPanel.tab2.sale.btnR");
        int32_t sale = 0;
        // Each background may be held once at most, and the sum shows that exactly one of the four
        // is held at all.
        for (int32_t id = 57; id <= 60; ++id) {
            EXPECT_LE(PictureCount(id), 1) << id;
            sale += PictureCount(id);
        }
        EXPECT_EQ(sale, 1) << "only the sale entry shown holds its background";
        // The gift tab is the one opened, yet the pictures of the other two tabs are held as well,
        // once each.
        EXPECT_EQ(PictureCount(UIShopTab1::BG_TEXTURE), 1);
        EXPECT_EQ(PictureCount(UIShopTab3::TOP_BG), 1);
        m_Harness.Hide(UI_WND::WT_ShopPanel);
        m_Harness.Advance(0.3f);
    }
    // The panel is already hidden here, so destroying it must neither leave a picture behind nor
    // return one a second time.
    m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ShopPanel)->Destory();
    for (const int32_t id : {57, 58, 59, 60, 64, 310}) {
        EXPECT_EQ(PictureCount(id), 0) << id;
    }
}

}  // namespace
