// The first top-up on the bundled package group 10 (packages 101, 102 and 103 at 6, 128 and 328,
// on sale for 7 days from the role's creation) or on small groups written over it: old prices,
// the tabs, closed and always-open packages, the count-down and the purchase synced back.
#include "ui/shop/UIInitialTopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Graph.h"
#include "platform/ui/TextField.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_InitialTopup.";

class InitialTopupTest : public zvtest::BenefitWindowTest {
protected:
    UIInitialTopup* Show() { return Open<UIInitialTopup>(UI_WND::WT_InitialTopup); }
    static std::string Price(int32_t price) {
        return UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), price);
    }
    // The price is formatted first and then put into the old-price text, so the expectation
    // follows the bundled wording instead of repeating it.
    static std::string OldPrice(int32_t price) {
        return UICommonFun::FormatStr(UICommonFun::GetUIStr("inittopupprice"), Price(price));
    }
    std::string Timer() { return Text(kView + std::string("timer")); }
};

// Three prices have an old price of their own: 68 shows 160, 128 shows 300 and 328 shows 998. 99
// has none, so it stands as its own old price.
TEST_F(InitialTopupTest, ThreePricesHaveTheirOldPriceAndAnyOtherShowsItself) {
    UIInitialTopup* window = Show();
    ASSERT_NE(window, nullptr);
    for (const auto& [price, old] :
         std::vector<std::pair<int32_t, int32_t>>{{68, 160}, {128, 300}, {328, 998}, {99, 99}}) {
        // Rewrites package 101 under the open window. The button and the old price change only
        // with the refresh that follows.
        PutRedeem(101, 10, 108, price, 1, 0, 7);
        window->RefreshPanel();
        EXPECT_EQ(window->_buyBtn->title(), Price(price));
        EXPECT_EQ(window->_oldPrice->text(), OldPrice(old)) << price;
    }
}

TEST_F(InitialTopupTest, ATabSwitchSwapsTheListPricesTextAndModel) {
    UIInitialTopup* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_desc->text(), UICommonFun::GetUIStr("inittopupdesc1"));
    EXPECT_EQ(window->_buyBtn->title(), Price(6));
    EXPECT_EQ(m_Harness.Driver().NumItems(kView + std::string("itemList")), 2);
    // The model comes in after the window is drawn, so the test waits for it. Without this the
    // empty holder expected after the tab switch would prove nothing.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return window->_modelBox->Holder() != nullptr; }))
        << "card 1's model";

    Tap(kView + std::string("day3"));
    // The third tab picks the group's third package, 103 at 328, whose old price is 998.
    EXPECT_EQ(window->_showRedeemID, 103);
    EXPECT_EQ(window->_desc->text(), UICommonFun::GetUIStr("inittopupdesc3"));
    EXPECT_EQ(window->_buyBtn->title(), Price(328));
    EXPECT_EQ(window->_oldPrice->text(), OldPrice(998));
    EXPECT_EQ(m_Harness.Driver().NumItems(kView + std::string("itemList")), 3);
    EXPECT_EQ(window->_modelBox->Holder(), nullptr) << "card 34 has no model";
    EXPECT_EQ(window->_showObj, nullptr);
}

TEST_F(InitialTopupTest, AGroupOfTwoPackagesLetsOnlyTheDescriptionFollowTheTab) {
    // The group is cut to two packages before the show. The window then chooses no package: its id
    // and end time stay 0, and a tab changes only the description.
    SetRedeemGroup(10, {101, 102});
    UIInitialTopup* window = Show();
    ASSERT_NE(window, nullptr);
    // Read before the tab is pressed, as the point is that the title does not change, whatever it
    // says.
    const std::string title = window->_buyBtn->title();
    Tap(kView + std::string("day2"));
    EXPECT_EQ(window->_desc->text(), UICommonFun::GetUIStr("inittopupdesc2"));
    EXPECT_EQ(window->_buyBtn->title(), title);
    EXPECT_EQ(window->_showRedeemID, 0);
    EXPECT_EQ(window->_endTime, 0);
}

