// The tutorial overlay on the bundled steps and the bundled game server: where the hole, the
// ring, the hand, the tap area and the tip of a step go, the step that points at a unit on the
// battlefield, the tap that reports the step and runs its action, and a new account's first
// steps from the lobby to the ranked queue.
#include "ui/lobby/UIGuidePanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "framework/ECamera.h"
#include "net/NetProtocol.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIWndManager.h"
#include "world/Npc.h"
#include "world/World.h"

using namespace game;

namespace {

// Bundled steps: 21 has no hole, 22 a hole of radius 90 at (380, 1030) with its hand starting
// from "bottomright" (120, 120), 9 points at stage card 24's unit or at the centre, and step 3's
// tip text is empty.
constexpr int32_t kNoHole = 21;
constexpr int32_t kFight = 22;
constexpr int32_t kUnit = 9;
constexpr int32_t kEmptyTip = 3;

class UIGuidePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
        // The layout's own size: the full-screen overlay takes the screen's.
        platform::engine::Screen::Instance().SetSize(828, 1470);
        m_Harness.Driver().SetScreen(828, 1470);
        m_Harness.Advance(0.1f);
        DataManager::Inst->m_Quest.m_NextGuideID = 0;
        UIManager::Inst->m_RunFlags.m_ShowGuideInitialPanel = false;
    }
    void TearDown() override {
        ECamera::MainCamera = {};
        platform::engine::Screen::Instance().Reset();
    }
    UIGuidePanel* Guide(int32_t step) {
        return static_cast<UIGuidePanel*>(m_Harness.Open(UI_WND::WT_GuidePanel, step));
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // The tap on the step's tap area, as a finger makes it.
    void TapArea() {
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_GuidePanel.clickArea"));
        m_Harness.Advance(0.1f);
    }
    // The guide ids reported to the game server, in order.
    std::vector<int32_t> Reported() {
        std::vector<int32_t> ids;
        for (const auto& body : m_Harness.SentBodies(c2s_request_finish_guide)) {
            ids.push_back(body.size() >= 2 ? body[0] | (body[1] << 8) : -1);
        }
        return ids;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(UIGuidePanelTest, AnchorsEachAlignmentInTheWindow) {
    const UIGuidePanel* guide = Guide(kNoHole);
    ASSERT_NE(guide, nullptr);
    ASSERT_EQ(guide->_totalW, 828.0f);
    ASSERT_EQ(guide->_totalH, 1470.0f);
    struct Case {
        const char* align;
        float x, y;
    };
    for (const Case& c :
         {Case{"topleft", 100, 200}, Case{"top", 514, 200}, Case{"topright", 728, 200},
          Case{"left", 100, 935}, Case{"center", 514, 935}, Case{"right", 728, 935},
          Case{"bottomleft", 100, 1270}, Case{"bottom", 514, 1270}, Case{"bottomright", 728, 1270},
          Case{"middle", 100, 200}, Case{"", 100, 200}}) {
        SCOPED_TRACE(c.align);
        const auto [x, y] = guide->ComplateRealXY(c.align, 100, 200);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(UIGuidePanelTest, AStepWithoutAHoleMakesTheWholeLayerTheTapAreaAndKeepsItsTip) {
    const UIGuidePanel* guide = Guide(kNoHole);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->_area->x(), 0.0f);
    EXPECT_EQ(guide->_area->y(), 0.0f);
    EXPECT_EQ(guide->_area->width(), guide->_maskBox->width());
    EXPECT_EQ(guide->_area->height(), guide->_maskBox->height());
    EXPECT_EQ(guide->_mask->shape().type, platform::ui::GraphShapeType::Rect);
    EXPECT_FALSE(guide->_cover->visible());
    EXPECT_FALSE(guide->_hand->visible());
    EXPECT_EQ(guide->_endX, 0.0f);
    EXPECT_TRUE(guide->_tipGroup->visible());
    EXPECT_EQ(guide->_content->text(), "欢迎来到战场！点击任意位置继续");
    EXPECT_EQ(guide->GetReportTexts(),
              (std::vector<std::string>{"step 21", "欢迎来到战场！点击任意位置继续"}));
}

TEST_F(UIGuidePanelTest, AHolePlacesTheRingTheTapAreaAndMovesTheHandToIt) {
    const UIGuidePanel* guide = Guide(kFight);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->_mask->shape().type, platform::ui::GraphShapeType::Ellipse);
    EXPECT_EQ(guide->_mask->x(), 290.0f);
    EXPECT_EQ(guide->_mask->width(), 180.0f);
    EXPECT_EQ(guide->_area->x(), 290.0f);
    EXPECT_EQ(guide->_area->y(), 940.0f);
    EXPECT_EQ(guide->_area->width(), 180.0f);
    EXPECT_EQ(guide->_cover->x(), 327.0f);
    EXPECT_EQ(guide->_cover->y(), 977.0f);
    EXPECT_TRUE(guide->_cover->visible());
    // From "bottomright" (120, 120) less (12, 43), to the hole less the same.
    EXPECT_EQ(guide->_hand->x(), 696.0f);
    EXPECT_EQ(guide->_hand->y(), 1307.0f);
    m_Harness.Advance(UIGuidePanel::kHandMoveSeconds + 0.05f);
    EXPECT_EQ(guide->_hand->x(), 368.0f);
    EXPECT_EQ(guide->_hand->y(), 987.0f);
    // The tip's centre at the window's centre moved down 160.
    EXPECT_EQ(guide->_tipGroup->x() + guide->_tipGroup->width() / 2, 414.0f);
    EXPECT_EQ(guide->_tipGroup->y() + guide->_tipGroup->height() / 2, 895.0f);

    // A tap beside the hole meets the overlay, not the lobby behind it, and ends nothing.
    EXPECT_TRUE(m_Harness.Driver().TapAt(100, 100));
    EXPECT_TRUE(Shown(UI_WND::WT_GuidePanel));
    EXPECT_TRUE(Reported().empty());
}

TEST_F(UIGuidePanelTest, AnEmptyTipHidesTheTipAndAStepWithoutARowKeepsThePlacement) {
    UIGuidePanel* guide = Guide(kFight);
    ASSERT_NE(guide, nullptr);
    guide->ShowGuide(kEmptyTip);
    EXPECT_FALSE(guide->_tipGroup->visible());
    EXPECT_EQ(guide->GetReportTexts(), (std::vector<std::string>{"step 3"}));

    guide->ShowGuide(kFight);
    const float areaX = guide->_area->x();
    guide->ShowGuide(9999);
    EXPECT_EQ(guide->_curGuideID, 9999);
    EXPECT_EQ(guide->_area->x(), areaX);
    TapArea();
    EXPECT_EQ(Reported(), (std::vector<int32_t>{9999})) << "the id without a row is reported";
}

TEST_F(UIGuidePanelTest, TheUnitStepPointsAtStageCard24OrFallsBackToItsRow) {
    auto camera = platform::engine::Node::Create("battle camera");
    ECamera::MainCamera = platform::engine::Ref<platform::engine::Camera>(
        camera.Get()->AddComponent<platform::engine::Camera>());
    World& world = m_Harness.GetWorld();
    BattleData& battle = m_Harness.Data().m_Battle;

    struct Case {
        const char* name;
        bool onStage;
        float representX;
        bool onUnit;
    };
    for (const Case& c :
         {Case{"on the field", true, 900.0f, true}, Case{"not on the stage", false, 900.0f, false},
          Case{"left of the screen", true, -100000.0f, false}}) {
        SCOPED_TRACE(c.name);
        battle.m_BattleCards.clear();
        Npc* npc = world.GetNpc(77) != nullptr ? world.GetNpc(77) : world.NewNpc(77);
        ASSERT_NE(npc, nullptr);
        npc->m_RepresentX = c.representX;
        npc->m_RepresentY = 320.0f;
        npc->m_RLZ = 2048.0f;
        if (c.onStage) {
            battle.m_BattleCards.push_back({24, 77, 1});
        }
        const platform::engine::Vec3 at =
            UICommonFun::GameToScreenPoint(npc->m_RepresentX, npc->m_RepresentY, npc->m_RLZ, false);
        if (c.onUnit) {
            ASSERT_GT(at.x, 0.0f);
            ASSERT_GT(at.y, 0.0f);
        }
        UIGuidePanel* guide = Guide(kUnit);
        ASSERT_NE(guide, nullptr);
        // The row: "center" (0, 0) radius 70; the tip "center" (0, -220), relative to the hole
        // for this step.
        const float holeX = c.onUnit ? at.x : 414.0f;
        const float holeY = c.onUnit ? at.y : 735.0f;
        EXPECT_FLOAT_EQ(guide->_endX, holeX);
        EXPECT_FLOAT_EQ(guide->_endY, holeY);
        EXPECT_FLOAT_EQ(guide->_area->x(), holeX - 70.0f);
        EXPECT_FLOAT_EQ(guide->_tipGroup->y() + guide->_tipGroup->height() / 2,
                        735.0f - 220.0f + holeY);
        m_Harness.Hide(UI_WND::WT_GuidePanel);
    }
}

TEST_F(UIGuidePanelTest, BeginGuideShowsTheOverlayOrHandsAShownOneTheStep) {
    DataManager::Inst->m_Quest.m_NextGuideID = 37;
    UICommonFun::BeginGuide(kNoHole);
    m_Harness.Advance(0.1f);
    const auto* guide = m_Harness.Window<UIGuidePanel>(UI_WND::WT_GuidePanel);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(Shown(UI_WND::WT_GuidePanel));
    EXPECT_EQ(guide->_curGuideID, kNoHole);
    EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, 0) << "a pending step is dropped";

    UICommonFun::BeginGuide(kFight);
    EXPECT_EQ(guide->_curGuideID, kFight) << "through event 65";
    EXPECT_TRUE(Shown(UI_WND::WT_GuidePanel));
}

struct ActionCase {
    const char* name;
    int32_t step;
    // After the tap: the window expected shown (or none), the step then shown on the overlay
    // (0: the overlay stays hidden) and the pending step.
    UI_WND opened;
    int32_t nextStep;
    int32_t pending;
    std::function<void(zvtest::WindowHarness&)> check;
};

class GuideActionTest : public UIGuidePanelTest,
                        public ::testing::WithParamInterface<ActionCase> {};

// A window that only writes down the finished-step events, as the battle screen listens to them.
class FinishRecorder : public UIBasePanel {
public:
    FinishRecorder() : UIBasePanel(UI_WND::WT_RedeemCode) {}
    void OnNotifyUI(int32_t evt) override {
        if (evt == EVENT_TYPE_W_FinishGuide) {
            m_Finished.push_back(EventManager::Inst().m_Arg1);
        }
    }
    std::vector<int32_t> m_Finished;
};

TEST_P(GuideActionTest, TheTapReportsTheStepHidesTheOverlayAndRunsItsAction) {
    const ActionCase& c = GetParam();
    if (c.step == 35 || c.step == 36) {
        // A locked box in slot 1: the timer button starts its unlock.
        m_Harness.SetRandomBox(1, 1, 0);
        m_Harness.Open(UI_WND::WT_ChestMainPanel, 1);
    }
    if (c.step == 42) {
        // An owned card out of the deck, so that the detail offers its use.
        m_Harness.GiveCard(7, 1, 0);
        m_Harness.Open(UI_WND::WT_CardDetail, 7, 1);
    }
    auto* recorder = static_cast<FinishRecorder*>(
        m_Harness.UI().m_WndMgr->AddPanel(std::make_unique<FinishRecorder>()));
    ASSERT_NE(recorder, nullptr);
    m_Harness.UI().m_WndMgr->ShowPanel(UI_WND::WT_RedeemCode);
    ASSERT_NE(Guide(c.step), nullptr);
    TapArea();
    const std::vector<int32_t>& finishes = recorder->m_Finished;

    EXPECT_EQ(Reported(), (std::vector<int32_t>{c.step}));
    if (c.opened != static_cast<UI_WND>(0)) {
        EXPECT_TRUE(Shown(c.opened));
    }
    const auto* guide = m_Harness.Window<UIGuidePanel>(UI_WND::WT_GuidePanel);
    if (c.nextStep != 0) {
        EXPECT_TRUE(Shown(UI_WND::WT_GuidePanel)) << "the next step shows at once";
        EXPECT_EQ(guide->_curGuideID, c.nextStep);
    } else {
        EXPECT_FALSE(Shown(UI_WND::WT_GuidePanel));
    }
    EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, c.pending);
    if (c.step == 32 || c.step == 99) {
        EXPECT_EQ(finishes, (std::vector<int32_t>{c.step}));
    } else {
        EXPECT_TRUE(finishes.empty());
    }
    if (c.check) {
        c.check(m_Harness);
    }
}

