// The shop store over small tables, on a valid game-server session with the notice window: the
// sections of the shop sync, the purchase and refresh checks with what they send, the draw list
// with its pool and the debug console's cards, the tabs' red dots and the logout.
#include "data/ShopData.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;
using namespace zvtest;

namespace {

// Drives the shop store over a handful of table rows, either by feeding it sync bytes or by
// calling its methods, and then reads back its fields, the packets on the connection and the
// notices shown. The state under test is the slots, meaning which goods stand where and how many
// were bought, the daily reset counts, and the list of drawn cards. A test puts slots in with Sync
// or UpdateShopBox before it asks for a purchase or a red dot, because without a slot there is
// nothing to buy or to show. The purchase and red dot tables run on the same fixture as the single
// tests.
constexpr uint32_t kRole = 42;

// The span points into the caller's text without copying, so the text must outlive it; the table
// constants here live for the whole run.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// 1101 (cup pass 1) needs 999 cups, 1111 (cup pass 2) and 1201 (the fund) 100; the player has
// 150. 81 is the monthly card's daily reward.
constexpr std::string_view kRebates =
    "RebateID\tGroup\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\tLimitCount\tCostType\t"
    "CostParam\tCostCount\tDesc\n"
    "1101\t110\t0\t6\t0\t999\t1\t0\t0\t0\t0\n"
    "1111\t111\t0\t6\t0\t100\t1\t0\t0\t0\t0\n"
    "1201\t120\t0\t6\t0\t100\t1\t0\t0\t0\t0\n";

// A limit of 0 means no limit and a cost of 0 means free. Cost type 2 is paid from the player's
// gold, as the purchase cases show.
GoodsSetting Goods(int32_t id, int32_t shop, int32_t box, int32_t limit, int32_t cost) {
    GoodsSetting goods;
    goods.goodsid = id;
    goods.shopid = shop;
    goods.boxindex = box;
    goods.limitcount = limit;
    goods.costtype = 2;
    goods.costcount = cost;
    return goods;
}

// The length is taken from the payload, so the section's frame is right even in tests where the
// entry count inside the payload is wrong. Section(3, {7}) gives 6 bytes: the type, a length of 1
// in four bytes, and the 7.
Bytes Section(uint8_t type, const Bytes& payload) {
    return Cat({Bytes{type}, U32(static_cast<uint32_t>(payload.size())), payload});
}

class ShopStoreTest : public StoreMsgTest {
protected:
    // The base SetUp has to come first: the config, the world, the stores and the connection used
    // below are there once it has run.
    void SetUp() override {
        StoreMsgTest::SetUp();
        ConfigExport& t = *m_Config->m_Configs;
        ASSERT_TRUE(t.LoadRebateSetting("RebateSetting.bytes", Text(kRebates)));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        // Shop 1 (two slots, no refresh), daily shop 2 (three slots, two refreshes a day).
        t.m_ShopSettings.Insert(1, ShopSetting{1, 2, 0, 0, 0, 0});
        t.m_ShopSettings.Insert(2, ShopSetting{2, 3, 2, 0, 0, 0});
        // In shop 1, goods 10 is free with a limit of 5 and goods 11 costs 50 without a limit. In
        // shop 2, goods 20 is free once and goods 21 is free without a limit. The purchase and red
        // dot cases rest on these numbers.
        t.m_GoodsSettings.Insert(10, Goods(10, 1, 1, 5, 0));
        t.m_GoodsSettings.Insert(11, Goods(11, 1, 2, 0, 50));
        t.m_GoodsSettings.Insert(20, Goods(20, 2, 1, 1, 0));
        t.m_GoodsSettings.Insert(21, Goods(21, 2, 2, 0, 0));
        // Cards 1 to 5 have their own id as quality, so the expected copies in the draw tests can
        // be read straight from the card id.
        for (auto [id, quality] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3},
                                   std::pair{4, 4}, std::pair{5, 5}}) {
            CardSetting card;
            card.cardid = id;
            card.quality = quality;
            t.m_CardSettings.Insert(id, card);
        }
        // The texts for the two errors the purchase cases expect, so that a notice can be compared
        // by its words.
        auto& errors = m_Config->m_Languages[LAN_TYPE::Error];
        errors["22"] = "gold short";
        errors["47"] = "buy limit";
        Player* player = m_World->NewPlayer(kRole);
        player->m_Level = 1;
        player->m_Cup = 150;
        m_World->m_ClientPlayerID = kRole;
        // Drops whatever setting up has sent, so that TakeSent returns the test's own packets.
        Conn().m_Sent.clear();
    }

    ShopData& S() { return m_Data->m_Shop; }
    // Calls the store directly, without a message header. The size handed over counts the leading
    // pad byte as well: a single Section(3, {7}) makes a body of 1 + 6 = 7 bytes.
    void Sync(std::initializer_list<Bytes> sections) {
        const Bytes body = Cat({Bytes{0}, Cat(sections)});
        ByteStream stream;
        stream.Assign(body);
        BinaryReader reader(stream);
        S().UpdateAllData(reader, static_cast<int32_t>(body.size()));
    }
};

