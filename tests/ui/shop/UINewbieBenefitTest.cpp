// The newbie benefit on the bundled starter package 1 and reward groups 12, 17 and 18 (one
// reward each, claimable once from progress kind 1) and the chest group 13 (packages 131, 60
// and 61): the page chosen on show, the tabs, the button titles, the chests and the pictures.
#include "ui/shop/UINewbieBenefit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_NewbieBenefit.";
constexpr int32_t kStarter = RebateData::NEWBIE_BENEFIT_REDEEM_ID;

class NewbieBenefitTest : public zvtest::BenefitWindowTest {
protected:
    UINewbieBenefit* Show() { return Open<UINewbieBenefit>(UI_WND::WT_NewbieBenefit); }
    // The shown tabs (1 to 4) with their x.
    std::vector<std::pair<int, float>> Tabs(const UINewbieBenefit& window) {
        std::vector<std::pair<int, float>> tabs;
        // The window keeps its tabs from 0, while the layout's buttons are named from 1, hence the
        // i + 1.
        for (int i = 0; i < UINewbieBenefit::kTabCount; ++i) {
            if (window._tabs[i]->visible()) {
                tabs.emplace_back(i + 1, window._tabs[i]->x());
            }
        }
        return tabs;
    }
    // The textures of the first three pages, in tab order. The chest page holds none of them, so
    // there all three counts are 0.
    std::vector<int> PictureRefs() { return {TextureRefs(69), TextureRefs(70), TextureRefs(71)}; }
};

// Pages count from 0, and the one chosen is the first whose group is not collected. The tabs
// appear only once the package is bought up, and those left are packed from x 594 in steps of 195
// to the left: with group 12 collected, tab 2 moves to 594, tab 3 to 399 and tab 4 to 204.
TEST_F(NewbieBenefitTest, ThePageAndTheTabsFollowTheStarterPackageAndTheCollectedGroups) {
    struct Case {
        const char* name;
        bool boughtUp;
        std::vector<int32_t> collected;
        int page;
        std::vector<std::pair<int, float>> tabs;
    };
    for (const Case& c : {
             Case{"nothing bought", false, {}, 0, {}},
             Case{"group 12 collected, the package not bought up", false, {121}, 0, {}},
             Case{"bought up", true, {}, 0, {{1, 594}, {2, 399}, {3, 204}, {4, 9}}},
             Case{"group 12 collected", true, {121}, 1, {{2, 594}, {3, 399}, {4, 204}}},
             Case{"groups 12 and 17 collected", true, {121, 171}, 2, {{3, 594}, {4, 399}}},
             Case{"every group collected", true, {121, 171, 181}, 3, {{4, 594}}},
         }) {
        SCOPED_TRACE(c.name);
        Rebates().m_RedeemCounts[kStarter] = c.boughtUp ? 1 : 0;
        // Claims add up in this map, so the earlier case's are dropped before this one's are
        // written.
        Rebates().m_RebateCounts.clear();
        for (int32_t id : c.collected) {
            Claimed(id);
        }
        UINewbieBenefit* window = Show();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->SelectedPage(), c.page);
        EXPECT_EQ(Tabs(*window), c.tabs);
        // Hidden between the cases because the page is chosen on show.
        m_Harness.Hide(UI_WND::WT_NewbieBenefit);
        m_Harness.Advance(0.5f);
    }
}

// The purchase is looked at first: the case that is not bought has progress 5 too, yet shows the
// price of 6 and no notice. Once bought, a collected group is titled so, progress 5 makes it
// claimable, and progress 0 leaves it for a later day with a grey button.
TEST_F(NewbieBenefitTest, TheButtonIsTitledByThePurchaseAndTheClaimsAndClaimsTheWholeGroup) {
    struct Case {
        const char* name;
        bool bought;
        int32_t progress;
        bool collected;
        std::string title;
        bool grey;
        bool notice;
        int row;
    };
    for (const Case& c : {
             Case{"not bought", false, 5, false,
                  UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), 6), false, false, 1},
             Case{"bought, claimable", true, 5, false, UICommonFun::GetUIStr("CollectBtn"), false,
                  true, 1},
             Case{"bought, still to come", true, 0, false, UICommonFun::GetUIStr("TomoCollect"),
                  true, false, 1},
             Case{"bought, collected", true, 5, true, UICommonFun::GetUIStr("Collected"), true,
                  false, 0},
         }) {
        SCOPED_TRACE(c.name);
        Bought(kStarter, c.bought ? 1 : 0);
        Progress(satRedeemCount, c.progress);
        Claimed(121, c.collected ? 1 : 0);
        UINewbieBenefit* window = Show();
        ASSERT_NE(window, nullptr);
        // The window is not hidden between the cases, so the redraw is asked for outright after
        // the data has changed.
        window->RefreshPanel();
        EXPECT_EQ(window->_buyBtn1->title(), c.title);
        EXPECT_EQ(window->_buyBtn1->grayed(), c.grey);
        EXPECT_EQ(window->_buyBtnTip1->visible(), c.notice);
        EXPECT_EQ(window->_buyBtnIcon1->visible(), !c.bought);
        // Page 0 is the collected look, and page 1 serves the other three cases.
        EXPECT_EQ(Page(kView + std::string("itemList.row1"), "colected"), c.row);
    }
    // A bought package claims its group (the server pays every claimable reward of it); one not
    // bought is bought.
    Claimed(121, 0);
    // The last case left the package bought and the progress at 5, so taking its claim back is
    // enough to make group 12 claimable again.
    Click(kView + std::string("buyBtn"));
    EXPECT_EQ(SentIds(c2s_request_rebate_group_present),
              (std::vector<int32_t>{RebateData::NEWBIE_BENEFIT_REBATE_GROUP}));
    // With the purchase taken back, the same button sends the package's own request instead of the
    // group claim.
    Bought(kStarter, 0);
    Click(kView + std::string("buyBtn"));
    EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{kStarter}));
}

