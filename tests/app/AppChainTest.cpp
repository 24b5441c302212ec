// The start-up chain run by the host object on a manual clock: every status line, every failure
// row with what it undoes, and the shut-down in reverse order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "net/UtilManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "services/AddressableResURLUtil.h"
#include "tests/support/AppTestSupport.h"
#include "ui/lobby/UIFirstPanel.h"

using namespace game;
using platform::engine::Application;
using platform::engine::Screen;
using platform::engine::ThreadPriority;
using zvtest::Script;
using zvtest::TestApp;
using zvtest::Trace;

namespace {

// The engine's host, not the world's player.
using platform::engine::Player;

// Drives the real host object with a player in manual mode, so the start-up chain moves only when
// a test runs frames or advances the clock. m_Script is the link to the test application: a test
// sets its failure switches before Start() and reads its counters and its trace of undo steps
// afterwards.
class AppChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::PrepareEnvironment(m_Script);
        // The cover screen's package comes with the application.
        Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        m_Player = std::make_unique<Player>(Player::Mode::Manual);
        // The factory runs only when the host creates its application, so changes a test makes to
        // m_Script between SetUp and Start() still count. Both the lambda and the TestApp point
        // into this fixture, which therefore has to outlive the player.
        auto main = std::make_unique<Main>([this] { return std::make_unique<TestApp>(&m_Script); });
        // Taken before the move, since the player owns the host from then on. Tests that shut the
        // player down look at App::Inst afterwards, not at this pointer.
        m_Main = main.get();
        m_Player->AddBehaviour(std::move(main));
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // next test builds its own.
        App::s_OnStartFailed = [this](const std::string& step) { m_FailedSteps.push_back(step); };
    }
    void TearDown() override {
        // Some tests have already shut the player down by now, so this call may be the second one.
        m_Player->Shutdown();
        m_Player.reset();
        App::s_OnStartFailed = nullptr;
        zvtest::RestoreEnvironment();
    }

    // The host's start runs with the first frame: steps 1 and 2.
    void Start() { m_Player->RunFrames(1); }
    // Usable only after Start() and until the host is destroyed, because m_App is null outside
    // that span.
    App& app() { return *m_Main->m_App; }
    // The version server accepted the product; the rest of the chain runs between frames.
    void ProductAccepted(bool enabled = true) {
        // Plays the version client's part without a socket: the answer's fields are filled first
        // because the success handler acts on them, then the handler is called directly. For
        // example, m_BaseURL ends up as the CDN root that the first test reads back.
        app().m_NetUpdate->m_Enable = enabled;
        app().m_NetUpdate->m_BaseURL = "https://cdn.test/assets";
        app().CheckProductInfoSuccess();
        m_Player->RunFrames(1);
    }
    // The status line on the screen: the cover's status field, read through the test driver.
    std::string Status() const {
        // The placeholder is itself an expected value: the WindowManager row, whose UI never comes
        // up, compares against it.
        if (UIFirstPanel::Inst == nullptr || !UIFirstPanel::Inst->m_View) {
            return "<no cover screen>";
        }
        platform::ui::TestDriver driver(platform::ui::Toolkit::Of(*m_Player));
        return driver.Text("FirstPanel.desc");
    }
    // The status lines the cover screen showed, in order.
    static std::vector<std::string> StatusLines() {
        std::vector<std::string> lines;
        for (const std::string& message : zvtest::LoggedMessages()) {
            // With start position 0, rfind matches only at the beginning of the message, so a line
            // that merely mentions the prefix further in is not taken.
            if (message.rfind("cover screen: ", 0) == 0) {
                // The prefix "cover screen: " is 14 characters long, so what remains is exactly
                // the status text.
                lines.push_back(message.substr(14));
            }
        }
        return lines;
    }
    // Compares whole messages, so an expected line has to be given complete, dots included.
    static bool Logged(const std::string& message) {
        auto messages = zvtest::LoggedMessages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    // Declared before m_Player and so destroyed after it, which keeps the TestApp's pointer valid.
    Script m_Script;
    std::unique_ptr<Player> m_Player;
    Main* m_Main = nullptr;
    // The steps the chain reported stopping at, in order.
    std::vector<std::string> m_FailedSteps;
};

