// The bundled run's scripted player on its visits of the lobby, end to end on the account the
// bundled game server logs in: the chest of slot 1 (the slot, the chest window's timer button,
// whose operation the game server logs, and its close), then the mailbox while its dot shows (the
// lobby's menu, the mailbox, its collect-all button, whose claim the game server answers, and its
// close), each once, and only then the match.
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

class BundledLobbyVisitsTest : public ::testing::Test {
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
    // The index of the first log line holding the text, or -1.
    int FirstLine(const std::string& text) const {
        const std::vector<std::string> log = m_Harness.Log();
        const auto found = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        });
        return found == log.end() ? -1 : static_cast<int>(found - log.begin());
    }
    bool ChestShown() const {
        return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_ChestMainPanel);
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    BundledPlayer m_Player;
};

TEST_F(BundledLobbyVisitsTest, TapsTheSlotAndTheTimerButtonThenClosesTheChestWindowOnce) {
    // The player's first look at the lobby is its own profile's; the chest waits until nothing
    // covers the lobby.
    Play(BundledPlayer::kAvatarLookSeconds + 0.1f);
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
    EXPECT_EQ(Lines("\" missed: "), 0);

    // Short of the time the player looks at the lobby before it asks for a match.
    Play(0.8f);
    EXPECT_EQ(Lines("player: tap \"chest1\""), 1) << "once a run";
    EXPECT_EQ(m_Harness.Sent(c2s_request_randombox_op).size(), 1u);
}

TEST_F(BundledLobbyVisitsTest, CollectsTheMailsWhileTheDotShowsAndAsksForTheMatchAfterwards) {
    PrizeData& mailbox = m_Harness.Data().m_Prize;
    ASSERT_TRUE(mailbox.IsShowPrizeRed()) << "the bundled account has mail to collect";

    ASSERT_TRUE(PlayUntil([&] { return Lines("player: close the lobby's menu") == 1; }, 15.0f));
    const std::vector<std::string> visit = {"player: tap \"closeBtn\" on the chest window",
                                            "player: tap \"moreBtn\" on the lobby",
                                            "player: tap \"mailBtn\" on the lobby",
                                            "player: tap \"collectBtn\" on the mailbox",
                                            "player: close the mailbox",
                                            "player: close the lobby's menu"};
    for (size_t i = 1; i < visit.size(); ++i) {
        EXPECT_LT(FirstLine(visit[i - 1]), FirstLine(visit[i])) << visit[i];
    }
    EXPECT_EQ(Lines("\" missed: "), 0);
    // One claim of every mail (id 0), answered for each one the list held unclaimed.
    ASSERT_EQ(m_Harness.Sent(c2s_request_get_prize_present).size(), 1u);
    EXPECT_EQ(m_Harness.Sent(c2s_request_get_prize_present)[0].m_Body,
              (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(m_Harness.RunUntil([&] {
        return std::all_of(mailbox.m_PrizeArray.begin(), mailbox.m_PrizeArray.end(),
                           [](const auto& mail) { return mail->m_IsGetPresent; });
    }));
    m_Harness.Advance(0.5f);
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_PrizePanel));

    // The match is asked for once the visits are made, not before.
    ASSERT_TRUE(PlayUntil([&] { return Lines("player: tap \"fight\" on the lobby") == 1; }, 3.0f));
    EXPECT_LT(FirstLine("player: close the mailbox"), FirstLine("player: tap \"fight\""));
    EXPECT_EQ(Lines("player: tap \"moreBtn\""), 1) << "once a run";
}

TEST_F(BundledLobbyVisitsTest, PassesOverTheMailboxWithNothingToCollect) {
    for (const auto& mail : m_Harness.Data().m_Prize.m_PrizeArray) {
        mail->m_IsGetPresent = true;
    }
    m_Harness.Data().m_Prize.m_HaveNewMsg = false;

    ASSERT_TRUE(PlayUntil([&] { return Lines("player: tap \"fight\" on the lobby") == 1; }, 15.0f));
    EXPECT_EQ(Lines("player: nothing calls for the mailbox visit"), 1);
    EXPECT_EQ(Lines("player: tap \"moreBtn\""), 0);
    EXPECT_TRUE(m_Harness.Sent(c2s_request_get_prize_present).empty());
}

TEST_F(BundledLobbyVisitsTest, AVisitWhoseWindowIsGoneIsGivenUpAndTheNextFollows) {
    ASSERT_TRUE(PlayUntil([&] { return Lines("player: tap \"chest1\" on the lobby") == 1; }, 5.0f));
    Play(0.1f);
    ASSERT_TRUE(ChestShown());
    m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ChestMainPanel)->HideIgnoreAni();

    Play(BundledPlayer::kVisitGiveUpSeconds - 0.5f);
    EXPECT_EQ(Lines("the chest visit ends"), 0) << "the window is waited for a while";
    ASSERT_TRUE(
        PlayUntil([&] { return Lines("player: tap \"moreBtn\" on the lobby") == 1; }, 3.0f));
    EXPECT_EQ(Lines("player: \"timerBtn\" on window 97 is not there to tap: the chest visit ends"),
              1);
    EXPECT_EQ(Lines("player: tap \"timerBtn\""), 0);
    EXPECT_TRUE(m_Harness.Sent(c2s_request_randombox_op).empty());
}

TEST_F(BundledLobbyVisitsTest, TapsThroughTheTutorialBeforeAnythingElse) {
    // An account that has finished no step: the lobby starts the tutorial as it shows.
    m_Harness.Data().m_Player.m_FinishGuideCount = 0;
    m_Harness.Hide(UI_WND::WT_Main);
    m_Harness.Open(UI_WND::WT_Main);
    ASSERT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_GuidePanel));

    ASSERT_TRUE(PlayUntil(
        [&] { return Lines("player: tap \"clickArea\" on the tutorial (step 23)") == 1; }, 5.0f));
    const int welcome = FirstLine("player: tap \"clickArea\" on the tutorial (step 21)");
    const int fight = FirstLine("player: tap \"clickArea\" on the tutorial (step 22)");
    const int match = FirstLine("player: tap \"clickArea\" on the tutorial (step 23)");
    EXPECT_GE(welcome, 0);
    EXPECT_LT(welcome, fight);
    EXPECT_LT(fight, match);
    EXPECT_EQ(Lines("player: tap the avatar"), 0) << "nothing else is tapped through the overlay";
    ASSERT_TRUE(m_Harness.Flush());
    EXPECT_EQ(m_Harness.Sent(c2s_request_finish_guide).size(), 3u);
    EXPECT_EQ(m_Harness.Data().m_Player.m_FinishGuideCount, 1);
}

}  // namespace
