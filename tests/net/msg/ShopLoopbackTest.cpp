// The shop and reward stores against the loopback game server with its bundled answers and
// tables: the shop sync of the login, a purchase and a refresh answered with their counts, a
// ten-card draw kept in the server's order, which no bundled answer overrides with debug cards,
// a random box started and answered with its slot, and the invitation list after two answers.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/LogicDef.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/engine/Clock.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/StoreLoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::GameServerPeer;

namespace {

// The whole table is read as raw bytes. A missing file ends up as an empty vector, so a wrong name
// is not reported here.
std::vector<uint8_t> ReadTable(const std::string& name) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/data/tables/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stores are built before the connection, as the login sync writes into them as soon as the
// client is pumped. Each test starts from a valid session and a login that may still be arriving.
class ShopLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        // Time as the game code sees it moves only when a test advances it, so nothing that
        // depends on the clock changes while the client is pumped.
        platform::engine::Clock::Instance().UseManual(0);
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& t = *m_Config->m_Configs;
        ASSERT_TRUE(t.LoadCardSetting("CardSetting.bytes", ReadTable("CardSetting.bytes")));
        ASSERT_TRUE(t.LoadShopSetting("ShopSetting.bytes", ReadTable("ShopSetting.bytes")));
        ASSERT_TRUE(t.LoadGoodsSetting("GoodsSetting.bytes", ReadTable("GoodsSetting.bytes")));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        m_UI = std::make_unique<UIManager>();
        ASSERT_TRUE(m_UI->Init());
        m_World = std::make_unique<World>();
        m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
        m_Data = std::make_unique<DataManager>();
        // Init runs before the connection opens, so the stores are set up when the first answers
        // come in.
        m_Data->Init();

        testpeer::BundledGameServer bundled;
        ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        zvtest::ApplyEnteringAtHandshake(bundled, m_Peer);
        m_Peer.ClearDrop();
        ASSERT_TRUE(m_Peer.Start());
        ASSERT_TRUE(m_Client.Init());
        ASSERT_TRUE(m_Client.StartConnect("127.0.0.1", m_Peer.Port(), 42));
        ASSERT_TRUE(PumpUntil([&] { return m_Client.CheckSocketValid(); }));
    }
    void TearDown() override {
        // Networking stops before the data, the world and the UI go away, because a late message
        // would otherwise reach freed stores.
        m_Client.UnInit();
        m_Peer.Stop();
        m_Data.reset();
        m_World.reset();
        m_UI->UnInit();
        m_UI.reset();
        m_Config.reset();
        zvtest::ResetGlobals();
    }

    // Pumps the client until done holds, for at most 5 s.
    bool PumpUntil(const std::function<bool()>& done) {
        // The limit is measured in real time. The engine clock is manual, and a deadline taken
        // from it would never be reached.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            m_Client.Update();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    ShopData& Shop() { return m_Data->m_Shop; }

    std::unique_ptr<ConfigManager> m_Config;
    std::unique_ptr<UIManager> m_UI;
    std::unique_ptr<World> m_World;
    std::unique_ptr<DataManager> m_Data;
    GameServerPeer m_Peer;
    NetClient m_Client;
};

