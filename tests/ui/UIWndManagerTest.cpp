// The window registry: creation and its three failures, sorting orders from the layer counts,
// delivery by position over the live shown list, toggling, the frame step and its sweep, the
// start-up windows, the screen background and the tap effect.
#include "ui/core/UIWndManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/EventLogListener.h"
#include "platform/engine/Application.h"
#include "platform/ui/Graph.h"
#include "platform/ui/MovieClip.h"
#include "tests/ui/WindowFrameFixture.h"
#include "ui/core/UIMessageBox.h"

using namespace game;
using zvtest::ProbePanel;
using namespace zvtest::frame;

namespace {

class UIWndManagerTest : public zvtest::WindowFrameTest {};

// A class whose factory yields nothing.
constexpr auto kNoClass = UI_WND::WT_SearchTong;

// refs holds the expected package calls in order, and line the one message that must be logged.
struct FailCase {
    const char* name;
    UI_WND wnd;
    std::string line;
    std::vector<std::string> refs;
};

class CreationFailureTest : public zvtest::WindowFrameTest,
                            public ::testing::WithParamInterface<FailCase> {};

TEST_P(CreationFailureTest, LogsTheFailureAndRegistersNothing) {
    const FailCase& c = GetParam();
    zvtest::CountingRefs refs;
    // The registry keeps only a pointer to this local counter, so it is set back to null before
    // the counter goes out of scope.
    Windows().m_PackageRefs = &refs;
    // There is deliberately no row for the message box, and the row for 29 names a component,
    // Nope, that the package does not hold. Each case thus stops at a different step of the
    // creation.
    LoadRows("WndType\tComName\tPackage\n40\tBox\twtest\n29\tNope\twtest\n");
    UIWndClassTable::Register(kNoClass, [] { return std::unique_ptr<UIBasePanel>(); });

    EXPECT_EQ(Windows().ShowPanel(c.wnd, 1), nullptr);
    EXPECT_EQ(Windows().GetPanel(c.wnd), nullptr);
    EXPECT_EQ(zvtest::LoggedMessages(), std::vector<std::string>{c.line});
    EXPECT_EQ(refs.m_Calls, c.refs) << "a failed view gives its reference back";
    EXPECT_TRUE(Windows().m_AllEventPanels.empty());
    Windows().m_PackageRefs = nullptr;
}

// The first two cases fail before the package is touched and expect no calls. The third has
// already loaded it when the component cannot be built, so the load must be followed by an unload.
INSTANTIATE_TEST_SUITE_P(
    Steps, CreationFailureTest,
    ::testing::Values(
        FailCase{"NoRow",
                 UI_WND::WT_MessageBox,
                 "Create Panel Failed. Can Not Find Setting.Type:WT_MessageBox",
                 {}},
        FailCase{"NoClass", kNoClass, "Create Panel Class Failed. Type Is: WT_SearchTong", {}},
        FailCase{"NoComponent",
                 kNoView,
                 "Create Panel View Failed. Type Is: WT_RankMain",
                 {"load wtest", "unload wtest"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWndManagerTest, CreationTakesAReferenceAndDestructionGivesItBack) {
    zvtest::CountingRefs refs;
    Windows().m_PackageRefs = &refs;
    UIBasePanel* panel = Windows().CreatePanel(kA);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShow()) << "created hidden";
    EXPECT_EQ(panel->m_WndType, kA);
    EXPECT_EQ(panel->m_View->parent(), &Toolkit().GetRoot());
    // The second call finds the registered window and takes no further reference, which is why the
    // final list has a single load.
    EXPECT_EQ(Windows().CreatePanel(kA), panel) << "a registered window is returned";
    panel->Destory();
    EXPECT_EQ(refs.m_Calls, (std::vector<std::string>{"load wtest", "unload wtest"}));
    Windows().m_PackageRefs = nullptr;
}

TEST_F(UIWndManagerTest, AnIdWithoutAClassIsABareWindowOfItsRow) {
    // With an empty class table, creation falls back to UIBasePanel itself and still succeeds,
    // unlike a registered factory that yields nothing.
    UIWndClassTable::Clear();
    UIBasePanel* panel = Windows().ShowPanel(kCentred, 7);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(typeid(*panel), typeid(UIBasePanel));
    EXPECT_EQ(panel->m_View->itemName(), "Odd");
    EXPECT_TRUE(Windows().IsPanelShow(kCentred));
    // The window exists, but it is not a ProbePanel, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(Windows().GetPanel<ProbePanel>(kCentred), nullptr) << "typed lookup of another class";
    EXPECT_TRUE(zvtest::LoggedMessages().empty());
}

// A window that tells its title and one key text.
class TitledPanel : public UIBasePanel {
public:
    std::vector<std::string> GetReportTexts() const override { return {"Shop", "gold 30"}; }
};

TEST_F(UIWndManagerTest, TheListenerTellsEveryShownWindowOnceWithItsTexts) {
    EventLogListener listener;
    UIWndClassTable::Clear();
    UIWndClassTable::Register(kA, [] { return std::make_unique<TitledPanel>(); });
    Windows().ShowPanel(kCentred, 3);
    Windows().ShowPanel(kA);
    // Three calls but two lines: kCentred is already shown, so the third call only changes its
    // parameters. As a bare window it has no texts, and its line ends after the number.
    Windows().ShowPanel(kCentred, 4);  // shown again with new parameters
    EXPECT_EQ(zvtest::LoggedMessages(),
              (std::vector<std::string>{"window shown: 14", "window shown: 1 | Shop | gold 30"}));
}

// The order is the layer plus the number of windows shown in it. A and B get 201 and 202; hiding A
// lowers the count of layer 200 to 1, so C raises it to 2 and gets 202 again. Layer 500 counts by
// itself and starts at 501. Orders already given out are not changed, so two shown windows can
// share one.
TEST_F(UIWndManagerTest, SortingOrdersComeFromCountsThatAreNeverReset) {
    Show(kA);
    Show(kB);
    EXPECT_EQ(Probe(kA)->m_View->sortingOrder(), 201);
    EXPECT_EQ(Probe(kB)->m_View->sortingOrder(), 202);
    Windows().HidePanel(kA);
    Show(kC);
    EXPECT_EQ(Probe(kC)->m_View->sortingOrder(), 202) << "like B, which is still shown";
    Show(kAnimated);
    EXPECT_EQ(Probe(kAnimated)->m_View->sortingOrder(), 501);
    EXPECT_EQ(Windows().m_AllEventPanels, (std::vector<UI_WND>{kB, kC, kAnimated}));
    EXPECT_EQ(Windows().m_LayerPanelCounts.at(200), 2);
}

struct DeliveryCase {
    const char* name;
    // What C does when it hears the test event.
    std::function<void(zvtest::WindowFrameTest&)> onEvent;
    std::vector<std::string> heard;
};

// Windows A, B and C are shown in that order; the event goes to C first.
class DeliveryTest : public zvtest::WindowFrameTest,
                     public ::testing::WithParamInterface<DeliveryCase> {};

constexpr int32_t kTestEvent = EVENT_TYPE_N_OnSyncLoginData;

TEST_P(DeliveryTest, WalksTheLiveListByPosition) {
    const DeliveryCase& c = GetParam();
    Show(kA);
    Show(kB);
    ProbePanel* windowC = Show(kC);
    bool once = false;
    // C also hears the events caused by the hiding and showing done here, so the handler filters
    // for the test event. The flag keeps it from acting again when C is visited twice.
    windowC->m_OnEvent = [&](int32_t evt) {
        if (evt == kTestEvent && !once) {
            once = true;
            c.onEvent(*this);
        }
    };
    // Drops what was traced while the three windows were being shown.
    m_Trace.clear();
    EventManager::Inst().FireEvent(kTestEvent);
    EXPECT_EQ(Heard("evt " + std::to_string(kTestEvent)), c.heard);
}

// Delivery runs from the last position down to 0, over [A, B, C] with ids 1, 2 and 3. If C hides
// itself, positions 1 and 0 are still B and A. If C hides A, the list becomes [B, C], so position
// 1 is C again and then comes B: 3, 3, 2. A window shown meanwhile is appended behind the current
// position and is not reached.
INSTANTIATE_TEST_SUITE_P(
    Handlers, DeliveryTest,
    ::testing::Values(
        DeliveryCase{"Nothing", [](zvtest::WindowFrameTest&) {}, {"3", "2", "1"}},
        DeliveryCase{
            "HidesItself",
            [](zvtest::WindowFrameTest& t) { t.Windows().HidePanel(UI_WND::WT_LoadingPanel); },
            {"3", "2", "1"}},
        DeliveryCase{"HidesAnEarlierWindow",
                     [](zvtest::WindowFrameTest& t) { t.Windows().HidePanel(UI_WND::WT_Login); },
                     {"3", "3", "2"}},
        DeliveryCase{"ShowsAWindow",
                     [](zvtest::WindowFrameTest& t) { t.Windows().ShowPanel(UI_WND::WT_TongMain); },
                     {"3", "2", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWndManagerTest, AWindowShownDuringADeliveryHearsOnlyItsOwnShow) {
    Show(kA);
    // A is at position 0 when it shows D, and D is added at position 1, which the walk has already
    // passed. The show fires event 194 in a delivery of its own, and that one starts with D.
    Probe(kA)->m_OnEvent = [this](int32_t evt) {
        if (evt == kTestEvent) {
            Windows().ShowPanel(kD);
        }
    };
    m_Trace.clear();
    EventManager::Inst().FireEvent(kTestEvent);
    std::vector<std::string> heardByD;
    for (const std::string& entry : m_Trace) {
        if (entry.starts_with("44:evt")) {
            heardByD.push_back(entry);
        }
    }
    EXPECT_EQ(heardByD, std::vector<std::string>{"44:evt 194"});
    EXPECT_EQ(Heard("evt 194"), (std::vector<std::string>{"44", "1"})) << "the new window first";
}

TEST_F(UIWndManagerTest, ToggleDuringTheCountdownHidesAgainAndRestartsIt) {
    ProbePanel* panel = Show(kAnimated);
    Windows().HidePanel(kAnimated);
    // Five steps take 0.15 s of the 0.25 s countdown. The toggle sees a window that is already
    // hiding and sets the full 0.25 s again instead of showing it.
    Steps(5, 0.03f);
    Windows().TogglePanel(kAnimated);
    EXPECT_FLOAT_EQ(panel->m_HideAniTime, 0.25f);
    // Seven more steps leave 0.04 s of the restarted countdown, whereas the first one would have
    // run out by now. The two steps after that take it below zero.
    Steps(7, 0.03f);
    EXPECT_TRUE(panel->IsShow()) << "0.36 s after the first hide request";
    Steps(2, 0.03f);
    EXPECT_FALSE(panel->IsShow());
    Windows().TogglePanel(kAnimated);
    EXPECT_TRUE(panel->IsShow());
    // A toggle passes no parameters, so the window is shown with four zeros.
    EXPECT_EQ(zvtest::ShowParams(panel), (std::array<int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(UIWndManagerTest, OnlyShownWindowsStepInIdOrder) {
    Show(kC);
    Show(kA);
    Show(kB);
    Windows().HidePanel(kB);
    // The delay of 0.01 s ends within the first step of 0.03 s, so C is hidden while A is
    // stepping. C was shown first but has the higher id, so its turn would have come later in the
    // same step.
    Probe(kA)->DelayCall(0.01f, DelayCallAction::Fresh([this] { Windows().HidePanel(kC); }));
    Steps(1, 0.03f);
    EXPECT_EQ(Probe(kA)->m_Frames, 1);
    EXPECT_EQ(Probe(kB)->m_Frames, 0);
    EXPECT_EQ(Probe(kC)->m_Frames, 0) << "hidden by an earlier window's step";
}

// The step visits only ids ever registered: a window created during another's step, before or
// after it and on either side of id 64, and one made again after the registry was emptied,
// must still be found.
TEST_F(UIWndManagerTest, WindowsCreatedDuringAStepStepFromTheirPlaceInIdOrder) {
    // B has id 2 and its step creates windows on both sides of it. D and kModalClose lie ahead and
    // are stepped in the same pass; A, with id 1, lies behind and has to wait for the next one.
    Show(kB)->DelayCall(0.01f, DelayCallAction::Fresh([this] {
                            Show(kA);
                            Show(kModalClose);
                            Show(kD);
                        }));
    Steps(1, 0.03f);
    EXPECT_EQ(Probe(kB)->m_Frames, 1);
    EXPECT_EQ(Probe(kA)->m_Frames, 0) << "before the window that created it";
    EXPECT_EQ(Probe(kD)->m_Frames, 1);
    EXPECT_EQ(Probe(kModalClose)->m_Frames, 1);
    Steps(1, 0.03f);
    EXPECT_EQ(Probe(kA)->m_Frames, 1);
    EXPECT_EQ(Probe(kModalClose)->m_Frames, 2);

    // Emptying the registry and starting it again must not leave it with stale ids: only the newly
    // made window steps, and A is gone.
    Windows().UnInit();
    ASSERT_TRUE(Windows().Init());
    Show(kModal);
    Steps(1, 0.03f);
    EXPECT_EQ(Probe(kModal)->m_Frames, 1);
    EXPECT_EQ(Probe(kA), nullptr);
}

TEST_F(UIWndManagerTest, TheSweepRunsOnTheFirstStepAndSixtyOneStepsLater) {
    // Both rows have a DestoryTime of 1, which the 1500 ms added to the clock after each hide
    // exceed. Whether a window is gone then depends only on when the sweep runs.
    LoadRows("WndType\tComName\tPackage\tDestoryTime\n1\tBox\twtest\t1\n2\tBox\twtest\t1\n");
    Show(kA);
    Windows().HidePanel(kA);
    platform::engine::Clock::Instance().AdvanceMs(1500);
    Steps(1, 0.001f);
    EXPECT_EQ(Windows().GetPanel(kA), nullptr) << "the first step sweeps";
    Show(kB);
    Windows().HidePanel(kB);
    platform::engine::Clock::Instance().AdvanceMs(1500);
    // The step time is tiny on purpose: 61 steps add up to only 0.061 s, so the sweep is shown to
    // follow the number of steps and not the elapsed time. After 60 steps B is overdue but still
    // registered.
    Steps(60, 0.001f);
    EXPECT_NE(Windows().GetPanel(kB), nullptr);
    Steps(1, 0.001f);
    EXPECT_EQ(Windows().GetPanel(kB), nullptr);
}

TEST_F(UIWndManagerTest, HideAllQueueWndHidesTheShownQueueWindows) {
    Show(kQueue);
    Show(kA);
    Windows().HideAllQueueWnd();
    EXPECT_TRUE(Windows().IsPanelShow(kQueue)) << "animated: in its countdown";
    // The running countdown is the sign that the hide request arrived, as an animated window still
    // counts as shown until it ends.
    EXPECT_FLOAT_EQ(Probe(kQueue)->m_HideAniTime, 0.25f);
    EXPECT_TRUE(Windows().IsPanelShow(kA));
}

// publish is the answer given to the manager's build check, and shown is the exact list of shown
// windows in the order they were opened.
struct GameInitCase {
    const char* name;
    bool publish;
    std::vector<UI_WND> shown;
};

class GameInitTest : public zvtest::WindowFrameTest,
                     public ::testing::WithParamInterface<GameInitCase> {};

TEST_P(GameInitTest, CreatesTheMessageBoxAndShowsTheResidentWindowsInOrder) {
    const GameInitCase& c = GetParam();
    LoadRows(
        "WndType\tComName\tPackage\tLayer\n4\tBox\twtest\t500\n5\tBox\twtest\t900\n6\tBox\twtest\t"
        "900\n7\tBox\twtest\t999\n11\tFull\twtest\t900\n12\tFull\twtest\t0\n");
    platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    // Being static, the flag can be read by the lambda without a capture. It also keeps its value
    // from one case to the next, so it is assigned afresh each time.
    static bool publish = false;
    publish = c.publish;
    UIWndManager::s_IsPublish = [] { return publish; };
    ASSERT_TRUE(Windows().GameInit());
    EXPECT_EQ(Windows().m_AllEventPanels, c.shown);
    ASSERT_NE(Windows().GetPanel<UIMessageBox>(UI_WND::WT_MessageBox), nullptr);
    // The message box is created in advance but stays hidden, which is why it is missing from the
    // expected lists.
    EXPECT_FALSE(Windows().IsPanelShow(UI_WND::WT_MessageBox));
    ASSERT_NE(Windows().m_ClickClip, nullptr);
}

// The two lists differ only in the debug view, which is shown last and only when the build is not
// for publishing.
INSTANTIATE_TEST_SUITE_P(
    Builds, GameInitTest,
    ::testing::Values(GameInitCase{"Publish",
                                   true,
                                   {UI_WND::WT_SceneNotify, UI_WND::WT_NotifyPanel,
                                    UI_WND::WT_TipPanel, UI_WND::WT_HeadNamePanel}},
                      GameInitCase{
                          "Development",
                          false,
                          {UI_WND::WT_SceneNotify, UI_WND::WT_NotifyPanel, UI_WND::WT_TipPanel,
                           UI_WND::WT_HeadNamePanel, UI_WND::WT_DebugView}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIWndManagerTest, TheBackgroundLeavesTheDesignColumnOpen) {
    m_UI.m_TopArea = 44;
    m_UI.m_BottomArea = 10;
    // The top and bottom areas are set before the screen size, so that the layout made for the new
    // size takes them into account.
    SetScreen(1000, 1470);
    platform::ui::Root& root = Toolkit().GetRoot();
    ASSERT_EQ(root.GetChildAt(0), Windows().m_BgCom) << "the lowest child of the root";
    EXPECT_FALSE(Windows().m_BgCom->touchable());
    EXPECT_EQ(Windows().m_BgCom->mask(), Windows().m_BgMaskImg);
    // With a reversed mask the black image is drawn outside the mask's rectangle and left out
    // inside it. The background is not touchable, so it takes no taps.
    EXPECT_TRUE(Windows().m_BgCom->reversedMask());
    EXPECT_FLOAT_EQ(Windows().m_BgImg->width(), 1000);
    EXPECT_FLOAT_EQ(Windows().m_BgImg->height(), 1470);
    // The design column of 828 is centred in the 1000 wide screen: (1000 - 828) / 2 = 86. Its
    // height is what the two areas leave: 1470 - 44 - 10 = 1416, starting at 44.
    EXPECT_FLOAT_EQ(Windows().m_BgMaskImg->x(), 86);
    EXPECT_FLOAT_EQ(Windows().m_BgMaskImg->y(), 44);
    EXPECT_FLOAT_EQ(Windows().m_BgMaskImg->width(), 828);
    EXPECT_FLOAT_EQ(Windows().m_BgMaskImg->height(), 1416);
    EXPECT_EQ(Windows().m_BgImg->shape().fillColor, platform::engine::Color::Black());
}

TEST_F(UIWndManagerTest, TheTapEffectPlaysOnlyWithTheSettingAndRestartsAtANewTouch) {
    // The data path comes first, since the package with the tap effect is looked up under it.
    platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    ASSERT_NE(Toolkit().GetPackages().AddBuiltIn("common"), nullptr);
    Windows().CreateClickAni();
    Windows().CreateClickAni();  // once only
    platform::ui::MovieClip* clip = Windows().m_ClickClip;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sortingOrder(), 900);
    EXPECT_FALSE(clip->visible());
    static bool effect = false;
    UIWndManager::s_ShowScreenEffect = [] { return effect; };
    // PlayClickAni takes screen pixels, unlike the clip's position: at factor 2 a touch at (100,
    // 200) puts the clip at (50, 100), and (300, 400) puts it at (150, 200).
    SetScreen(1656, 2940);  // content scale factor 2

    effect = false;
    Windows().PlayClickAni(100, 200);
    EXPECT_FALSE(clip->visible());

    effect = true;
    Windows().PlayClickAni(100, 200);
    EXPECT_TRUE(clip->visible());
    EXPECT_FLOAT_EQ(clip->x(), 50);
    EXPECT_FLOAT_EQ(clip->y(), 100);
    // Long enough to leave frame 0 but not to finish, so the return to frame 0 after the second
    // touch can only come from a restart.
    Toolkit().Update(0.12f);
    EXPECT_GT(clip->frame(), 0);
    Windows().PlayClickAni(300, 400);
    EXPECT_EQ(clip->frame(), 0) << "restarted";
    EXPECT_FLOAT_EQ(clip->x(), 150);
    EXPECT_FLOAT_EQ(clip->y(), 200);
    Toolkit().Update(1.0f);
    EXPECT_FALSE(clip->visible()) << "hidden at its end";
}

TEST_F(UIWndManagerTest, UnInitDestroysEveryWindowAndTheDecorations) {
    Show(kA);
    Show(kModal);
    // A hidden window remains registered, so UnInit has to destroy it as well as the shown one.
    Windows().HidePanel(kModal);
    m_Trace.clear();
    Windows().UnInit();
    EXPECT_TRUE(Windows().m_AllPanels.empty());
    EXPECT_TRUE(Windows().m_AllEventPanels.empty());
    EXPECT_EQ(Windows().m_BgCom, nullptr);
    // No children at all may remain under the root: neither the views of the windows nor the
    // background, which is otherwise its lowest child.
    EXPECT_EQ(Toolkit().GetRoot().numChildren(), 0);
    Windows().UnInit();  // twice is safe
}

}  // namespace