TEST_F(AppChainTest, SuccessfulChainRequestsThePublisherLoginAndShutsDownInReverse) {
    Start();
    EXPECT_EQ(Screen::Instance().GetSleepTimeout(), Screen::kNeverSleep);
    EXPECT_EQ(Application::Instance().GetTargetFrameRate(), 60);
    ASSERT_NE(m_Main->m_App, nullptr);
    EXPECT_EQ(App::Inst, m_Main->m_App.get());
    // The host's node outlives scene loads and is the application's transform.
    ASSERT_TRUE(m_Main->m_Node);
    EXPECT_EQ(m_Main->m_Node->GetName(), "Main");
    EXPECT_EQ(m_Main->m_Node->GetScene(), platform::engine::Scenes::GetPersistent());
    EXPECT_EQ(app().m_Transform, m_Main->m_Node);
    EXPECT_EQ(Status(), Config::CS1);
    EXPECT_TRUE(app().m_InitNetUpdate);
    EXPECT_TRUE(app().m_NetUpdateToUpdate);
    EXPECT_EQ(app().m_NetUpdate->m_ConnectAddress, "127.0.0.1");
    EXPECT_EQ(app().m_NetUpdate->m_ConnectPort, 9900);
    EXPECT_EQ(app().m_NetUpdate->m_Version, Config::VERSION);
    EXPECT_EQ(app().m_NetUpdate->m_Product, "qeb");
    EXPECT_FALSE(app().m_InitSuccess);

    // Waiting for the version server: only its client is pumped.
    m_Player->AdvanceMs(100);
    EXPECT_GT(m_Script.netUpdatePumps, 0);
    EXPECT_EQ(app().m_World, nullptr);
    EXPECT_EQ(app().PendingStartStep(), "the version server's answer");

    // Moves the clock without running a frame, so the tick read next differs from the one at
    // start-up. A move start time taken earlier in the chain would not match it.
    platform::engine::Clock::Instance().AdvanceMs(7);
    uint32_t tickAtLogin = ZvTime::GetTickCount();
    ProductAccepted();
    EXPECT_TRUE(app().m_InitSuccess);
    EXPECT_EQ(Status(), Config::CS13);
    // The log is needed here because CS8 comes and goes within ProductAccepted(), where Status()
    // would only ever see the last line.
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{Config::CS1, Config::CS8, Config::CS13}));
    EXPECT_EQ(platform::sdk::PublisherBridge::Instance().CallCount("login"), 1u);
    EXPECT_EQ(AddressableResURLUtil::GetCDN_ROOT_URL(), "https://cdn.test/assets");
    EXPECT_EQ(app().m_MoveStartTime, tickAtLogin);
    // The priority is High while the UI descriptions load, as the waiting test below shows, and
    // has to be lowered again once the chain is through.
    EXPECT_EQ(Application::Instance().GetBackgroundLoadingPriority(), ThreadPriority::BelowNormal);
    EXPECT_TRUE(app().m_InitNetGateway);
    EXPECT_TRUE(app().m_InitNetClient);
    ASSERT_NE(app().m_World, nullptr);
    EXPECT_TRUE(app().m_World->m_InitSuccess);
    // The trace records undo steps, so an empty one means that nothing was taken down on the way.
    EXPECT_TRUE(m_Script.trace.empty());
    EXPECT_TRUE(m_FailedSteps.empty());
    EXPECT_TRUE(app().m_StartFailedStep.empty());
    EXPECT_EQ(app().PendingStartStep(), "");

    // Once running, rendered frames reach the world.
    int renderedBefore = m_Script.worldRenderedFrames;
    m_Player->RunFrames(3);
    EXPECT_EQ(m_Script.worldRenderedFrames, renderedBefore + 3);

    // The engine destroys the host object: the shut-down runs once, in reverse order.
    m_Main->OnDestroy();
    EXPECT_EQ(m_Main->m_App, nullptr);
    EXPECT_EQ(App::Inst, nullptr);
    EXPECT_TRUE(Logged("App UnInit ..."));
    // The trace is compared only after this second shut-down, so a repeated round of undo steps
    // would show up as extra entries.
    m_Player->Shutdown();
    EXPECT_EQ(m_Script.trace, (Trace{"UIManager.UnInit", "World.UnInit", "NetClient.UnInit",
                                     "NetGateway.UnInit", "NetUpdate.UnInit", "pools"}));
}

