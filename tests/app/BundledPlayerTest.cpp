// The bundled run's scripted player over the battle store and a session on a scripted transport:
// in each battle it refreshes the first hand, puts the first card of each of the next two hands
// on the stage, logs each tap, and then leaves the battle alone.
#include "app/BundledPlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UIMessageBox.h"

using namespace game;
using namespace zvtest;

namespace {

class BundledPlayerTest : public StoreMsgTest {
protected:
    BattleData& B() { return m_Data->m_Battle; }
    // A look a whole second after the one before: every tap due is made.
    void Look(float seconds = 1.0f) { m_Player.FrameLoop(seconds); }
    Bytes LastBody() {
        const Bytes& sent = Conn().m_Sent.back();
        return Bytes(sent.begin() + 6, sent.end());
    }
    BundledPlayer m_Player;
};

TEST_F(BundledPlayerTest, EachBattleRefreshesItsFirstHandThenDeploysTheFirstCardOfTwoNewHands) {
    B().m_BattleCardCount = 2;
    Look();
    EXPECT_TRUE(m_Client->SentIds().empty()) << "no hand, no battle";

    for (int battle = 1; battle <= 2; ++battle) {
        SCOPED_TRACE(battle);
        Conn().m_Sent.clear();
        B().UpdateHandCard(1, 2, 3, 0);
        Look(BundledPlayer::kReactSeconds / 2);
        EXPECT_TRUE(m_Client->SentIds().empty()) << "a moment passes before the tap";
        Look(BundledPlayer::kReactSeconds / 2);
        Look();
        EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_refresh_hand_cards_request});
        EXPECT_EQ(CountLines("player: refresh the hand"), battle);

        B().UpdateHandCard(4, 5, 1, 1);
        Look();
        EXPECT_EQ(m_Client->SentIds(), (std::vector<uint16_t>{c2s_refresh_hand_cards_request,
                                                              c2s_add_card_in_stage_request}));
        EXPECT_EQ(LastBody(), (Bytes{1, 4}));
        EXPECT_EQ(CountLines("player: put hand card 1 (card 4) on the stage"), battle);

        Look();
        EXPECT_EQ(m_Client->SentIds().size(), 2u) << "the same hand is no new hand";
        B().UpdateHandCard(5, 1, 2, 1);
        Look();
        EXPECT_EQ(m_Client->SentIds().size(), 3u);
        EXPECT_EQ(LastBody(), (Bytes{1, 5}));
        EXPECT_EQ(CountLines("player: put hand card 1 (card 5) on the stage"), battle);

        B().UpdateHandCard(1, 2, 3, 1);
        Look();
        EXPECT_EQ(m_Client->SentIds().size(), 3u) << "the taps of a battle are done";

        // The next battle starts with an empty hand.
        B().ClearData();
        B().m_BattleCardCount = 2;
        Look();
    }
}

TEST_F(BundledPlayerTest, ARefusedRefreshLeavesThePlayerWaitingForANewHand) {
    B().m_RefreshCount = 3;
    B().UpdateHandCard(1, 2, 3, 3);
    // Without the settings the refresh is free; a price above the money refuses it.
    B().m_BattleMoney = -1;
    Look();
    EXPECT_TRUE(m_Client->SentIds().empty());
    Look();
    EXPECT_TRUE(m_Client->SentIds().empty()) << "the same hand is no new hand";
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
