// The shop frame and its store tab over the bundled tables and game server: the tab chosen by
// the open parameter with paid purchases on and off, what redraws the amounts and the dots,
// events and timers of a hidden store tab, the delayed glide, the column's layout, the trigger
// offers, the buy convention of the paid packs, the refresh buttons, the card packs, the sale
// arrows, a sale entry's purchase and the daily and money shops.
#include "ui/shop/UIShopPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "tests/support/CaseName.h"
#include "tests/ui/shop/ShopTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/shop/UIPassportBuy.h"
#include "ui/shop/UIShopTab2.h"
#include "world/World.h"

using namespace game;

namespace {

// Each case writes the account's state straight into the client stores, opens the shop, fires the
// sync event that goes with the change, lets some frames run and then reads the controls by path
// or the bodies of the requests sent. The switch for paid purchases is set before the window opens
// wherever a case depends on it, as the tabs and sections shown follow from it. Cases that walk
// through several states in one body put every value they vary back at the start of each round, so
// that no round passes on what the round before left behind.
constexpr const char* kShop = "WT_ShopPanel";
constexpr const char* kStore = "WT_ShopPanel.tab2";

// The child may itself be a dotted path: Store("custom1.timer") gives
// "WT_ShopPanel.tab2.custom1.timer".
std::string Store(const std::string& child) {
    return std::string(kStore) + "." + child;
}

// Visible and Y take a path inside the store tab and put the prefix on themselves, while Title
// takes the whole path, because it is also used for buttons of the frame such as moneyBtn.
class ShopPanelTest : public zvtest::ShopWindowTest {
protected:
    // The tests that go on to use the returned pointer assert it first, as it is null when the
    // window did not open. Without an argument the shop comes up on its store tab.
    UIShopPanel* OpenShop(int32_t p1 = UIShopPanel::giftShop) {
        return Open<UIShopPanel>(UI_WND::WT_ShopPanel, p1);
    }
    // Follows both pointers unchecked, so it may be called only after the shop was asserted to be
    // open.
    UIShopTab2& Tab2(UIShopPanel* shop) { return *shop->_tab2; }
    // Makes every trigger offer of the list live until the end given, the others ended.
    void LiveOffers(const std::vector<int32_t>& ids, int32_t end) {
        // Offers of an earlier call must go first. Otherwise a second call such as {9999, 2402}
        // would still find 2401 to 2406 running.
        Rebate().m_TriggerEndTimes.clear();
        for (const int32_t id : ids) {
            Rebate().m_TriggerEndTimes[id] = end;
        }
        // The event asks for a new layout and the short advance gives it frames to run in, so a
        // caller can read the slots as soon as this returns. A store tab that is not selected
        // ignores the event.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncTriggerEndTime);
        m_Harness.Advance(0.05f);
    }
    // The server clock moves on by that many seconds.
    static void ServerTimeForward(int32_t seconds) {
        // Shifts the offset between the local and the server clock instead of running frames. Ends
        // stored in server seconds come nearer at once, but a timer's text changes only with the
        // next Advance.
        World::Current()->m_ServerTimeDiff += seconds;
    }
    bool Visible(const std::string& child) { return m_Harness.Driver().Visible(Store(child)); }
    float Y(const std::string& child) { return m_Harness.Driver().Pos(Store(child)).y; }
    std::string Title(const std::string& path) {
        const auto* button =
            dynamic_cast<const platform::ui::Button*>(m_Harness.Driver().Find(path));
        return button != nullptr ? button->title() : "<none>";
    }
};

// p1 is the parameter the window opens with, purchases the value of the SDK switch, and page the
// index expected on the frame's "tab" controller.
struct TabCase {
    const char* name;
    int32_t p1;
    bool purchases;
    int page;
};

class ShopTabChoiceTest : public ShopPanelTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ShopTabChoiceTest, OpensOnTheTabTheParameterNamesWhilePurchasesAreOffered) {
    const TabCase& c = GetParam();
    // Must come before OpenShop, since the first tab and the visible tab buttons are chosen as the
    // window opens.
    m_Sdk.m_Redeem = c.purchases;
    UIShopPanel* shop = OpenShop(c.p1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(m_Harness.Driver().Page(kShop, "tab"), c.page);
    // The list keeps three buttons in both modes; those not on offer are hidden, not removed, so
    // the index of a button stays the same.
    ASSERT_EQ(shop->_tabBtnList->numChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        // With purchases off the condition is false for 0 and 1 and true for 2: the store is the
        // one tab left.
        EXPECT_EQ(shop->_tabBtnList->GetChildAt(i)->visible(), c.purchases || i == 2) << i;
    }
}

// With purchases on, 1 and 2 lead to pages 0 and 1, and the values 0, 3, 4 and 99 all end on page
// 2. With purchases off the same six values give page 2, even the two that name a hidden tab.
INSTANTIATE_TEST_SUITE_P(
    ShowParams, ShopTabChoiceTest,
    ::testing::Values(TabCase{"None", 0, true, 2}, TabCase{"Fund", 1, true, 0},
                      TabCase{"CupPass", 2, true, 1}, TabCase{"Store", 3, true, 2},
                      TabCase{"End", 4, true, 2}, TabCase{"Other", 99, true, 2},
                      TabCase{"NoneUnpaid", 0, false, 2}, TabCase{"FundUnpaid", 1, false, 2},
                      TabCase{"CupPassUnpaid", 2, false, 2}, TabCase{"StoreUnpaid", 3, false, 2},
                      TabCase{"EndUnpaid", 4, false, 2}, TabCase{"OtherUnpaid", 99, false, 2}),
    zvtest::CaseName{});

TEST_F(ShopPanelTest, MoneyAndGoldSyncsRedrawTheAmountsAndPurchaseSyncsTheDots) {
    UIShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const std::string storeDot = std::string(kShop) + ".tabList.store.red";
    // The monthly card's day claim is what the store tab's dot stands for here.
    const RebateSetting* day =
        ConfigManager::Tables()->GetRebateSetting(UIShopTab2::MONTHLY_REBATE);
    ASSERT_NE(day, nullptr);
    // Raises the achievement to the count the claim asks for, so from here on the end time of the
    // monthly card alone decides whether the dot is due.
    Rebate().m_AchieveCounts[static_cast<SACHIEVE_TYPE>(day->achievetype)] = day->achievecount;
    for (const int32_t evt : {EVENT_TYPE_N_OnSyncRedeemInfo, EVENT_TYPE_N_OnSyncRebateInfo,
                              EVENT_TYPE_N_OnSyncShopBoxInfo}) {
        // Each round starts from a dark dot: the card is ended and a purchase sync redraws.
        // Without this the dot lit in the first round would still be there in the second, and the
        // check after Fire(evt) would prove nothing.
        Rebate().m_MonthlyCardEndTime = 0;
        m_Harness.Fire(EVENT_TYPE_N_OnSyncShopBoxInfo);
        ASSERT_FALSE(m_Harness.Driver().Visible(storeDot));

        // The claim is due from this line on, yet nothing has been told so. The two amount events
        // below change the button titles only, and the dot waits for the purchase sync of this
        // round.
        Rebate().m_MonthlyCardEndTime = Now() + 3600;
        m_Harness.SetMoney(1234);
        m_Harness.SetGold(56);
        m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerMoney);
        m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerGold);
        EXPECT_EQ(Title(std::string(kShop) + ".moneyBtn"), "1234");
        EXPECT_EQ(Title(std::string(kShop) + ".goldBtn"), "56");
        EXPECT_FALSE(m_Harness.Driver().Visible(storeDot)) << "an amount sync leaves the dots";

