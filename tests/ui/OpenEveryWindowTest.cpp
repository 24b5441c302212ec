// Every window id opens from the bundled window table and packages, with its class from the
// window class table or as a bare window, runs a second of UI time, hides, plays out its hide
// animation and is destroyed, without a bind failure, a dangling URL or an error line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndClassTable.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/data";

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        if (line.severity == platform::engine::EngineLog::Severity::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

class OpenEveryWindowTest : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        // The reset forgets the configuration made with the fixture; the windows find their rows
        // through it.
        ConfigManager::Inst = &m_Config;
        platform::engine::Clock::Instance().UseManual(1000);
        platform::engine::Application::Instance().SetDataPath(kData);
        m_Config.m_Configs = std::make_unique<ConfigExport>();
        ASSERT_TRUE(m_Config.m_Configs->LoadUIWndSetting(
            "UIWndSetting.bytes", ReadFile(kData + "/tables/UIWndSetting.bytes")));
        ASSERT_TRUE(m_UI.Init());
        // Every window of a run opens after the resident packages, which its layout may use.
        for (const char* name : UIResManager::kResidentPackages) {
            ASSERT_NE(platform::ui::Toolkit::Inst()->GetPackages().AddBuiltIn(name), nullptr)
                << name;
        }
        platform::ui::Toolkit::Inst()->GetStage().SetScreenSize(828, 1470);
        m_UI.m_WndMgr->OnSizeChange();
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    void TearDown() override {
        m_UI.UnInit();
        platform::engine::Application::Instance().Reset();
        zvtest::ResetGlobals();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            platform::engine::Clock::Instance().AdvanceMs(16);
            m_UI.FrameLoop(1.0f / 60);
            platform::ui::Toolkit::Inst()->Update(1.0f / 60);
        }
    }

    ConfigManager m_Config;
    UIManager m_UI;
};

TEST_P(OpenEveryWindowTest, OpensRunsHidesAndIsDestroyedCleanly) {
    const auto wnd = static_cast<UI_WND>(GetParam());
    UIWndManager& windows = *m_UI.m_WndMgr;
    UIBasePanel* panel = windows.ShowPanel(wnd, 1, 0, 0, 0);
    ASSERT_NE(panel, nullptr) << UIWndClassTable::MemberName(wnd);
    EXPECT_TRUE(windows.IsPanelShow(wnd));
    if (const UIWndClassTable::Factory* factory = UIWndClassTable::Find(wnd)) {
        EXPECT_EQ(typeid(*panel), typeid(*(*factory)())) << "made by its class";
    }
    Run(1.0f);
    windows.HidePanel(wnd);
    Run(0.3f);
    EXPECT_FALSE(windows.IsPanelShow(wnd));
    if (UIBasePanel* still = windows.GetPanel(wnd)) {
        still->Destory();
    }
    EXPECT_EQ(windows.GetPanel(wnd), nullptr);
    EXPECT_TRUE(BindLog::Entries().empty());
    EXPECT_TRUE(UrlLog::Entries().empty());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ids, OpenEveryWindowTest, ::testing::Range(1, 104), [](const auto& info) {
    return UIWndClassTable::MemberName(static_cast<UI_WND>(info.param));
});

}  // namespace