// One failure row: what breaks, the cover screen's line, the log lines that must appear and the
// steps undone, in order, by the time the chain stops.
struct FailureRow {
    // Becomes the suffix of the test's name, so it has to be unique among the rows and made of
    // characters googletest accepts there.
    const char* name;
    // A plain function pointer, so a row's lambda cannot capture anything and works only through
    // the script or the global settings.
    void (*setup)(Script&);
    // Whether the row happens after the version server accepted the product.
    bool afterVersionCheck;
    std::string status;
    // Each of these has to appear, in any order and among others; an empty list checks nothing.
    std::vector<std::string> logLines;
    Trace undone;
    // The step the chain reports stopping at, once.
    std::string step;
};

// WithParamInterface adds only the parameter, because AppChainTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class AppFailureRowTest : public AppChainTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(AppFailureRowTest, ShowsItsLineAndUndoesItsSteps) {
    const FailureRow& row = GetParam();
    // Has to come before Start(), since the early rows already fail within the first frame.
    row.setup(m_Script);
    Start();
    // These rows must first reach the wait for the version server; stopping earlier would be a
    // different failure, so the test ends there.
    if (row.afterVersionCheck) {
        ASSERT_EQ(Status(), Config::CS1);
        ProductAccepted();
    }
    EXPECT_EQ(Status(), row.status);
    for (const std::string& line : row.logLines) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    EXPECT_EQ(m_Script.trace, row.undone);
    EXPECT_EQ(m_FailedSteps, std::vector<std::string>{row.step});
    EXPECT_TRUE(Logged("start-up stopped at " + row.step));
    // A failed chain leaves the application object alive, so the host still has something to
    // forward its frames to.
    ASSERT_NE(m_Main->m_App, nullptr);
    EXPECT_FALSE(app().m_InitSuccess);
    // Empty although the chain failed: the pending step names what is being waited for, and
    // nothing is any more.
    EXPECT_EQ(app().PendingStartStep(), "");

    // The host keeps forwarding frames: nothing runs but the cover screen, and the status line
    // stays; destroying the host then runs the whole shut-down once more without harm.
    int pumps = m_Script.gatewayPumps + m_Script.clientPumps;
    m_Player->AdvanceMs(500);
    EXPECT_EQ(m_Script.gatewayPumps + m_Script.clientPumps, pumps);
    EXPECT_EQ(m_Script.worldFrames, 0);
    EXPECT_EQ(Status(), row.status);
    // Further frames must not report the same stop again.
    EXPECT_EQ(m_FailedSteps.size(), 1u);
    // Cleared so that the checks below judge only the final shut-down, not the row's own undo
    // steps.
    m_Script.trace.clear();
    m_Player->Shutdown();
    // Only the two ends are compared because the middle depends on the row: some have already
    // undone the version client, others have not.
    EXPECT_EQ(m_Script.trace.front(), "UIManager.UnInit");
    EXPECT_EQ(m_Script.trace.back(), "pools");
    EXPECT_EQ(App::Inst, nullptr);
}