        m_Harness.Fire(evt);
        EXPECT_TRUE(m_Harness.Driver().Visible(storeDot)) << evt;
    }
}

TEST_F(ShopPanelTest, AHiddenStoreTabCountsDownButTakesNoStoreEventUntilSelected) {
    // The fund button, row 0 of the list, is hidden while purchases are off, and the case needs it
    // to leave the store tab.
    m_Sdk.m_Redeem = true;
    UIShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    LiveOffers({2401}, Now() + 100);
    ASSERT_TRUE(Visible("custom1"));
    const std::string before = m_Harness.Driver().Text(Store("custom1.timer"));

    ASSERT_TRUE(m_Harness.Driver().TapItem(std::string(kShop) + ".tabList", 0))
        << m_Harness.Driver().LastFailure();
    m_Harness.Advance(0.05f);
    ASSERT_EQ(m_Harness.Driver().Page(kShop, "tab"), UIShopPanel::kFundPage);
    // Three seconds are enough to change a text that counts in seconds. The check compares for
    // difference only, so it doesn't depend on the second at which the first text was read.
    ServerTimeForward(3);
    m_Harness.Advance(0.1f);
    EXPECT_NE(m_Harness.Driver().Text(Store("custom1.timer")), before) << "the timer runs on";

    // The stores now hold both offers and the event has been fired, but the list of shown slots
    // stays as it was when the tab was left.
    LiveOffers({2401, 2402}, Now() + 100);
    EXPECT_EQ(Tab2(shop).ShownCustomIDs(), (std::vector<int32_t>{2401})) << "not applied";

    // No event is fired after this tap. Selecting the tab lays it out from the stores as they are,
    // which is how the offer 2402 missed above still appears.
    ASSERT_TRUE(m_Harness.Driver().TapItem(std::string(kShop) + ".tabList", 2));
    m_Harness.Advance(0.05f);
    EXPECT_EQ(Tab2(shop).ShownCustomIDs(), (std::vector<int32_t>{2401, 2402}));
}

