// The card sounds, a sound asked for twice while it loads, and the UI point over an engine
// point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "framework/ECamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Toolkit.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

using namespace game;

namespace {

// The span points into the caller's text without copying it, so the text must outlive the call.
// The string literals passed here do.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The toolkit's sound player and the asset loader over a scratch package folder, and the UI root
// that keeps the list of the sounds played.
class UICommonFunSoundLoadTest : public ::testing::Test {
protected:
    // The folders are replaced before Loader::Init runs, so each test begins with a newly started
    // loader over its own files.
    void SetUp() override {
        zvtest::ResetGlobals();
        m_Folders = std::make_unique<zvtest::ScratchFolders>();
        m_Toolkit = std::make_unique<platform::ui::Toolkit>();
        Loader::Ins().Init();
    }
    void TearDown() override {
        // The loaded sounds are given back first, while the UI root, the loader and the toolkit
        // all still exist.
        UICommonFun::ReleaseAllLoadedAudio();
        Loader::Ins().Init();
        m_Toolkit.reset();
        m_Folders.reset();
        zvtest::ResetGlobals();
    }
    const platform::ui::Sounds& Sounds() const { return m_Toolkit->GetSounds(); }

    std::unique_ptr<zvtest::ScratchFolders> m_Folders;
    std::unique_ptr<platform::ui::Toolkit> m_Toolkit;
    // Built together with the fixture, so before SetUp calls ResetGlobals. The tests read
    // UIManager::Inst afterwards and so rely on that reset leaving it usable.
    UIManager m_UI;
};

// Both asks come before any frame is pumped, so the second finds the first load still under way.
// It must neither queue a second play nor list the name twice.
TEST_F(UICommonFunSoundLoadTest, ASecondAskWhileTheSoundLoadsPlaysNothing) {
    m_Folders->Write("package/click.wav", "wav");
    UICommonFun::PlaySoundPath("click.wav");
    UICommonFun::PlaySoundPath("click.wav");
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(Sounds().Log().size(), 1u);
    EXPECT_EQ(UIManager::Inst->m_LoadedAudioAssistNames, (std::vector<std::string>{"click.wav"}));
}

TEST_F(UICommonFunSoundLoadTest, CardSoundStartsAndStopsOnlyForACardWithOne) {
    // The length keeps the clip playing after the frames that load it, so the stop calls below
    // have something to stop.
    m_Folders->Write("package/roar.wav", "{\"length\": 3}");
    ConfigManager config;
    config.m_Configs = std::make_unique<ConfigExport>();
    ASSERT_TRUE(config.m_Configs->LoadCardSetting(
        "CardSetting.bytes", Bytes("CardID\tActionSound\n101\troar.wav\n102\t\n")));

    // Card 102 has a row with an empty sound and 103 has no row. Both must be ignored, and the
    // pump afterwards gives a wrongly started load time to reach the log.
    UICommonFun::PlayCardSound(102, true);
    UICommonFun::PlayCardSound(103, true);
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_TRUE(Sounds().Log().empty()) << "no sound, no row";

    UICommonFun::PlayCardSound(101, true);
    ASSERT_TRUE(zvtest::PumpUntilIdle());
    EXPECT_EQ(Sounds().Playing(), (std::vector<std::string>{"roar.wav"}));
    // Stopping goes by the card's own sound: 102 has none, so the call must leave the sound of 101
    // playing.
    UICommonFun::PlayCardSound(102, false);
    EXPECT_EQ(Sounds().Playing(), (std::vector<std::string>{"roar.wav"}));
    UICommonFun::PlayCardSound(101, false);
    EXPECT_TRUE(Sounds().Playing().empty());
}

// A camera at the origin looking along +z on an 800 x 600 screen, whose top edge at depth 10 is
// 5.7735 up.
class UIScreenPointTest : public zvtest::EngineFixture {
protected:
    void SetUp() override {
        zvtest::EngineFixture::SetUp();
        // The engine screen and the UI stage get the same size, so one pixel is one UI unit and
        // only the direction of y differs.
        platform::engine::Screen::Instance().SetSize(800, 600);
        platform::engine::Node* node = platform::engine::Node::Create("camera").Get();
        ECamera::MainCamera = platform::engine::Ref<platform::engine::Camera>(
            node->AddComponent<platform::engine::Camera>());
        platform::ui::Toolkit::Of(Engine()).GetStage().SetScreenSize(800, 600);
        m_Data = std::make_unique<DataManager>();
    }
    void TearDown() override {
        m_Data.reset();
        // MainCamera is static and outlives the test, so it is cleared before the engine fixture
        // goes down.
        ECamera::MainCamera = {};
        platform::engine::Screen::Instance().Reset();
        zvtest::EngineFixture::TearDown();
    }
    std::unique_ptr<DataManager> m_Data;
};

TEST_F(UIScreenPointTest, UIPointsCountFromTheTopOfTheScreen) {
    struct Case {
        platform::engine::Vec3 point;
        bool engine;
        platform::engine::Vec3 ui;
    };
    // The logic row is the top-edge point in other axes: y 320 / 32 is depth 10, and the height
    // above ground, 32 * 5.7735 / 32, is 5.7735 up. It must therefore land on the same UI point,
    // (400, 0).
    const Case cases[] = {
        {{0, 0, 10}, true, {400, 300, 0}},
        {{0, 5.7735f, 10}, true, {400, 0, 0}},
        {{0, -5.7735f, 10}, true, {400, 600, 0}},
        // Logic (x, y, height): 32 units a tile, height 2048 on the ground.
        {{0, 320, 2048 + 32 * 5.7735f}, false, {400, 0, 0}},
    };
    for (const Case& c : cases) {
        const platform::engine::Vec3 ui =
            UICommonFun::GameToScreenPoint(c.point.x, c.point.y, c.point.z, c.engine);
        // The tolerance covers the rounding in 5.7735. Depth is dropped, so z must be exactly 0.
        EXPECT_NEAR(ui.x, c.ui.x, 0.05f);
        EXPECT_NEAR(ui.y, c.ui.y, 0.05f);
        EXPECT_EQ(ui.z, 0.0f);
    }
}

}  // namespace
