// The notice layer on the bundled layout, logged in against the bundled game server, with UI time
// moving only when the test says so: the rotating notice slots and their fades, the money slots,
// the marquee's queue and step, and the rank banner of the lobby with its hold and close button.
#include "ui/core/UINotifyPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kView = "WT_NotifyPanel";
constexpr float kStep = 2 * zvtest::WindowHarness::kFrame;

std::string Path(const std::string& child) {
    return std::string(kView) + "." + child;
}

class UINotifyPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The bundled server's timed pushes bring notices and broadcasts of their own: stop them
        // and let what is already on its way arrive, then start from a fresh notice layer.
        m_Harness.Server().ClearPushes();
        m_Harness.Advance(0.1f);
        m_Harness.UI().m_WndMgr->AddPanel(std::make_unique<UINotifyPanel>());
        m_Harness.Open(UI_WND::WT_NotifyPanel);
        m_Panel = m_Harness.Window<UINotifyPanel>(UI_WND::WT_NotifyPanel);
        ASSERT_NE(m_Panel, nullptr);
        // Views made from a package carry no name; the driver finds this one by it.
        m_Panel->m_View->SetName(kView);
        m_Harness.ClearLog();
    }

    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }

    // Rendered frames until the condition holds; the UI time that took, or -1 past the limit.
    float FramesUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t <= limit; t += zvtest::WindowHarness::kFrame) {
            if (done()) {
                return t;
            }
            m_Harness.Frames(1);
        }
        return -1;
    }

    std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : m_Harness.Log()) {
            if (line.starts_with(prefix)) {
                lines.push_back(line.substr(prefix.size()));
            }
        }
        return lines;
    }

    void QueueRoleNotify(PlayerData::RoleNotifyData data) {
        DataManager::Inst->m_Player.m_RoleNotifyDataList.push_back(data);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    UINotifyPanel* m_Panel = nullptr;
};

TEST_F(UINotifyPanelTest, NoticesRotateThroughThreeSlotsAndAllStartAtTheThirdSlotsHeight) {
    const float beginY = Driver().Pos(Path("msg3")).y;
    for (const char* slot : {"msg1", "msg2", "msg3"}) {
        EXPECT_FALSE(Driver().Visible(Path(slot))) << slot;
    }

    UICommonFun::ShowError(std::string("notice 1"));
    m_Harness.Advance(0.5f);
    EXPECT_NEAR(Driver().Pos(Path("msg1")).y, beginY - 50, 0.01f) << "risen 50 over 0.3 s";
    EXPECT_NEAR(Driver().Alpha(Path("msg1")), 1.0f, 0.01f);

    const char* slots[] = {"msg2", "msg3", "msg1"};
    for (int i = 0; i < 3; ++i) {
        const std::string text = "notice " + std::to_string(i + 2);
        UICommonFun::ShowError(text);
        const std::string slot = Path(slots[i]);
        EXPECT_EQ(Driver().Text(slot + ".msg"), text);
        EXPECT_TRUE(Driver().Visible(slot)) << text;
        EXPECT_FLOAT_EQ(Driver().Pos(slot).y, beginY) << text;
        EXPECT_FLOAT_EQ(Driver().Alpha(slot), 0.0f) << text;
    }
    EXPECT_EQ(m_Harness.Notices(), (std::vector<std::string>{"notice 2", "notice 3", "notice 4"}));
    EXPECT_EQ(LinesStartingWith("notice: "),
              (std::vector<std::string>{"notice 1", "notice 2", "notice 3", "notice 4"}));

    // The first slot's earlier fade-out (due 1 s after notice 1) went with its restart.
    m_Harness.Advance(0.9f);
    EXPECT_NEAR(Driver().Alpha(Path("msg1")), 1.0f, 0.01f);
    EXPECT_NEAR(Driver().Pos(Path("msg1")).y, beginY - 50, 0.01f);
}

