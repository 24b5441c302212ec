// The advert gift window on the bundled account: the tab it opens on, the seven-day box with
// its day states, marks, claim and the windows its buttons open, the online gift's count-down
// and its video, and the advert gifts paged one at a time with their claims, card model and the
// background texture.
#include "ui/shop/UIAdsGiftPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "platform/ui/Graph.h"
#include "tests/ui/shop/AdWindowTestSupport.h"
#include "world/EngineObj.h"

using namespace game;

namespace {

// Writes today's adverts, the seconds online and the claim counts into the store, opens the window
// and reads tabs, pages and texts back from its widgets. Three groups of gifts share the window:
// online gifts, the seven-day box and the paged advert gifts, and what has been claimed decides
// which tab it opens on. Claims are checked by comparing message bodies, since several gifts use
// the same message. Each case closes the window again, so that the next show draws from fresh
// data.
constexpr const char* kWnd = "WT_AdsGiftPanel";
// The bundled groups: the seven days 61 (one advert) and 62 to 67 (ten each), the online gifts
// 81 (15 s online) and 82, and the advert gifts 71 (gold), 72 (card 6) and 73 (money).
constexpr int32_t kDays[] = {61, 62, 63, 64, 65, 66, 67};
constexpr int32_t kOnlineGifts[] = {81, 82};
// The order matters: the window counts its pages from 1, so kAdGifts[0] is page 1 and kAdGifts[2]
// is page 3.
constexpr int32_t kAdGifts[] = {71, 72, 73};

class AdsGiftTest : public zvtest::AdWindowTest {
protected:
    void Adverts(int32_t today) { Rebates().m_AchieveCounts[satDayFinishADCount] = today; }
    // The seven-day tab after today's adverts, with the first days claimed.
    void ShowDays(int32_t adverts, int claimedDays) {
        // The data is written before the show. All seven days are set, to 1 or back to 0, so the
        // claims of an earlier case do not leak into the next. The tab is tapped explicitly
        // because the window opens on the online gift while one of those is uncollected.
        Adverts(adverts);
        for (int i = 0; i < 7; ++i) {
            Rebates().m_RebateCounts[kDays[i]] = i < claimedDays ? 1 : 0;
        }
        Show(UI_WND::WT_AdsGiftPanel);
        Tap(At("daysBtn"));
    }
    void Claimed(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            Rebates().m_RebateCounts[id] = 1;
        }
    }
    UIAdsGiftPanel* Window() { return m_Harness.Window<UIAdsGiftPanel>(UI_WND::WT_AdsGiftPanel); }
    static std::string At(const std::string& child) { return std::string(kWnd) + "." + child; }
    int Tab() { return Page(kWnd, "tab"); }
    std::string Text(const std::string& child) { return m_Harness.Driver().Text(At(child)); }
    bool Grayed(const std::string& child) { return m_Harness.Driver().Grayed(At(child)); }
    bool Visible(const std::string& child) { return m_Harness.Driver().Visible(At(child)); }
    // The seven-day box and the advert gifts are claimed with the same message, so only bodies
    // equal to the given group's claim are counted. The result is a running total, to be compared
    // with one taken earlier.
    std::size_t GroupClaims(int32_t group) {
        std::size_t count = 0;
        for (const auto& body : m_Harness.SentBodies(c2s_request_rebate_group_present)) {
            count += body == GroupClaim(group) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(AdsGiftTest, OpensOnTheOnlineGiftUntilEveryOneIsCollected) {
    Show(UI_WND::WT_AdsGiftPanel);
    EXPECT_EQ(Tab(), UIAdsGiftPanel::kTabNewbie);
    EXPECT_EQ(Page(kWnd, "newbieState"), 0);
    Close(UI_WND::WT_AdsGiftPanel);

    // With both online gifts collected there is nothing left on their tab, so the next show must
    // start on the seven days instead.
    Claimed({81, 82});
    Show(UI_WND::WT_AdsGiftPanel);
    EXPECT_EQ(Tab(), UIAdsGiftPanel::kTabDays);
    EXPECT_EQ(Page(kWnd, "newbieState"), 1);
}

TEST_F(AdsGiftTest, TheAdvertGiftTabGoesOnceEveryGiftIsCollected) {
    Show(UI_WND::WT_AdsGiftPanel);
    Tap(At("adGiftBtn"));
    EXPECT_EQ(Tab(), UIAdsGiftPanel::kTabAdGift);
    Claimed({71, 72, 73});
    // The counts were written behind the window's back. Firing the sync event makes the open
    // window read them again, as it would after a claim.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 73);
    EXPECT_FALSE(Visible("adGiftBtn"));
    // The tab that was open has just gone, so the window must move off it. It goes to the seven
    // days although the online gifts are still uncollected in this test.
    EXPECT_EQ(Tab(), UIAdsGiftPanel::kTabDays);
}

TEST_F(AdsGiftTest, TheSevenDayBoxShowsItsDaysAndAMarkPerAdvertOfToday) {
    const struct {
        const char* name;
        int32_t adverts;
        int claimedDays;
        int boxState;
        int currentDay;
        // The first day needs one advert, so four make it claimable and give it a red mark. After
        // all seven claims the current day stays on the last one, index 6, and does not run past
        // the end.
        bool firstDayRed;
    } cases[] = {{"no advert", 0, 0, 0, 0, false},
                 {"four adverts: the first day claimable", 4, 0, 1, 0, true},
                 {"ten adverts, every day claimed", 10, 7, 2, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDays(c.adverts, c.claimedDays);
        ASSERT_EQ(Tab(), UIAdsGiftPanel::kTabDays);
        EXPECT_EQ(Page(At("daysSub.getBoxBtn"), "state"), c.boxState);
        for (int day = 0; day < 7; ++day) {
            const std::string btn = "daysSub.day" + std::to_string(day + 1);
            // The two pages run opposite ways: on "selected" page 0 is the current day, while on
            // "state" page 1 is a claimed one.
            EXPECT_EQ(Page(At(btn), "selected"), day == c.currentDay ? 0 : 1) << btn;
            EXPECT_EQ(Page(At(btn), "state"), day < c.claimedDays ? 1 : 0) << btn;
        }
        EXPECT_EQ(Visible("daysSub.day1.red"), c.firstDayRed);
        ASSERT_EQ(m_Harness.Driver().NumItems(At("daysSub.daysBar")), 10);
        // With four adverts, marks 0 to 3 show page 0 and marks 4 to 9 show page 1.
        for (int mark = 0; mark < 10; ++mark) {
            EXPECT_EQ(Page(RowPath(At("daysSub.daysBar"), mark), "icon"), mark < c.adverts ? 0 : 1)
                << "mark " << mark;
        }
        Close(UI_WND::WT_AdsGiftPanel);
    }
}

TEST_F(AdsGiftTest, TheBoxClaimsTheGroupOrSaysTheDayIsDone) {
    // Four adverts cover the first day, so the box sends one claim. With all seven claimed after
    // ten adverts it sends nothing and says the day is done. With the first day claimed and four
    // adverts the second day still needs ten, so the tap does neither.
    const struct {
        const char* name;
        int32_t adverts;
        int claimedDays;
        std::size_t claims;
        int notices;
    } cases[] = {{"a day claimable", 4, 0, 1, 0},
                 {"nothing claimable after ten adverts", 10, 7, 0, 1},
                 {"nothing claimable yet", 4, 1, 0, 0}};
    // Notices pile up over the whole test, so the lambda counts every matching one and the loop
    // compares the totals before and after the tap.
    const auto done = [&] {
        const std::vector<std::string> notices = m_Harness.Notices();
        return static_cast<int>(std::count(notices.begin(), notices.end(), "今日宝箱已全部领取"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDays(c.adverts, c.claimedDays);
        const std::size_t before = GroupClaims(RebateData::AD_DAY_BOX_GROUP);
        const int shown = done();
        Tap(At("daysSub.getBoxBtn"));
        EXPECT_EQ(GroupClaims(RebateData::AD_DAY_BOX_GROUP), before + c.claims);
        EXPECT_EQ(done(), shown + c.notices);
        Close(UI_WND::WT_AdsGiftPanel);
    }
}

TEST_F(AdsGiftTest, EachDayShowsItsRewardAndTheButtonTheTaskList) {
    ShowDays(4, 1);
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        Tap(At("daysSub.day" + std::to_string(day + 1)));
        ASSERT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));
        const UIBasePanel* box = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel);
        EXPECT_EQ(box->m_ShowParam1, 1) << "a reward's box";
        // The second parameter carries the id of the tapped day's reward, which ties each button
        // to its own entry in kDays.
        EXPECT_EQ(box->m_ShowParam2, kDays[day]);
        Close(UI_WND::WT_AwardsBoxPanel);
    }
    EXPECT_EQ(Tab(), UIAdsGiftPanel::kTabDays);
    // The number is taken before the tap because the button below must lead to the task list
    // without claiming a reward on the way.
    const std::size_t claims = m_Harness.SentBodies(c2s_request_rebate_present).size();
    Tap(At("getBtn"));
    EXPECT_TRUE(Shown(UI_WND::WT_AdsDetail));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_rebate_present).size(), claims) << "no claim";
}

