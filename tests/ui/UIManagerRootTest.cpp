// The UI root around the windows: the gated frame step, the fit to the screen and its safe area,
// the repeating size-change timer, the package assets it supplies to the toolkit, the reset on a
// new login and the order of its shut-down.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Package.h"
#include "platform/ui/Toolkit.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"

using namespace game;
using platform::engine::Application;
using platform::engine::EngineLog;
using platform::engine::RuntimePlatform;
using platform::engine::Screen;

namespace {

// Gives a view and no copy, so the text must outlive the span. The caller here passes a string
// literal, which lasts for the whole run.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::shared_ptr<const platform::assets::Asset> TextAsset(const std::string& name,
                                                         std::string_view text) {
    // The name fills both of the asset's first two fields, and the bytes are copied without a
    // closing zero.
    return std::make_shared<platform::assets::Asset>(
        platform::assets::Asset{name, name, std::vector<uint8_t>(text.begin(), text.end())});
}

class UIManagerRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        // Both hooks are static and capture the fixture, so they may be called only while it
        // lives. They have to be in place before Init, which already fits the camera once.
        UIManager::s_Hooks.lobbyFightFrameMove = [this](float dt) { m_Steps.push_back(dt); };
        UIManager::s_Hooks.fitCamera = [this](float aspect) { m_Aspects.push_back(aspect); };
    }
    void TearDown() override {
        // Several tests have called UnInit themselves by now, so it has to bear a second call.
        m_UI.UnInit();
        Screen::Instance().Reset();
        Application::Instance().Reset();
        zvtest::ResetGlobals();
    }
    // Needs Init to have run. The toolkit outlives UnInit, which lets tests look at its timers
    // after the shut-down.
    platform::ui::Toolkit& Toolkit() { return *m_UI.GetToolkit(); }

    UIManager m_UI;
    std::vector<float> m_Steps;
    std::vector<float> m_Aspects;
};

struct FrameCase {
    const char* name;
    std::vector<float> frames;
    std::vector<float> steps;  // the sums the windows and the lobby fight step with
};

class UIManagerFrameTest : public UIManagerRootTest,
                           public ::testing::WithParamInterface<FrameCase> {};

TEST_P(UIManagerFrameTest, StepsOnceMoreThanTheIntervalHasGathered) {
    ASSERT_TRUE(m_UI.Init());
    for (float dt : GetParam().frames) {
        m_UI.FrameLoop(dt);
    }
    // Stops the test on a difference in count, since the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(m_Steps.size(), GetParam().steps.size());
    for (size_t i = 0; i < m_Steps.size(); ++i) {
        EXPECT_NEAR(m_Steps[i], GetParam().steps[i], 1e-6) << "step " << i;
    }
}

