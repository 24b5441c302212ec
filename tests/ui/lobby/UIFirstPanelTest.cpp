// The start-up cover screen on the engine's host with a manual clock: its progress cycle as the
// frames gather time, its place on roots of several widths, its rebuild on an account switch and
// a package without its layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/LoginFlow.h"
#include "core/Config.h"
#include "core/ZvRandom.h"
#include "platform/engine/Application.h"
#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/Player.h"
#include "platform/sdk/PublisherBridge.h"
#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Package.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Root.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ScratchPackage.h"
#include "ui/core/UIBind.h"
#include "ui/lobby/UIFirstPanel.h"

using namespace game;
using platform::engine::Player;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

// The application's per-frame call of the cover screen.
class CoverLoop : public platform::engine::IHostBehaviour {
public:
    void Update(float) override {
        if (UIFirstPanel::Inst != nullptr) {
            UIFirstPanel::Inst->FrameLoop();
        }
    }
};

class UIFirstPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        platform::engine::Application::Instance().SetDataPath(kData);
        m_Host = std::make_unique<Player>(Player::Mode::Manual);
        m_Host->AddBehaviour(std::make_unique<CoverLoop>());
        Toolkit().GetRoot().SetActualSize(828, 1470);
        m_Driver = std::make_unique<platform::ui::TestDriver>(Toolkit());
        m_Cover = std::make_unique<UIFirstPanel>();
    }
    void TearDown() override {
        m_Cover.reset();
        m_Driver.reset();
        m_Host->Shutdown();
        m_Host.reset();
        zvtest::ResetGlobals();
    }

    platform::ui::Toolkit& Toolkit() { return platform::ui::Toolkit::Of(*m_Host); }
    UIFirstPanel& Cover() { return *m_Cover; }
    // A frame of dt seconds.
    void Frame(float dt) { m_Host->RunFrames(1, dt); }
    float Bar() const { return m_Cover->m_Gcover->width(); }
    // The length of the cycle the next draw of the shared generator gives.
    static float NextCycleLength() {
        const uint32_t seed = ZvRandom::GetRandomSeed();
        const uint32_t r = ZvRandom::Random(10000);
        ZvRandom::RandomSeed(seed);
        return 0.5f + static_cast<float>(r) * 1.5f / 10000.0f;
    }
    // Built and shown, with a cycle of the given length running from its start.
    void StartCycle() {
        Cover().Init();
        Cover().Show();
        ASSERT_TRUE(Cover().m_Gcover) << m_Driver->Dump();
        Frame(0.04f);
        ASSERT_GT(Cover().m_CoverTotalTime, 0.0f);
    }

    std::unique_ptr<Player> m_Host;
    std::unique_ptr<platform::ui::TestDriver> m_Driver;
    std::unique_ptr<UIFirstPanel> m_Cover;
};

TEST_F(UIFirstPanelTest, StepsOnlyPastTheGatheredIntervalAndDrawsTheNewCycleFromTheNextStep) {
    ZvRandom::RandomSeed(12345);
    Cover().Init();
    Cover().Show();
    const float length = NextCycleLength();

    // Exactly 0.03 s gathered is not enough for a step.
    Frame(0.03f);
    EXPECT_FLOAT_EQ(UIFirstPanel::s_deltaTime, 0.03f);
    EXPECT_FLOAT_EQ(Cover().m_CoverTotalTime, 0.0f);
    EXPECT_EQ(ZvRandom::GetRandomSeed(), 12345u) << "no draw yet";

    // The next frame steps with both frames' time: it draws the cycle and leaves the bar alone.
    Frame(0.01f);
    EXPECT_FLOAT_EQ(UIFirstPanel::s_deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Cover().m_CoverTotalTime, length);
    EXPECT_FLOAT_EQ(Cover().m_CoverTime, length);
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_GE(length, 0.5f);
    EXPECT_LT(length, 2.0f);

    // From then on the bar shows the share of the cycle gone by.
    Frame(0.05f);
    EXPECT_NEAR(Bar(), 0.05f / length * UIFirstPanel::kBarWidth, 1e-3);
}

TEST_F(UIFirstPanelTest, AHiddenGroupStandsStillWhileTheCycleRunsOffAndThenResumes) {
    StartCycle();
    Frame(0.1f);
    const float width = Bar();
    const float left = Cover().m_CoverTime;

    Cover().ShowCoverGroup(false);
    EXPECT_FALSE(m_Driver->Visible("FirstPanel.cover"));
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Bar(), width);
    EXPECT_NEAR(Cover().m_CoverTime, left - 0.2f, 1e-5);

    Cover().ShowCoverGroup(true);
    Frame(0.04f);
    const float total = Cover().m_CoverTotalTime;
    EXPECT_NEAR(Bar(), (total - (left - 0.24f)) / total * UIFirstPanel::kBarWidth, 1e-2);
}

