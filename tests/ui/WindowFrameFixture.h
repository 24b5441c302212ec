#pragma once
// A UI root with its own toolkit, a small window table and a package of plain views, a manual
// clock and windows that write down what happens to them: the frame in which the window
// contract and the registry are tested.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/PanelParams.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndClassTable.h"
#include "ui/core/UIWndManager.h"

namespace zvtest {

// Each window writes "<id>:<what>" to the shared trace; m_OnEvent runs inside its OnNotifyUI.
class ProbePanel : public game::UIBasePanel {
public:
    static inline std::vector<std::string>* s_Trace = nullptr;

    void OnShow() override {
        UIBasePanel::OnShow();
        Note("show");
    }
    void OnHide() override {
        UIBasePanel::OnHide();
        Note("hide");
    }
    void OnNotifyUI(int32_t evt) override {
        UIBasePanel::OnNotifyUI(evt);
        Note("evt " + std::to_string(evt));
        if (m_OnEvent) {
            m_OnEvent(evt);
        }
    }
    void FrameLoop(float dt) override {
        UIBasePanel::FrameLoop(dt);
        ++m_Frames;
    }
    void Refresh() {
        ++m_Refreshes;
        Note("refresh");
        if (m_OnRefresh) {
            m_OnRefresh();
        }
    }
    void Redraw() { Note("redraw"); }

    std::function<void(int32_t)> m_OnEvent;
    std::function<void()> m_OnRefresh;
    int32_t m_Frames = 0;
    int32_t m_Refreshes = 0;

private:
    void Note(const std::string& what) {
        if (s_Trace != nullptr) {
            s_Trace->push_back(std::to_string(static_cast<int32_t>(m_WndType)) + ":" + what);
        }
    }
};

// Package references as the resource manager would count them, with the toolkit's packages
// already added.
class CountingRefs : public game::UIPackageRefs {
public:
    void LoadPackage(const std::string& name) override { m_Calls.push_back("load " + name); }
    void UnLoadPackage(const std::string& name) override { m_Calls.push_back("unload " + name); }
    std::vector<std::string> m_Calls;
};

namespace frame {
// Ids used below with their rows: A, B, C and D on layer 200; an animated one, a modal one
// with and one without modal close, a full-screen one, a centred one and the card detail.
inline constexpr auto kA = game::UI_WND::WT_Login;
inline constexpr auto kB = game::UI_WND::WT_ServerList;
inline constexpr auto kC = game::UI_WND::WT_LoadingPanel;
inline constexpr auto kD = game::UI_WND::WT_TongMain;
inline constexpr auto kAnimated = game::UI_WND::WT_AwardsPanel;
inline constexpr auto kModalClose = game::UI_WND::WT_RulePanel;
inline constexpr auto kModal = game::UI_WND::WT_AnnouncePanel;
inline constexpr auto kFull = game::UI_WND::WT_Main;
inline constexpr auto kCentred = game::UI_WND::WT_ShopPanel;
inline constexpr auto kCardDetail = game::UI_WND::WT_CardDetail;
inline constexpr auto kDestroyIn5 = game::UI_WND::WT_PrizePanel;
inline constexpr auto kQueue = game::UI_WND::WT_FriendPanel;
inline constexpr auto kNoView = game::UI_WND::WT_RankMain;
}  // namespace frame

class WindowFrameTest : public ::testing::Test {
public:
    game::UIWndManager& Windows() { return *m_UI.m_WndMgr; }

protected:
    void SetUp() override {
        ResetGlobals();
        platform::engine::Clock::Instance().UseManual(1000);
        ProbePanel::s_Trace = &m_Trace;
        m_Config = std::make_unique<game::ConfigManager>();
        m_Config->m_Configs = std::make_unique<game::ConfigExport>();
        LoadRows(
            "WndType\tComName\tPackage\tLayer\tDestoryTime\tShowAni\tIsFullScreen\tIsModal\t"
            "ModalClose\tIsQueueWnd\tIsBatching\n"
            "1\tBox\twtest\t200\t0\t0\t0\t0\t0\t0\t0\n"
            "2\tBox\twtest\t200\t0\t0\t0\t0\t0\t0\t0\n"
            "3\tBox\twtest\t200\t0\t0\t0\t0\t0\t0\t0\n"
            "44\tBox\twtest\t200\t0\t0\t0\t0\t0\t0\t0\n"
            "19\tBox\twtest\t500\t0\t1\t0\t0\t0\t0\t0\n"
            "74\tBox\twtest\t500\t0\t0\t0\t1\t1\t0\t0\n"
            "75\tBox\twtest\t500\t0\t0\t0\t1\t0\t0\t0\n"
            "9\tFull\twtest\t100\t0\t0\t1\t0\t0\t0\t1\n"
            "14\tOdd\twtest\t200\t0\t0\t0\t0\t0\t0\t0\n"
            "17\tOdd\twtest\t300\t0\t0\t0\t0\t0\t0\t0\n"
            "24\tBox\twtest\t200\t5\t0\t0\t0\t0\t0\t0\n"
            "23\tBox\twtest\t200\t0\t1\t0\t0\t0\t1\t0\n"
            "29\tNope\twtest\t200\t0\t0\t0\t0\t0\t0\t0\n");
        ASSERT_TRUE(m_UI.Init());
        platform::ui::Packages& packages = Toolkit().GetPackages();
        ASSERT_NE(packages.Add(R"({"schema": "ui-package/1", "name": "wtest", "textures": [],
            "sounds": [], "items": [
              {"id": "Box", "type": "component", "width": 400, "height": 300},
              {"id": "Odd", "type": "component", "width": 501, "height": 301},
              {"id": "Full", "type": "component", "width": 828, "height": 1470}]})",
                               "wtest", {}),
                  nullptr)
            << packages.LastError();
        SetScreen(828, 1470);
        using namespace frame;
        for (game::UI_WND wnd : {kA, kB, kC, kD, kAnimated, kModalClose, kModal, kFull, kCentred,
                                 kCardDetail, kDestroyIn5, kQueue, kNoView}) {
            game::UIWndClassTable::Register(wnd, [] { return std::make_unique<ProbePanel>(); });
        }
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    void TearDown() override {
        m_UI.UnInit();
        ProbePanel::s_Trace = nullptr;
        m_Config.reset();
        ResetGlobals();
    }

