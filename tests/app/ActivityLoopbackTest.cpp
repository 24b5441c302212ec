// The activity store against the bundled game-server rules on loopback: the activity syncs of
// the login data with slot 0's arena offers, a rune refresh and the first arena pick answered by
// the server, and the battle-royale room relayed from the center server counting down between
// its messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreLoopbackTestSupport.h"

using namespace game;

namespace {

std::vector<uint8_t> SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

class ActivityLoopbackTest : public zvtest::StoreLoopbackTest {
protected:
    void SetUp() override {
        StoreLoopbackTest::SetUp();
        // The bundled settings: three rune battles a day, the first refresh free.
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        ASSERT_TRUE(m_Config->m_Configs->LoadConfigSetting(
            "ConfigSetting.bytes", SourceFile("data/tables/ConfigSetting.bytes")));
        platform::engine::Clock::Instance().UseManual(0);
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), 42));
        ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }, false));
    }
    void TearDown() override {
        StoreLoopbackTest::TearDown();
        m_Config.reset();
    }
    ActivityData& A() { return m_Data->m_Activity; }

    std::unique_ptr<ConfigManager> m_Config;
};

TEST_F(ActivityLoopbackTest, TheSyncsThenARuneRefreshAndTheFirstArenaPick) {
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_TYPE_N_OnSyncLoginData) == 1; }, false));
    for (int32_t evt :
         {EVENT_TYPE_N_OnSyncActivityAllData, EVENT_TYPE_N_OnSyncActivityRuneData,
          EVENT_TYPE_N_OnSyncServerRuneCardGroupID, EVENT_TYPE_N_OnSyncArenaBattleData,
          EVENT_TYPE_N_OnSyncLoopActivityBattleInfo}) {
        EXPECT_EQ(Count(evt), 1) << evt;
    }
    EXPECT_EQ(A().m_ArenaRandomSeed, 1u);
    EXPECT_EQ(A().m_ArenaSelectCards[0], (std::array<int32_t, 3>{5, 39, 26}));
    EXPECT_EQ(A().m_ServerRuneCardGroupID, 1);
    EXPECT_EQ(A().m_DayChickenBattleCount, 1);
    EXPECT_EQ(A().m_LoopBattleCup, 300);
    EXPECT_EQ(zvtest::CountLines("activity: rune battles 1, arena 2 wins 1 losses, arena offers 5 "
                                 "39 26, rotating event 300 cups 4 wins 2 losses 2 today"),
              1);

    A().RequestRefreshRuneCard(true);
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_TYPE_N_OnSyncActivityRuneData) == 2; }, false));
    EXPECT_EQ(A().m_RuneCardGroupID, 2);
    EXPECT_EQ(A().m_RuneDayRefreshCount, 1);

    // The first pick draws the other slots; with no card table only the core cards are left to
    // offer, at the head of slots 3 and 6.
    ASSERT_TRUE(m_Client->DoRequest(c2s_request_set_arena_battle_card, {1, 26}, true));
    ASSERT_TRUE(
        PumpUntil([&] { return Count(EVENT_TYPE_N_OnResponseSetArenaBattleCard) == 1; }, false));
    EXPECT_EQ(A().m_ArenaUseCardIDs[0], 26);
    EXPECT_EQ(A().m_ArenaSelectCards[0], (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(A().m_ArenaSelectCards[3][0], 22);
    EXPECT_EQ(A().m_ArenaSelectCards[6][0], 12);
}

TEST_F(ActivityLoopbackTest, TheRoomCountsDownBetweenItsRelayedMessages) {
    // Without a map table the base snapshot makes no client player; the role stands for it.
    m_World->m_ClientPlayerID = 42;
    // A logic frame every 62.5 ms of the server's clock, as the application runs them, for at
    // most 10 s.
    int frames = 0;
    int framesAtState = -1;
    for (int step = 0; Count(EVENT_TYPE_N_OnSyncChickenRoleBattleInfo) == 0 && step < 160; ++step) {
        // 62.5 ms as whole milliseconds that add up.
        m_ServerClock.Advance(std::chrono::milliseconds((step + 1) * 125 / 2 - step * 125 / 2));
        m_Client->Update();
        if (framesAtState < 0 && Count(EVENT_TYPE_N_OnSyncChickenRoomState) == 1) {
            framesAtState = frames;
            EXPECT_EQ(A().m_ChickenRoomState, 2);
            EXPECT_EQ(A().m_ChickenRoomNextStateLeftFrame, 80);
        }
        // No frame after the ranking: its line tells the count it arrived at.
        if (Count(EVENT_TYPE_N_OnSyncChickenRoleBattleInfo) != 0) {
            break;
        }
        m_Data->Activate();
        ++frames;
    }
    ASSERT_EQ(Count(EVENT_TYPE_N_OnSyncChickenRoleBattleInfo), 1);
    ASSERT_GE(framesAtState, 0);
    const int between = frames - framesAtState;
    EXPECT_GT(between, 0) << "half a second of frames";
    EXPECT_EQ(A().m_ChickenRoomNextStateLeftFrame, std::max(0, 80 - between));
    EXPECT_EQ(A().m_ChickenJoinRoleIDs, (std::vector<uint32_t>{42, 1001}));
    EXPECT_EQ(A().m_SurviveRoleCount, 2);
    EXPECT_EQ(A().m_ChickenTempRank, 1);
    EXPECT_EQ(A().m_ChickenWinCount, 1);
    EXPECT_EQ(zvtest::CountLines("battle royale room: state 2, next state in 80 frames"), 1);
    EXPECT_EQ(zvtest::CountLines("battle royale ranking: 2 survivors, the player ranks 1 of 2"), 1);
    EXPECT_EQ(zvtest::CountLines("battle royale room: 1 wins, state 2, next state in " +
                                 std::to_string(A().m_ChickenRoomNextStateLeftFrame) + " frames"),
              1);
}

}  // namespace
