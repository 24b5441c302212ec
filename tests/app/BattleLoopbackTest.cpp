// The bundled battle over loopback: the game-server client against the bundled game server's
// rules and timed pushes, in arena map 101 built as the map change builds it, with the battle
// store asked for what the bundled run's player taps (there is no battle screen here: the
// player's taps on it are the battle screen's own loopback test). From the matchmaking request
// to the result window: the hand refresh and both deploys reach the server, the units join the
// world, each side's cards stand on its stage, and the result window opens about 2 s after the
// finish.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "config/ConfigExport.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/BundledWorldLoopback.h"
#include "tests/support/ServiceTestSupport.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

class BattleLoopbackTest : public zvtest::BundledWorldLoopback {
protected:
    BattleLoopbackTest() : BundledWorldLoopback(101, true) {}

    void LoadTables(ConfigExport& c) override {
        ASSERT_TRUE(
            c.LoadCardSetting("CardSetting.bytes", SourceFile("data/tables/CardSetting.bytes")));
        ASSERT_TRUE(c.LoadCardGroup("CardGroup.bytes", SourceFile("data/tables/CardGroup.bytes")));
        ASSERT_TRUE(c.LoadConfigSetting("ConfigSetting.bytes",
                                        SourceFile("data/tables/ConfigSetting.bytes")));
    }
    // The stores' timers, the player's requests and the scripted player, every pump.
    void OnPump() override {
        m_World->FrameLoop(kPumpSeconds);
        PlayHand();
        m_Player.FrameLoop(kPumpSeconds);
    }
    // The first hand refreshed, then the first card of each of the next two hands deployed.
    void PlayHand() {
        BattleData& battle = Battle();
        if (battle.m_HandCards == std::array<int32_t, 3>{} || battle.m_HandCards == m_SeenHand) {
            return;
        }
        m_SeenHand = battle.m_HandCards;
        if (m_Hands++ == 0) {
            battle.RefreshHandCards();
        } else if (m_Hands <= 3) {
            battle.AddCardInStage(1);
        }
    }

    BattleData& Battle() { return m_World->m_DataMgr->m_Battle; }
    bool ResultShown() const { return m_UI->m_WndMgr->IsPanelShow(UI_WND::WT_BattleResult); }

    std::array<int32_t, 3> m_SeenHand{};
    int m_Hands = 0;
    BundledPlayer m_Player;
};

TEST_F(BattleLoopbackTest, TheBundledBattleIsPlayedFromTheSelfInfoToTheResultWindow) {
    // The fixture's scene stands for the arena already: the match's map switch stays out.
    testpeer::BundledGameServer bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    m_Server.ClearPushes();
    for (GameServerPeer::Push push : bundled.m_Pushes) {
        if (push.m_After == c2s_request_match_battle) {
            push.m_Answers[0].clear();
        }
        m_Server.AddPush(push);
    }
    // Joining the ranked queue starts the battle's pushes.
    ASSERT_TRUE(m_Client->DoRequest(c2s_request_match_battle, {0, 1}, false));
    ASSERT_TRUE(RunUntil([this] { return Battle().m_DestPlayerID == 9001u; }));
    EXPECT_EQ(Battle().m_MatchType, 5);
    EXPECT_TRUE(Battle().m_IsBottom);

    // The first hand is refreshed, the next one's first card deployed.
    ASSERT_TRUE(RunUntil([this] { return !Battle().m_BattleCards.empty(); }));
    EXPECT_EQ(m_Server.Requests(c2s_refresh_hand_cards_request).size(), 1u);
    const auto deploys = m_Server.Requests(c2s_add_card_in_stage_request);
    ASSERT_GE(deploys.size(), 1u);
    EXPECT_EQ(deploys[0].m_Body, (Bytes{1, 4}));
    ASSERT_FALSE(Battle().m_BattleCards.empty());
    EXPECT_EQ(Battle().m_BattleCards[0], (BattleData::BattleCardInfo{4, 0x40000301, 1}));
    EXPECT_EQ(Battle().m_DestBattleCards,
              (std::vector<BattleData::BattleCardInfo>{{3, 0x40000201, 1}}))
        << "the opponent's unit found its stage entry";
    EXPECT_NE(m_World->GetNpc(0x40000301), nullptr);
    EXPECT_NE(m_World->GetNpc(0x40000201), nullptr);
    EXPECT_EQ(Battle().m_WaitDestTime, 0) << "the opponent came in time";

    // The next hand's first card follows, and both stand on the role's stage.
    ASSERT_TRUE(RunUntil([this] { return Battle().m_BattleCards.size() >= 2; }));
    EXPECT_EQ(m_Server.Requests(c2s_add_card_in_stage_request).size(), 2u);
    EXPECT_EQ(Battle().m_BattleCards[1], (BattleData::BattleCardInfo{5, 0x40000302, 1}));

    ASSERT_TRUE(RunUntil([this] { return Battle().m_WinPlayerID == kRole; }));
    const double finished = m_Seconds;
    EXPECT_FALSE(ResultShown());
    // The result opens about 2 s after the finish; without a screen to tap, it stays.
    ASSERT_TRUE(RunUntil([this] { return ResultShown(); }));
    EXPECT_GE(m_Seconds - finished, 1.9);
    EXPECT_EQ(m_Server.Requests(c2s_player_back_city).size(), 0u)
        << "an arena has no back-to-lobby request";
}

}  // namespace
