// The bundled battle over loopback: the game-server client against the bundled game server's
// rules and timed pushes, in arena map 101 built as the map change builds it, with the bundled
// run's player tapping through the battle store. From the self info to the result window: the
// hand refresh and the deploy reach the server, both units join the world, each side's card
// stands on its stage, and the result window opens about 2 s after the finish.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/BundledPlayer.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

using Bytes = std::vector<uint8_t>;
using SteadyClock = std::chrono::steady_clock;

constexpr uint32_t kRole = 77;

Bytes SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BattleLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        ZvPoolManager::Inst().Init();
        m_UI = std::make_unique<UIManager>();
        ASSERT_TRUE(m_UI->Init());
        m_World = std::make_unique<World>();
        m_World->m_ConfigMgr = std::make_unique<ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& c = *m_World->m_ConfigMgr->m_Configs;
        ASSERT_TRUE(c.LoadMapList("MapList.bytes", SourceFile("data/tables/MapList.bytes")));
        ASSERT_TRUE(
            c.LoadNpcTemplate("NpcTemplate.bytes", SourceFile("data/tables/NpcTemplate.bytes")));
        ASSERT_TRUE(
            c.LoadCardSetting("CardSetting.bytes", SourceFile("data/tables/CardSetting.bytes")));
        ASSERT_TRUE(c.LoadCardGroup("CardGroup.bytes", SourceFile("data/tables/CardGroup.bytes")));
        ASSERT_TRUE(c.LoadConfigSetting("ConfigSetting.bytes",
                                        SourceFile("data/tables/ConfigSetting.bytes")));
        m_World->m_DataMgr = std::make_unique<DataManager>();
        m_World->m_DataMgr->Init();
        m_World->m_EffectMgr = std::make_unique<EffectManager>();
        m_World->m_BulletMgr = std::make_unique<BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<SkillRepresent>();

        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        bundled.Apply(m_Server);
        // The arena is built here, so the player-state messages of the handshake stay out; and
        // the scripted drop would end the session mid-battle.
        m_Server.SetAfterHandshake({});
        m_Server.ClearDrop();
        ASSERT_TRUE(m_Server.Start());

        m_Client = std::make_unique<NetClient>();
        ASSERT_TRUE(m_Client->Init());
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Server.Port(), kRole));
        ASSERT_TRUE(RunUntil([this] { return m_Client->CheckSocketValid(); }));
        ASSERT_NE(m_World->CreateSceneRaw(101, SourceFile("data/maps/Map_101_Logic.bytes")),
                  nullptr);
        Player* client = m_World->NewPlayer(kRole);
        m_World->m_ClientPlayerID = kRole;
        m_World->m_ClientMapID = 101;
        m_World->AddPlayer(client, m_World->GetScene(), 1024, 1024, 2048);
        m_World->m_CreatePlayer = true;
    }
    void TearDown() override {
        m_Client->UnInit();
        m_Client.reset();
        m_Server.Stop();
        m_World->UnInit();
        m_World.reset();
        m_UI->UnInit();
        m_UI.reset();
        ZvPoolManager::Inst().UnInit();
        zvtest::ResetGlobals();
    }

    BattleData& Battle() { return m_World->m_DataMgr->m_Battle; }

    // Pumps the session, a logic frame every 4th pump and the stores' timers and the player
    // every pump, until the condition holds; false after 15 s.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = SteadyClock::now() + 15s;
        auto last = SteadyClock::now();
        for (int pump = 0; !done(); ++pump) {
            if (SteadyClock::now() > deadline) {
                return false;
            }
            m_Client->Update();
            if (pump % 4 == 0) {
                m_World->Activate();
            }
            const auto now = SteadyClock::now();
            m_World->FrameLoop(std::chrono::duration<float>(now - last).count());
            last = now;
            m_Player.FrameLoop(Battle());
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    bool ResultShown() const { return m_UI->m_WndMgr->IsPanelShow(UI_WND::WT_BattleResult); }

    GameServerPeer m_Server;
    std::unique_ptr<UIManager> m_UI;
    std::unique_ptr<World> m_World;
    std::unique_ptr<NetClient> m_Client;
    BundledPlayer m_Player;
};

TEST_F(BattleLoopbackTest, TheBundledBattleIsPlayedFromTheSelfInfoToTheResultWindow) {
    // The login data starts the battle's pushes.
    ASSERT_TRUE(m_Client->DoRequest(c2s_apply_player_login_data, {0}, false));
    ASSERT_TRUE(RunUntil([this] { return Battle().m_DestPlayerID == 9001u; }));
    EXPECT_EQ(Battle().m_MatchType, 5);
    EXPECT_TRUE(Battle().m_IsBottom);

    // The first hand is refreshed, the next one's first card deployed.
    ASSERT_TRUE(RunUntil([this] { return !Battle().m_BattleCards.empty(); }));
    EXPECT_EQ(m_Server.Requests(c2s_refresh_hand_cards_request).size(), 1u);
    const auto deploys = m_Server.Requests(c2s_add_card_in_stage_request);
    ASSERT_EQ(deploys.size(), 1u);
    EXPECT_EQ(deploys[0].m_Body, (Bytes{1, 4}));
    EXPECT_EQ(Battle().m_BattleCards,
              (std::vector<BattleData::BattleCardInfo>{{4, 0x40000301, 1}}));
    EXPECT_EQ(Battle().m_DestBattleCards,
              (std::vector<BattleData::BattleCardInfo>{{3, 0x40000201, 1}}))
        << "the opponent's unit found its stage entry";
    EXPECT_NE(m_World->GetNpc(0x40000301), nullptr);
    EXPECT_NE(m_World->GetNpc(0x40000201), nullptr);
    EXPECT_EQ(Battle().m_WaitDestTime, 0) << "the opponent came in time";

    ASSERT_TRUE(RunUntil([this] { return Battle().m_WinPlayerID == kRole; }));
    const auto finished = SteadyClock::now();
    EXPECT_FALSE(ResultShown());
    ASSERT_TRUE(RunUntil([this] { return ResultShown(); }));
    EXPECT_GE(SteadyClock::now() - finished, 1900ms);
    EXPECT_EQ(m_Server.Requests(c2s_player_back_city).size(), 0u);
}

}  // namespace
