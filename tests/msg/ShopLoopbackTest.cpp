// The shop and reward stores against the loopback game server with its bundled answers and
// tables: the shop sync of the login, a purchase and a refresh answered with their counts, a
// ten-card draw kept in the server's order, which no bundled answer overrides with debug cards,
// a random box started and answered with its slot, and the invitation list after two answers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "config/ConfigManager.h"
#include "core/LogicDef.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "tests/support/StoreLoopbackTestSupport.h"

using namespace game;

namespace {

// Each test gets a client already connected to the loopback server. Answers arrive asynchronously,
// so the tests wait with PumpUntil for a change in the store before they read it.
class ShopLoopbackTest : public zvtest::StoreLoopbackTest {
protected:
    // The ASSERT only leaves this function: a missing table marks the test as failed, but the
    // caller still goes on.
    void LoadTables() override {
        m_Config =
            zvtest::BundledTables({"CardSetting.bytes", "ShopSetting.bytes", "GoodsSetting.bytes"});
        ASSERT_TRUE(m_Config);
    }
    void SetUp() override {
        StoreLoopbackTest::SetUp();
        // With the clock in manual mode time stands at 0 until a test moves it, as the invitation
        // test does with AdvanceMs.
        platform::engine::Clock::Instance().UseManual(0);
        m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), 42));
        // A successful StartConnect only begins the connection; requests need the valid socket
        // this waits for.
        ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }));
    }
    void TearDown() override {
        // The base goes first and the tables after it, so the tables are still alive during the
        // base's teardown.
        StoreLoopbackTest::TearDown();
        m_Config.reset();
    }
    ShopData& Shop() { return m_Data->m_Shop; }

    std::unique_ptr<ConfigManager> m_Config;
};

TEST_F(ShopLoopbackTest, TheLoginSyncThenAPurchaseARefreshAndATenCardDraw) {
    ASSERT_TRUE(PumpUntil([&] { return m_Data->m_Player.m_Money == 1000; }));
    // The money and the shop counts are awaited separately, since one being there does not prove
    // that the other has arrived.
    ASSERT_TRUE(PumpUntil([&] { return Shop().GetShopDayResetCount(1) == 1; }));
    EXPECT_EQ(Shop().m_ShopDayResetCounts, (std::map<int32_t, int32_t>{{1, 1}, {2, 0}}));
    ASSERT_NE(Shop().GetShopBoxInfo(1, 1), nullptr);
    EXPECT_EQ(Shop().GetShopBoxInfo(1, 1)->buyCount, 1);
    EXPECT_EQ(Shop().GetShopBoxInfo(1, 5)->buyCount, 0);
    EXPECT_EQ(Shop().GetShopBoxInfo(2, 1)->goodsID, 11);
    // Slot 2 of shop 1 has no entry after the login, which is why the purchase below has to create
    // one first.
    EXPECT_EQ(Shop().GetShopBoxInfo(1, 2), nullptr);

    // Goods 2 sits in slot 2 of shop 1: once, for 240 money.
    Shop().UpdateShopBox(2, 0);
    Shop().RequestBuyGoods(1, 2, 1, true);
    // The lambda dereferences the entry without a null check. That works only because
    // UpdateShopBox(2, 0) has just created it with a count of 0.
    ASSERT_TRUE(PumpUntil([&] { return Shop().GetShopBoxInfo(1, 2)->buyCount == 1; }));
    ASSERT_EQ(m_Peer.Requests(c2s_request_buy_shop_goods).size(), 1u);
    EXPECT_EQ(m_Peer.Requests(c2s_request_buy_shop_goods)[0].m_Body,
              (std::vector<uint8_t>{1, 2, 1}));
    // 1000 from the login less the price of 240 leaves 760.
    ASSERT_TRUE(PumpUntil([&] { return m_Data->m_Player.m_Money == 760; }));

    Shop().RequestResetShop(1);
    ASSERT_TRUE(PumpUntil([&] { return Shop().GetShopDayResetCount(1) == 2; }));

    ASSERT_TRUE(m_Client->DoRequest(c2s_request_buy_card, {1, 1}, true));
    ASSERT_TRUE(PumpUntil([&] { return Shop().m_BuyCardList.size() == 10; }));
    // The cards are flattened into card id, copies and new flag so that one comparison also checks
    // their order. Cards 1 and 2 each come twice with different copies, so equal cards must not be
    // merged.
    std::vector<std::vector<int32_t>> drawn;
    for (const auto& card : Shop().m_BuyCardList) {
        drawn.push_back({card->cardID, card->count, card->isNew ? 1 : 0});
    }
    EXPECT_EQ(drawn, (std::vector<std::vector<int32_t>>{{3, 2, 0},
                                                        {1, 5, 0},
                                                        {8, 1, 1},
                                                        {2, 3, 0},
                                                        {5, 1, 1},
                                                        {1, 4, 0},
                                                        {4, 2, 0},
                                                        {7, 1, 0},
                                                        {6, 1, 0},
                                                        {2, 1, 0}}));
    EXPECT_TRUE(Shop().m_GMSetDrawCards.empty());
}

TEST_F(ShopLoopbackTest, ABoxStartsUnlockingAndTheInvitationListComesTwice) {
    RebateData& rebate = m_Data->m_Rebate;
    ASSERT_TRUE(PumpUntil([&] { return rebate.GetRandomBoxDataByIndex(1)->wBoxID == 1; }));
    // The end time has to be 0 before the request, or the wait for a non-zero one would pass
    // without any answer.
    ASSERT_EQ(rebate.GetRandomBoxDataByIndex(1)->uEndTimeForUnlock, 0u);
    ASSERT_TRUE(rebate.DoRandomBoxOp(RebateData::kBoxOpUnlock, 1));
    ASSERT_TRUE(
        PumpUntil([&] { return rebate.GetRandomBoxDataByIndex(1)->uEndTimeForUnlock != 0; }));
    EXPECT_EQ(m_Peer.Requests(c2s_request_randombox_op)[0].m_Body, (std::vector<uint8_t>{1, 1}));

    ZvTime::ResetTickOrigin();
    rebate.RequestInviteRole();
    ASSERT_TRUE(PumpUntil([&] { return rebate.m_InviteRoleInfos.size() == 5; }));
    platform::engine::Clock::Instance().AdvanceMs(6000);
    rebate.RequestInviteRole();
    // The list holds five roles both before and after the second answer, so its size cannot show
    // the arrival; the first role changing to 1009 does.
    ASSERT_TRUE(PumpUntil([&] { return rebate.m_InviteRoleInfos[0].roleID == 1009; }));
    std::vector<uint32_t> roles;
    for (const RebateData::InviteRoleInfo& info : rebate.m_InviteRoleInfos) {
        roles.push_back(info.roleID);
    }
    EXPECT_EQ(roles, (std::vector<uint32_t>{1009, 1010, 1003, 1004, 1005}));
    EXPECT_EQ(rebate.m_InviteRoleInfos[0].centerID, 4);
    EXPECT_EQ(rebate.m_InviteRoleInfos[4].centerID, 3);
}

}  // namespace