TEST_F(ShopPanelTest, TwoGlideRequestsWithinTheDelayGlideOnce) {
    m_Sdk.m_Redeem = true;
    UIShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const platform::ui::ScrollPane* pane = Tab2(shop)._subTemp->scrollPane();
    ASSERT_NE(pane, nullptr);
    shop->Tab2ScrollToEnd();
    // One frame separates the two requests, so a wait that was merely kept can be told from one
    // that was started again. It also shows that the pane has not moved before the delay is over.
    m_Harness.Frames(1);
    ASSERT_EQ(shop->m_DelayCallInfos.size(), 1u);
    EXPECT_EQ(pane->posY(), 0.0f);
    shop->Tab2ScrollToEnd();
    // A second request takes the place of the pending one. Were it queued as well, there would be
    // two entries here and the column would glide twice.
    ASSERT_EQ(shop->m_DelayCallInfos.size(), 1u) << "one pending glide";
    EXPECT_EQ(shop->m_DelayCallInfos[0]->delayTime, UIShopPanel::kScrollDelay)
        << "its wait started again";
    // Half a second covers both the wait and the glide, so the queue is empty and the pane stands
    // at its end.
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(shop->m_DelayCallInfos.empty());
    EXPECT_TRUE(pane->IsBottomMost());
}