// When the descriptions fail to load, no gateway, game client or world has been created yet, so
// only the pools are left to clear.
const Trace kUndoAfterVersionCheck{"pools"};
const std::string kAddressStep =
    "the version server's address (UPDATE_SERVER_URL, UPDATE_SERVER_PORT)";

// Rows that fail before the version server's answer go through the whole shut-down, hence "App
// UnInit ..." and UIManager.UnInit. Later rows undo only what was built since the answer, newest
// first, and leave the UI manager and version client alone. The step that failed is undone too: in
// Failure02 the trace starts with NetClient.UnInit, then NetGateway.UnInit. In VersionClientInit
// the client undoes itself before the whole shut-down, so NetUpdate.UnInit comes ahead of
// UIManager.UnInit, the reverse of the two address rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, AppFailureRowTest,
    ::testing::Values(
        FailureRow{"WindowManager",
                   [](Script& s) { s.uiInitFails = true; },
                   false,
                   "<no cover screen>",
                   {"init ui manager error.", "App UnInit ..."},
                   Trace{"UIManager.UnInit", "pools"},
                   "UIManager.Init"},
        FailureRow{"VersionClientInit",
                   [](Script& s) { s.netUpdateInitFails = true; },
                   false,
                   Config::CS2,
                   {"net update init failed.", "init net update error.", "App UnInit ..."},
                   Trace{"NetUpdate.UnInit", "UIManager.UnInit", "pools"},
                   "InitNetUpdate"},
        FailureRow{"VersionServerPortZero",
                   [](Script&) { Config::SetSetting("UPDATE_SERVER_PORT", "0"); },
                   false,
                   Config::CS2,
                   {"App UnInit ..."},
                   Trace{"UIManager.UnInit", "NetUpdate.UnInit", "pools"},
                   kAddressStep},
        FailureRow{"VersionServerHostEmpty",
                   [](Script&) { Config::ResetSettings(); },
                   false,
                   Config::CS2,
                   {"App UnInit ..."},
                   Trace{"UIManager.UnInit", "NetUpdate.UnInit", "pools"},
                   kAddressStep},
        FailureRow{"UIDescriptions",
                   [](Script& s) { s.loadAllFails = true; },
                   true,
                   Config::CSPPRE9,
                   {},
                   kUndoAfterVersionCheck,
                   "UIManager.LoadAll"},
        FailureRow{"Failure01Gateway",
                   [](Script& s) { s.gatewayInitFails = true; },
                   true,
                   Config::CS9,
                   {"netgateway init failed."},
                   Trace{"NetGateway.UnInit", "pools"},
                   "InitNetGateway"},
        FailureRow{"Failure02GameServerClient",
                   [](Script& s) { s.clientInitFails = true; },
                   true,
                   Config::CS10,
                   {"net client init failed."},
                   Trace{"NetClient.UnInit", "NetGateway.UnInit", "pools"},
                   "InitNetClient"},
        FailureRow{"Failure03World",
                   [](Script& s) { s.worldInitFails = true; },
                   true,
                   Config::CS11,
                   {"World Init Failed."},
                   Trace{"World.UnInit", "NetClient.UnInit", "NetGateway.UnInit", "pools"},
                   "InitWorld"},
        FailureRow{"Failure03WorldConfiguration",
                   [](Script& s) { s.configInitFails = true; },
                   true,
                   Config::CS11,
                   {"Init ConfitManager Failed.", "World Init Failed."},
                   Trace{"World.UnInit", "NetClient.UnInit", "NetGateway.UnInit", "pools"},
                   "InitWorld"},
        FailureRow{"Failure04GameInit",
                   [](Script& s) { s.gameInitFails = true; },
                   true,
                   Config::CS12,
                   {},
                   Trace{"World.UnInit", "NetClient.UnInit", "NetGateway.UnInit", "pools"},
                   "UIManager.GameInit"}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.name); });