TEST_F(ShopLoopbackTest, TheLoginSyncThenAPurchaseARefreshAndATenCardDraw) {
    // Money and shop counts are waited for separately, so the test does not rely on both arriving
    // in the same Update.
    ASSERT_TRUE(PumpUntil([&] { return m_Data->m_Player.m_Money == 1000; }));
    ASSERT_TRUE(PumpUntil([&] { return Shop().GetShopDayResetCount(1) == 1; }));
    // The whole map is compared, so a reset count for a third shop would fail the test too.
    EXPECT_EQ(Shop().m_ShopDayResetCounts, (std::map<int32_t, int32_t>{{1, 1}, {2, 0}}));
    ASSERT_NE(Shop().GetShopBoxInfo(1, 1), nullptr);
    EXPECT_EQ(Shop().GetShopBoxInfo(1, 1)->buyCount, 1);
    EXPECT_EQ(Shop().GetShopBoxInfo(1, 5)->buyCount, 0);
    EXPECT_EQ(Shop().GetShopBoxInfo(2, 1)->goodsID, 11);
    // The sync leaves this slot without an entry, which is why the purchase below first has to
    // create one.
    EXPECT_EQ(Shop().GetShopBoxInfo(1, 2), nullptr);

    // Goods 2 sits in slot 2 of shop 1: once, for 240 money.
    Shop().UpdateShopBox(2, 0);
    // The box has to exist before this call, because the wait after it dereferences
    // GetShopBoxInfo(1, 2) in every round. Shop 1, slot 2 and amount 1 become the three body
    // bytes.
    Shop().RequestBuyGoods(1, 2, 1, true);
    ASSERT_TRUE(PumpUntil([&] { return Shop().GetShopBoxInfo(1, 2)->buyCount == 1; }));
    ASSERT_EQ(m_Peer.Requests(c2s_request_buy_shop_goods).size(), 1u);
    EXPECT_EQ(m_Peer.Requests(c2s_request_buy_shop_goods)[0].m_Body,
              (std::vector<uint8_t>{1, 2, 1}));
    // The money left is 1000 - 240 = 760. It has its own wait, since the count of the box may
    // change first.
    ASSERT_TRUE(PumpUntil([&] { return m_Data->m_Player.m_Money == 760; }));

    Shop().RequestResetShop(1);
    // The login set the count to 1; the answered refresh raises it to 2.
    ASSERT_TRUE(PumpUntil([&] { return Shop().GetShopDayResetCount(1) == 2; }));

    // The draw is sent through the client directly, and the store only receives the answer.
    ASSERT_TRUE(m_Client.DoRequest(c2s_request_buy_card, {1, 1}, true));
    ASSERT_TRUE(PumpUntil([&] { return Shop().m_BuyCardList.size() == 10; }));
    std::vector<std::vector<int32_t>> drawn;
    // Each card is flattened to its id, its count and 1 or 0 for new, so that one comparison
    // covers content and order.
    for (const auto& card : Shop().m_BuyCardList) {
        drawn.push_back({card->cardID, card->count, card->isNew ? 1 : 0});
    }
    // The cards are neither sorted nor merged: card 1 stays in two entries with counts 5 and 4,
    // card 2 in two with 3 and 1.
    EXPECT_EQ(drawn, (std::vector<std::vector<int32_t>>{{3, 2, 0},
                                                        {1, 5, 0},
                                                        {8, 1, 1},
                                                        {2, 3, 0},
                                                        {5, 1, 1},
                                                        {1, 4, 0},
                                                        {4, 2, 0},
                                                        {7, 1, 1},
                                                        {6, 1, 0},
                                                        {2, 1, 0}}));
    // The list of debug cards must be empty, or the ten cards could have come from there and not
    // from the server.
    EXPECT_TRUE(Shop().m_GMSetDrawCards.empty());
}

// Covers two parts of the rebate store. An end time of 0 means that the box is not being unlocked,
// so the change to any other value marks the server's answer.
TEST_F(ShopLoopbackTest, ABoxStartsUnlockingAndTheInvitationListComesTwice) {
    RebateData& rebate = m_Data->m_Rebate;
    ASSERT_TRUE(PumpUntil([&] { return rebate.GetRandomBoxDataByIndex(1)->wBoxID == 1; }));
    ASSERT_EQ(rebate.GetRandomBoxDataByIndex(1)->uEndTimeForUnlock, 0u);
    ASSERT_TRUE(rebate.DoRandomBoxOp(RebateData::kBoxOpUnlock, 1));
    ASSERT_TRUE(
        PumpUntil([&] { return rebate.GetRandomBoxDataByIndex(1)->uEndTimeForUnlock != 0; }));
    // Both body bytes are 1, as the unlock operation and the slot have the same number here.
    EXPECT_EQ(m_Peer.Requests(c2s_request_randombox_op)[0].m_Body, (std::vector<uint8_t>{1, 1}));

    // The tick count starts afresh before the first request. The manual clock then stands still
    // until it is advanced, so the second request is made exactly 6000 ms after the first.
    ZvTime::ResetTickOrigin();
    rebate.RequestInviteRole();
    ASSERT_TRUE(PumpUntil([&] { return rebate.m_InviteRoleInfos.size() == 5; }));
    platform::engine::Clock::Instance().AdvanceMs(6000);
    rebate.RequestInviteRole();
    // The size cannot tell the second answer from the first, as the list has five entries both
    // times. The wait therefore looks at the first role, which has to become 1009.
    ASSERT_TRUE(PumpUntil([&] { return rebate.m_InviteRoleInfos[0].roleID == 1009; }));
    std::vector<uint32_t> roles;
    for (const RebateData::InviteRoleInfo& info : rebate.m_InviteRoleInfos) {
        roles.push_back(info.roleID);
    }
    // After the second answer 1009 and 1010 head the list, followed by 1003 to 1005. The centre
    // ids of the first and last entries show that each role kept its own.
    EXPECT_EQ(roles, (std::vector<uint32_t>{1009, 1010, 1003, 1004, 1005}));
    EXPECT_EQ(rebate.m_InviteRoleInfos[0].centerID, 4);
    EXPECT_EQ(rebate.m_InviteRoleInfos[4].centerID, 3);
}

}  // namespace
