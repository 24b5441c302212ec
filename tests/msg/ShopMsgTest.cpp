// The shop store's messages from literal bytes: the sync, the buy counts with the last goods id
// in their event, one shop's refreshes, and the draw list that replaces the last one, with the
// debug console's cards shown over it; counts running past their message change nothing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "core/EventManager.h"
#include "data/ShopData.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// Receive handles a message before it returns, so each test checks the store and the recorded
// events right after it without waiting.
class ShopMsgTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        ConfigExport& t = *m_Config->m_Configs;
        GoodsSetting goods;
        goods.goodsid = 10;
        goods.shopid = 1;
        goods.boxindex = 3;
        t.m_GoodsSettings.Insert(10, goods);
        // The same row object is reused: shopid stays 1, and only the id and slot change. Goods 10
        // is therefore slot 3 and goods 11 slot 4 of shop 1.
        goods.goodsid = 11;
        goods.boxindex = 4;
        t.m_GoodsSettings.Insert(11, goods);
        // Card 2 is the only card given a row, for the debug draw. Other drawn ids, such as 9,
        // have none and are still listed.
        CardSetting card;
        card.cardid = 2;
        card.quality = 2;
        t.m_CardSettings.Insert(2, card);
        // The argument is copied while the event is being fired, because the event manager is
        // shared and its next event may overwrite m_Arg1.
        m_Recorder->m_OnEvent = [this](int32_t evt) {
            m_Fired.emplace_back(evt, EventManager::Inst().m_Arg1);
        };
    }
    ShopData& S() { return m_Data->m_Shop; }
    // Card id, copies and the new flag of each drawn card.
    std::vector<std::vector<int32_t>> Drawn() {
        std::vector<std::vector<int32_t>> drawn;
        for (const auto& card : S().m_BuyCardList) {
            drawn.push_back({card->cardID, card->count, card->isNew ? 1 : 0});
        }
        return drawn;
    }
    std::vector<std::pair<int32_t, int32_t>> m_Fired;
};

using Fired = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ShopMsgTest, BuyCountsAreFiledByTheGoodsRowAndTheEventNamesTheLastGoods) {
    // A count of 3 is followed by a two-byte goods id and a one-byte buy count for each entry: 10
    // bought 2 times, 77 once, 11 four times. Goods 77 is skipped and the entry after it is still
    // read.
    m_Client->Receive(VarMsg(s2c_sync_shop_box_info, Cat({Bytes{3}, U16(10), Bytes{2}, U16(77),
                                                          Bytes{1}, U16(11), Bytes{4}})));
    ASSERT_NE(S().GetShopBoxInfo(1, 3), nullptr);
    EXPECT_EQ(S().GetShopBoxInfo(1, 3)->buyCount, 2);
    EXPECT_EQ(S().GetShopBoxInfo(1, 4)->goodsID, 11);
    EXPECT_EQ(S().GetShopBoxInfo(1, 4)->buyCount, 4);
    EXPECT_EQ(S().m_ShopBoxInfos.at(1).size(), 2u) << "goods 77 has no row";
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnSyncShopBoxInfo, 11}}));
}

TEST_F(ShopMsgTest, NoBuyCountsFireWithGoodsZero) {
    m_Client->Receive(VarMsg(s2c_sync_shop_box_info, Bytes{0}));
    EXPECT_TRUE(S().m_ShopBoxInfos.empty());
    // An empty list still fires the event, and its argument stays 0 as no goods were read.
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnSyncShopBoxInfo, 0}}));
}

TEST_F(ShopMsgTest, BuyCountsRunningPastTheMessageChangeNothing) {
    // Two entries are announced and one is sent. Although the entry of goods 10 is complete, it
    // must not be filed, so the handler may not leave a partly applied list behind.
    m_Client->Receive(VarMsg(s2c_sync_shop_box_info, Cat({Bytes{2}, U16(10), Bytes{2}})));
    EXPECT_TRUE(S().m_ShopBoxInfos.empty());
    EXPECT_TRUE(m_Fired.empty());
}

