// The window registry's headless trace: a window whose class is not built says it was shown; a
// built one does not.
#include "ui/core/UIWndManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIMessageBox.h"

using namespace game;

namespace {

class UIWndManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    void TearDown() override {
        m_Windows.UnInit();
        zvtest::ResetGlobals();
    }
    UIWndManager m_Windows;
};

TEST_F(UIWndManagerTest, AWindowWithoutItsClassLogsEachShow) {
    m_Windows.ShowPanel(UI_WND::WT_RulePanel, 3);
    m_Windows.ShowPanel(UI_WND::WT_Main);
    m_Windows.ShowPanel(UI_WND::WT_RulePanel, 4);  // shown again with new parameters
    EXPECT_EQ(
        zvtest::LoggedMessages(),
        (std::vector<std::string>{"window shown: 74", "window shown: 9", "window shown: 74"}));
    EXPECT_TRUE(m_Windows.IsPanelShow(UI_WND::WT_RulePanel));
    m_Windows.HidePanel(UI_WND::WT_RulePanel);
    EXPECT_FALSE(m_Windows.IsPanelShow(UI_WND::WT_RulePanel));
    EXPECT_FALSE(m_Windows.IsPanelShow(UI_WND::WT_GuidePanel)) << "never created";
}

TEST_F(UIWndManagerTest, BuiltWindowsLogNothing) {
    m_Windows.AddPanel(std::make_unique<UIMessageBox>());
    m_Windows.ShowPanel(UI_WND::WT_MessageBox);
    m_Windows.ShowPanel(UI_WND::WT_ConnectServerPanel);  // registered by the window table
    EXPECT_TRUE(m_Windows.IsPanelShow(UI_WND::WT_MessageBox));
    EXPECT_TRUE(zvtest::LoggedMessages().empty());
}

TEST_F(UIWndManagerTest, HideIgnoreAniHidesAtOnce) {
    UIBasePanel* panel = m_Windows.ShowPanel(UI_WND::WT_RulePanel);
    panel->HideIgnoreAni();
    EXPECT_FALSE(m_Windows.IsPanelShow(UI_WND::WT_RulePanel));
}

}  // namespace