TEST_F(AppChainTest, PortZeroConnectsNothing) {
    Config::SetSetting("UPDATE_SERVER_PORT", "0");
    Start();
    // Spelled out instead of using Config::CS2, which the matching row expects, so a change to the
    // text the player sees is noticed here.
    EXPECT_EQ(Status(), "配置错误,请联系客服");
    EXPECT_TRUE(app().m_NetUpdate->m_ConnectAddress.empty());
    EXPECT_FALSE(app().m_NetUpdateToUpdate);
    // The first test sees the version client pumped within 100 ms, so 200 ms without a pump shows
    // that it is really left idle.
    m_Player->AdvanceMs(200);
    EXPECT_EQ(m_Script.netUpdatePumps, 0);
}

// A disabled product is reported like a failed step, yet even the pools stay untouched, unlike in
// the failure rows.
TEST_F(AppChainTest, DisabledProductStopsTheChainWithoutUndoingAnything) {
    Start();
    ProductAccepted(false);
    EXPECT_EQ(Status(), "游戏维护中,请稍后");
    EXPECT_FALSE(app().m_InitSuccess);
    EXPECT_EQ(app().m_NetGateway, nullptr);
    EXPECT_EQ(app().m_World, nullptr);
    EXPECT_TRUE(m_Script.trace.empty());
    // CS8 is absent, so the chain stopped before it began loading the UI descriptions.
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{Config::CS1, Config::CS5}));
    EXPECT_EQ(m_FailedSteps,
              std::vector<std::string>{"the version check: the product is disabled"});
}

TEST_F(AppChainTest, ChainWaitsOnlyForTheUIDescriptions) {
    // The test and the script share this completion, which lets the test decide when the
    // descriptions count as loaded.
    auto loaded = std::make_shared<platform::engine::Completion<bool>>();
    m_Script.loadAllWaits = loaded;
    Start();
    ProductAccepted();
    EXPECT_EQ(Status(), Config::CS8);
    EXPECT_EQ(Application::Instance().GetBackgroundLoadingPriority(), ThreadPriority::High);
    EXPECT_EQ(app().m_NetGateway, nullptr);
    // Frames alone must not carry the chain past the wait, nor make it give up.
    m_Player->RunFrames(5);
    EXPECT_FALSE(app().m_InitSuccess);

    loaded->Set(true);
    // One frame is enough for all that is left: gateway, game client, world and the publisher
    // login.
    m_Player->RunFrames(1);
    EXPECT_TRUE(app().m_InitSuccess);
    EXPECT_EQ(Status(), Config::CS13);
}

TEST_F(AppChainTest, ShutDownWhileTheChainWaitsEndsTheChain) {
    auto loaded = std::make_shared<platform::engine::Completion<bool>>();
    m_Script.loadAllWaits = loaded;
    Start();
    ProductAccepted();
    m_Player->Shutdown();
    EXPECT_EQ(App::Inst, nullptr);
    // Drops the entries of the shut-down itself, so whatever appears later comes from a chain that
    // resumed.
    m_Script.trace.clear();

    // The descriptions arriving afterwards find nothing left to resume.
    loaded->Set(true);
    // The player no longer runs frames, so the main thread's queue is drained by hand to give a
    // leftover continuation its chance to run.
    platform::engine::MainThread::Instance().Drain();
    EXPECT_TRUE(m_Script.trace.empty());
    EXPECT_EQ(App::Inst, nullptr);
}

TEST_F(AppChainTest, UnInitIsSafeTwiceAndUndoesEachClientOnce) {
    Start();
    ProductAccepted();
    app().UnInit();
    app().UnInit();
    // The first call gives six entries and the second only two: the UI manager and the pools are
    // undone every time, while the world and the three clients are skipped once they are gone.
    EXPECT_EQ(m_Script.trace,
              (Trace{"UIManager.UnInit", "World.UnInit", "NetClient.UnInit", "NetGateway.UnInit",
                     "NetUpdate.UnInit", "pools", "UIManager.UnInit", "pools"}));
    EXPECT_FALSE(app().m_InitSuccess);
    EXPECT_EQ(app().m_World, nullptr);
    EXPECT_FALSE(app().m_Transform);
}