// The packet a purchase should send: the 16-bit id, then shop, slot and count as one byte each.
Bytes Buy(uint8_t shop, uint8_t box, uint8_t count) {
    return Cat({U16(c2s_request_buy_shop_goods), Bytes{shop, box, count}});
}

// --- the shop sync ---------------------------------------------------------------------------

TEST_F(ShopStoreTest, TheSyncPassesOverAnUnknownSectionAndReadsTheResetCounts) {
    // A whole message as it arrives: the id 0x43, the total size 24, the body size 18 and the pad
    // byte. Section 9 follows with 4 bytes, then section 1 with 3: one entry, shop 2, reset once.
    // The 18 is 1 + (5 + 4) + (5 + 3), so a changed section means changing both sizes.
    m_Client->Receive(Bytes{0x43, 0x00, 0x18, 0x00, 0x12, 0x00, 0x00, 0x09,
                            0x04, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD,
                            0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x02, 0x01});
    EXPECT_EQ(S().GetShopDayResetCount(2), 1);
    EXPECT_EQ(S().GetShopDayResetCount(1), 0) << "a shop without an entry";
}

TEST_F(ShopStoreTest, ASyncWithoutResetCountsKeepsThemAndTheSlotsAreReplacedWhole) {
    // Section 1 holds a count byte and pairs of shop and resets: shop 1 once, shop 2 twice.
    // Section 2 holds a 16-bit count and pairs of goods id and bought count.
    Sync({Section(1, Bytes{2, 1, 1, 2, 2}),
          Section(2, Cat({U16(2), U16(10), Bytes{3}, U16(11), Bytes{1}}))});
    // Proves that goods 11 did fill slot 2 of shop 1, so the null after the second sync means it
    // was removed.
    ASSERT_NE(S().GetShopBoxInfo(1, 2), nullptr);

    // No section 1 this time, so the counts must stay. Goods 99 has no row to say which shop and
    // slot it belongs to, so it makes no slot.
    Sync({Section(2, Cat({U16(2), U16(20), Bytes{1}, U16(99), Bytes{4}})), Section(3, Bytes{7})});

    EXPECT_EQ(S().m_ShopDayResetCounts, (std::map<int32_t, int32_t>{{1, 1}, {2, 2}}));
    EXPECT_EQ(S().GetShopBoxInfo(1, 1), nullptr) << "section 2 empties the slots first";
    EXPECT_EQ(S().GetShopBoxInfo(1, 2), nullptr);
    const ShopData::ShopBoxInfo* daily = S().GetShopBoxInfo(2, 1);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->goodsID, 20);
    EXPECT_EQ(daily->buyCount, 1);
    EXPECT_EQ(S().m_ShopBoxInfos.size(), 1u) << "goods 99 has no row";
}

TEST_F(ShopStoreTest, ASectionWhoseCountRunsPastItKeepsItsPart) {
    Sync({Section(1, Bytes{1, 2, 1}), Section(2, Cat({U16(1), U16(10), Bytes{3}}))});
    // Both sections now announce 2 entries and carry 1. The values of the first sync survive: shop
    // 2 stays at 1 reset instead of 2, and goods 10 keeps its slot with 3 bought.
    Sync({Section(1, Bytes{2, 2, 2}), Section(2, Cat({U16(2), U16(20), Bytes{1}}))});
    EXPECT_EQ(S().GetShopDayResetCount(2), 1);
    ASSERT_NE(S().GetShopBoxInfo(1, 1), nullptr);
    EXPECT_EQ(S().GetShopBoxInfo(1, 1)->buyCount, 3);
}

// --- purchases and refreshes -----------------------------------------------------------------

struct BuyCase {
    const char* name;
    uint8_t box;
    // Given to both slots of shop 1, whichever one the case buys from.
    uint8_t bought;
    uint8_t count;
    int32_t gold;
    // Governs the notice for gold running short; the limit error appears even when this is false.
    bool showError;
    std::vector<Bytes> sent;
    std::vector<std::string> notices;
};

