// The bundled run's scripted player at the chest of slot 1, end to end: on the lobby of the
// account the bundled game server logs in, it taps the slot and the chest window's timer button
// through the toolkit, the game server logs the operation it got, and the player closes the
// window; it does so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

class BundledChestTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.RichAccount()) << m_Harness.Failure();
        ASSERT_EQ(m_Harness.Data().m_Rebate.GetRandomBoxDataByIndex(1)->wBoxID, 1)
            << "the bundled account's locked box";
        // What stands over the lobby after the login is closed, as a player would.
        for (UI_WND wnd : m_Harness.ShownWindows()) {
            if (wnd != UI_WND::WT_Main && m_Harness.UI().m_WndMgr->GetPanel(wnd)->m_MaskBg) {
                m_Harness.UI().m_WndMgr->GetPanel(wnd)->HideIgnoreAni();
            }
        }
        m_Harness.Open(UI_WND::WT_Main);
        m_Harness.ClearLog();
    }
    // Rendered frames with the player looking at each, for about the seconds.
    void Play(float seconds) {
        for (float t = 0; t < seconds; t += zvtest::WindowHarness::kFrame) {
            m_Harness.Frames(1);
            m_Player.FrameLoop(zvtest::WindowHarness::kFrame);
        }
    }
    // Plays until the condition holds, at most the seconds; whether it held.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds && !done(); t += zvtest::WindowHarness::kFrame) {
            Play(zvtest::WindowHarness::kFrame);
        }
        return done();
    }
    int Lines(const std::string& text) const {
        const std::vector<std::string> log = m_Harness.Log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    bool ChestShown() const {
        return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_ChestMainPanel);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    BundledPlayer m_Player;
};

TEST_F(BundledChestTapTest, TapsTheSlotAndTheTimerButtonThenClosesTheChestWindowOnce) {
    // The player's first look at the lobby is its own profile's; the chest waits until nothing
    // covers the lobby.
    Play(BundledPlayer::kChestLookSeconds + 0.1f);
    EXPECT_EQ(Lines("player: tap the avatar on the lobby"), 1);
    EXPECT_EQ(Lines("player: tap \"chest1\""), 0) << "not through the profile";
    ASSERT_TRUE(PlayUntil([&] { return Lines("player: tap \"chest1\" on the lobby") == 1; }, 1.5f));
    EXPECT_EQ(Lines("player: close the profile"), 1);
    Play(0.1f);
    EXPECT_TRUE(ChestShown());

    Play(BundledPlayer::kReactSeconds + 0.1f);
    EXPECT_EQ(Lines("player: tap \"timerBtn\" on the chest window"), 1);
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        return Lines(
                   "test peer: game server got request 128 on connection 0: random-box "
                   "operation 1 on slot 1") == 1;
    }));
    ASSERT_EQ(m_Harness.Sent(c2s_request_randombox_op).size(), 1u);
    EXPECT_EQ(m_Harness.Sent(c2s_request_randombox_op)[0].m_Body, (std::vector<uint8_t>{1, 1}));

    Play(BundledPlayer::kReactSeconds + 0.1f);
    EXPECT_EQ(Lines("player: tap \"closeBtn\" on the chest window"), 1);
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(ChestShown());
    EXPECT_EQ(Lines("the tap missed"), 0);

    // Short of the time the player looks at the lobby before it asks for a match.
    Play(0.8f);
    EXPECT_EQ(Lines("player: tap \"chest1\""), 1) << "once a run";
    EXPECT_EQ(m_Harness.Sent(c2s_request_randombox_op).size(), 1u);
}

}  // namespace
