// The timed offer pop-up on the bundled account with offers of every kind: the tabs in end
// order and the one asked for, no offer at all, a collected advert offer, the buy button, an offer
// that ends while shown, the card model between offers, and the tab titles.
#include "ui/shop/UITimedPopUpPanel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "config/tables/SpecialTriggerSetting.h"
#include "core/EventType.h"
#include "platform/ui/Label.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/ui/shop/AdWindowTestSupport.h"
#include "world/EngineObj.h"
#include "world/World.h"

using namespace game;

namespace {

// Puts offers with chosen end times into the account, opens the pop-up and checks the tabs, the
// page, the button and the model it shows. An offer is a pair of trigger id and end time; the rows
// added by the fixture say what each id offers and which reward or product its button acts on. The
// window collects the running offers when it is shown and keeps those tabs until the next show, so
// each case sets its offers before Show. Counts of videos, requests and texture references are
// compared with what they were, or must be back at 0 after a close.
constexpr const char* kWnd = "WT_TimedPopUpPanel";
constexpr const char* kTabs = "WT_TimedPopUpPanel.tabList";
// The offers: the free advert reward 501, the package 2 with card 5 in it, the package 1
// without a card, and the card offer of card 3 (package 3).
constexpr int32_t kAdvert = 11;
constexpr int32_t kPackage = 12;
constexpr int32_t kPackageNoCard = 13;
constexpr int32_t kCardOffer = 14;

// The four ids are rows of the fixture's own, added to the bundled tables, so the cases do not
// depend on which triggers the bundled data has.
class TimedPopUpTest : public zvtest::AdWindowTest {
protected:
    void SetUp() override {
        // Has to run first: the tables, the stores and the world used below are reached through
        // the base fixture.
        AdWindowTest::SetUp();
        auto& rows = Tables().m_SpecialTriggerSettings;
        // In the advert row the 6 is the number its tab title ends with, and in the last row the 3
        // in third place is the card. The last value of each row is what the button acts on:
        // reward 501, or product 2, 1 or 3.
        for (const SpecialTriggerSetting& row :
             {SpecialTriggerSetting{kAdvert, 1, 0, 6, 0, 1, 501},
              SpecialTriggerSetting{kPackage, 1, 0, 0, 0, 2, 2},
              SpecialTriggerSetting{kPackageNoCard, 1, 0, 0, 0, 2, 1},
              SpecialTriggerSetting{kCardOffer, 2, 3, 0, 0, 2, 3}}) {
            rows.Insert(row.triggeid, row);
        }
        // Product 1 counts as not yet bought, whatever the bundled account says.
        Rebates().m_RedeemCounts[1] = 0;
        Rebates().m_SpecialTriggerEndTimes.clear();
        // Read once, so that all ends of a case are measured from the same moment and their order
        // is exactly that of the seconds given.
        m_Now = m_Harness.GetWorld().GetServerTime();
    }
    // Offers running for the seconds given, in the order they came.
    void Offers(std::vector<std::pair<int32_t, int32_t>> secondsLeft) {
        // Replaces the list and fires no event, so it takes effect with the next Show. A negative
        // number of seconds makes an offer that has already ended.
        Rebates().m_SpecialTriggerEndTimes.clear();
        for (const auto& [id, left] : secondsLeft) {
            Rebates().m_SpecialTriggerEndTimes.emplace_back(id, m_Now + left);
        }
    }
    UITimedPopUpPanel* Window() {
        return m_Harness.Window<UITimedPopUpPanel>(UI_WND::WT_TimedPopUpPanel);
    }
    // An index without a tab gives "<no tab>", so a missing tab shows up as a wrong text.
    std::string TabTitle(int index) {
        auto* tab = dynamic_cast<platform::ui::Label*>(m_Harness.Driver().Find(kTabs, index));
        return tab != nullptr ? tab->title() : "<no tab>";
    }
    std::string Title(const char* button) {
        auto* label = dynamic_cast<platform::ui::Label*>(
            m_Harness.Driver().Find(std::string(kWnd) + "." + button));
        return label != nullptr ? label->title() : "<none>";
    }
    static std::string At(const char* child) { return std::string(kWnd) + "." + child; }