TEST_F(AppChainTest, ShutDownForgetsTheSessionKey) {
    Start();
    ProductAccepted();
    // The key belongs to a singleton that outlives the application, so it would carry over into
    // the next session unless the shut-down resets it.
    Guid& key = UtilManager::GetInstance()->m_Guid;
    key.m_Data1 = 0x11223344u;
    // Sets a byte in another field as well, so a reset that clears only the first field is caught.
    key.m_Data4[7] = 0x55;
    app().UnInit();
    EXPECT_EQ(key, Guid{});
}

TEST_F(AppChainTest, SecondAppLogsAndBecomesTheInstance) {
    Start();
    // Kept because App::Inst stops pointing to the first application as soon as the second is
    // constructed.
    App* first = m_Main->m_App.get();
    ASSERT_EQ(App::Inst, first);
    {
        // Lives only in this block, so its destructor runs before the last check.
        TestApp second(&m_Script);
        EXPECT_TRUE(Logged("app instance is not null."));
        EXPECT_EQ(App::Inst, &second);
        // The first one's shut-down leaves the newer instance in place.
        first->UnInit();
        EXPECT_EQ(App::Inst, &second);
    }
    // Destroying the second application clears the instance and does not bring the first one back.
    EXPECT_EQ(App::Inst, nullptr);
}

TEST(AppFontTest, MissingFontLeavesTheCoverFontAndARealOneBecomesTheDefault) {
    platform::engine::EngineLog::Instance().SetEcho(false);
    // Empties the recent messages so that the failure line found below can only come from this
    // test.
    platform::engine::EngineLog::Instance().ClearRecent();
    platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
    // The application and the cover are not handed this toolkit, yet LoadFont changes its fonts,
    // so it has to exist before the calls below.
    platform::ui::Toolkit toolkit;
    platform::ui::Fonts& fonts = toolkit.GetFonts();
    App app;
    UIFirstPanel cover;
    cover.Init();
    ASSERT_TRUE(cover.m_Gdesc && cover.m_BtmDesc);
    // A made-up name that no load sets, so an untouched field can be told from one that was given
    // a font.
    cover.m_Gdesc->SetFont("before");

    app.LoadFont(nullptr, true);
    auto messages = zvtest::LoggedMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "App Load Font Failed ..."),
              messages.end());
    EXPECT_EQ(cover.m_Gdesc->font(), "before");

    platform::ui::Font ht{"ht", {1, 2, 3}};
    platform::ui::Font jcyt{"jcyt", {4}};
    app.LoadFont(&ht, true);
    // With false the font is only registered: "ht" stays the default and the cover keeps it.
    app.LoadFont(&jcyt, false);
    EXPECT_EQ(fonts.DefaultName(), "ht");
    EXPECT_TRUE(fonts.Has("ht"));
    EXPECT_TRUE(fonts.Has("jcyt"));
    EXPECT_EQ(cover.m_Gdesc->font(), "ht");
    EXPECT_EQ(cover.m_BtmDesc->font(), "ht");
    EXPECT_EQ(cover.m_Gdesc->ResolvedFont(), "ht");

    // A new default font replaces the registered one.
    platform::ui::Font other{"other", {}};
    // This font has no bytes, yet it takes over as default and "ht" is dropped from the registry.
    app.LoadFont(&other, true);
    EXPECT_FALSE(fonts.Has("ht"));
    EXPECT_EQ(fonts.DefaultName(), "other");
    cover.UnInit();
    // The data path is set on a process-wide object, so it is put back for the tests that follow.
    platform::engine::Application::Instance().Reset();
}

}  // namespace