// The column: each shown section at x 14 and at the sum of the whole heights of those above it.
TEST_F(ShopPanelTest, TheColumnStacksTheShownSectionsByTheirWholeHeights) {
    // One state of the account and the sections it should show. purchasesMade goes into the
    // satRedeemCount achievement; saleSoldOut marks each product of the sale group as bought once.
    struct Layout {
        const char* name;
        bool purchases;
        bool saleSoldOut;
        int32_t purchasesMade;
        std::vector<const char*> shown;
    };
    // The pair 49 and 50 stands on the two sides of the bound for buyBase, which enters between
    // freeads and monthly at 50. A sold out sale drops its section and everything below moves up.
    const std::vector<Layout> layouts = {
        {"unpaid", false, false, 0, {"daily", "money"}},
        {"sale",
         true,
         false,
         0,
         {"sale", "freeads", "monthly", "superDeal", "buyHero", "daily", "gold", "money"}},
        {"sale sold out",
         true,
         true,
         0,
         {"freeads", "monthly", "superDeal", "buyHero", "daily", "gold", "money"}},
        {"49 purchases",
         true,
         false,
         49,
         {"sale", "freeads", "monthly", "superDeal", "buyHero", "daily", "gold", "money"}},
        {"50 purchases",
         true,
         false,
         50,
         {"sale", "freeads", "buyBase", "monthly", "superDeal", "buyHero", "daily", "gold",
          "money"}},
    };
    // Every section in column order, also those a layout hides, so that a section shown by mistake
    // is caught. custom1 is in no layout, because no trigger offer is made live here.
    const std::vector<const char*> all = {"sale",    "freeads", "buyBase", "monthly", "superDeal",
                                          "buyHero", "custom1", "daily",   "gold",    "money"};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        m_Sdk.m_Redeem = layout.purchases;
        // Writes 0 as well as 1, so the sale sold out in one layout is on offer again in the next.
        for (const int32_t id :
             *ConfigManager::Inst->GetRedeemGroup(UIShopTab2::SALE_REDEEM_GROUP)) {
            Rebate().m_RedeemCounts[id] = layout.saleSoldOut ? 1 : 0;
        }
        Rebate().m_AchieveCounts[satRedeemCount] = layout.purchasesMade;
        UIShopPanel* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        float y = 0;
        for (const char* section : all) {
            // The string_view makes std::find compare the characters; two const char* would be
            // compared by address.
            const bool expected = std::find(layout.shown.begin(), layout.shown.end(),
                                            std::string_view(section)) != layout.shown.end();
            EXPECT_EQ(Visible(section), expected) << section;
            // A hidden section is skipped before y grows, so it leaves no gap in the column.
            if (!expected) {
                continue;
            }
            EXPECT_EQ(m_Harness.Driver().Pos(Store(section)).x, UIShopTab2::SECTION_X) << section;
            EXPECT_EQ(Y(section), y) << section;
            // Each height is cut to a whole number before it is added. Two sections 100.6 high put
            // the third at 200, whereas cutting the sum would put it at 201.
            y += std::trunc(m_Harness.Driver().Find(Store(section))->height());
        }
        // The next layout needs a fresh opening, since the purchase switch is read on the way in.
        Close(UI_WND::WT_ShopPanel);
    }
}

TEST_F(ShopPanelTest, TriggerOffersTakeSlotsInSettingOrderOnlyWhileLiveAndDrawable) {
    m_Sdk.m_Redeem = true;
    UIShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // The ids are handed over backwards and come back ascending, so the order is that of the
    // setting and not that of the sync. Six offers run, and 2401 to 2405 fill custom1 to custom5.
    LiveOffers({2406, 2405, 2404, 2403, 2402, 2401}, Now() + 600);
    EXPECT_EQ(Tab2(shop).ShownCustomIDs(), (std::vector<int32_t>{2401, 2402, 2403, 2404, 2405}));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(Visible("custom" + std::to_string(n))) << n;
        EXPECT_FALSE(
            m_Harness.Driver().Text(Store("custom" + std::to_string(n) + ".timer")).empty());
    }

    // A live offer the setting names without a pack row takes no slot: the next one has it.
    const ConfigSetting* setting = ConfigManager::Tables()->GetConfigSetting(
        static_cast<int32_t>(CONST_CONFIG_KEY::cksTriggerRedeemIDs));
    ASSERT_NE(setting, nullptr);
    // The tables are handed out as const, so the row is edited in place through a cast. 9999 goes
    // to the front, where it would take custom1 if it counted. The copy is put back right after
    // the layout, so the rest of the case reads the bundled order.
    auto& values = const_cast<std::vector<int32_t>&>(setting->values);
    const std::vector<int32_t> kept = values;
    values.insert(values.begin(), 9999);
    LiveOffers({9999, 2402}, Now() + 600);
    values = kept;
    EXPECT_EQ(Tab2(shop).ShownCustomIDs(), (std::vector<int32_t>{2402}));
    EXPECT_TRUE(Visible("custom1"));
    EXPECT_FALSE(Visible("custom2"));

    // An offer that ends keeps its shown slot counting to "0" until the next layout.
    LiveOffers({2401, 2402}, Now() + 2);
    // The offers had 2 seconds to run and the clock moves 5, so they ended about 3 seconds ago.
    // The text must stop at "0" and not go on to a negative number.
    ServerTimeForward(5);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(m_Harness.Driver().Text(Store("custom1.timer")),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("CustomLeftTime"), "0"));
    // Written directly and not through LiveOffers, which would clear the map. The ended 2401 stays
    // in it, so the new layout has to pass over it by its end time and move 2402 up to the first
    // slot.
    Rebate().m_TriggerEndTimes[2402] = Now() + 600;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncTriggerEndTime);
    m_Harness.Advance(0.05f);
    EXPECT_EQ(Tab2(shop).ShownCustomIDs(), (std::vector<int32_t>{2402}));
    EXPECT_FALSE(Visible("custom2"));
}