TEST_F(AdsGiftTest, TheOnlineGiftCountsDownThenItsVideoClaimsIt) {
    // The first gift is released after 15 seconds online, so 12 leave the 3 seconds that the timer
    // must show.
    Rebates().m_AchieveCounts[satOnlineSecond] = 12;
    m_Harness.Open(UI_WND::WT_AdsGiftPanel);
    EXPECT_EQ(Text("newbieSub.timer"), "00:03后可领取");
    EXPECT_TRUE(Grayed("watchBtn"));
    EXPECT_FALSE(Visible("noticeNewbie"));
    EXPECT_EQ(m_Harness.Driver().NumItems(At("newbieSub.itemList")), 1);

    // Three and a half seconds carry the count-down past its end, and the button must light up
    // without the window being reopened.
    m_Harness.Advance(3.5f);
    EXPECT_EQ(Text("newbieSub.timer"), "可以领取了");
    EXPECT_FALSE(Grayed("watchBtn")) << "collectable at once";
    EXPECT_TRUE(Visible("noticeNewbie"));

    const std::size_t videos = Videos();
    // The stored counter is raised past the gift's 15 seconds before the video starts, so the
    // claim that follows it is made with enough time online.
    Rebates().m_AchieveCounts[satOnlineSecond] = 20;
    Tap(At("watchBtn"));
    EXPECT_EQ(Videos(), videos + 1);
    // The video and the server's answer take an unknown time, so the test runs on until the claim
    // count has risen.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Rebates().GetRebateCount(kOnlineGifts[0]) > 0; }))
        << "claimed after the video";
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_rebate_present).back(), Claim(kOnlineGifts[0]));
    m_Harness.Advance(0.2f);
    EXPECT_TRUE(Grayed("watchBtn")) << "the next gift is not released yet";
    EXPECT_NE(Text("newbieSub.timer"), "可以领取了");
}