constexpr UI_WND kNone = static_cast<UI_WND>(0);

INSTANTIATE_TEST_SUITE_P(
    Steps, GuideActionTest,
    ::testing::Values(
        ActionCase{"Welcome", 21, kNone, 22, 0, nullptr},
        ActionCase{"Fight", 22, UI_WND::WT_PrematchPanel, 23, 0,
                   [](zvtest::WindowHarness& h) {
                       EXPECT_EQ(h.UI().m_WndMgr->GetPanel(UI_WND::WT_PrematchPanel)->m_ShowParam1,
                                 0);
                   }},
        ActionCase{"Match", 23, kNone, 0, 0,
                   [](zvtest::WindowHarness& h) {
                       EXPECT_EQ(h.Data().m_Player.m_FinishGuideCount, 1);
                       EXPECT_TRUE(h.SentBodies(c2s_request_match_battle).empty())
                           << "no pre-match window to press";
                   }},
        ActionCase{"Chest", 34, UI_WND::WT_ChestMainPanel, 35, 0,
                   [](zvtest::WindowHarness& h) {
                       EXPECT_EQ(h.UI().m_WndMgr->GetPanel(UI_WND::WT_ChestMainPanel)->m_ShowParam1,
                                 1);
                   }},
        ActionCase{"ChestTimer", 35, UI_WND::WT_ChestMainPanel, 36, 0,
                   [](zvtest::WindowHarness& h) {
                       EXPECT_EQ(h.SentBodies(c2s_request_randombox_op),
                                 (std::vector<std::vector<uint8_t>>{{1, 1}}));
                   }},
        ActionCase{"ChestTimerAgain", 36, UI_WND::WT_ChestMainPanel, 0, 37,
                   [](zvtest::WindowHarness& h) {
                       EXPECT_EQ(h.SentBodies(c2s_request_randombox_op).size(), 1u);
                   }},
        ActionCase{"MainQuestReward", 37, kNone, 0, 38, nullptr},
        ActionCase{"Cards", 38, UI_WND::WT_CardMain, 39, 0, nullptr},
        ActionCase{"CardDetail", 39, UI_WND::WT_CardDetail, 42, 0,
                   [](zvtest::WindowHarness& h) {
                       const UIBasePanel* detail = h.UI().m_WndMgr->GetPanel(UI_WND::WT_CardDetail);
                       EXPECT_EQ(detail->m_ShowParam1, 7);
                       EXPECT_EQ(detail->m_ShowParam2, 1);
                   }},
        ActionCase{"UseCard", 42, kNone, 0, 0,
                   [](zvtest::WindowHarness& h) {
                       h.Advance(0.3f);
                       EXPECT_FALSE(h.UI().m_WndMgr->IsPanelShow(UI_WND::WT_CardDetail))
                           << "its use button was pressed";
                   }},
        ActionCase{"QuestGuide", 40, kNone, 41, 0, nullptr},
        ActionCase{"LastQuest", 43, kNone, 0, 0,
                   [](zvtest::WindowHarness&) {
                       EXPECT_TRUE(UIManager::Inst->m_RunFlags.m_ShowGuideInitialPanel);
                   }},
        ActionCase{"GroupTips", 32, kNone, 0, 0, nullptr},
        ActionCase{"AnyOther", 99, kNone, 0, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIGuidePanelTest, ANewAccountIsGuidedFromTheLobbyIntoTheRankedQueue) {
    // The bundled account with its deck, as an account that has finished no step.
    ASSERT_TRUE(m_Harness.RichAccount()) << m_Harness.Failure();
    ASSERT_TRUE(m_Harness.CloseLoginPopUps());
    m_Harness.Data().m_Player.m_FinishGuideCount = 0;
    m_Harness.Hide(UI_WND::WT_Main);
    ASSERT_NE(m_Harness.Open(UI_WND::WT_Main), nullptr);
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Shown(UI_WND::WT_GuidePanel); }));
    EXPECT_EQ(m_Harness.Window<UIGuidePanel>(UI_WND::WT_GuidePanel)->_curGuideID, 21);

    TapArea();
    EXPECT_EQ(m_Harness.Window<UIGuidePanel>(UI_WND::WT_GuidePanel)->_curGuideID, 22);
    TapArea();
    ASSERT_TRUE(Shown(UI_WND::WT_PrematchPanel));
    EXPECT_EQ(m_Harness.Window<UIGuidePanel>(UI_WND::WT_GuidePanel)->_curGuideID, 23);
    m_Harness.Advance(0.5f);
    TapArea();
    EXPECT_FALSE(Shown(UI_WND::WT_GuidePanel));
    EXPECT_EQ(Reported(), (std::vector<int32_t>{21, 22, 23}));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_match_battle),
              (std::vector<std::vector<uint8_t>>{{0, 1}}));
    EXPECT_EQ(m_Harness.Data().m_Player.m_FinishGuideCount, 1);
}

}  // namespace
