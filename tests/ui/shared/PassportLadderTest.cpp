// The passport road: rows, bar and marker after a fill, and the scroll to the first level not
// reached that follows a fill a moment later. The road is a scrolling track of 220-high rows
// with its bar and marker (the guild passport's track) in a host window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/PassportLadder.h"

namespace {

using namespace game;

constexpr UI_WND kHostWnd = UI_WND::WT_PassportMain;
// Two rows show at once, so a row further down needs a scroll.
constexpr float kViewHeight = 440;

class LadderHost : public UIBasePanel {
public:
    LadderHost() : UIBasePanel(kHostWnd) {}
    void Init() override {
        UIBasePanel::Init();
        UIManager::Inst->m_ResMgr->LoadPackage("Tong");
        platform::ui::Toolkit* toolkit = UIManager::Inst->GetToolkit();
        std::unique_ptr<platform::ui::Component> track =
            toolkit->GetPackages().CreateObject("Tong", "TongAwardsTrack");
        if (track == nullptr || m_View == nullptr) {
            return;
        }
        track->SetName("road");
        track->SetHeight(kViewHeight);
        m_Track = static_cast<platform::ui::Component*>(m_View->AddChild(std::move(track)));
        m_List = UIBind::Child<platform::ui::List>(m_Track, "list");
        m_Bar = UIBind::Child<platform::ui::ProgressBar>(m_Track, "progressBar");
        m_Marker = UIBind::Child<platform::ui::Object>(m_Track, "myCtbbg");
        m_Ladder.Bind(m_Track, m_List, m_Bar, m_Marker);
    }
    void UnInit() override {
        UIManager::Inst->m_ResMgr->UnLoadPackage("Tong");
        UIBasePanel::UnInit();
    }
    platform::ui::ScrollPane& Pane() const { return *m_Track->scrollPane(); }

    PassportLadder m_Ladder;
    platform::ui::Component* m_Track = nullptr;
    platform::ui::List* m_List = nullptr;
    platform::ui::ProgressBar* m_Bar = nullptr;
    platform::ui::Object* m_Marker = nullptr;
};

class LadderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        m_Host = static_cast<LadderHost*>(
            m_Harness.UI().m_WndMgr->AddPanel(std::make_unique<LadderHost>()));
        ASSERT_NE(m_Host, nullptr);
        m_Harness.UI().m_WndMgr->ShowPanel(kHostWnd);
        m_Harness.Advance(0.1f);
        ASSERT_NE(m_Host->m_Track, nullptr);
        ASSERT_NE(m_Host->m_Track->scrollPane(), nullptr);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    LadderHost* m_Host = nullptr;
};

TEST_F(LadderTest, FillSizesTheRoadAndScrollsToTheFirstLevelNotReachedAMomentLater) {
    constexpr float kBottom = 10 * 220 - kViewHeight;
    const struct {
        int reached;
        float value;
        // Where the pane ends after the delayed scroll (it starts at the bottom).
        float scrolledTo;
    } cases[] = {
        {0, 35, 0},           // the first row, at the top
        {3, 660, 880 - 440},  // row 3 (660 to 880) just in view
        {10, 2200, kBottom},  // every level reached: nothing moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reached);
        platform::ui::ScrollPane& pane = m_Host->Pane();
        m_Host->m_Ladder.Fill(*m_Host, 10, 0, false);
        pane.ScrollBottom();
        ASSERT_EQ(pane.posY(), kBottom);

        m_Host->m_Ladder.Fill(*m_Host, 10, c.reached, true);
        EXPECT_EQ(m_Host->m_List->numItems(), 10);
        EXPECT_EQ(m_Host->m_List->height(), 2200);
        EXPECT_EQ(m_Host->m_Bar->height(), 2200);
        EXPECT_EQ(m_Host->m_Bar->max(), 2200);
        EXPECT_EQ(m_Host->m_Bar->value(), c.value);
        // The marker's place in the scrolled content.
        EXPECT_EQ(m_Host->m_Marker->y() + pane.posY(), c.value - 35);
        EXPECT_EQ(m_Host->m_Ladder._scrollToIndex, c.reached);

        m_Harness.Advance(0.05f);
        EXPECT_EQ(pane.targetY(), kBottom) << "the scroll waits 0.1 s after the fill";
        m_Harness.Advance(0.1f);
        EXPECT_EQ(pane.targetY(), c.scrolledTo);
        m_Harness.Advance(0.5f);
        EXPECT_FALSE(pane.IsAnimating());
        EXPECT_EQ(pane.posY(), c.scrolledTo);
        EXPECT_EQ(m_Host->m_Marker->y() + pane.posY(), c.value - 35);
    }
}

TEST_F(LadderTest, ARedrawWithoutAutoScrollLeavesThePaneAndAShortRoadStaysInReach) {
    platform::ui::ScrollPane& pane = m_Host->Pane();
    m_Host->m_Ladder.Fill(*m_Host, 10, 0, false);
    pane.ScrollBottom();
    m_Host->m_Ladder.Fill(*m_Host, 10, 4, false);
    m_Harness.Advance(0.3f);
    EXPECT_EQ(pane.posY(), 10 * 220 - kViewHeight);
    EXPECT_EQ(m_Host->m_Bar->value(), 880);

    // A shorter road pulls the pane back inside it; the scroll to a row the list no longer has
    // moves nothing.
    m_Host->m_Ladder.Fill(*m_Host, 3, 1, true);
    m_Host->m_Ladder.Fill(*m_Host, 1, 1, false);
    EXPECT_EQ(pane.posY(), 0);
    pane.SetPosY(100);
    m_Harness.Advance(0.3f);
    EXPECT_EQ(pane.posY(), 0) << "the content is one row: nothing to scroll";
    EXPECT_EQ(m_Host->m_List->numItems(), 1);
    EXPECT_EQ(m_Host->m_Marker->y(), 220 - 35);
}

}  // namespace