TEST_F(AdsGiftTest, AdvertGiftsPageFromTheFirstUnclaimedAndClaimAsTheyCan) {
    // With gift 71 claimed, the first unclaimed one is 72, so the tab must open on page 2. Both
    // arrows are then usable, as there is a page on either side.
    Claimed({kAdGifts[0]});
    Adverts(4);
    Show(UI_WND::WT_AdsGiftPanel);
    Tap(At("adGiftBtn"));
    UIAdsGiftPanel* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_curADIndex, 2);
    EXPECT_EQ(Text("adGiftSub.heroName"), "英雄礼包");
    EXPECT_FALSE(Grayed("adGiftSub.LeftBtn"));
    EXPECT_FALSE(Grayed("adGiftSub.RightBtn"));
    EXPECT_FALSE(Visible("adGiftSub.itemicon"));
    EXPECT_EQ(m_Harness.Driver().Url(At("adGiftSub.careerIcon")), "ui://card/icon_zy_ss");
    ASSERT_NE(window->_showObj, nullptr) << "card 6's model";
    EXPECT_TRUE(window->_showObj->HasRLCharacter());
    EXPECT_EQ(Page(kWnd, "redState"), UIAdsGiftPanel::kRedNotYet);

    // Not claimable yet: the task list shows where adverts are watched.
    Tap(At("getBtn"));
    EXPECT_TRUE(Shown(UI_WND::WT_AdsDetail));
    Close(UI_WND::WT_AdsDetail);

    Tap(At("adGiftSub.RightBtn"));
    // Turning to the money gift must also drop the card's model, since the handle is checked for
    // null just below.
    EXPECT_EQ(window->_curADIndex, 3);
    EXPECT_TRUE(Grayed("adGiftSub.RightBtn"));
    EXPECT_EQ(window->_showObj, nullptr) << "a money gift shows no model";
    EXPECT_EQ(m_Harness.Driver().Url(At("adGiftSub.itemicon")), "ui://avatar/icon_item_gold3");
    Tap(At("adGiftSub.RightBtn"));
    EXPECT_EQ(window->_curADIndex, 3) << "the last stays";

    Tap(At("adGiftSub.LeftBtn"));
    Tap(At("adGiftSub.LeftBtn"));
    // Two taps lead from page 3 back to page 1. That gift is claimed, so its button only answers
    // with a notice.
    EXPECT_EQ(window->_curADIndex, 1);
    EXPECT_TRUE(Grayed("adGiftSub.LeftBtn"));
    EXPECT_EQ(Page(kWnd, "redState"), UIAdsGiftPanel::kRedClaimed);
    Tap(At("getBtn"));
    EXPECT_EQ(LastNotice(), "奖励已领取");

    // Four adverts were too few for the card gift and six are enough. The window is open while the
    // count changes, and turning to page 2 redraws the gift with the new number.
    Adverts(6);
    Tap(At("adGiftSub.RightBtn"));
    EXPECT_EQ(Page(kWnd, "redState"), UIAdsGiftPanel::kRedClaimable);
    const std::size_t before = GroupClaims(RebateData::AD_COUNT_GROUP);
    Tap(At("getBtn"));
    EXPECT_EQ(GroupClaims(RebateData::AD_COUNT_GROUP), before + 1);
}

TEST_F(AdsGiftTest, TheBackgroundAndTheCardModelAreGivenBackOnEachHide) {
    // Claiming the first gift makes the tab open on the card gift, the page that shows a model.
    // Without it there would be no handle whose return could be checked.
    Claimed({kAdGifts[0]});
    // Several rounds catch a reference that is taken on each show but not given back, because the
    // count would then climb instead of returning to 1.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Show(UI_WND::WT_AdsGiftPanel);
        Tap(At("adGiftBtn"));
        EXPECT_EQ(TextureRefs(UIAdsGiftPanel::kBgTexture), 1);
        ASSERT_NE(Window()->_showObj, nullptr);
        Close(UI_WND::WT_AdsGiftPanel);
        EXPECT_EQ(TextureRefs(UIAdsGiftPanel::kBgTexture), 0);
        // The window object outlives its hide, so its fields can still be read here.
        EXPECT_EQ(Window()->_showObj, nullptr) << "the handle is back in the pool";
        EXPECT_EQ(Window()->_heroModel->Holder(), nullptr) << "the graph is emptied";
    }
}

}  // namespace
