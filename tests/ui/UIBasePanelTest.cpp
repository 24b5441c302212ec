// The window contract: showing a shown window does nothing, the hide countdown, delayed calls
// folded by action, the modal mask, destruction after the row's time and the placement of the
// view on screens of several sizes.
#include "ui/core/UIBasePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZvObjectPool.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Tweens.h"
#include "tests/ui/WindowFrameFixture.h"

using namespace game;
using zvtest::ProbePanel;
using namespace zvtest::frame;

namespace {

// Opens probe windows through the window manager, moves UI time or the clock in chosen steps, and
// checks what the window did and when. Window ids such as kA, kAnimated and kModal stand for rows
// with different settings, so a test picks its behaviour by the id it shows. Probe panels write
// their calls to a shared trace, which tests clear after showing a window when only later calls
// matter. UI steps drive animations, the hide countdown and delayed calls, while destruction
// depends on the engine clock and an explicit sweep.
class UIBasePanelTest : public zvtest::WindowFrameTest {};

TEST_F(UIBasePanelTest, ShowingAShownWindowStoresTheParametersOnly) {
    ProbePanel* panel = Show(kAnimated, 1);
    ASSERT_NE(panel, nullptr);
    // Twenty steps make 0.6 s; the animation must be over first, or the last check could not tell
    // a second one from the first.
    Steps(20, 0.03f);  // the show animation ends
    ASSERT_FALSE(Toolkit().GetTweens().IsTweening(panel->m_View));

    Windows().ShowPanel(kAnimated, 2, 3, 4, 5);

    // One entry each means that the second request raised neither the show call nor the event
    // again, although its parameters were stored.
    EXPECT_EQ(Heard("show"), std::vector<std::string>{"19"});
    EXPECT_EQ(Heard("evt 194"), std::vector<std::string>{"19"});
    EXPECT_EQ(zvtest::ShowParams(panel), (std::array<int32_t, 4>{2, 3, 4, 5}));
    EXPECT_FALSE(Toolkit().GetTweens().IsTweening(panel->m_View)) << "no second show animation";
}

TEST_F(UIBasePanelTest, AShowRequestDuringTheHideCountdownDoesNothing) {
    ProbePanel* panel = Show(kAnimated);
    Windows().HidePanel(kAnimated);
    // At 0.15 s the window is still inside its 0.25 s countdown. The new request neither cancels
    // nor restarts it, so the window is hidden by 0.30 s all the same.
    Steps(3, 0.05f);
    Windows().ShowPanel(kAnimated);
    EXPECT_TRUE(panel->IsShow());
    EXPECT_EQ(Heard("show").size(), 1u);
    Steps(3, 0.05f);  // 0.3 s since the hide request
    EXPECT_FALSE(panel->IsShow());
    EXPECT_EQ(Heard("hide"), std::vector<std::string>{"19"});
}

// Two expected states per row: a window without a hide animation is gone within the request
// itself, an animated one outlives it by its countdown.
struct HideCase {
    const char* name;
    UI_WND wnd;
    // Whether the window is still shown right after the request and after 0.21 s.
    bool shownAtOnce;
    bool shownAfter021;
};

class HideTimingTest : public zvtest::WindowFrameTest,
                       public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideTimingTest, HidesAtOnceOrAfterTheCountdown) {
    const HideCase& c = GetParam();
    ProbePanel* panel = Show(c.wnd);
    Windows().HidePanel(c.wnd);
    EXPECT_EQ(panel->IsShow(), c.shownAtOnce);
    EXPECT_EQ(Windows().IsPanelShow(c.wnd), c.shownAtOnce) << "the countdown counts as shown";
    // Seven steps reach 0.21 s, just short of the 0.25 s countdown; the two below reach 0.27 s and
    // pass it.
    Steps(7, 0.03f);
    EXPECT_EQ(panel->IsShow(), c.shownAfter021);
    Steps(2, 0.03f);
    EXPECT_FALSE(panel->IsShow());
    // The countdown has to end at exactly zero, also for the row that never started one.
    EXPECT_EQ(panel->m_HideAniTime, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, HideTimingTest,
                         ::testing::Values(HideCase{"Plain", kA, false, false},
                                           HideCase{"Animated", kAnimated, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIBasePanelTest, TheShowAndHideAnimationsTweenMaskAndView) {
    ProbePanel* panel = Show(kAnimated);
    // The start values are set during the show request, before any time has passed, so the first
    // drawn frame is already half size and half transparent.
    EXPECT_FLOAT_EQ(panel->m_View->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(panel->m_View->alpha(), 0.5f);
    Steps(10, 0.03f);
    EXPECT_FLOAT_EQ(panel->m_View->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel->m_View->alpha(), 1.0f);

    Windows().HidePanel(kAnimated);
    EXPECT_FLOAT_EQ(panel->m_HideAniTime, 0.25f);
    // At 0.21 s the tweens have reached zero while the countdown still has 0.04 s left, so the
    // view has vanished before the window is hidden.
    Steps(7, 0.03f);
    EXPECT_FLOAT_EQ(panel->m_View->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(panel->m_View->scaleX(), 0.0f);
}

TEST_F(UIBasePanelTest, RequestsForOneActionFoldIntoOneCallAfterTheLast) {
    ProbePanel* panel = Show(kA);
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Refresh>(panel));
    Steps(3, 0.01f);
    // Bound actions with the same method and object count as one, so this restarts the existing
    // entry's delay. The call moves from 0.05 s to 0.08 s after the first request: not yet run at
    // 0.07 s, run at 0.09 s.
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Refresh>(panel));
    EXPECT_EQ(panel->m_DelayCallInfos.size(), 1u);
    Steps(4, 0.01f);
    EXPECT_EQ(panel->m_Refreshes, 0) << "0.04 s after the second request";
    Steps(2, 0.01f);
    EXPECT_EQ(panel->m_Refreshes, 1);
    Steps(10, 0.01f);
    EXPECT_EQ(panel->m_Refreshes, 1);
    EXPECT_TRUE(panel->m_DelayCallInfos.empty());
}

TEST_F(UIBasePanelTest, CallsDueInOneStepRunNewestFirstAndOnlyOnce) {
    ProbePanel* panel = Show(kA);
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Refresh>(panel));
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Redraw>(panel));
    // A request of the running action only moves its own entry's delay; it is removed anyway.
    panel->m_OnRefresh = [panel] {
        panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Refresh>(panel));
    };
    // Drops what showing the window recorded, so the trace holds only the delayed calls.
    m_Trace.clear();
    // One step of 0.06 s makes both calls due together. The 0.15 s that follow would be enough for
    // a repeated refresh to show up in the trace.
    Steps(1, 0.06f);
    Steps(5, 0.03f);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"1:redraw", "1:refresh"}));
}