TEST_F(NewbieBenefitTest, TheChestPageListsThePackagesNotUsedUpWithTheirLooks) {
    Bought(kStarter);
    // The last argument is the purchase limit, and 0 means none. That is why the first row's limit
    // text is empty below.
    PutRedeem(131, 13, 108, 30, 0);
    UINewbieBenefit* window = Show();
    ASSERT_NE(window, nullptr);
    Tap(kView + std::string("tabBtn4"));
    // The list keeps the group's order, which the row numbers below rely on: row 0 is 131, row 1
    // is 60 and row 2 is 61.
    ASSERT_EQ(window->_chestShowIDs, (std::vector<int32_t>{131, 60, 61}));
    EXPECT_EQ(Page("WT_NewbieBenefit", "type"), 1);
    struct Look {
        bool mustBuy;
        std::string bg;
        std::string icon;
    };
    // The look belongs to the package: 131 alone has the must-buy mark, and the three differ in
    // background and icon.
    const std::vector<Look> looks = {{true, "ui://rebate/i_shop_bg4", "ui://rebate/i_topup_3"},
                                     {false, "ui://rebate/i_shop_bg2", "ui://rebate/i_xsdh_cz"},
                                     {false, "ui://rebate/i_shop_bg3", "ui://rebate/i_topup_6"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string row = RowPath(kView + std::string("boxList"), i);
        EXPECT_EQ(Visible(row + ".mustBuy"), looks[i].mustBuy);
        EXPECT_EQ(m_Harness.Driver().Url(row + ".bg"), looks[i].bg);
        EXPECT_EQ(m_Harness.Driver().Url(row + ".BuyBtn.icon"), looks[i].icon);
    }
    EXPECT_EQ(Text(RowPath(kView + std::string("boxList"), 0) + ".limit"), "")
        << "131 has no limit here";
    EXPECT_EQ(Text(RowPath(kView + std::string("boxList"), 1) + ".limit"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("showlimitcount"), 0, 1));
    // Row 2 must send 61, which shows that the button takes its id from its own row.
    Tap(RowPath(kView + std::string("boxList"), 2) + ".BuyBtn");
    EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{61}));
    EXPECT_FALSE(Visible(kView + std::string("empty")));

    Bought(60);
    Bought(61);
    // A package without a limit is never used up, so 131 is given a limit of 1 before it counts as
    // bought. Otherwise it would stay in the list and the empty sign would not show.
    PutRedeem(131, 13, 108, 30, 1);
    Bought(131);
    window->RefreshPanel();
    EXPECT_TRUE(window->_chestShowIDs.empty());
    EXPECT_TRUE(Visible(kView + std::string("empty")));
}

TEST_F(NewbieBenefitTest, ThePictureReferencesStayBalancedOverShowsTabsAndEvents) {
    Bought(kStarter);
    UINewbieBenefit* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PictureRefs(), (std::vector<int>{1, 0, 0}));
    for (int i = 0; i < 3; ++i) {
        // Three events in a row: a redraw that loaded the picture again would raise its count from
        // 1 to 4.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 121);
        m_Harness.Advance(0.1f);
    }
    EXPECT_EQ(PictureRefs(), (std::vector<int>{1, 0, 0})) << "a redraw loads nothing more";
    // A switch gives back the old page's picture and takes the new one's, so at most one count is
    // 1 at a time.
    Tap(kView + std::string("tabBtn3"));
    EXPECT_EQ(PictureRefs(), (std::vector<int>{0, 0, 1}));
    // The chest page has no picture of its own, so the switch only gives one back.
    Tap(kView + std::string("tabBtn4"));
    EXPECT_EQ(PictureRefs(), (std::vector<int>{0, 0, 0}));
    Tap(kView + std::string("tabBtn2"));
    EXPECT_EQ(PictureRefs(), (std::vector<int>{0, 1, 0}));
    // Hidden on tab 2, whose picture has to be given back, not the first page's.
    m_Harness.Hide(UI_WND::WT_NewbieBenefit);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(PictureRefs(), (std::vector<int>{0, 0, 0}));
    // The same window object comes back and starts on the first page again, taking its picture
    // once more.
    ASSERT_EQ(Show(), window);
    EXPECT_EQ(PictureRefs(), (std::vector<int>{1, 0, 0}));
    m_Harness.Hide(UI_WND::WT_NewbieBenefit);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(PictureRefs(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