// Goods 10 has a limit of 5: with 4 bought, 2 more make 6 and are refused, while 1 more makes 5
// and is sent. Goods 11 costs 50: 60 gold passes for a count of 3 although three cost 150, and 49
// gold is one short.
const BuyCase kBuyCases[] = {
    {"PastTheLimitShowsItsErrorEvenWhenQuiet", 1, 4, 2, 0, false, {}, {"buy limit"}},
    {"UpToTheLimitSends", 1, 4, 1, 0, false, {Buy(1, 1, 1)}, {}},
    {"OneUnitsCostIsCheckedWhateverTheCount", 2, 0, 3, 60, true, {Buy(1, 2, 3)}, {}},
    {"GoldShortShowsTheCostsError", 2, 0, 1, 49, true, {}, {"gold short"}},
    {"GoldShortQuietShowsNothing", 2, 0, 1, 49, false, {}, {}},
    {"ASlotWithoutARecordSendsNothing", 3, 0, 1, 100, true, {}, {}},
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ShopBuyTest : public ShopStoreTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, SendsOnlyWhatTheChecksAllow) {
    const BuyCase& c = GetParam();
    S().UpdateShopBox(10, c.bought);
    S().UpdateShopBox(11, c.bought);
    m_Data->m_Player.m_Gold = c.gold;
    S().RequestBuyGoods(1, c.box, c.count, c.showError);
    EXPECT_EQ(TakeSent(), c.sent);
    EXPECT_EQ(TakeNotices(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(Goods, ShopBuyTest, ::testing::ValuesIn(kBuyCases), CaseName{});

TEST_F(ShopStoreTest, ARefreshIsSentUntilTheDailyCountIsUsed) {
    const Bytes reset = Cat({U16(c2s_request_reset_shop_box), Bytes{2}});
    S().RequestResetShop(2);
    // The test writes the used count itself, as a sync would. Shop 2 allows two refreshes, so the
    // requests at 0 and 1 go out and the one at 2 does not.
    S().m_ShopDayResetCounts[2] = 1;
    S().RequestResetShop(2);
    S().m_ShopDayResetCounts[2] = 2;
    S().RequestResetShop(2);
    S().RequestResetShop(1);
    S().RequestResetShop(7);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{reset, reset}))
        << "refused at the limit, for a shop without refreshes and for one without a row";
    EXPECT_TRUE(TakeNotices().empty());
}

// --- the draw --------------------------------------------------------------------------------

TEST_F(ShopStoreTest, TheDebugCardsReplaceTheFirstDrawnOnesByQuality) {
    // One debug card against three drawn ones: the first record becomes card 2 with 10 copies for
    // quality 2 and is no longer new, and the other two stay as drawn.
    S().m_GMSetDrawCards = {2};
    S().AddBuyCard(7, 1, true);
    S().AddBuyCard(8, 2, true);
    S().AddBuyCard(9, 3, false);
    S().CheckResetGmShowCards();
    ASSERT_EQ(S().m_BuyCardList.size(), 3u);
    const auto& cards = S().m_BuyCardList;
    EXPECT_EQ((std::vector<int32_t>{cards[0]->cardID, cards[0]->count, cards[0]->isNew}),
              (std::vector<int32_t>{2, 10, 0}));
    EXPECT_EQ((std::vector<int32_t>{cards[1]->cardID, cards[1]->count, cards[1]->isNew}),
              (std::vector<int32_t>{8, 2, 1}));
    EXPECT_EQ((std::vector<int32_t>{cards[2]->cardID, cards[2]->count, cards[2]->isNew}),
              (std::vector<int32_t>{9, 3, 0}));
}

TEST_F(ShopStoreTest, TheDebugCopiesFollowTheQualityAndACardWithoutARowIsPassedOver) {
    // Four of these have rows and take the first four places, with 25, 3, 1 and 0 copies for the
    // qualities 1, 3, 4 and 5. Card 77 takes none, so the fifth and sixth drawn cards, 54 and 55,
    // remain.
    S().m_GMSetDrawCards = {1, 3, 4, 5, 77};
    for (int i = 0; i < 6; ++i) {
        S().AddBuyCard(50 + i, 9, true);
    }
    S().CheckResetGmShowCards();
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const auto& card : S().m_BuyCardList) {
        shown.emplace_back(card->cardID, card->count);
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{
                         {1, 25}, {3, 3}, {4, 1}, {5, 0}, {54, 9}, {55, 9}}));
}