// The last two numbers are the opening day and the days on sale. 0 and 7 is open with an end
// ahead, so the timer runs. 0 and 0 is open, but its end is already past. 2 and 3 is not open yet,
// so the button is grey and no timer runs.
TEST_F(InitialTopupTest, TheCountDownRunsOnlyForAnOpenPackageWithAnEndAhead) {
    struct Case {
        const char* name;
        int32_t openday;
        int32_t lastday;
        bool grey;
        bool timer;
    };
    for (const Case& c :
         {Case{"on sale for 7 days", 0, 7, false, true},
          Case{"always open: its end is the creation day's start", 0, 0, false, false},
          Case{"closed until day 2", 2, 3, true, false}}) {
        SCOPED_TRACE(c.name);
        PutRedeem(101, 10, 108, 68, 1, c.openday, c.lastday);
        UIInitialTopup* window = Show();
        ASSERT_NE(window, nullptr);
        // Cleared first, so that any text found later was written by a running count-down and not
        // left by the case before or by the layout.
        window->_timeLa->SetText("");
        window->RefreshPanel();
        m_Harness.Advance(0.2f);
        EXPECT_EQ(Grayed(kView + std::string("getBtn")), c.grey);
        EXPECT_EQ(Visible(kView + std::string("buyBtnIcon")), !c.grey);
        EXPECT_EQ(!Timer().empty(), c.timer) << Timer();
        if (c.timer) {
            // Worked out from the window's own end time and the current server time, so the test
            // depends on no fixed date.
            const int32_t rest = window->_endTime - World::Current()->GetServerTime();
            EXPECT_EQ(Timer(), UICommonFun::FormatStr(UICommonFun::GetUIStr("inittopuptime"),
                                                      UICommonFun::FormatTime(rest, false, true)));
        }
    }
}

TEST_F(InitialTopupTest, AGreyedButtonStillReachesTheStoreWhichRefusesAClosedPackage) {
    PutRedeem(101, 10, 108, 68, 1, 2, 3);
    ASSERT_NE(Show(), nullptr);
    // Grey is only a look here: the click still goes through, and the refusal comes as error 81
    // with no request sent.
    Tap(kView + std::string("getBtn"));
    EXPECT_TRUE(Requests(c2s_request_redeem).empty());
    ASSERT_FALSE(m_Harness.Notices().empty());
    EXPECT_EQ(m_Harness.Notices().back(), ConfigManager::Inst->GetStr(LAN_TYPE::Error, "81"));
}

TEST_F(InitialTopupTest, ABuyIsPaidAndTheSyncShowsThePackageBoughtUp) {
    UIInitialTopup* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextureRefs(UIInitialTopup::kBgTexture), 1);
    // Emptied so that the lines searched for below come from this purchase and not from the first
    // draw.
    m_Harness.ClearLog();
    Tap(kView + std::string("getBtn"));
    EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{101}));
    // The purchase is finished by the server's answer, which takes some frames. The redraw then
    // needs a moment more.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Rebates().IsRedeemFinish(101); }));
    m_Harness.Advance(0.2f);
    EXPECT_TRUE(Grayed(kView + std::string("getBtn")));
    EXPECT_FALSE(Visible(kView + std::string("buyBtnIcon")));
    const std::vector<std::string> log = m_Harness.Log();
    // Both parts must be found in one and the same line, so a price from one redraw cannot be
    // matched with the end of another.
    const auto logged = [&log](const std::string& part, const std::string& end) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos && line.ends_with(end);
        });
    };
    EXPECT_TRUE(logged("pre-pay order for goods 101: payment starts", ""));
    EXPECT_TRUE(logged("window redrawn: 60 | day 1 | " + Price(6), "bought up"));
    m_Harness.Hide(UI_WND::WT_InitialTopup);
    m_Harness.Advance(0.5f);
    EXPECT_EQ(TextureRefs(UIInitialTopup::kBgTexture), 0);
    // Read through the pointer after the hide: the window object is kept, while its model is given
    // up.
    EXPECT_EQ(window->_showObj, nullptr);
}

}  // namespace
