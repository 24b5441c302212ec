// The guild auction over lots written into the guild store: pages of ten, the prices and row
// states of bids, the store's refusals a bidder meets, the watch list kept on the device, and the
// state asked at most once a second after the phase's end.
#include "ui/guild/UIAuctionPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "services/SDK.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

constexpr const char* kWnd = "WT_AuctionPanel";
constexpr int32_t kTong = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong);

class AuctionTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        // The server's own lots stay away: the window's auction request waits out its cool-down,
        // and the one that follows each bid goes unanswered, so an answer that comes in between
        // two taps cannot swap the rows under them.
        Tong()._nextRequestAuctionTime = 1000.0f;
        m_Harness.Server().SetRule({c2s_request_tong_auction_data, {}, {{}}});
        Tong().m_AuctionItemList.clear();
        Tong().m_AuctionItemOrder.clear();
        Tong().m_AuctionItemAttentions.clear();
        SetPhase(3, 3600);
        m_Harness.SetCurrency(kTong, 1000);
        Join(10);
    }
    // The player in the roster with that many guild-battle cups.
    void Join(uint32_t tbCup) {
        if (TongData::TongMemberInfo* self = Tong().GetMember(zvtest::WindowHarness::kRole)) {
            self->tbCup = tbCup;
            return;
        }
        auto self = std::make_unique<TongData::TongMemberInfo>();
        self->id = zvtest::WindowHarness::kRole;
        self->tbCup = tbCup;
        Tong().m_Rosters.push_back(std::move(self));
    }
    TongData::AuctionItemInfo& Lot(uint32_t id, int32_t basePrice = 10, int32_t price = 10,
                                   uint32_t bidder = 0, uint8_t sold = 0) {
        if (Tong().m_AuctionItemList.count(id) == 0) {
            Tong().m_AuctionItemOrder.push_back(id);
        }
        TongData::AuctionItemInfo& lot = Tong().m_AuctionItemList[id];
        lot = {id, sold, 2, 0, 10, basePrice, price, bidder};
        return lot;
    }
    UIAuctionPanel* Open() {
        m_Harness.Open(UI_WND::WT_AuctionPanel);
        m_Harness.Advance(0.2f);
        return m_Harness.Window<UIAuctionPanel>(UI_WND::WT_AuctionPanel);
    }
    static std::string At(const std::string& child) { return std::string(kWnd) + "." + child; }
    std::string Row(int index, const char* child) {
        return RowPath(At("LotList"), index) + "." + child;
    }
    static std::string Error(int32_t number) {
        return UICommonFun::FormatStr2(LAN_TYPE::Error, std::to_string(number));
    }
};

TEST_F(AuctionTest, LotsComeTenAPageWithTheLastPagePartlyFilled) {
    const struct {
        uint32_t lots;
        std::vector<std::pair<std::string, int>> pages;  // page text, rows, after each "right"
    } cases[] = {{0, {{"1/1", 0}, {"1/1", 0}}},
                 {10, {{"1/1", 10}, {"1/1", 10}}},
                 {21, {{"1/3", 10}, {"2/3", 10}, {"3/3", 1}, {"3/3", 1}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lots);
        Tong().m_AuctionItemList.clear();
        Tong().m_AuctionItemOrder.clear();
        for (uint32_t id = 1; id <= c.lots; ++id) {
            Lot(id);
        }
        Open();
        for (std::size_t step = 0; step < c.pages.size(); ++step) {
            if (step > 0) {
                Tap(At("page.right"));
            }
            EXPECT_EQ(m_Harness.Driver().Text(At("page.page")), c.pages[step].first) << step;
            EXPECT_EQ(m_Harness.Driver().NumItems(At("LotList")), c.pages[step].second) << step;
        }
        m_Harness.Hide(UI_WND::WT_AuctionPanel);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(AuctionTest, PricesAndRowStatesFollowTheBidsAndThePhase) {
    Lot(101, 12, 100, 1002);                             // another's bid
    Lot(102, 12, 100, zvtest::WindowHarness::kRole);     // the player leads
    Lot(103, 12, 50, 0);                                 // no bid yet
    Lot(104, 12, 120, 1002, 1);                          // sold by bidding to another
    Lot(105, 12, 120, zvtest::WindowHarness::kRole, 2);  // bought at once by the player
    Open();
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Page(kWnd, "state"), 1);
    const struct {
        int row;
        const char* bid;
        const char* price;
        int state;
    } running[] = {{0, "102", "36", 0},
                   {1, "102", "36", 2},
                   {2, "50", "36", 0},
                   {3, "120", "36", 3},
                   {4, "120", "36", 4}};
    for (const auto& c : running) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(d.Text(Row(c.row, "BidPrice")), c.bid);
        EXPECT_EQ(d.Text(Row(c.row, "Price")), c.price);
        EXPECT_EQ(d.Page(RowPath(At("LotList"), c.row), "state"), c.state);
    }

    // Once the auction is over a lot bought at once shows the buy-now price, one won by bidding
    // its final price.
    SetPhase(4, 3600);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncTongBattleState);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(d.Page(kWnd, "state"), 2);
    EXPECT_EQ(d.Page(RowPath(At("LotList"), 0), "state"), 6);
    EXPECT_EQ(d.Page(RowPath(At("LotList"), 3), "state"), 5);
    EXPECT_EQ(d.Text(Row(3, "Price")), "120");
    EXPECT_EQ(d.Text(Row(4, "Price")), "36");
}