TEST_F(ShopStoreTest, ClearingTheDrawReturnsTheRecordsToThePoolAndLogoutDropsThem) {
    ASSERT_TRUE(ZvPoolManager::HasPool("BuyCardInfo"));
    ASSERT_TRUE(ZvPoolManager::Inst().Init());
    using Pool = ZvObjectPool<ShopData::BuyCardInfo>;
    // The pool is shared by the whole process, so the counts below are measured against what it
    // holds now.
    const int32_t idle = Pool::GetCount();
    S().AddBuyCard(1, 1, true);
    S().AddBuyCard(2, 1, true);
    S().ClearBuyCard();
    EXPECT_TRUE(S().m_BuyCardList.empty());
    EXPECT_EQ(Pool::GetCount(), idle + 2);

    S().AddBuyCard(3, 1, true);
    EXPECT_EQ(Pool::GetCount(), idle + 1) << "taken from the pool";
    S().m_GMSetDrawCards = {2};
    S().m_ShopDayResetCounts[2] = 1;
    S().UpdateShopBox(10, 1);
    // Card 3 is still in the list here. Its record does not go back, so the pool stays one above
    // the start instead of two; the debug console's cards survive the logout.
    S().ClearData();
    EXPECT_TRUE(S().m_BuyCardList.empty());
    EXPECT_TRUE(S().m_ShopDayResetCounts.empty());
    EXPECT_TRUE(S().m_ShopBoxInfos.empty());
    EXPECT_EQ(Pool::GetCount(), idle + 1) << "dropped, not returned";
    EXPECT_EQ(S().m_GMSetDrawCards, std::vector<int32_t>{2});
    ZvPoolManager::Inst().UnInit();
}

// --- red dots --------------------------------------------------------------------------------

struct NoticeCase {
    const char* name;
    // Runs after SetUp on the fresh stores, so a case states just what differs from a player with
    // 150 cups, nothing claimed and no slots.
    std::function<void(DataManager&)> arrange;
    int32_t tab;
    bool shown;
};

// Tab 0 follows the fund, tab 1 the cup passes and tab 2 the free goods of shop 2. Pass 2 has its
// 100 cups in both cup cases, but its dot waits until 1101 counts as claimed. Goods 20 can be had
// once, so 0 bought shows the dot and 1 hides it; goods 21 has no limit and shows none.
const NoticeCase kNoticeCases[] = {
    {"FundClaimable", [](DataManager&) {}, 0, true},
    {"FundClaimed", [](DataManager& d) { d.m_Rebate.m_RebateCounts[1201] = 1; }, 0, false},
    {"CupPassTwoClaimableWhileOneIsUnfinished", [](DataManager&) {}, 1, false},
    {"CupPassTwoClaimableOnceOneIsDone",
     [](DataManager& d) { d.m_Rebate.m_RebateCounts[1101] = 1; }, 1, true},
    {"FreeDailyGoodsLeft", [](DataManager& d) { d.m_Shop.UpdateShopBox(20, 0); }, 2, true},
    {"FreeDailyGoodsBoughtUp", [](DataManager& d) { d.m_Shop.UpdateShopBox(20, 1); }, 2, false},
    {"FreeDailyGoodsWithoutALimit", [](DataManager& d) { d.m_Shop.UpdateShopBox(21, 0); }, 2,
     false},
    {"FreeGoodsOfAnotherShop", [](DataManager& d) { d.m_Shop.UpdateShopBox(10, 0); }, 2, false},
    {"TabThree", [](DataManager& d) { d.m_Shop.UpdateShopBox(20, 0); }, 3, false},
};

class ShopNoticeTest : public ShopStoreTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ShopNoticeTest, ShowsTheTabsRedDot) {
    GetParam().arrange(*m_Data);
    EXPECT_EQ(S().IsShowTabNotice(GetParam().tab), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Tabs, ShopNoticeTest, ::testing::ValuesIn(kNoticeCases), CaseName{});

TEST_F(ShopStoreTest, TheShopButtonShowsADotWhenSomeTabDoes) {
    // Claiming the fund darkens tab 0. Tab 1 is dark because pass 1 is unfinished, and tab 2
    // because there is no slot yet, so the free goods added next are the sole cause of the dot.
    m_Data->m_Rebate.m_RebateCounts[1201] = 1;
    EXPECT_FALSE(S().IsShowShopNotice());
    S().UpdateShopBox(20, 0);
    EXPECT_TRUE(S().IsShowShopNotice());
}

TEST_F(ShopStoreTest, WithoutTheDailyShopsRowTheStoreTabShowsNoDot) {
    // The goods rows stay, so goods 20 still gets its slot and would light the tab if the row of
    // shop 2 were there.
    m_Config->m_Configs->m_ShopSettings.Clear();
    S().UpdateShopBox(20, 0);
    EXPECT_FALSE(S().IsShowTabNotice(2));
}

}  // namespace
