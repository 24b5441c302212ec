// The daily benefit on the bundled packages 68 and 47 and their daily rewards 85 and 98 (choice
// presents, paid from the benefit counters): the bar and the dots, the buy-or-claim button in its
// order, the card model after the reward box closes and the models given back on hide.
#include "ui/shop/UIDailyBenefit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "platform/ui/Graph.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_DailyBenefit.";
// The choice presents of rewards 85 and 98.
constexpr int32_t kChoice1 = 116;
constexpr int32_t kChoice2 = 117;

class DailyBenefitTest : public zvtest::BenefitWindowTest {
protected:
    UIDailyBenefit* Show() { return Open<UIDailyBenefit>(UI_WND::WT_DailyBenefit); }
    // The dots are named from dot1 upwards, so the loop starts at 1 and the vector's index 0
    // stands for dot1.
    std::vector<int> Dots() {
        std::vector<int> dots;
        for (int i = 1; i <= UIDailyBenefit::kDotCount; ++i) {
            dots.push_back(Page(kView + std::string("dot") + std::to_string(i), "state"));
        }
        return dots;
    }
    static std::string Error(int32_t key) {
        return ConfigManager::Inst->GetStr(LAN_TYPE::Error, std::to_string(key));
    }
};

// A dot is lit when the counter has reached its number: 3 lights the first three, 9 lights all
// seven. The bar takes the raw counter, so it holds 3 with a maximum of 2 and 9 with a maximum of
// 6.
TEST_F(DailyBenefitTest, TheBarAndTheDotsFollowTheTabsCounter) {
    struct Case {
        int tab;
        int32_t counter;
        float max;
        std::vector<int> dots;
    };
    for (const Case& c :
         {Case{0, 0, 2, {0, 0, 0, 0, 0, 0, 0}}, Case{0, 3, 2, {1, 1, 1, 0, 0, 0, 0}},
          Case{1, 9, 6, {1, 1, 1, 1, 1, 1, 1}}}) {
        SCOPED_TRACE(c.counter);
        (c.tab == 0 ? Rebates().m_DailyBenefitCount : Rebates().m_DailyBenefitCount2) = c.counter;
        // Shown after the counter is written, so the first drawing already uses it and no sync
        // event is needed.
        UIDailyBenefit* window = Show();
        ASSERT_NE(window, nullptr);
        Tap(kView + std::string("tabBtn") + std::to_string(c.tab + 1));
        EXPECT_EQ(window->SelectedTab(), c.tab);
        EXPECT_EQ(window->_bar->max(), c.max);
        EXPECT_EQ(window->_bar->value(), static_cast<float>(c.counter)) << "never capped";
        EXPECT_EQ(Dots(), c.dots);
    }
}

// With both counters at zero there is nothing to claim, so the button shows the package's price
// with its icon and a tap sends that package's redeem request.
TEST_F(DailyBenefitTest, ANotClaimableRewardBuysTheTabsPackage) {
    Rebates().m_DailyBenefitCount = 0;
    Rebates().m_DailyBenefitCount2 = 0;
    UIDailyBenefit* window = Show();
    ASSERT_NE(window, nullptr);
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        Tap(kView + std::string("tabBtn") + std::to_string(tab + 1));
        const int32_t redeem = UIDailyBenefit::kTabs[tab].redeemID;
        EXPECT_EQ(window->_buyBtn->title(),
                  UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"),
                                         Tables().GetRedeemSetting(redeem)->price));
        EXPECT_TRUE(Visible(kView + std::string("BuyBtn.icon")));
        Tap(kView + std::string("BuyBtn"));
        // Expects a single id in each round, so the second tab must not send the first tab's
        // package again.
        EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{redeem}));
    }
}

