// The reward state of a login against the bundled game-server rules on loopback, a claim and a
// purchase: the client's own session, stores, bundled tables and event log, pumped as the
// application does.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "platform/sdk/PublisherBridge.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreLoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using platform::sdk::PublisherBridge;

namespace {

constexpr uint32_t kRole = 42;

class RewardLoopbackTest : public zvtest::StoreLoopbackTest {
protected:
    void LoadTables() override {
        m_Config = zvtest::BundledTables({"RebateSetting.bytes", "RedeemSetting.bytes",
                                          "PresentSetting.bytes", "SpecialTriggerSetting.bytes"});
        ASSERT_TRUE(m_Config);
    }
    void SetUpPeer() override {
        m_Bundled.Apply(m_Peer);
        // The test makes the client player, without the scene the base snapshot would build,
        // and then sends the enter-scene completion, which alone asks for the login data.
        m_Peer.SetAfterHandshake({});
        m_Peer.ClearDrop();
        m_Peer.ClearPushes();
    }
    void TearDown() override {
        StoreLoopbackTest::TearDown();
        m_Config.reset();
    }
    RebateData& R() { return m_Data->m_Rebate; }

    std::unique_ptr<ConfigManager> m_Config;
    // Purchases on, as the bundled version server says, for the bundled server 1.
    zvtest::FixedSdkHost m_Host;
};

TEST_F(RewardLoopbackTest, TheLoginSyncsTheRewardsAClaimBringsItsAwardsAndAPurchasePaysOnce) {
    platform::engine::Clock::Instance().UseManual(0);
    ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), kRole));
    ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }));
    // The client player comes once the session holds (a client in the game would take the wait
    // for the handshake's answer for a lost session), before the login data is asked for: the
    // enter-scene completion that asks for it is sent only then.
    Player* player = m_World->NewPlayer(kRole);
    player->m_Level = 1;
    player->m_Cup = 120;
    m_World->m_ClientPlayerID = kRole;
    ASSERT_TRUE(m_Peer.SendPayload(0, testpeer::GameServerPeer::EnterSceneCompleted()));
    ASSERT_TRUE(PumpUntil([&] { return m_Data->m_IsLoadLoginData; }));

    // The sync before the login data's completion, and the single updates after it.
    EXPECT_EQ(R().m_RebateCounts, (std::map<int32_t, int32_t>{{1, 1}, {11, 1}}));
    EXPECT_EQ(R().m_RedeemCounts, (std::map<int32_t, int32_t>{{1, 1}}));
    EXPECT_EQ(R().GetSelectCardID(111), 3);
    ASSERT_EQ(R().m_PassportInfos.size(), 1u);
    EXPECT_EQ(R().m_PassportInfos.at(1).exp, 150);
    EXPECT_EQ(R().GetAchieveTypeCount(satTotalLoginDay, 0), 1);
    EXPECT_TRUE(R().m_DayLimitCounts.empty()) << "s2c 118 (0, 0) cleared the limits";
    EXPECT_TRUE(R().HaveMonthlyCard());
    EXPECT_FALSE(R().m_HaveFreeADPrivilege);
    EXPECT_EQ(R().GetRandomBoxDataByIndex(1)->wBoxID, 1);
    EXPECT_EQ(R().m_GameCircleData.wSignDays, 1);
    EXPECT_EQ(R().m_ShowSpecialTrigger, (std::vector<int32_t>{1}));
    EXPECT_EQ(R().m_AutoShowSpecialTriggerID, 1) << "the player's 120 cups take the offer";
    EXPECT_TRUE(
        zvtest::LogMentions("rewards: claims 2, packages bought 1, passes 1, no advert "
                            "privilege, monthly card"));
    EXPECT_EQ(zvtest::CountLines("timed offer: trigger 1 taken for 120 cups"), 1);

    // A claim: its new count, then its awards in the awards window.
    m_UI->m_WndMgr->HidePanel(UI_WND::WT_AwardsPanel);
    R().RequestRebate(301, 0, 1);
    ASSERT_TRUE(PumpUntil([&] { return m_UI->m_WndMgr->IsPanelShow(UI_WND::WT_AwardsPanel); }));
    EXPECT_EQ(R().GetRebateCount(301), 1);
    EXPECT_TRUE(R().IsRebateCollected(301));
    ASSERT_EQ(m_Data->m_Player.m_AwardsInfos.size(), 1u);
    EXPECT_EQ(m_Data->m_Player.m_AwardsInfos[0]->DropParam, 3);
    EXPECT_EQ(zvtest::CountLines("reward claimed: 301, 1 times in all"), 1);

    // A purchase: the pre-pay answer starts the payment once; the next answer carries no pay
    // flag.
    EXPECT_TRUE(R().RequestRedeem(2));
    ASSERT_TRUE(PumpUntil([&] { return PublisherBridge::Instance().CallCount("payFixed") == 1; }));
    EXPECT_TRUE(R().RequestRedeem(2));
    Settle();
    ASSERT_EQ(m_Peer.Requests(c2s_request_redeem).size(), 2u);
    for (int i = 0; i < 20; ++i) {
        Pump();
    }
    EXPECT_EQ(PublisherBridge::Instance().CallCount("payFixed"), 1u);
    EXPECT_FALSE(zvtest::LogMentions("order-0001"));
}

}  // namespace