TEST_F(UIBasePanelTest, HidingDropsThePendingCallsAndAHiddenWindowCountsNoTime) {
    ZvObjectPool<DelayCallInfo>::Init(5);
    ProbePanel* panel = Show(kA);
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Refresh>(panel));
    panel->DelayCall(1.0f, DelayCallAction::Fresh([] {}));
    // Counted after both requests, since those may themselves have taken records from the pool;
    // only the effect of hiding is measured.
    const int32_t idle = ZvObjectPool<DelayCallInfo>::GetCount();
    Windows().HidePanel(kA);
    EXPECT_TRUE(panel->m_DelayCallInfos.empty());
    EXPECT_EQ(ZvObjectPool<DelayCallInfo>::GetCount(), idle) << "dropped, not pooled";
    Windows().ShowPanel(kA);
    // Runs 0.15 s, well past the refresh's 0.05 s delay, to show that showing the window again
    // does not revive a dropped call.
    Steps(5, 0.03f);
    EXPECT_EQ(panel->m_Refreshes, 0);
}

TEST_F(UIBasePanelTest, AnActionThatHidesItsWindowEndsTheWalk) {
    ProbePanel* panel = Show(kA);
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Redraw>(panel));
    // Requested last, so it runs first. It hides the window, which empties the list while it is
    // being walked; the walk must stop there, and the redraw due in the same step never runs.
    panel->DelayCall(0.05f, DelayCallAction::Bind<&ProbePanel::Refresh>(panel));
    panel->m_OnRefresh = [this] { Windows().HidePanel(kA); };
    m_Trace.clear();
    Steps(1, 0.06f);
    EXPECT_EQ(m_Trace, (std::vector<std::string>{"1:refresh", "1:hide"}));
    EXPECT_TRUE(panel->m_DelayCallInfos.empty());
}