// Walks the claim in its order: without a chosen card there is only an error notice, with one a
// confirmation box, and the request goes out only once the box is confirmed.
TEST_F(DailyBenefitTest, AClaimableRewardNeedsItsCardAndTheBoxClaimsTheTabItWasOpenedOn) {
    Rebates().m_DailyBenefitCount = 1;
    Rebates().m_DailyBenefitCount2 = 1;
    UIDailyBenefit* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_buyBtn->title(), UICommonFun::GetUIStr("CollectBtn"));
    EXPECT_FALSE(Visible(kView + std::string("BuyBtn.icon")));

    Tap(kView + std::string("BuyBtn"));
    EXPECT_FALSE(m_Harness.MessageBox().shown);
    ASSERT_FALSE(m_Harness.Notices().empty());
    EXPECT_EQ(m_Harness.Notices().back(), Error(UIDailyBenefit::kNoCardChosenError));

    // Only the first tab's present gets a card. The second stays without one, which matters when
    // the tab is switched under the open box.
    Rebates().m_SelectCardIDs[kChoice1] = 3;
    Tap(kView + std::string("BuyBtn"));
    const auto box = m_Harness.MessageBox();
    ASSERT_TRUE(box.shown);
    // The card's setting holds a language key, so the expected name takes two lookups.
    const std::string name =
        ConfigManager::Inst->GetStr(LAN_TYPE::Card, Tables().GetCardSetting(3)->name);
    EXPECT_EQ(box.text, UICommonFun::FormatStr(UICommonFun::GetUIStr("daily_select_card"), name));
    // The second tab's card check never ran; the box still claims the first tab's reward.
    Click(kView + std::string("tabBtn2"));
    EXPECT_EQ(window->SelectedTab(), 1);
    Requests(c2s_request_rebate_present);
    Tap("WT_MessageBox.n9");
    EXPECT_EQ(SentIds(c2s_request_rebate_present),
              (std::vector<int32_t>{RebateData::DAILY_BENEFIT_SEL_CARD_REBATE_ID}));
    // Confirming must claim and not fall through to the purchase.
    EXPECT_TRUE(Requests(c2s_request_redeem).empty());
}

// The choice is written into the store without any sync, so hiding the reward box is the only
// thing that can bring it to the screen.
TEST_F(DailyBenefitTest, TheRewardBoxClosingRedrawsTheCardModelWithoutAServerEvent) {
    UIDailyBenefit* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Visible(kView + std::string("chooseBtn")));
    EXPECT_FALSE(Visible(kView + std::string("changeBtn")));
    EXPECT_EQ(window->_modelBox2->Holder(), nullptr);

    Rebates().m_SelectCardIDs[kChoice1] = 1;
    // The same event with another window's id must be ignored, although the store already holds
    // the new choice.
    m_Harness.Fire(EVENT_TYPE_UI_OnPanelHide, static_cast<int32_t>(UI_WND::WT_Main));
    EXPECT_TRUE(Visible(kView + std::string("chooseBtn"))) << "another window's hide";
    m_Harness.Fire(EVENT_TYPE_UI_OnPanelHide, static_cast<int32_t>(UI_WND::WT_AwardsBoxPanel));
    EXPECT_FALSE(Visible(kView + std::string("chooseBtn")));
    EXPECT_TRUE(Visible(kView + std::string("changeBtn")));
    EXPECT_NE(window->_showObj2, nullptr);
    // The object exists at once, but its model arrives in the graph only after loading, hence the
    // wait.
    EXPECT_TRUE(m_Harness.RunUntil([&] { return window->_modelBox2->Holder() != nullptr; }))
        << "the chosen card's model is loaded into its graph";
}

// The box gets the reward through its show parameters. Opened from the second tab, it must carry
// that tab's id and not the first one's.
TEST_F(DailyBenefitTest, ChoosingOpensTheRewardBoxOnTheTabsReward) {
    ASSERT_NE(Show(), nullptr);
    Tap(kView + std::string("tabBtn2"));
    Tap(kView + std::string("chooseBtn"));
    ASSERT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));
    const UIBasePanel* box = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel);
    EXPECT_EQ(box->m_ShowParam1, 1);
    EXPECT_EQ(box->m_ShowParam2, RebateData::DAILY_BENEFIT_SEL_CARD_REBATE_ID2);
}

TEST_F(DailyBenefitTest, BothModelsGoBackToThePoolOnHide) {
    Rebates().m_SelectCardIDs[kChoice1] = 1;
    Rebates().m_SelectCardIDs[kChoice2] = 2;
    UIDailyBenefit* window = Show();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->_showObj1, nullptr) << "the pet";
    ASSERT_NE(window->_showObj2, nullptr) << "the chosen card";
    // Hiding only after both models are in their graphs makes the test cover the release of loaded
    // models, not of ones still on their way.
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        return window->_modelBox1->Holder() != nullptr && window->_modelBox2->Holder() != nullptr;
    }));
    m_Harness.Hide(UI_WND::WT_DailyBenefit);
    // Gives the hide time to finish. The window object is still read afterwards, and both its
    // handles and its graphs must be empty.
    m_Harness.Advance(0.5f);
    EXPECT_EQ(window->_showObj1, nullptr);
    EXPECT_EQ(window->_showObj2, nullptr);
    EXPECT_EQ(window->_modelBox1->Holder(), nullptr);
    EXPECT_EQ(window->_modelBox2->Holder(), nullptr);
}

}  // namespace