    int32_t m_Now = 0;
};

TEST_F(TimedPopUpTest, TabsRunLatestEndFirstAndSelectTheOfferAskedForWhileItRuns) {
    const struct {
        const char* name;
        int32_t p1;
        int32_t shown;
        int page;
    } cases[] = {
        {"none asked: the first tab", 0, kPackage, UITimedPopUpPanel::kTypePackage},
        {"a running offer asked for", kAdvert, kAdvert, UITimedPopUpPanel::kTypeAdvert},
        {"an ended offer asked for", kCardOffer, kPackage, UITimedPopUpPanel::kTypePackage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Given as advert, package, card offer; the tabs come out as package (500 s), then advert
        // (100 s). The card offer ended 5 seconds ago and gets no tab, so asking for it falls back
        // to the first one.
        Offers({{kAdvert, 100}, {kPackage, 500}, {kCardOffer, -5}});
        Show(UI_WND::WT_TimedPopUpPanel, c.p1);
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->_tabIDs, (std::vector<int32_t>{kPackage, kAdvert}));
        EXPECT_EQ(Window()->_showTriggerID, c.shown);
        EXPECT_EQ(Page(kWnd, "wndtype"), c.page);
        // Both pictures are held once whichever page is up, and a close must give back both. A
        // reference left over would make the next round count 2.
        EXPECT_EQ(TextureRefs(UITimedPopUpPanel::kAdBgTexture), 1);
        EXPECT_EQ(TextureRefs(UITimedPopUpPanel::kBgTexture), 1);
        Close(UI_WND::WT_TimedPopUpPanel);
        EXPECT_EQ(TextureRefs(UITimedPopUpPanel::kAdBgTexture), 0);
        EXPECT_EQ(TextureRefs(UITimedPopUpPanel::kBgTexture), 0);
    }
}

TEST_F(TimedPopUpTest, WithoutARunningOfferItClosesAtOnceHoldingNoPicture) {
    Offers({{kAdvert, -1}});
    // Opened through the harness and not with Show, because the window is not expected to stay up.
    m_Harness.Open(UI_WND::WT_TimedPopUpPanel, kAdvert);
    EXPECT_FALSE(Shown(UI_WND::WT_TimedPopUpPanel));
    // The wait comes before the count, so that a picture arriving after the window has closed
    // would be noticed too.
    m_Harness.Advance(0.5f);
    EXPECT_EQ(TextureRefs(UITimedPopUpPanel::kAdBgTexture), 0);
    EXPECT_EQ(TextureRefs(UITimedPopUpPanel::kBgTexture), 0);
}

TEST_F(TimedPopUpTest, ACollectedAdvertOfferIsGreyedAndItsClickPlaysNoVideo) {
    Offers({{kAdvert, 600}});
    Show(UI_WND::WT_TimedPopUpPanel);
    EXPECT_EQ(Title("adBtn"), "免费");
    EXPECT_FALSE(m_Harness.Driver().Grayed(At("adBtn")));
    EXPECT_EQ(m_Harness.Driver().Text(At("count1")), "60");
    EXPECT_EQ(m_Harness.Driver().Text(At("count2")), "1000");

    Rebates().m_RebateCounts[501] = 1;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, 501);
    EXPECT_EQ(Title("adBtn"), "已领取");
    EXPECT_TRUE(m_Harness.Driver().Grayed(At("adBtn")));
    EXPECT_EQ(Window()->_tabIDs, std::vector<int32_t>{kAdvert}) << "the tabs stay";

    // Earlier videos and requests stay counted, so the click is judged by the difference.
    const std::size_t videos = Videos();
    const std::size_t claims = m_Harness.SentBodies(c2s_request_rebate_present).size();
    Tap(At("adBtn"));
    EXPECT_EQ(Videos(), videos);
    EXPECT_EQ(LastNotice(), "奖励已领取");
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_rebate_present).size(), claims);

    // Not yet collected, the click plays the video and the reward is claimed after it.
    Rebates().m_RebateCounts[501] = 0;
    // No event follows the reset of the count, so the click has to go by the stored count and not
    // by how the button was last drawn.
    Tap(At("adBtn"));
    EXPECT_EQ(Videos(), videos + 1);
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        const auto sent = m_Harness.Sent(c2s_request_rebate_present);
        return !sent.empty() && sent.back().m_Body == Claim(501);
    }));
}