TEST_F(ShopMsgTest, AShopsRefreshesAreAddedOrReplaced) {
    // Shop 1 is there beforehand, so the message for shop 5 tests adding and the one for shop 1
    // tests replacing 1 by 3.
    S().m_ShopDayResetCounts[1] = 1;
    m_Client->Receive(Cat({U16(s2c_sync_shop_info), Bytes{5, 2}}));
    m_Client->Receive(Cat({U16(s2c_sync_shop_info), Bytes{1, 3}}));
    EXPECT_EQ(S().m_ShopDayResetCounts, (std::map<int32_t, int32_t>{{1, 3}, {5, 2}}));
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnSyncShopInfo, 5}, {EVENT_TYPE_N_OnSyncShopInfo, 1}}));
}

TEST_F(ShopMsgTest, TheWholeSyncFillsTheStoreWithoutAnEvent) {
    // The leading 19 is the number of bytes that follow it in the body. The pair 4, 1 gives shop 4
    // one refresh, and the closing goods 10 with 6 lands in shop 1, slot 3 through its row.
    m_Client->Receive(
        VarMsg(s2c_sync_shop_all_data, Cat({U16(19), Bytes{0, 1}, U32(3), Bytes{1, 4, 1}, Bytes{2},
                                            U32(5), U16(1), U16(10), Bytes{6}})));
    EXPECT_EQ(S().GetShopDayResetCount(4), 1);
    ASSERT_NE(S().GetShopBoxInfo(1, 3), nullptr);
    EXPECT_EQ(S().GetShopBoxInfo(1, 3)->buyCount, 6);
    EXPECT_TRUE(m_Fired.empty());
}

TEST_F(ShopMsgTest, ADrawReplacesTheLastOneInServerOrder) {
    // The first byte is the card count, followed by three bytes for each card: id, copies and new
    // flag.
    Bytes ten{10};
    for (uint8_t i = 1; i <= 10; ++i) {
        ten.insert(ten.end(), {i, 1, 1});
    }
    m_Client->Receive(VarMsg(s2c_sync_buy_card_list, ten));
    EXPECT_EQ(S().m_BuyCardList.size(), 10u);
    m_Client->Receive(VarMsg(s2c_sync_buy_card_list, Bytes{1, 9, 3, 0}));
    // Appending would give 11 cards here. The event's argument is the number of cards in its own
    // message, 10 and then 1.
    EXPECT_EQ(Drawn(), (std::vector<std::vector<int32_t>>{{9, 3, 0}}));
    EXPECT_EQ(m_Fired,
              (Fired{{EVENT_TYPE_N_OnSyncBuyCardList, 10}, {EVENT_TYPE_N_OnSyncBuyCardList, 1}}));
}

TEST_F(ShopMsgTest, TheDebugCardIsShownOverTheFirstDrawnOne) {
    S().m_GMSetDrawCards = {2};
    m_Client->Receive(VarMsg(s2c_sync_buy_card_list, Bytes{3, 5, 1, 1, 6, 2, 1, 7, 3, 0}));
    // The first card, 5 with one copy and marked new, becomes card 2 with ten copies and not new.
    // Those ten are not from the message. The second and third cards stay as sent.
    EXPECT_EQ(Drawn(), (std::vector<std::vector<int32_t>>{{2, 10, 0}, {6, 2, 1}, {7, 3, 0}}));
    EXPECT_EQ(S().m_GMSetDrawCards, std::vector<int32_t>{2}) << "the handler leaves it";
}

TEST_F(ShopMsgTest, ADrawRunningPastTheMessageKeepsTheLastOne) {
    m_Client->Receive(VarMsg(s2c_sync_buy_card_list, Bytes{1, 9, 3, 0}));
    // Two cards are announced but only one follows, so neither the list nor the event count may
    // change.
    m_Client->Receive(VarMsg(s2c_sync_buy_card_list, Bytes{2, 5, 1, 1}));
    EXPECT_EQ(Drawn(), (std::vector<std::vector<int32_t>>{{9, 3, 0}}));
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnSyncBuyCardList, 1}}));
}

}  // namespace