TEST_F(ShopPanelTest, ACardChoiceOfferIsNotBoughtBeforeItsCardIsChosen) {
    m_Sdk.m_Redeem = true;
    ASSERT_NE(OpenShop(), nullptr);
    LiveOffers({2403}, Now() + 600);
    // Without a card stored under 111 the offer shows page 1 of "select", and the click ends in a
    // notice before any request is made.
    Rebate().m_SelectCardIDs.erase(111);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPresentSelectCard);
    EXPECT_EQ(m_Harness.Driver().Page(Store("custom1"), "select"), 1);
    Click(Store("custom1.buyBtn"));
    EXPECT_TRUE(Noticed("请先选择卡牌"));
    EXPECT_TRUE(Bodies(c2s_request_redeem).empty());

    Rebate().m_SelectCardIDs[111] = 3;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPresentSelectCard);
    EXPECT_EQ(m_Harness.Driver().Page(Store("custom1"), "select"), 0);
    Click(Store("custom1.buyBtn"));
    ASSERT_EQ(Bodies(c2s_request_redeem).size(), 1u);
    // The id of the offer is in the fifth and sixth bytes, low byte first: 0x63 + 0x09 * 256 = 99
    // + 2304 = 2403.
    EXPECT_EQ(Bodies(c2s_request_redeem)[0], (std::vector<uint8_t>{0, 0, 0, 0, 0x63, 0x09, 0}));
}

// A paid pack's button shows its price while it can be bought, else "limitcount" greyed; a
// greyed button still takes the click and the store tells why.
TEST_F(ShopPanelTest, APaidPackReadsItsPriceOrSoldOutAndAGreyClickTellsWhy) {
    m_Sdk.m_Redeem = true;
    ASSERT_NE(OpenShop(), nullptr);
    const std::string buy = Store("superDeal.buyBtn");
    EXPECT_EQ(Title(buy), "18元");
    EXPECT_FALSE(m_Harness.Driver().Grayed(buy));

    // One purchase reaches this pack's limit of 1, the number the notice below repeats. The button
    // is redrawn by the event, not by the count.
    Rebate().m_RedeemCounts[UIShopTab2::SUPER_DEAL_REDEEM] = 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRedeemInfo);
    EXPECT_EQ(Title(buy), "已售罄");
    EXPECT_TRUE(m_Harness.Driver().Grayed(buy));
    Click(buy);
    EXPECT_TRUE(Noticed("已达购买上限1次"));
    // The refusal is the client's own: no request leaves for a pack at its limit.
    EXPECT_TRUE(Bodies(c2s_request_redeem).empty());
}

