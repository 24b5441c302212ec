// The bundled run's scripted player: in each battle it taps the battle screen's refresh button on
// the first hand and the first card of each of the next two hands, logs each tap, and then
// leaves the battle alone; it answers a message box of a single button.
#include "app/BundledPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/BattleScreenFixture.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UIMessageBox.h"

using namespace game;
using namespace zvtest;

namespace {

class BundledPlayerTest : public StoreMsgTest {
protected:
    // A look a whole second after the one before: every tap due is made.
    void Look(float seconds = 1.0f) { m_Player.FrameLoop(seconds); }
    BundledPlayer m_Player;
};

// The battle taps go through the battle screen, logged in against the bundled game server whose
// battle answers are switched off, so each hand is the one the test writes.
class BundledPlayerBattleTest : public BattleMainTest {
protected:
    void SetUp() override {
        BattleMainTest::SetUp();
        B().m_BattleCardCount = 2;
    }
    // A look a whole second after the one before: every tap due is made.
    void Look(float seconds = 1.0f) {
        m_Player.FrameLoop(seconds);
        m_Harness.Frames(1);
    }
    std::vector<uint16_t> SentIds() {
        std::vector<uint16_t> ids;
        Sent(c2s_ping_signal);
        for (const auto& request : m_Harness.Sent()) {
            if (request.m_ID == c2s_refresh_hand_cards_request ||
                request.m_ID == c2s_add_card_in_stage_request) {
                ids.push_back(request.m_ID);
            }
        }
        return ids;
    }
    Bytes LastDeploy() {
        const std::vector<Bytes> deploys = Sent(c2s_add_card_in_stage_request);
        return deploys.empty() ? Bytes{} : deploys.back();
    }
    int CountLines(const std::string& line) const {
        const std::vector<std::string> log = m_Harness.Log();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    BundledPlayer m_Player;
};

TEST_F(BundledPlayerBattleTest, EachBattleTapsRefreshOnItsFirstHandThenTheFirstCardOfTwoNewHands) {
    Hand(1, 2, 3);
    Look();
    EXPECT_TRUE(SentIds().empty()) << "no battle screen, no tap";
    Open();

    for (int battle = 1; battle <= 2; ++battle) {
        SCOPED_TRACE(battle);
        const std::size_t before = SentIds().size();
        const auto sentNow = [&] {
            const std::vector<uint16_t> ids = SentIds();
            return std::vector<uint16_t>(ids.begin() + static_cast<std::ptrdiff_t>(before),
                                         ids.end());
        };
        Hand(1, 2, 3);
        Look(BundledPlayer::kReactSeconds / 2);
        EXPECT_TRUE(sentNow().empty()) << "a moment passes before the tap";
        Look(BundledPlayer::kReactSeconds / 2);
        Look();
        EXPECT_EQ(sentNow(), std::vector<uint16_t>{c2s_refresh_hand_cards_request});
        EXPECT_EQ(CountLines("player: refresh the hand (tap \"btnR\")"), battle);

        Hand(4, 5, 1, 1);
        Look();
        EXPECT_EQ(sentNow(), (std::vector<uint16_t>{c2s_refresh_hand_cards_request,
                                                    c2s_add_card_in_stage_request}));
        EXPECT_EQ(LastDeploy(), (Bytes{1, 4}));
        EXPECT_EQ(CountLines("player: put hand card 1 (card 4) on the stage (tap \"card1\")"),
                  battle);

        Look();
        EXPECT_EQ(sentNow().size(), 2u) << "the same hand is no new hand";
        Hand(5, 1, 2, 1);
        Look();
        EXPECT_EQ(sentNow().size(), 3u);
        EXPECT_EQ(LastDeploy(), (Bytes{1, 5}));

        Hand(1, 2, 3, 1);
        Look();
        EXPECT_EQ(sentNow().size(), 3u) << "the taps of a battle are done";

        // The next battle starts with an empty hand.
        B().ClearData();
        B().m_BattleCardCount = 2;
        Hand(0, 0, 0);
        Look();
    }
}

TEST_F(BundledPlayerBattleTest, ARefusedRefreshLeavesThePlayerWaitingForANewHand) {
    // Without enough money the refresh is refused: nothing goes out, the player waits.
    SetConfig(7, 10);
    B().m_BattleMoney = 0;
    Open();
    Hand(1, 2, 3, 3);
    Look();
    Look();
    EXPECT_TRUE(SentIds().empty());
    EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{ErrorText(8)});
    Look();
    EXPECT_TRUE(SentIds().empty()) << "the same hand is no new hand";
}

TEST_F(BundledPlayerBattleTest, APopUpInTheWayIsClosedByATapOutsideItAndAFixedOneStopsTheTap) {
    Open();
    Hand(1, 2, 3);
    // The competition notice (of the first competition) closes on a tap outside it: the player
    // closes it, then taps.
    m_Harness.Open(UI_WND::WT_ActivityNotifyWnd, 1);
    m_Harness.Advance(0.3f);
    Look();
    Look();
    m_Harness.Advance(0.3f);
    EXPECT_FALSE(m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_ActivityNotifyWnd));
    EXPECT_EQ(CountLines("player: close window 102 (tap outside it)"), 1);
    Look();
    Look();
    ASSERT_EQ(SentIds().size(), 1u) << "the refresh, once the notice is gone";

    // A search window stays until it is cancelled: the player waits for the card as a person
    // would, and once the wait has run out the tap is given up as missed, told once.
    m_Harness.Open(UI_WND::WT_SearchPanel);
    m_Harness.Advance(0.3f);
    Hand(4, 5, 1, 1);
    const auto missed = [this] {
        const std::vector<std::string> log = m_Harness.Log();
        return std::count_if(log.begin(), log.end(), [](const std::string& line) {
            return line.starts_with("player: the tap on \"card1\" missed");
        });
    };
    Look();
    Look();
    EXPECT_EQ(SentIds().size(), 1u);
    EXPECT_EQ(missed(), 0) << "a cover for a moment is waited for";
    for (int look = 0; look < static_cast<int>(BundledPlayer::kReachGiveUpSeconds); ++look) {
        Look();
    }
    EXPECT_EQ(SentIds().size(), 1u);
    EXPECT_EQ(missed(), 1);
}

TEST_F(BundledPlayerTest, AnswersASingleButtonMessageBoxAMomentAfterSeeingItAndLeavesAPairAlone) {
    auto* box = m_UI->m_WndMgr->GetPanel<UIMessageBox>(UI_WND::WT_MessageBox);
    ASSERT_NE(box, nullptr);
    int taps = 0;
    box->ShowMsgBox(
        "pick one", false, "Yes", [&] { ++taps; }, "No", [&] { ++taps; });
    Look();
    EXPECT_EQ(taps, 0) << "a pair is a choice the player does not make";

    box->ShowMsgBox("kicked out", false, "OK", [&] { ++taps; });
    Look(BundledPlayer::kReactSeconds / 2);
    EXPECT_EQ(taps, 0) << "a moment passes before the tap";
    Look(BundledPlayer::kReactSeconds / 2);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(box->IsShow());
    EXPECT_EQ(CountLines("player: tap \"OK\" on the message box (kicked out)"), 1);
    Look();
    EXPECT_EQ(taps, 1);
}

}  // namespace