// A step needs a sum above 0.03 and passes on the whole sum, after which gathering starts again
// from zero. Frames of 0.016 reach 0.032 at the second and again at the fourth, and the fifth
// waits. One frame of 0.03 does not pass the limit, while 0.01 + 0.01 + 0.011 = 0.031 does.
INSTANTIATE_TEST_SUITE_P(
    Frames, UIManagerFrameTest,
    ::testing::Values(FrameCase{"SixtyFramesASecondStepEverySecondFrame",
                                {0.016f, 0.016f, 0.016f, 0.016f, 0.016f},
                                {0.032f, 0.032f}},
                      FrameCase{"ALongFrameStepsAtOnce", {0.05f, 0.016f}, {0.05f}},
                      FrameCase{"ExactlyTheIntervalWaits", {0.03f}, {}},
                      FrameCase{"ThreeShortFramesStepTogether", {0.01f, 0.01f, 0.011f}, {0.031f}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

struct ScreenCase {
    const char* name;
    int width;
    int height;
    // In screen pixels, while `top` and `bottom` are in the root's units, so the expected insets
    // are smaller by the scale factor.
    double safeTop;
    RuntimePlatform platform;
    float factor;
    float rootWidth;
    int32_t top;
    int32_t bottom;
};

class UIManagerScreenTest : public UIManagerRootTest,
                            public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UIManagerScreenTest, FitsTheDesignColumnBetweenTheInsets) {
    const ScreenCase& c = GetParam();
    Screen::Instance().SetSize(c.width, c.height);
    // The area starts safeTop down and loses the same amount in height, so it still ends at the
    // screen's far edge. A bottom inset in the rows therefore does not come from this rectangle.
    Screen::Instance().SetSafeArea(
        {0, c.safeTop, static_cast<double>(c.width), static_cast<double>(c.height) - c.safeTop});
    Application::Instance().SetPlatform(c.platform);

    // Size, safe area and platform are set first because Init takes its one adaptation from them.
    ASSERT_TRUE(m_UI.Init());

    const platform::ui::Root& root = Toolkit().GetRoot();
    EXPECT_NEAR(Toolkit().GetStage().GetContentScale().factor(), c.factor, 1e-3);
    EXPECT_NEAR(root.GetActualWidth(), c.rootWidth, 0.1);
    EXPECT_NEAR(root.GetActualHeight(), 1470.0f, 0.1);
    EXPECT_EQ(m_UI.m_TopArea, c.top);
    EXPECT_EQ(m_UI.m_BottomArea, c.bottom);
    ASSERT_EQ(m_Aspects.size(), 1u) << "one adaptation at Init";
    // The camera gets the design width over the root's height, here 828 / 1470, about 0.563, and
    // not the aspect of the screen.
    EXPECT_NEAR(m_Aspects[0], 828.0f / root.GetActualHeight(), 1e-6);
}

// The factor is the screen height over 1470: 2940 gives 2, 4410 gives 3 and 2048 gives about
// 1.3932, which makes the tablet's root 1536 / 1.3932 = 1102.5 wide. The top inset is safeTop over
// the factor, 88 / 2 = 44. The bottom inset is 20 pixels over the factor on the IPhonePlayer and
// tvOS rows, 20 / 2 = 10, and 0 on the Android rows.
INSTANTIATE_TEST_SUITE_P(
    Screens, UIManagerScreenTest,
    ::testing::Values(
        // A tablet: the design column has black strips of about 137 on each side.
        ScreenCase{"Tablet", 1536, 2048, 0, RuntimePlatform::Android, 1.3932f, 1102.5f, 0, 0},
        ScreenCase{"NotchAtFactorTwo", 1656, 2940, 88, RuntimePlatform::Android, 2, 828, 44, 0},
        ScreenCase{"IPhone", 1656, 2940, 88, RuntimePlatform::IPhonePlayer, 2, 828, 44, 10},
        ScreenCase{"AppleTV", 1656, 2940, 0, RuntimePlatform::tvOS, 2, 828, 0, 10},
        // Insets are truncated toward zero: 20 / 3 is 6, 100 / 3 is 33.
        ScreenCase{"TruncatedInsets", 2484, 4410, 100, RuntimePlatform::IPhonePlayer, 3, 828, 33,
                   6}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(UIManagerRootTest, TheTabletsStripsBesideTheDesignColumn) {
    Screen::Instance().SetSize(1536, 2048);
    ASSERT_TRUE(m_UI.Init());
    // The root is 1102.5 wide and the column 828, which leaves 274.5, or 137.25 on each side.
    const float strip = (Toolkit().GetRoot().GetActualWidth() - 828.0f) / 2;
    EXPECT_NEAR(strip, 137.25f, 0.1f);
}

TEST_F(UIManagerRootTest, SizeChangesArmOneTimerThatRepeatsForTheRestOfTheRun) {
    ASSERT_TRUE(m_UI.Init());
    platform::ui::Timers& timers = Toolkit().GetTimers();
    const size_t before = timers.Count();
    // Init has already adapted once; clearing that leaves only the timer's calls to count.
    m_Aspects.clear();

    // Two changes in a row, with no update between them, must share a single timer keyed by the
    // manager.
    Toolkit().GetStage().SetScreenSize(1536, 2048);
    Toolkit().GetStage().SetScreenSize(1242, 2688);

    EXPECT_EQ(timers.Count(), before + 1) << "the second change re-arms the first timer";
    EXPECT_TRUE(timers.Exists(&m_UI));
    Toolkit().Update(0.04f);
    EXPECT_TRUE(m_Aspects.empty()) << "the adaptation waits 0.05 s";
    Toolkit().Update(0.011f);
    // 0.04 + 0.011 = 0.051 passes the wait of 0.05, and both size changes together give one
    // adaptation.
    ASSERT_EQ(m_Aspects.size(), 1u);
    // The expected value uses the root's height as the second change left it, so the adaptation
    // must work from the latest size.
    EXPECT_NEAR(m_Aspects[0], 828.0f / Toolkit().GetRoot().GetActualHeight(), 1e-6);
    // Nothing stops it: the adaptation goes on every 0.05 s.
    for (int i = 0; i < 10; ++i) {
        Toolkit().Update(0.05f);
    }
    // One call from the first wait and one for each of the ten updates of 0.05.
    EXPECT_EQ(m_Aspects.size(), 11u);

    m_UI.UnInit();
    EXPECT_FALSE(timers.Exists(&m_UI)) << "shut-down removes it";
}

// The asset callback, fed by a package with a texture and a sound, against a package folder.
class UIManagerAssetTest : public UIManagerRootTest {
protected:
    void SetUp() override {
        UIManagerRootTest::SetUp();
        // The loader is initialised after the base class has reset the globals and before the
        // manager that loads through it.
        Loader::Ins().Init();
        // Held by pointer so that the folder is made only after the reset and can be removed in
        // TearDown before the loader is initialised again.
        m_Folders = std::make_unique<zvtest::ScratchFolders>();
        // The tests count warning lines, so lines from the set-up must not be among them.
        EngineLog::Instance().ClearRecent();
        ASSERT_TRUE(m_UI.Init());
    }
    void TearDown() override {
        // The packages give their assets back through the loader, so the manager goes while loader
        // and folder are still in place. The base class calls UnInit once more.
        m_UI.UnInit();
        m_Folders.reset();
        Loader::Ins().Init();
        UIManagerRootTest::TearDown();
    }
    // Each pair is an address and the text of its file. An address left out of the list has
    // neither a catalog entry nor a file, which is how a missing asset is made.
    void Catalog(const std::vector<std::pair<std::string, std::string>>& files) {
        std::string catalog = "{";
        for (const auto& [address, bytes] : files) {
            if (catalog.size() > 1) {
                catalog += ",";
            }
            catalog += "\"" + address + "\":\"ui/" + address + ".json\"";
            m_Folders->Write("package/ui/" + address + ".json", bytes);
        }
        m_Folders->Write("package/catalog.json", catalog + "}");
    }
    platform::ui::Package* AddPackage(const std::string& texture) {
        // The texture name goes in twice, into the package's texture list and into the item
        // "icon", and both must agree for the item to find its texture.
        const std::string desc =
            R"({"schema": "ui-package/1", "name": "pkg", "textures": [")" + texture +
            R"("], "sounds": [{"id": "click", "asset": "snd_click"}], "items": [
              {"id": "icon", "type": "image", "texture": ")" +
            texture + R"(", "width": 4, "height": 4}]})";
        // The static callback is what the package calls for each asset it needs, so this is where
        // the toolkit is tied to the manager's loading code.
        platform::ui::Package* package =
            Toolkit().GetPackages().Add(desc, "pkg", &UIManager::LOAD_UI_ASYNC_ASSET);
        // Only reports a refused description and still returns null, so callers check the pointer
        // before they use it.
        EXPECT_NE(package, nullptr) << Toolkit().GetPackages().LastError();
        return package;
    }
    // Warning lines with this text; every warning line for an empty text.
    static size_t Warnings(const std::string& text) {
        // Each matching line adds its true as 1 and the others add 0.
        size_t n = 0;
        for (const auto& line : EngineLog::Instance().Recent()) {
            n += line.severity == EngineLog::Severity::Warning &&
                 (text.empty() || line.text == text);
        }
        return n;
    }

    std::unique_ptr<zvtest::ScratchFolders> m_Folders;
};