TEST_F(ShopPanelTest, RefreshButtonsCountTheirUsesAndRefuseAtTheLimit) {
    m_Sdk.m_Redeem = true;
    ASSERT_NE(OpenShop(), nullptr);
    struct Use {
        int32_t used;
        const char* title;
        bool grey;
    };
    // The title shows the uses left and not those made: 5 - 2 gives "刷新(3/5)". The entry with all
    // five used comes last on purpose, as the click after the loop relies on that state.
    for (const Use use :
         {Use{0, "刷新(5/5)", false}, Use{2, "刷新(3/5)", false}, Use{5, "刷新(0/5)", true}}) {
        Rebate().m_RebateCounts[UIShopTab2::DAILY_AD_REBATE] = use.used;
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo);
        EXPECT_EQ(Title(Store("daily.refreshBtn")), use.title);
        EXPECT_EQ(m_Harness.Driver().Grayed(Store("daily.refreshBtn")), use.grey) << use.used;
    }
    Click(Store("daily.refreshBtn"));
    EXPECT_TRUE(Noticed("今日刷新次数已用完"));
    EXPECT_TRUE(Bodies(c2s_request_rebate_present).empty());
}

TEST_F(ShopPanelTest, TheCardPacksListTheDrawnCardsOfTheirGroupInGroupOrder) {
    m_Sdk.m_Redeem = true;
    UIShopPanel* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    const std::string rows = Store("buyHero.list");
    // The bundled server draws card 5 for pack 71 and card 3 for pack 72.
    ASSERT_EQ(Tab2(shop)._buyHeroList->numItems(), 2);

    // A pack whose draw is not a card takes no row; the rows follow the group, not the syncs.
    Rebate().UpdateRedeemDropInfo(71, 1, 0, 100);
    // Pack 72 holds 2 of card 7, while pack 71 was just given a drop of type 1, which is no card.
    Rebate().UpdateRedeemDropInfo(72, 3, 7, 2);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRedeemDropInfo);
    ASSERT_EQ(Tab2(shop)._buyHeroList->numItems(), 1);
    // Rows are named by position, not by pack: with 71 left out, pack1 is the row of pack 72,
    // hence the count "x2".
    EXPECT_EQ(m_Harness.Driver().Page(rows + ".pack1.buyBtn", "state"), 1);
    EXPECT_THAT(m_Harness.Driver().Text(rows + ".pack1.card.newcardcount"),
                ::testing::EndsWith("x2"));
    // Pack 71 is synced after 72 and still takes the first row, as the checks on the two details
    // show.
    Rebate().UpdateRedeemDropInfo(71, 3, 5, 1);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRedeemDropInfo);
    ASSERT_EQ(Tab2(shop)._buyHeroList->numItems(), 2);

    // A row's card opens its detail.
    const auto detailOf = [&](int pack) {
        Click(rows + ".pack" + std::to_string(pack) + ".card");
        const UIBasePanel* detail = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_CardDetail);
        // Gives 0 when no detail window came up, which matches none of the expected cards. The
        // window is closed each time, so that the next call can't read the card of the call
        // before.
        const int32_t card = Shown(UI_WND::WT_CardDetail) ? detail->m_ShowParam1 : 0;
        Close(UI_WND::WT_CardDetail);
        return card;
    };
    EXPECT_EQ(detailOf(1), 5);
    EXPECT_EQ(detailOf(2), 7);
    for (const uint8_t pack : {1, 2}) {
        Click(rows + ".pack" + std::to_string(pack) + ".buyBtn");
        // No request was sent before this loop, so the total equals the pack just clicked: 1, then
        // 2. The ids 71 and 72 fit in one byte, and the byte after it stays 0.
        ASSERT_EQ(Bodies(c2s_request_redeem).size(), pack);
        EXPECT_EQ(Bodies(c2s_request_redeem).back(),
                  (std::vector<uint8_t>{0, 0, 0, 0, static_cast<uint8_t>(70 + pack), 0, 0}));
    }

    // The refresh plays its video; the server's new draws redraw the rows.
    const zvtest::PublisherServiceScope publisher;
    Click(Store("buyHero.refreshBtn"));
    // The video and the server's answer take time, so the case waits for the new draw itself. The
    // pointer is tested because a pack need not have a draw at every moment.
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        const RebateData::RedeemDropInfo* drop = Rebate().GetRedeemDropInfo(72);
        return drop != nullptr && drop->dropParam == 8;
    }));
    ASSERT_EQ(Bodies(c2s_request_rebate_present).size(), 1u);
    EXPECT_EQ(Tab2(shop)._buyHeroList->numItems(), 2);
    EXPECT_EQ(detailOf(1), 2);
    EXPECT_EQ(detailOf(2), 8);

    // The refresh is an advert reward of three a day: the fourth is refused.
    Rebate().m_RebateCounts[UIShopTab2::BUY_HERO_AD_REBATE] = 3;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo);
    Click(Store("buyHero.refreshBtn"));
    EXPECT_TRUE(Noticed("今日刷新次数已用完"));
    // Still the one request of the refresh that went through.
    EXPECT_EQ(Bodies(c2s_request_rebate_present).size(), 1u);
}