TEST_F(UIBasePanelTest, DoneRecordsGoBackToThePoolOfFive) {
    ZvObjectPool<DelayCallInfo>::Init(5);
    // Empties the pool, so the final count can only come from records handed back by the panel.
    while (ZvObjectPool<DelayCallInfo>::GetCount() > 0) {
        (void)ZvObjectPool<DelayCallInfo>::Get();
    }
    ProbePanel* panel = Show(kA);
    // Fresh actions do not fold, so seven separate records finish in one step. Five fill the pool
    // and the other two are not kept.
    for (int i = 0; i < 7; ++i) {
        panel->DelayCall(0.01f, DelayCallAction::Fresh([] {}));
    }
    Steps(1, 0.03f);
    EXPECT_TRUE(panel->m_DelayCallInfos.empty());
    EXPECT_EQ(ZvObjectPool<DelayCallInfo>::GetCount(), 5);
}

struct MaskCase {
    const char* name;
    UI_WND wnd;
    bool hidesOnTap;
};

class ModalMaskTest : public zvtest::WindowFrameTest,
                      public ::testing::WithParamInterface<MaskCase> {};

TEST_P(ModalMaskTest, ATapOnTheMaskOutsideTheViewHidesOnlyWithModalClose) {
    const MaskCase& c = GetParam();
    ProbePanel* panel = Show(c.wnd);
    ASSERT_NE(panel->m_MaskBg, nullptr);
    EXPECT_EQ(panel->m_View->GetChildAt(0), panel->m_MaskBg) << "the lowest child";
    // The mask is held as a plain object, so the cast checks that it is a loader before its URL
    // and fill are read.
    const auto* mask = dynamic_cast<const platform::ui::Loader*>(panel->m_MaskBg);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->url(), UIBasePanel::kMaskUrl);
    EXPECT_EQ(mask->fill(), platform::ui::LoaderFill::ScaleNoBorder) << "covers the screen";
    EXPECT_FLOAT_EQ(panel->m_MaskBg->width(), 828.0f);
    EXPECT_FLOAT_EQ(panel->m_MaskBg->height(), 1470.0f);
    // The mask is a child of the view, so its position is relative to it. The negated view offset
    // puts it at the screen's corner: a view at x 300 needs a mask at x -300.
    EXPECT_FLOAT_EQ(panel->m_MaskBg->x(), -panel->m_View->x());
    EXPECT_FLOAT_EQ(panel->m_MaskBg->y(), -panel->m_View->y());

    platform::ui::Stage& stage = Toolkit().GetStage();
    // Down and up with the same touch id at the same point make a tap, here near the screen's
    // corner where only the mask lies.
    stage.TouchDown(1, 20, 20);
    stage.TouchUp(1, 20, 20);
    EXPECT_EQ(panel->IsShow(), !c.hidesOnTap);
}

