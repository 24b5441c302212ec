// The way into the ranked queue and back out against the bundled game server: the pre-match
// window's match button joins (the server's relayed answer: still queued), the wait window
// shows, its cancel leaves and the server's answer that the player is no longer queued closes it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "net/NetProtocol.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIWndManager.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<uint8_t>;

TEST(MatchQueueLoopbackTest, JoinFromThePreMatchWindowThenCancelFromTheWaitWindow) {
    zvtest::WindowHarness harness(std::string(ZV_SOURCE_DIR) + "/data");
    ASSERT_TRUE(harness.Start()) << "failed at " << harness.Failure();
    ASSERT_TRUE(harness.RichAccount()) << "missing " << harness.Failure();
    // The login's pop-ups cover the lobby; the player has closed them.
    ASSERT_TRUE(harness.CloseLoginPopUps());
    // The queue alone: no match is found.
    harness.Server().ClearPushes();
    UIWndManager& windows = *harness.UI().m_WndMgr;
    const auto requests = [&harness] {
        std::vector<Bytes> bodies;
        for (const auto& request : harness.Sent(c2s_request_match_battle)) {
            bodies.push_back(request.m_Body);
        }
        return bodies;
    };

    // The lobby's "fight" opens the ranked pre-match window.
    harness.Open(UI_WND::WT_PrematchPanel, 0);
    harness.Advance(0.5f);
    ASSERT_TRUE(harness.Driver().Tap("WT_PrematchPanel.battleBtn"))
        << harness.Driver().LastFailure();
    ASSERT_TRUE(harness.RunUntil([&] { return requests().size() == 1; }));
    EXPECT_EQ(requests(), (std::vector<Bytes>{{0, 1}}));
    // The answer "still queued" comes and goes: the wait window stays.
    harness.Advance(0.3f);
    harness.Advance(0.5f);
    EXPECT_FALSE(windows.IsPanelShow(UI_WND::WT_PrematchPanel));
    ASSERT_TRUE(windows.IsPanelShow(UI_WND::WT_SearchPanel));

    ASSERT_TRUE(harness.Driver().Tap("WT_SearchPanel.cancelBtn")) << harness.Driver().LastFailure();
    ASSERT_TRUE(harness.RunUntil([&] { return !windows.IsPanelShow(UI_WND::WT_SearchPanel); }));
    EXPECT_EQ(requests(), (std::vector<Bytes>{{0, 1}, {0, 0}}));
}

}  // namespace