TEST_F(ShopPanelTest, TheDailyShopsRefreshPlaysItsVideoAndDrawsTheServersNewBoxes) {
    m_Sdk.m_Redeem = true;
    ASSERT_NE(OpenShop(), nullptr);
    const std::string rows = Store("daily.ShopHeroList");
    // Fixes the state before the refresh. Box 1 has to be sold out here, or its return to sale at
    // the end would say nothing.
    ASSERT_EQ(Title(rows + ".box1.buyBtn"), "已售罄");
    const zvtest::PublisherServiceScope publisher;
    Click(Store("daily.refreshBtn"));
    // Box 2 now holds goods 12, a card.
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        const ShopData::ShopBoxInfo* box = m_Harness.Data().m_Shop.GetShopBoxInfo(2, 2);
        return box != nullptr && box->goodsID == 12;
    }));
    EXPECT_EQ(Rebate().GetRebateCount(UIShopTab2::DAILY_AD_REBATE), 1);
    EXPECT_EQ(Bodies(c2s_request_rebate_present).size(), 1u);
    // One use of five is counted, and the title follows from the server's sync without an event
    // fired by the test.
    EXPECT_EQ(Title(Store("daily.refreshBtn")), "刷新(4/5)");
    // Box 1 is on sale again.
    EXPECT_NE(Title(rows + ".box1.buyBtn"), "已售罄");
    EXPECT_FALSE(m_Harness.Driver().Grayed(rows + ".box1.buyBtn"));
}

TEST_F(ShopPanelTest, SaleArrowsCycleThroughThreeEntriesOrFourInTheirSeason) {
    m_Sdk.m_Redeem = true;
    // right lists the page after each click on the right arrow, ending back on 0; leftOfFirst is
    // the page a left click reaches from there, that is the last entry.
    struct Season {
        int32_t index;
        std::vector<int> right;
        int leftOfFirst;
    };
    for (const Season& season : {Season{1, {1, 2, 0}, 2}, Season{2, {1, 2, 3, 0}, 3}}) {
        SCOPED_TRACE(season.index);
        // Set before the opening, and the window is closed at the end of the round, so the number
        // of entries is worked out anew: three in season 1, four in season 2.
        World::Current()->m_SeasonIndex = season.index;
        ASSERT_NE(OpenShop(), nullptr);
        ASSERT_EQ(m_Harness.Driver().Page(Store("sale"), "tab"), 0);
        for (const int page : season.right) {
            Click(Store("sale.btnR"));
            EXPECT_EQ(m_Harness.Driver().Page(Store("sale"), "tab"), page);
        }
        Click(Store("sale.btnL"));
        EXPECT_EQ(m_Harness.Driver().Page(Store("sale"), "tab"), season.leftOfFirst);
        Close(UI_WND::WT_ShopPanel);
    }
}