INSTANTIATE_TEST_SUITE_P(Rows, ModalMaskTest,
                         ::testing::Values(MaskCase{"ModalClose", kModalClose, true},
                                           MaskCase{"ModalOnly", kModal, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIBasePanelTest, OnlyModalRowsGetAMask) {
    // Without a modal row the mask pointer stays null, so code using it has to check first.
    EXPECT_EQ(Show(kA)->m_MaskBg, nullptr);
}

// hiddenMs is the whole time between the hide request and the sweep, including any time the window
// is shown again halfway.
struct DestroyCase {
    const char* name;
    UI_WND wnd;
    int64_t hiddenMs;
    bool showAgainMeanwhile;
    bool destroyed;
};

class DestroyTimeTest : public zvtest::WindowFrameTest,
                        public ::testing::WithParamInterface<DestroyCase> {};

// The limit is exclusive: a window with five seconds survives a sweep at 5000 ms and goes at 5001.
// Row kA has no time and stays even after an hour.
TEST_P(DestroyTimeTest, AHiddenWindowGoesAtTheFirstSweepAfterItsTime) {
    const DestroyCase& c = GetParam();
    Show(c.wnd);
    Windows().HidePanel(c.wnd);
    platform::engine::Clock::Instance().AdvanceMs(c.hiddenMs / 2);
    // Showing the window halfway ends its hidden time, so it stays although 6000 ms have passed
    // since the hide request.
    if (c.showAgainMeanwhile) {
        Windows().ShowPanel(c.wnd);
    }
    // Adds the remainder instead of a second half, so odd values lose nothing: 5001 is split into
    // 2500 and 2501.
    platform::engine::Clock::Instance().AdvanceMs(c.hiddenMs - c.hiddenMs / 2);
    Windows().CheckDestroyPanel();
    EXPECT_EQ(Windows().GetPanel(c.wnd) == nullptr, c.destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DestroyTimeTest,
    ::testing::Values(DestroyCase{"NoTimeNeverGoes", kA, 3600000, false, false},
                      DestroyCase{"FiveSecondsNotYet", kDestroyIn5, 5000, false, false},
                      DestroyCase{"FiveSecondsPassed", kDestroyIn5, 5001, false, true},
                      DestroyCase{"ShownAgainStays", kDestroyIn5, 6000, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIBasePanelTest, DestructionDisposesTheViewAndTellsTheRegistry) {
    ProbePanel* panel = Show(kModal);
    platform::ui::Component* view = panel->m_View;
    // The weak reference is taken while the view lives; after the destruction the raw pointers to
    // view and panel must not be read, but this one can tell that the view is gone.
    auto weak = view->Weak();
    Windows().HidePanel(kModal);
    panel->Destory();
    EXPECT_EQ(Windows().GetPanel(kModal), nullptr);
    EXPECT_FALSE(weak);
    // A new request makes a new window, which runs Init again.
    ProbePanel* again = Show(kModal);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->m_MaskBg, nullptr);
}

// Screen width and the top and bottom insets are the input; the last four values are the expected
// view rectangle.
struct PlaceCase {
    const char* name;
    UI_WND wnd;
    float screenWidth;
    int32_t top;
    int32_t bottom;
    float x;
    float y;
    float width;
    float height;
};

class PlacementTest : public zvtest::WindowFrameTest,
                      public ::testing::WithParamInterface<PlaceCase> {};

// A full-screen view keeps its width of 828 and is centred, (900 - 828) / 2 = 36; insets of 44 and
// 10 leave a height of 1416. A centred view drops the fraction: (828 - 501) / 2 = 163.5 gives 163.
// A top inset of 45 centres it in what remains, (1470 - 45 - 301) / 2 + 45 = 607. The card detail
// sits 150 below the centre, at 734.
TEST_P(PlacementTest, PlacesTheViewOnTheRoot) {
    const PlaceCase& c = GetParam();
    // Insets and screen size are set before the window is shown, so its first placement already
    // uses them.
    m_UI.m_TopArea = c.top;
    m_UI.m_BottomArea = c.bottom;
    SetScreen(c.screenWidth, 1470);
    UIBasePanel* panel = Windows().ShowPanel(c.wnd);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->m_View->x(), c.x);
    EXPECT_FLOAT_EQ(panel->m_View->y(), c.y);
    EXPECT_FLOAT_EQ(panel->m_View->width(), c.width);
    EXPECT_FLOAT_EQ(panel->m_View->height(), c.height);
}

// Odd is 501 x 301, Full 828 x 1470 before its full-screen resize.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    ::testing::Values(PlaceCase{"FullScreenOn900", kFull, 900, 0, 0, 36, 0, 828, 1470},
                      PlaceCase{"FullScreenInsets", kFull, 828, 44, 10, 0, 44, 828, 1416},
                      PlaceCase{"CentredTruncates", kCentred, 828, 0, 0, 163, 584, 501, 301},
                      PlaceCase{"CentredInsets", kCentred, 828, 45, 0, 163, 607, 501, 301},
                      PlaceCase{"CardDetailLower", kCardDetail, 828, 0, 0, 163, 734, 501, 301}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIBasePanelTest, ASizeChangePlacesShownAndHiddenWindowsAgain) {
    UIBasePanel* shown = Windows().ShowPanel(kFull);
    UIBasePanel* hidden = Windows().ShowPanel(kModal);
    Windows().HidePanel(kModal);
    // Both windows move without a new show request: the full one to (1000 - 828) / 2 = 86, the
    // hidden one to 300. Its mask is widened to 1000 and shifted to -300, so it covers the new
    // screen.
    SetScreen(1000, 1470);
    EXPECT_FLOAT_EQ(shown->m_View->x(), 86);
    EXPECT_TRUE(shown->m_View->batching());
    EXPECT_FLOAT_EQ(hidden->m_View->x(), 300);
    EXPECT_FLOAT_EQ(hidden->m_MaskBg->width(), 1000);
    EXPECT_FLOAT_EQ(hidden->m_MaskBg->x(), -300);
}

}  // namespace