struct AssetCase {
    const char* name;
    const char* texture;  // the texture asset the package names
    bool textureShown;
    const char* warning;  // empty: none
};

class UIManagerAssetRowTest : public UIManagerAssetTest,
                              public ::testing::WithParamInterface<AssetCase> {};

TEST_P(UIManagerAssetRowTest, SuppliesOnlyTexturesWithoutMipLevels) {
    const AssetCase& c = GetParam();
    // The catalog is the same for every row. "tex_gone" is not in it, so the last row asks for an
    // address that cannot be found.
    Catalog({{"tex_ok", R"({"width": 4, "height": 4, "mips": 1})"},
             {"tex_mips", R"({"width": 4, "height": 4, "mips": 2})"},
             {"snd_click", R"({"length": 1.5})"}});
    platform::ui::Package* package = AddPackage(c.texture);
    ASSERT_NE(package, nullptr);

    package->LoadAllAssets();
    // The assets arrive asynchronously, so nothing can be checked before the pending loads have
    // run out.
    ASSERT_TRUE(zvtest::PumpUntilIdle());

    EXPECT_EQ(package->GetItem("icon")->HasAsset(), c.textureShown);
    platform::ui::PackageItem* click = package->GetItem("click");
    ASSERT_NE(click->GetAudioClip(), nullptr) << "the sound comes whatever the texture does";
    EXPECT_FLOAT_EQ(click->GetAudioClip()->GetLength(), 1.5f);
    // A row without a warning passes the empty text, which counts every warning, so it demands
    // that none was logged. The other rows demand their own text exactly once.
    EXPECT_EQ(Warnings(c.warning), *c.warning != '\0' ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UIManagerAssetRowTest,
    ::testing::Values(AssetCase{"OneMipLevel", "tex_ok", true, ""},
                      AssetCase{"TwoMipLevels", "tex_mips", false,
                                "Download ui async asset settings for 'tex_mips' is wrong! Correct "
                                "values are: (Generate Mip Maps=unchecked)"},
                      AssetCase{"NoTexture", "tex_gone", false,
                                "Download ui async asset texture not found: tex_gone"}),
    [](const ::testing::TestParamInfo<AssetCase>& info) { return info.param.name; });

TEST_F(UIManagerAssetTest, AnItemWithoutAPackageIsOnlyWarnedAbout) {
    Catalog({{"tex_ok", R"({"width": 4, "height": 4, "mips": 1})"}});
    // Called directly, since a package would always pass one of its items.
    UIManager::LOAD_UI_ASYNC_ASSET("tex_ok", ".png", platform::ui::AssetKind::Texture, nullptr);
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(Warnings("Download ui async asset texture item is null."), 1u);
    // The missing item is noticed before the load: "tex_ok" is in the catalog and could have been
    // fetched.
    EXPECT_TRUE(Loader::Ins().m_LoadedUITexture2DAsset.empty()) << "nothing was loaded";
}

TEST_F(UIManagerAssetTest, AnUnknownKindIsAnError) {
    // The value 7 is no named kind, so the message ends in "Unknown". The error is logged during
    // the call itself, with no pumping needed.
    UIManager::LOAD_UI_ASYNC_ASSET("x", ".bin", static_cast<platform::ui::AssetKind>(7), nullptr);
    EXPECT_EQ(zvtest::ScratchFolders::ClientLines(EngineLog::Severity::Error,
                                                  "UI Async Download Asset Unkown Type:Unknown"),
              1);
}

TEST_F(UIManagerAssetTest, RemovingThePackageReleasesItsAssetsThroughTheLoader) {
    Catalog({{"tex_ok", R"({"width": 4, "height": 4, "mips": 1})"},
             {"snd_click", R"({"length": 1.5})"}});
    platform::ui::Package* package = AddPackage("tex_ok");
    ASSERT_NE(package, nullptr);
    package->LoadAllAssets();
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    // Both assets must be held here, or their absence after the removal would prove nothing.
    ASSERT_TRUE(Loader::Ins().m_LoadedUITexture2DAsset.contains("tex_ok"));
    ASSERT_TRUE(Loader::Ins().m_LoadedUIAudioClipAsset.contains("snd_click"));

    // The package is removed by the name it was given in AddPackage, and the loader lets go of
    // both assets within the call.
    Toolkit().GetPackages().Remove("pkg");

    EXPECT_FALSE(Loader::Ins().m_LoadedUITexture2DAsset.contains("tex_ok"));
    EXPECT_FALSE(Loader::Ins().m_LoadedUIAudioClipAsset.contains("snd_click"));
}

// The window table: the server list (2) and the shop (41) are queue windows, the rule window
// (74) is not.
class UIManagerResetTest : public UIManagerRootTest {
protected:
    void SetUp() override {
        UIManagerRootTest::SetUp();
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        // Every window on the message box's view of the bundled package "common".
        platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        // A tab-separated table whose first row names the columns. Windows 2 and 41 have
        // IsQueueWnd set; 74 and the lobby, 9, do not. All four use the same view, so they can be
        // shown without their own packages.
        ASSERT_TRUE(m_Config->m_Configs->LoadUIWndSetting(
            "UIWndSetting.bytes",
            Bytes("WndType\tComName\tPackage\tIsQueueWnd\n2\tMessageBox\tcommon\t1\n"
                  "41\tMessageBox\tcommon\t1\n74\tMessageBox\tcommon\t0\n"
                  "9\tMessageBox\tcommon\t0\n")));
        ASSERT_TRUE(m_UI.Init());
    }
    void TearDown() override {
        // The manager goes before the configuration its windows were built from.
        m_UI.UnInit();
        m_Config.reset();
        UIManagerRootTest::TearDown();
    }
    // Made after the globals are reset, which forget the current configuration.
    std::unique_ptr<ConfigManager> m_Config;
};

TEST_F(UIManagerResetTest, ANewLoginClosesTheMainAndQueueWindows) {
    UIWndManager& windows = *m_UI.m_WndMgr;
    for (auto id : {2, 41, 74, 9, 3}) {
        windows.ShowPanel(static_cast<UI_WND>(id));
    }

    m_UI.ResetAllPanel();

    // Window 9 has a queue flag of 0, so it closes because it is the lobby and not through the
    // flag.
    EXPECT_FALSE(windows.IsPanelShow(UI_WND::WT_Main));
    EXPECT_FALSE(windows.IsPanelShow(UI_WND::WT_LoadingPanel));
    EXPECT_FALSE(windows.IsPanelShow(static_cast<UI_WND>(2))) << "a queue window";
    EXPECT_FALSE(windows.IsPanelShow(static_cast<UI_WND>(41))) << "a queue window";
    // Shows that the reset picks its windows and does not simply close everything.
    EXPECT_TRUE(windows.IsPanelShow(static_cast<UI_WND>(74))) << "not a queue window";
}

TEST_F(UIManagerRootTest, ShutDownGoesWindowsPackagesLobbyFightHandlersDescriptions) {
    ASSERT_TRUE(m_UI.Init());
    // Puts one description straight into the map in place of a LoadAll. GameInit then builds the
    // package "common" from it, so the shut-down has a package to remove.
    m_UI.m_SettingTextAssets["common_fui"] =
        TextAsset("common_fui",
                  R"({"schema": "ui-package/1", "name": "common", "textures": [], "sounds": [],
            "items": []})");
    ASSERT_TRUE(m_UI.GameInit());
    ASSERT_NE(Toolkit().GetPackages().GetPackage("common"), nullptr);
    // A default font and a running timer are set up so that the hook can tell whether each is
    // still there.
    Toolkit().GetFonts().SetDefault("ht");
    Toolkit().GetStage().SetScreenSize(1536, 2048);  // arms the size-change timer
    std::vector<std::string> seen;
    // UnInit calls this hook partway through, so the list records what is already gone at that
    // moment. The object's own state is read inside the hook because after UnInit the order could
    // no longer be seen.
    UIManager::s_Hooks.lobbyFightUnInit = [&] {
        seen.push_back(m_UI.m_WndMgr == nullptr ? "windows gone" : "windows");
        seen.push_back(m_UI.m_ResMgr == nullptr ? "counts gone" : "counts");
        seen.push_back(Toolkit().GetPackages().All().empty() ? "packages gone" : "packages");
        seen.push_back(Toolkit().GetFonts().DefaultName().empty() ? "font gone" : "font");
        seen.push_back(Toolkit().GetTimers().Exists(&m_UI) ? "timer" : "timer gone");
        seen.push_back(m_UI.m_SettingTextAssets.empty() ? "descriptions gone" : "descriptions");
    };

    m_UI.UnInit();
    // The hook refers to `seen`, a local of this test, and TearDown calls UnInit again, so it must
    // be emptied before the test returns.
    UIManager::s_Hooks.lobbyFightUnInit = {};

    // Windows, counts, packages and font go before the lobby fight; the timer and the descriptions
    // are still there when it ends.
    EXPECT_EQ(seen, (std::vector<std::string>{"windows gone", "counts gone", "packages gone",
                                              "font gone", "timer", "descriptions"}));
    // Together with the list above, this places the removal of the timer and the descriptions
    // after the lobby fight's end.
    EXPECT_FALSE(Toolkit().GetTimers().Exists(&m_UI));
    EXPECT_TRUE(m_UI.m_SettingTextAssets.empty());
}

}  // namespace

namespace {

TEST(UIManagerHostTest, TheStageCameraHangsUnderTheApplicationsHostNode) {
    // There is no fixture here, so the test resets the globals itself, before and after. The inner
    // block makes its objects go before the second reset.
    zvtest::ResetGlobals();
    {
        // Created first and so destroyed last of the block's objects, after the manager and the
        // host node.
        platform::engine::Player player(platform::engine::Player::Mode::Manual);
        platform::engine::Ref<platform::engine::Node> host = platform::engine::Node::Create("App");
        ASSERT_TRUE(host);
        platform::engine::Node::Persist(host.Get());
        // Set before Init, which makes the stage camera and needs to know the node to put it
        // under.
        UIManager::s_Hooks.hostNode = [&] { return host.Get(); };
        UIManager ui;
        ASSERT_TRUE(ui.Init());
        platform::engine::Camera* camera = ui.GetToolkit()->GetStage().GetCamera();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetNode()->GetParent(), host.Get());
        // The manager shuts down while the host node and the player still exist. The hooks are
        // emptied next because one refers to the local `host`, and the player stops last.
        ui.UnInit();
        UIManager::s_Hooks = {};
        player.Shutdown();
    }
    zvtest::ResetGlobals();
}

}  // namespace