TEST_F(UIFirstPanelTest, ARunOutCycleKeepsItsWidthForOneStepThenStartsAnother) {
    StartCycle();
    const float length = Cover().m_CoverTotalTime;
    Frame(length - 0.05f);
    const float width = Bar();
    EXPECT_GT(width, 0.0f);

    // The step that runs the cycle out ends it and keeps the width.
    Frame(0.1f);
    EXPECT_FLOAT_EQ(Cover().m_CoverTotalTime, 0.0f);
    EXPECT_FLOAT_EQ(Bar(), width);

    // The step after it draws a new cycle, still without touching the bar.
    const float next = NextCycleLength();
    Frame(0.04f);
    EXPECT_FLOAT_EQ(Cover().m_CoverTotalTime, next);
    EXPECT_FLOAT_EQ(Bar(), width);

    // And the one after that draws it from nearly empty.
    Frame(0.04f);
    EXPECT_NEAR(Bar(), 0.04f / next * UIFirstPanel::kBarWidth, 1e-3);
}

struct RootCase {
    const char* name;
    float rootWidth;
    float rootHeight;
    float width;
    float x;
};

class UIFirstPanelRootTest : public UIFirstPanelTest,
                             public ::testing::WithParamInterface<RootCase> {};

TEST_P(UIFirstPanelRootTest, CoversTheDesignColumnCentredOrTheWholeRoot) {
    const RootCase& c = GetParam();
    Toolkit().GetRoot().SetActualSize(c.rootWidth, c.rootHeight);
    Cover().Init();
    Cover().Show();
    ASSERT_TRUE(Cover().m_View);
    EXPECT_FLOAT_EQ(m_Driver->Width("FirstPanel"), c.width);
    EXPECT_FLOAT_EQ(m_Driver->Height("FirstPanel"), c.rootHeight);
    EXPECT_FLOAT_EQ(m_Driver->Pos("FirstPanel").x, c.x);
    EXPECT_FLOAT_EQ(m_Driver->Pos("FirstPanel").y, 0.0f);
    // Below every window, with its picture.
    EXPECT_EQ(Cover().m_View->sortingOrder(), 0);
    EXPECT_EQ(m_Driver->Url("FirstPanel.bg"), UIFirstPanel::kBgPicture);
    EXPECT_TRUE(m_Driver->Visible("FirstPanel.cover"));
    EXPECT_TRUE(BindLog::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Roots, UIFirstPanelRootTest,
                         ::testing::Values(RootCase{"Wider", 1000, 1600, 828, 86},
                                           RootCase{"DesignWidth", 828, 1470, 828, 0},
                                           RootCase{"Narrower", 800, 1500, 800, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFirstPanelTest, AnAccountSwitchRebuildsTheCoverFromThePackageAlreadyAdded) {
    Cover().Init();
    Cover().Show();
    Cover().SetDesc(Config::CS23);
    platform::ui::Packages& packages = Toolkit().GetPackages();
    platform::ui::Package* first = packages.GetPackage(UIFirstPanel::kPackageName);
    ASSERT_NE(first, nullptr);
    const std::size_t added = packages.All().size();
    platform::ui::PackageItem* picture = packages.GetItemByURL("ui://first/wxloadingbg");
    ASSERT_NE(picture, nullptr);

    // Entering the scene disposes the view and unloads the assets; the package stays.
    Cover().UnInit();
    EXPECT_EQ(m_Driver->Find("FirstPanel"), nullptr);
    EXPECT_FALSE(picture->HasAsset());
    EXPECT_EQ(packages.GetPackage(UIFirstPanel::kPackageName), first);

    // The publisher's login screen stays open.
    platform::sdk::PublisherBridge::Instance().SetAnswer("login", int32_t{0});
    LoginFlow flow;
    flow.ReLogin();
    EXPECT_EQ(packages.All().size(), added);
    EXPECT_EQ(packages.GetPackage(UIFirstPanel::kPackageName), first);
    EXPECT_TRUE(picture->HasAsset());
    EXPECT_TRUE(m_Driver->Visible("FirstPanel"));
    EXPECT_TRUE(m_Driver->Visible("FirstPanel.cover"));
    EXPECT_EQ(m_Driver->Text("FirstPanel.desc"), Config::CS13);
}

TEST_F(UIFirstPanelTest, APackageWithoutTheLayoutStillMarksThePanelBuilt) {
    zvtest::ScratchPackage scratch;
    scratch.Write("ui/first_fui.json",
                  R"({"schema": "ui-package/1", "name": "first", "textures": [], "sounds": [],
                      "items": []})");
    Cover().SetDesc("before");
    Cover().Init();
    EXPECT_TRUE(Cover().m_InitSuc);
    EXPECT_FALSE(Cover().m_View);
    EXPECT_EQ(Cover().m_Desc, "before");

    // Every later step leaves the missing view alone.
    Cover().Show();
    Cover().ShowCoverGroup(false);
    Cover().SetDesc(Config::CS1);
    Cover().OnFontLoaded();
    Frame(0.1f);
    Cover().Hide();
    EXPECT_EQ(Cover().m_Desc, Config::CS1);
    EXPECT_FLOAT_EQ(Cover().m_CoverTotalTime, 0.0f);
    Cover().UnInit();
    EXPECT_FALSE(Cover().m_InitSuc);
}

}  // namespace