    // Replaces the window table.
    void LoadRows(std::string_view rows) {
        m_Config->m_Configs->m_UIWndSettings = {};
        const std::vector<uint8_t> bytes(rows.begin(), rows.end());
        ASSERT_TRUE(m_Config->m_Configs->LoadUIWndSetting("UIWndSetting.bytes", bytes));
    }
    platform::ui::Toolkit& Toolkit() { return *platform::ui::Toolkit::Inst(); }
    // A screen of that many pixels at content scale factor 1 (or more, for a larger screen).
    void SetScreen(float width, float height) {
        Toolkit().GetStage().SetScreenSize(width, height);
        Windows().OnSizeChange();
    }
    ProbePanel* Show(game::UI_WND wnd, int32_t p1 = 0) {
        return dynamic_cast<ProbePanel*>(Windows().ShowPanel(wnd, p1));
    }
    ProbePanel* Probe(game::UI_WND wnd) { return Windows().GetPanel<ProbePanel>(wnd); }
    // UI frame steps of dt seconds, with the tick clock and the toolkit's time moving along.
    void Steps(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            platform::engine::Clock::Instance().AdvanceMs(static_cast<int64_t>(dt * 1000));
            Windows().FrameLoop(dt);
            Toolkit().Update(dt);
        }
    }
    // The trace entries of one kind ("evt 194", "show", ...), in order, as "<id>".
    std::vector<std::string> Heard(const std::string& what) const {
        std::vector<std::string> ids;
        for (const std::string& entry : m_Trace) {
            const size_t colon = entry.find(':');
            if (entry.substr(colon + 1) == what) {
                ids.push_back(entry.substr(0, colon));
            }
        }
        return ids;
    }

    std::vector<std::string> m_Trace;
    std::unique_ptr<game::ConfigManager> m_Config;
    game::UIManager m_UI;
};

}  // namespace zvtest
