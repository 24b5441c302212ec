// The window harness as a window test uses it: the bundled client logged in against the bundled
// game server, a window opened by id whose view comes from a resident package, read and tapped
// through the test driver, with UI time moving only when the test says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/PrizeData.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

// A window of the rule window's id whose view is the message-box layout of the resident package
// "common": its title shows the first show parameter, its close button hides it, and it counts
// its frame steps.
class PreviewWindow : public UIBasePanel {
public:
    static constexpr UI_WND kId = UI_WND::WT_RulePanel;
    PreviewWindow() : UIBasePanel(kId) {}
    ~PreviewWindow() override { Close(); }
    void FrameLoop(float dt) override {
        UIBasePanel::FrameLoop(dt);
        m_StepTime += dt;
    }

    platform::ui::Component* m_View = nullptr;
    float m_StepTime = 0;

protected:
    void OnShow() override {
        UIBasePanel::OnShow();
        platform::ui::Toolkit& toolkit = *UIManager::Inst->GetToolkit();
        auto view = toolkit.GetPackages().CreateObjectFromURL("ui://common/MessageBox");
        ASSERT_NE(view, nullptr) << toolkit.GetPackages().LastError();
        view->SetName("preview");
        m_View = toolkit.GetRoot().AddChild(std::move(view));
        auto* title = dynamic_cast<platform::ui::TextField*>(m_View->GetChildByPath("n1.title"));
        ASSERT_NE(title, nullptr);
        title->SetText("rule " + std::to_string(m_ShowParam1));
        m_View->GetChildByPath("n1.closeBtn")->onClick.Add([this] { Hide(); });
    }
    void OnHide() override {
        UIBasePanel::OnHide();
        Close();
    }

private:
    void Close() {
        if (m_View != nullptr) {
            m_View->Dispose();
            m_View = nullptr;
        }
    }
};

class WindowHarnessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure(); }
    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(WindowHarnessTest, StartsLoggedInWithTheResidentPackagesAndWindows) {
    ASSERT_NE(DataManager::Inst, nullptr);
    EXPECT_EQ(DataManager::Inst->m_Player.m_Gold, 100) << "the account's state is synced";
    for (const char* name : UIResManager::kResidentPackages) {
        ASSERT_TRUE(m_Harness.UI().m_ResMgr->m_PackageInfos.contains(name)) << name;
        // Taken once for good, and once more by each window made from it.
        EXPECT_GE(m_Harness.UI().m_ResMgr->m_PackageInfos.at(name).refCount, 1u) << name;
    }
    EXPECT_EQ(m_Harness.UI().m_SettingTextAssets.size(), 20u);
    EXPECT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_NotifyPanel));
}

TEST_F(WindowHarnessTest, OpensAWindowAndReadsAndTapsItThroughTheDriver) {
    m_Harness.UI().m_WndMgr->AddPanel(std::make_unique<PreviewWindow>());

    m_Harness.Open(PreviewWindow::kId, 7);

    platform::ui::TestDriver& driver = m_Harness.Driver();
    EXPECT_TRUE(driver.Visible("preview.n1.title")) << driver.Dump();
    auto* title = dynamic_cast<platform::ui::TextField*>(driver.Find("preview.n1.title"));
    ASSERT_NE(title, nullptr) << driver.Dump();
    EXPECT_EQ(title->text(), "rule 7");
    EXPECT_EQ(m_Harness.ShownWindows().back(), PreviewWindow::kId);

    // One frame of 1/60 s is held by the UI gate; the second steps the window.
    auto* window = m_Harness.Window<PreviewWindow>(PreviewWindow::kId);
    ASSERT_NE(window, nullptr);
    m_Harness.Frames(1);
    EXPECT_FLOAT_EQ(window->m_StepTime, 0.0f);
    m_Harness.Frames(1);
    EXPECT_NEAR(window->m_StepTime, 2.0f / 60.0f, 1e-5);

    ASSERT_TRUE(driver.Tap("preview.n1.closeBtn")) << driver.LastFailure();
    m_Harness.Advance(0.3f);  // past the hide animation's countdown
    EXPECT_FALSE(window->IsShow());
    EXPECT_EQ(driver.Find("preview"), nullptr);
}

TEST_F(WindowHarnessTest, TheRichAccountHoldsOneOfEverythingTheWindowsList) {
    ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
    const DataManager& data = m_Harness.Data();
    EXPECT_TRUE(data.m_IsLoadLoginData);
    EXPECT_EQ(data.m_Card.GetOwnedCardList().size(), 10u);
    EXPECT_FALSE(data.m_Prize.m_PrizeArray.empty());
    EXPECT_FALSE(data.m_Friend.m_FriendInfos.empty());
    EXPECT_FALSE(data.m_Quest.m_QuestInfos.empty());
    EXPECT_FALSE(data.m_Rebate.m_PassportInfos.empty());
    EXPECT_FALSE(data.m_Shop.m_ShopDayResetCounts.empty());
}

TEST_F(WindowHarnessTest, FixturesGoStraightIntoTheStores) {
    m_Harness.GiveCard(9, 3, 2, 81);
    m_Harness.SetMoney(7);
    m_Harness.SetGold(8);
    m_Harness.SetCurrency(3, 4);
    m_Harness.AddMail(50, "old", {{3, 9, 1}});
    m_Harness.AddMail(50, "new", {{3, 9, 1}, {1, 0, 100}});

    DataManager& data = m_Harness.Data();
    const CardData::CardInfo& card = data.m_Card.GetOwnedCardList().at(9);
    EXPECT_EQ((std::vector<int32_t>{card.m_Level, card.m_HaveCount, card.m_UseSkinID}),
              (std::vector<int32_t>{3, 2, 81}));
    EXPECT_EQ(data.m_Player.m_Money, 7);
    EXPECT_EQ(data.m_Player.m_Gold, 8);
    EXPECT_EQ(data.m_Player.GetCurrency(3), 4);
    const PrizeData::PrizeInfo* mail = data.m_Prize.GetPrize(50);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->m_Title, "new") << "one mail per id";
    EXPECT_EQ(mail->m_DropTypes, (std::vector<int32_t>{3, 1}));
    m_Harness.RemoveCard(9);
    EXPECT_FALSE(data.m_Card.GetOwnedCardList().contains(9));
}

TEST_F(WindowHarnessTest, AWindowShownLaterInItsLayerIsDrawnAbove) {
    m_Harness.Open(UI_WND::WT_PrizePanel);
    m_Harness.Open(UI_WND::WT_PrizeInfoPanel);
    const auto shown = m_Harness.ShownWindowOrders();
    ASSERT_GE(shown.size(), 2u);
    const auto& [earlier, earlierOrder] = shown[shown.size() - 2];
    const auto& [later, laterOrder] = shown.back();
    EXPECT_EQ(earlier, UI_WND::WT_PrizePanel);
    EXPECT_EQ(later, UI_WND::WT_PrizeInfoPanel);
    EXPECT_GT(earlierOrder, 0);
    EXPECT_GT(laterOrder, earlierOrder);
}

}  // namespace
