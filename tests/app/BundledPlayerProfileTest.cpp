// The scripted player's look at its own profile: once per run, a moment into the lobby, it taps
// its avatar on the lobby window through the screen and closes the profile a moment later, with
// a line for each tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "data/DataManager.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

class BundledPlayerProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
        m_Harness.Data().m_IsLoadLoginData = true;
    }
    int Lines(const std::string& text) const {
        const auto log = m_Harness.Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // A look followed by the UI frames of the same time, so that windows open and close.
    void Look(float seconds) {
        m_Player.FrameLoop(seconds);
        m_Harness.Advance(seconds);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    BundledPlayer m_Player;
};

TEST_F(BundledPlayerProfileTest, TapsTheLobbyAvatarOnceAndClosesTheProfile) {
    ASSERT_NE(m_Harness.Open(UI_WND::WT_Main), nullptr);

    Look(BundledPlayer::kAvatarLookSeconds / 2);
    EXPECT_EQ(Lines("player: tap"), 0) << "the lobby is looked at a moment first";
    Look(BundledPlayer::kAvatarLookSeconds / 2);
    EXPECT_EQ(Lines("player: tap the avatar on the lobby"), 1);
    EXPECT_TRUE(Shown(UI_WND::WT_PlayerInfo));
    Look(BundledPlayer::kReactSeconds / 2);
    EXPECT_EQ(Lines("player: close the profile"), 0) << "a moment passes before the close";

    Look(BundledPlayer::kReactSeconds / 2);
    Look(0.3f);
    EXPECT_EQ(Lines("player: close the profile"), 1);
    EXPECT_FALSE(Shown(UI_WND::WT_PlayerInfo));

    Look(0.3f);
    EXPECT_EQ(Lines("player: tap the avatar on the lobby"), 1) << "once per run";
    EXPECT_FALSE(Shown(UI_WND::WT_PlayerInfo));
}

}  // namespace