TEST_F(ShopPanelTest, TheSalesThirdEntryIsPaidAndSyncedWithoutBuyingTheSeasonPassport) {
    m_Sdk.m_Redeem = true;
    ASSERT_FALSE(Rebate().GetPassportInfo(1).isBuy);
    ASSERT_NE(OpenShop(), nullptr);
    Click(Store("sale.btnR"));
    Click(Store("sale.btnR"));
    ASSERT_EQ(m_Harness.Driver().Page(Store("sale"), "tab"), 2);
    // Pages and group entries both count from 0, so two clicks to the right lead to page 2 and
    // at(2) is the product sold there.
    const int32_t entry = ConfigManager::Inst->GetRedeemGroup(UIShopTab2::SALE_REDEEM_GROUP)->at(2);
    Click(Store("sale.buyBtn"));
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Rebate().IsRedeem(entry); }));
    // Some more frames after the purchase give a follow-up effect on the passport time to show
    // before its absence is checked.
    m_Harness.Advance(0.2f);
    for (const int32_t product : {UIPassportBuy::REDEEM_ID1, UIPassportBuy::REDEEM_ID2}) {
        EXPECT_NE(entry, product);
        EXPECT_FALSE(Rebate().IsRedeem(product)) << product;
    }
    EXPECT_FALSE(Rebate().GetPassportInfo(1).isBuy);
}

TEST_F(ShopPanelTest, TheDailyShopBuysFreeBoxesAtOnceAndConfirmsPricedOnes) {
    // The purchase switch is left alone here, as the daily and money sections are in the column
    // whether it is on or off.
    ASSERT_NE(OpenShop(), nullptr);
    const std::string rows = Store("daily.ShopHeroList");
    // Box 1: bought up to its limit; box 2 free; box 3 priced.
    EXPECT_EQ(Title(rows + ".box1.buyBtn"), "已售罄");
    EXPECT_TRUE(m_Harness.Driver().Grayed(rows + ".box1.buyBtn"));
    EXPECT_EQ(Title(rows + ".box2.buyBtn"), "免费");
    EXPECT_EQ(m_Harness.Driver().Page(rows + ".box2.buyBtn", "state"), 1);
    EXPECT_TRUE(m_Harness.Driver().Visible(rows + ".box2.red"));
    EXPECT_EQ(Title(rows + ".box3.buyBtn"), "50");
    EXPECT_EQ(m_Harness.Driver().Page(rows + ".box3.buyBtn", "state"), 0);

    Click(rows + ".box2.buyBtn");
    EXPECT_FALSE(Shown(UI_WND::WT_ShopConfirmPanel));
    ASSERT_EQ(Bodies(c2s_request_buy_shop_goods).size(), 1u);
    // The first two bytes are shop 2 and box 2, the same pair GetShopBoxInfo takes.
    EXPECT_EQ(Bodies(c2s_request_buy_shop_goods)[0], (std::vector<uint8_t>{2, 2, 1}));

    struct Opened {
        std::string path;
        int32_t shop;
        int32_t box;
    };
    // A box at its limit opens the confirmation like a priced one, although its button is grey. In
    // the money shop the whole box takes the click and not a button in it.
    for (const Opened& opened :
         {Opened{rows + ".box3.buyBtn", 2, 3}, Opened{rows + ".box1.buyBtn", 2, 1},
          Opened{Store("money.moneyList.box1"), 1, 1}}) {
        Click(opened.path);
        ASSERT_TRUE(Shown(UI_WND::WT_ShopConfirmPanel)) << opened.path;
        const UIBasePanel* confirm = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ShopConfirmPanel);
        EXPECT_EQ(confirm->m_ShowParam1, 2);
        EXPECT_EQ(confirm->m_ShowParam2, opened.shop);
        EXPECT_EQ(confirm->m_ShowParam3, opened.box);
        Close(UI_WND::WT_ShopConfirmPanel);
    }
    // The box at its limit, confirmed: refused with error 47, nothing more sent.
    Click(rows + ".box1.buyBtn");
    Click("WT_ShopConfirmPanel.buyBtn");
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(Noticed("已达购买上限"));
    EXPECT_FALSE(Shown(UI_WND::WT_ShopConfirmPanel));
    // The one request is that of the free box from the start of the case.
    EXPECT_EQ(Bodies(c2s_request_buy_shop_goods).size(), 1u);
}

}  // namespace