TEST_F(AuctionTest, BidsGoOutWithTheNextPriceOnceAndTheLeaderMayStillBuyAtOnce) {
    Lot(101, 12, 100, 1002);
    Lot(102, 12, 100, zvtest::WindowHarness::kRole);
    Open();
    // Redrawn a few times: each click still sends one request.
    for (int i = 0; i < 3; ++i) {
        m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerCurrency);
    }
    m_Harness.Advance(0.1f);
    // What the bids are checked against, set again right before them: the login's own syncs
    // may still be coming in on a busy machine.
    m_Harness.SetCurrency(kTong, 1000);
    Join(10);
    SetPhase(3, 3600);
    Click(Row(0, "BiddingBtn"));
    Click(Row(1, "BiddingBtn"));
    Click(Row(1, "BuyBtn"));
    // The server's count is waited for: a keep-alive ping still on its way between the bids
    // would end the harness's flush before the second bid is in.
    m_Harness.RunUntil([this] { return m_Harness.Sent(c2s_request_bid_auction_item).size() >= 2; });
    const auto bids = m_Harness.SentBodies(c2s_request_bid_auction_item);
    std::string notices;
    for (const std::string& notice : m_Harness.Notices()) {
        notices += notice + "; ";
    }
    ASSERT_EQ(bids.size(), 2u) << "notices: " << notices;
    const auto word = [](const std::vector<uint8_t>& b, std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24;
    };
    ASSERT_GE(bids[0].size(), 6u);
    EXPECT_EQ(bids[0][0] | bids[0][1] << 8, 101);
    EXPECT_EQ(word(bids[0], 2), 102);
    EXPECT_EQ(bids[1][0] | bids[1][1] << 8, 102);
    EXPECT_EQ(word(bids[1], 2), 36);
}

TEST_F(AuctionTest, TheStoreRefusesOutsideTheAuctionWithoutBattleCupsAndOnSoldLots) {
    const struct {
        const char* name;
        int32_t phase;
        uint32_t tbCup;
        uint8_t sold;
        int32_t error;
    } cases[] = {{"auction not running", 2, 10, 0, 91},
                 {"no guild-battle cups", 3, 0, 0, 90},
                 {"sold already", 3, 10, 1, 93}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPhase(c.phase, 3600);
        Join(c.tbCup);
        Lot(101, 12, 100, 1002, c.sold);
        Open();
        Click(Row(0, "BuyBtn"));
        ASSERT_FALSE(m_Harness.Notices().empty());
        EXPECT_EQ(m_Harness.Notices().back(), Error(c.error));
        EXPECT_TRUE(m_Harness.SentBodies(c2s_request_bid_auction_item).empty());
        m_Harness.Hide(UI_WND::WT_AuctionPanel);
        m_Harness.Advance(3.0f);
    }
}

TEST_F(AuctionTest, WatchedLotsAreStoredAsIdsAndNarrowTheList) {
    for (uint32_t id : {11u, 12u, 13u}) {
        Lot(id);
    }
    Open();
    Click(Row(0, "AttentionBtn"));
    Click(Row(2, "AttentionBtn"));
    std::string stored;
    SDK::Ins().GetCacheString(TongData::kAuctionItemAttentionsKey, "", stored);
    EXPECT_EQ(stored, "11|13");
    EXPECT_EQ(m_Harness.Driver().Page(RowPath(At("LotList"), 0), "attention"), 1);
    EXPECT_EQ(m_Harness.Driver().Page(RowPath(At("LotList"), 1), "attention"), 0);

    Tap(At("showBtn"));
    EXPECT_EQ(m_Harness.Driver().NumItems(At("LotList")), 2);
    Click(Row(0, "AttentionBtn"));
    SDK::Ins().GetCacheString(TongData::kAuctionItemAttentionsKey, "", stored);
    EXPECT_EQ(stored, "13");
}

TEST_F(AuctionTest, AfterThePhaseEndTheStateIsAskedAtMostOnceASecond) {
    // The server stays silent on the state, so the window keeps asking.
    m_Harness.Server().SetRule({game::c2s_request_tong_battle_operate, {1}, {{}}});
    SetPhase(3, -1);
    const std::size_t before = Operations(1);
    Open();
    m_Harness.Advance(9.8f);
    const std::size_t asked = Operations(1) - before;
    EXPECT_LE(asked, 10u);
    EXPECT_GE(asked, 5u) << "the window keeps asking while no answer comes";
}

}  // namespace