TEST_F(TimedPopUpTest, TheBuyButtonBuysThePackageOfItsOfferAndNothingForAnAdvert) {
    // Lives until the end of the test, as every round of the loop needs purchases switched on.
    zvtest::FixedSdkHost purchasesOn;
    // The server stays silent: a purchase answer would change the counts the next case reads.
    m_Harness.Server().SetRule({c2s_request_redeem, {}, {{}}});
    // The fifth byte of a body is the product: 2 for the package, 3 for the card offer. The advert
    // row has an empty list, since its page sells nothing.
    const struct {
        const char* name;
        int32_t offer;
        Bodies bought;
    } cases[] = {{"a package", kPackage, {{0, 0, 0, 0, 2, 0, 0}}},
                 {"a card offer", kCardOffer, {{0, 0, 0, 0, 3, 0, 0}}},
                 {"an advert reward", kAdvert, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offers({{c.offer, 600}});
        Show(UI_WND::WT_TimedPopUpPanel);
        ASSERT_EQ(Window()->_showTriggerID, c.offer);
        const std::size_t before = m_Harness.SentBodies(c2s_request_redeem).size();
        const std::size_t videos = Videos();
        // Its handler, even where the page hides the button.
        Click(At("buyBtn"));
        const Bodies sent = m_Harness.SentBodies(c2s_request_redeem);
        // Cuts off the requests of earlier rounds and leaves those of this click; for the advert
        // nothing remains.
        EXPECT_EQ(Bodies(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()), c.bought);
        EXPECT_EQ(Videos(), videos);
        Close(UI_WND::WT_TimedPopUpPanel);
    }
}

TEST_F(TimedPopUpTest, TheTimeLeftCountsDownToZerosOnceTheOfferEnds) {
    Offers({{kPackage, 3725}});
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5. The clock may pass a second while the window opens,
    // so one less is accepted.
    Show(UI_WND::WT_TimedPopUpPanel);
    const std::string left = m_Harness.Driver().Text(At("timer"));
    EXPECT_TRUE(left == "01:02:05" || left == "01:02:04") << left;
    // 3800 seconds lead 75 past the end. The text has to stay at zeros, and the tab is not taken
    // away.
    m_Harness.GetWorld().m_ServerTimeDiff += 3800;
    m_Harness.Advance(0.2f);
    EXPECT_EQ(m_Harness.Driver().Text(At("timer")), "00:00:00");
    EXPECT_EQ(Window()->_tabIDs, std::vector<int32_t>{kPackage}) << "kept until the next show";
}

TEST_F(TimedPopUpTest, APackageWithoutACardClearsTheModelOfTheOfferBefore) {
    // By their ends, 900, 600 and 300 seconds away, the package with a card is tab 0, the one
    // without is tab 1 and the card offer is tab 2. The case starts on tab 2 and visits the other
    // two.
    Offers({{kPackage, 900}, {kPackageNoCard, 600}, {kCardOffer, 300}});
    Show(UI_WND::WT_TimedPopUpPanel, kCardOffer);
    UITimedPopUpPanel* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Page(kWnd, "wndtype"), UITimedPopUpPanel::kTypeCard);
    EXPECT_EQ(window->_showModelCardID, 3);
    ASSERT_NE(window->_showObj, nullptr);
    EXPECT_TRUE(window->_showObj->HasRLCharacter());
    EXPECT_EQ(Title("buyBtn"), "68元");

    Tap(RowPath(kTabs, 0));
    EXPECT_EQ(window->_showModelCardID, 5) << "the card of package 2";
    EXPECT_TRUE(window->_showObj->HasRLCharacter());

    Tap(RowPath(kTabs, 1));
    EXPECT_EQ(window->_showTriggerID, kPackageNoCard);
    EXPECT_EQ(Page(kWnd, "wndtype"), UITimedPopUpPanel::kTypePackage);
    // The object on show is kept and only its character is taken off. Without that step, card 5 of
    // the tab before would stand beside a package that doesn't contain it.
    EXPECT_EQ(window->_showModelCardID, 0);
    EXPECT_FALSE(window->_showObj->HasRLCharacter());
    EXPECT_EQ(m_Harness.Driver().NumItems(At("dropListHero")), 2);

    Close(UI_WND::WT_TimedPopUpPanel);
    // Only the model object is given back on closing; the window itself is still there to be read.
    EXPECT_EQ(window->_showObj, nullptr) << "back in the pool";
}

TEST_F(TimedPopUpTest, TabsAreTitledByTheirNumberOrTheirCard) {
    Offers({{kAdvert, 900}, {kCardOffer, 600}});
    Show(UI_WND::WT_TimedPopUpPanel);
    // The offer without a card is titled by the number in its row, 6, and the card offer by the
    // name of its card. The advert ends later, so it comes first.
    EXPECT_EQ(TabTitle(0), "限时特惠6");
    EXPECT_EQ(TabTitle(1), "刺客");
    EXPECT_FALSE(m_Harness.Driver().Visible(RowPath(kTabs, 1) + ".red"));
}

}  // namespace