TEST_F(UINotifyPanelTest, NoticesAndMoneyNoticesFadeOnTheirOwnTimes) {
    struct Point {
        float at;
        float alpha;
    };
    struct Case {
        const char* name;
        std::function<void(UINotifyPanel&)> show;
        const char* slot;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"notice",
         [](UINotifyPanel& p) { p.ShowMsgNotify("low on gold"); },
         "msg1",
         {{0.05f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}, {3.05f, 0.0f}}},
        {"money",
         [](UINotifyPanel& p) { p.ShowMoneyNotify("+30"); },
         "money1",
         {{0.05f, 0.5f}, {0.3f, 1.0f}, {0.9f, 0.5f}, {1.55f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(*m_Panel);
        float now = 0;
        for (const Point& p : c.points) {
            m_Harness.Advance(p.at - now);
            now = p.at;
            EXPECT_NEAR(Driver().Alpha(Path(c.slot)), p.alpha, 0.03f) << "at " << p.at << " s";
        }
    }
    EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{}) << "every fade has ended";
    EXPECT_EQ(m_Panel->m_ErrorNotices, std::vector<std::string>{"low on gold"});
}

TEST_F(UINotifyPanelTest, TheMarqueeCrossesTheStripAtItsPaceAndHidesASecondEarly) {
    const std::string text(40, 'a');
    const std::string strip = Path("sysMsg");
    const std::string field = strip + ".msg";
    ASSERT_FLOAT_EQ(Driver().Width(strip), 600.0f) << Driver().Dump(kView);

    m_Panel->ShowSysNotify(text);
    ASSERT_GE(FramesUntil([&] { return Driver().Visible(strip); }, 0.1f), 0);
    EXPECT_EQ(Driver().Text(field), text);
    ASSERT_FLOAT_EQ(Driver().Width(field), 400.0f);
    EXPECT_EQ(Driver().TransitionPlays(strip, "begin").size(), 1u);
    // d = (400 + 600 + 200) / 100 = 12 s from x = 900 to x = -500.
    const float speed = 1400.0f / 12.0f;
    EXPECT_NEAR(Driver().Pos(field).x, 900, speed * kStep);
    m_Harness.Advance(6.0f);
    EXPECT_NEAR(Driver().Pos(field).x, 200, speed * kStep);

    const float hiddenAfter = FramesUntil([&] { return !Driver().Visible(strip); }, 6.0f);
    EXPECT_NEAR(6.0f + hiddenAfter, 11.0f, kStep);
    EXPECT_NEAR(Driver().Pos(field).x, 900 - 11 * speed, 2 * speed * kStep);

    // The second of the three crossings starts on the next UI step, from the start.
    const float shownAfter = FramesUntil([&] { return Driver().Visible(strip); }, 1.0f);
    EXPECT_NEAR(shownAfter, kStep, zvtest::WindowHarness::kFrame / 2);
    EXPECT_NEAR(Driver().Pos(field).x, 900, speed * kStep);
    m_Harness.Advance(1.5f);
    EXPECT_NEAR(Driver().Pos(field).x, 900 - 1.5f * speed, speed * kStep);
    EXPECT_EQ(Driver().TransitionPlays(strip, "begin").size(), 2u);
}

TEST_F(UINotifyPanelTest, EachBroadcastCrossesThreeTimesInTheOrderTheyCame) {
    m_Panel->ShowSysNotify("first");
    m_Harness.Advance(2.0f);
    m_Panel->ShowSysNotify("second");
    const std::string strip = Path("sysMsg");
    auto freed = [&] { return m_Panel->_sysMsgList.empty() && !Driver().Visible(strip); };
    ASSERT_GE(FramesUntil(freed, 6 * 12.0f), 0);

    EXPECT_EQ(LinesStartingWith("marquee: "), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(LinesStartingWith("marquee scroll: "),
              (std::vector<std::string>{"first", "first", "first", "second", "second", "second"}));
    EXPECT_EQ(Driver().TransitionPlays(strip, "begin").size(), 6u);
    EXPECT_EQ(m_Panel->m_SysNotices, (std::vector<std::string>{"first", "second"}));
}

TEST_F(UINotifyPanelTest, TheBannerShowsEachKindOfRankNoticeAndItsCloseButtonHidesIt) {
    struct Case {
        PlayerData::RoleNotifyData data;
        const char* content;
        int page;
    };
    const Case cases[] = {
        {{1, 0, 3, 5, 0, 0}, "排名上升:第5名 → 第3名", 0},
        {{2, 1, 8, 5, 0, 0}, "排名下降:第5名 → 第8名", 1},
        {{1, 2, 4, 4, 0, 0}, "排名下降:第4名 → 第4名", 0},
        {{3, 3, 2, 0, 0, 0}, "赛季结束,你获得了第2名!", 2},
        {{4, 3, 10, 0, 0, 0}, "赛季结束,你的最终排名:第10名", 3},
        {{3, 3, 0, 0, 0, 0}, "", 2},
        // Another sub-type shows no text; a type the layout has no page for keeps the page.
        {{2, 7, 1, 2, 0, 0}, "", 1},
        {{9, 0, 1, 2, 0, 0}, "排名上升:第2名 → 第1名", 1},
    };
    m_Harness.GetWorld().m_ClientMapID = 1;
    const std::string banner = Path("topNotify");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        QueueRoleNotify(c.data);
        m_Harness.Fire(EVENT_TYPE_N_OnSyncRoleNotifyData);
        m_Harness.Advance(0.4f);
        ASSERT_TRUE(Driver().Visible(banner)) << Driver().Dump(kView);
        EXPECT_EQ(Driver().Text(banner + ".content"), c.content);
        EXPECT_EQ(Driver().Page(banner, "title"), c.page);
        const std::vector<std::string> reported =
            *c.content != '\0' ? std::vector<std::string>{c.content} : std::vector<std::string>{};
        EXPECT_EQ(m_Panel->GetReportTexts(), reported);
        ASSERT_TRUE(Driver().Tap(banner + ".closeBtn")) << Driver().LastFailure();
        EXPECT_FALSE(Driver().Visible(banner));
    }
    EXPECT_TRUE(DataManager::Inst->m_Player.m_RoleNotifyDataList.empty());
}

TEST_F(UINotifyPanelTest, BannersWaitForTheLobbyAndFollowOneAnotherAfterTheirHold) {
    const std::string banner = Path("topNotify");
    m_Harness.GetWorld().m_ClientMapID = 101;
    QueueRoleNotify({3, 3, 2, 0, 0, 0});
    QueueRoleNotify({4, 3, 10, 0, 0, 0});
    QueueRoleNotify({1, 0, 3, 5, 0, 0});
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRoleNotifyData);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Driver().Visible(banner)) << "not on the lobby map but in a battle";
    EXPECT_EQ(DataManager::Inst->m_Player.m_RoleNotifyDataList.size(), 3u);

    m_Harness.GetWorld().m_ClientMapID = 1;
    m_Panel->TryShowRoleNotify();
    m_Harness.Advance(0.3f + 4.9f);
    EXPECT_EQ(Driver().Text(banner + ".content"), "赛季结束,你获得了第2名!");
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRoleNotifyData);
    EXPECT_EQ(Driver().Text(banner + ".content"), "赛季结束,你获得了第2名!")
        << "one banner at a time";

    // After the hold it goes out (0.3 s) and the next comes in at once.
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(Driver().Visible(banner));
    EXPECT_EQ(Driver().Text(banner + ".content"), "赛季结束,你的最终排名:第10名");

    // Closed near the end of its hold, it gives way to the next at once, whose own hold starts
    // when its show-in completes.
    m_Harness.Advance(0.3f + 4.8f);
    ASSERT_TRUE(Driver().Tap(banner + ".closeBtn")) << Driver().LastFailure();
    EXPECT_TRUE(Driver().Visible(banner));
    EXPECT_EQ(Driver().Text(banner + ".content"), "排名上升:第5名 → 第3名");
    m_Harness.Advance(0.3f + 4.9f);
    EXPECT_TRUE(Driver().Visible(banner));
    EXPECT_NEAR(Driver().Pos(banner).y, 0.0f, 0.01f);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(Driver().Visible(banner));
    EXPECT_TRUE(DataManager::Inst->m_Player.m_RoleNotifyDataList.empty());
}

}  // namespace
