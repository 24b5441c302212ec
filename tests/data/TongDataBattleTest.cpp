// The guild store's second half: the merged guild messages with the rooms, the auction bids
// and refreshes, the watch list on the device, the guild battle's requests with their
// cool-downs and the red dots.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ZvObjectPool.h"
#include "data/TongData.h"
#include "msg/TongBattleMsg.h"
#include "platform/engine/Application.h"
#include "services/SDK.h"
#include "tests/config/ConfigTestUtil.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "world/Player.h"

using namespace game;
using namespace zvtest;

namespace {

// Feeds the guild store server messages built byte by byte, calls its requests, and compares its
// lists, the packets sent, the notices, the recorded events and the setting stored on the device.
// History blocks and room lists are kept apart until SortTongHistory merges them, which it does
// when _isChatMsgsChange is set. Auction lots arrive with a version number that the next refresh
// sends back, so the tests receive lots first and then bid or refresh. Cool-downs run on the
// store's own timer, which moves when a test calls FrameLoop. The builders at the top are shared
// by the tests, and the tables of bids, revives and stored lists run on the same fixture.
constexpr uint32_t kRole = 42;

// 107: the donation reward, free once; 1091: the guild pass's reward of group 109, once the
// player has 100 cups (achieve type 6).
constexpr std::string_view kRebates =
    "RebateID\tGroup\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\tLimitCount\tCostType\t"
    "CostParam\tCostCount\tDesc\n"
    "107\t50\t0\t0\t0\t0\t1\t0\t0\t0\t0\n"
    "1091\t109\t0\t6\t0\t100\t1\t0\t0\t0\t0\n";

// Text in a field of fixed width, filled up with zeros. The copy is not bounded by the width, so
// the text must not be longer.
Bytes Fixed(const std::string& text, std::size_t width) {
    Bytes b(width, 0);
    std::copy(text.begin(), text.end(), b.begin());
    return b;
}

// A list message: its head, the count byte and the entries.
Bytes Listed(uint16_t id, const Bytes& head, const std::vector<Bytes>& entries) {
    // The count is a single byte, so a list built here can name at most 255 entries.
    Bytes body = Cat({head, {static_cast<uint8_t>(entries.size())}});
    for (const Bytes& e : entries) {
        body = Cat({body, e});
    }
    return VarMsg(id, body);
}

// A history block of the kind, not full, version 1.
Bytes History(uint8_t kind, const std::vector<Bytes>& entries) {
    // Kind 1 carries member events and kind 2 chat lines; the entries must be built by the
    // matching helper, because the two layouts differ.
    return Listed(s2c_respond_tong_history, Cat({{kind, 0}, U32(1)}), entries);
}

// The time goes through uint32_t bit for bit, so a negative time keeps its value on the wire; the
// test of times far apart depends on that.
Bytes MemberEvent(uint8_t type, uint32_t member, uint32_t op, int32_t time) {
    return Cat({{type}, U32(member), U32(op), U32(static_cast<uint32_t>(time))});
}

// The text always takes 128 bytes, however short it is.
Bytes ChatLine(uint32_t member, int32_t time, const std::string& text) {
    return Cat({U32(member), U32(static_cast<uint32_t>(time)), Fixed(text, 128)});
}

// One member's room. In the merged list the type appears as operateID and the number as text.
struct Room {
    uint32_t member;
    uint8_t type;
    int32_t number;
    int32_t time;
};

// The version ends up in m_TongRoomUpdateCount, even when the list has no rooms.
Bytes Rooms(int32_t version, const std::vector<Room>& rooms) {
    std::vector<Bytes> entries;
    for (const Room& r : rooms) {
        entries.push_back(Cat({U32(r.member),
                               {r.type},
                               U32(static_cast<uint32_t>(r.number)),
                               U32(static_cast<uint32_t>(r.time))}));
    }
    return Listed(s2c_response_tong_room_data, U32(static_cast<uint32_t>(version)), entries);
}

// A lot of drop type 3, parameter 7, count 2.
struct Lot {
    uint16_t item;
    // 0 while the lot can still be bid for; the bid table uses 2 for a lot that is gone.
    uint8_t sold;
    // Raises and the buy-it-now price are worked out from the base price, not from the current
    // one.
    int32_t basePrice;
    int32_t price;
    // 0 when nobody has bid yet.
    uint32_t bidder;
};

// The version is stored as m_AuctionUpdateCount and is what the next auction request sends. The
// drop fields are the same for all lots, so the tests can check them without listing them.
Bytes Lots(int32_t version, const std::vector<Lot>& lots) {
    std::vector<Bytes> entries;
    for (const Lot& l : lots) {
        entries.push_back(Cat({U16(l.item),
                               {l.sold, 3},
                               U16(7),
                               U32(2),
                               U32(static_cast<uint32_t>(l.basePrice)),
                               U32(static_cast<uint32_t>(l.price)),
                               U32(l.bidder)}));
    }
    return Listed(s2c_response_tong_auction_data, U32(static_cast<uint32_t>(version)), entries);
}

// A packet the client is expected to send: the 16-bit id and the body, without a size field.
Bytes Request(uint16_t id, const Bytes& body) {
    return Cat({U16(id), body});
}

class TongDataBattleTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        // The watch list is stored in a folder of this test's own, and starts empty.
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
        m_Data->m_Tong.m_AuctionItemAttentions.clear();
        ConfigExport& t = *m_Config->m_Configs;
        // The qualified name picks the config tests' helper for table text; plain Bytes in this
        // file is the byte vector from zvtest.
        ASSERT_TRUE(t.LoadRebateSetting("RebateSetting.bytes", game::test::Bytes(kRebates)));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        auto& errors = m_Config->m_Languages[LAN_TYPE::Error];
        // Each text repeats its number, so an expected notice such as "error 28" says which error
        // was chosen.
        for (int n : {22, 28, 90, 91, 93}) {
            errors[std::to_string(n)] = "error " + std::to_string(n);
        }
        m_Player = m_World->NewPlayer(kRole);
        // Half of the 100 cups that reward 1091 asks for, so the pass tab stays dark until a test
        // raises the cups.
        m_Player->m_Cup = 50;
        m_World->m_ClientPlayerID = kRole;
        // Setting up logs lines and raises events of its own; clearing both lets the tests count
        // from zero.
        platform::engine::EngineLog::Instance().ClearRecent();
        m_Recorder->m_Events.clear();
    }
    TongData& Tong() { return m_Data->m_Tong; }
    int Events(int32_t evt) const { return m_Recorder->Count(evt); }
    // With no connection, and the next attempt put 100 ahead, a request made now is parked instead
    // of sent.
    void GoOffline() {
        m_Client->m_SocketConnectState = State::Invalid;
        m_Client->m_NextConnectTime = Now() + 100;
    }
    // The client player in the roster with that guild-battle cup.
    void JoinRoster(uint16_t tbCup) {
        // The cup is what a bid looks at: 0 puts the player in the roster without the right to
        // bid, which ends in the same error as not being in the roster.
        m_Client->Receive(Cat(
            {U16(s2c_sync_tong_member_info), U32(kRole), {1}, U16(0), U32(50), U16(tbCup), {0}}));
    }
    // A missing key gives back the default, so a list stored as empty text and a deleted one can
    // be told apart: the first reads as "" and the second as "<absent>".
    static std::string Stored(const std::string& absent = "<absent>") {
        std::string value;
        SDK::Ins().GetCacheString(TongData::kAuctionItemAttentionsKey, absent, value);
        return value;
    }

    // The folder that holds the device's settings during the test, so it has to live as long as
    // the fixture does.
    TempDir m_UserData;
    // Created through the world in SetUp and not owned here.
    Player* m_Player = nullptr;
};

// --- the merged guild messages ----------------------------------------------------------------

TEST_F(TongDataBattleTest, MemberEventsChatLinesAndRoomsMergeInTimeOrder) {
    // All three messages arrive in one block of bytes, so the client also has to find where each
    // one ends. Their times are out of order within and across the messages.
    m_Client->Receive(
        Cat({History(1, {MemberEvent(2, 1002, 1001, 300), MemberEvent(4, 1003, 1001, 100)}),
             History(2, {ChatLine(1001, 200, "hello"), ChatLine(1002, 600, "bye")}),
             Rooms(5, {{1004, 2, 4321, 500}, {1005, 6, 77, 50}})}));
    Tong().SortTongHistory();
    struct Expect {
        int32_t type;
        uint32_t player;
        uint32_t operate;
        int32_t time;
        std::string text;
    };
    // A member event keeps its own type and its operator, a chat line has type 0 and no operator,
    // and a room has type -1 with the room type as operator and the room number as text. Room 77
    // of time 50 therefore comes first, although its message came last.
    const std::vector<Expect> expected = {{-1, 1005, 6, 50, "77"},    {4, 1003, 1001, 100, ""},
                                          {0, 1001, 0, 200, "hello"}, {2, 1002, 1001, 300, ""},
                                          {-1, 1004, 2, 500, "4321"}, {0, 1002, 0, 600, "bye"}};
    ASSERT_EQ(Tong().m_AllTongChatMsgs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TongData::AllTongChatMsg& m = *Tong().m_AllTongChatMsgs[i];
        EXPECT_EQ(m.type, expected[i].type) << i;
        EXPECT_EQ(m.playerID, expected[i].player) << i;
        EXPECT_EQ(m.operateID, expected[i].operate) << i;
        EXPECT_EQ(m.time, expected[i].time) << i;
        EXPECT_EQ(m.chatMsg, expected[i].text) << i;
    }
    // The merge takes the mark off; the next call does nothing until news sets it again.
    EXPECT_FALSE(Tong()._isChatMsgsChange);
}

TEST_F(TongDataBattleTest, ManyMessagesOfOneSecondKeepTheOrderTheyCameIn) {
    // More than sixteen of one time, past the size that an unstable sort still keeps in order.
    std::vector<Bytes> events;
    std::vector<Bytes> lines;
    // Twelve events and twelve lines, all of time 100, make 24 equal keys.
    for (uint32_t i = 0; i < 12; ++i) {
        events.push_back(MemberEvent(1, 2000 + i, 0, 100));
        lines.push_back(ChatLine(3000 + i, 100, "line " + std::to_string(i)));
    }
    // Sent after the other events but earlier in time, so it has to move to the front; this shows
    // that the list really is sorted and not merely left alone.
    events.push_back(MemberEvent(1, 1999, 0, 50));
    m_Client->Receive(Cat({History(1, events), History(2, lines)}));
    Tong().SortTongHistory();
    std::vector<uint32_t> expected = {1999};
    // Among equal times the events stand before the chat lines, and both keep their order of
    // arrival.
    for (uint32_t i = 0; i < 12; ++i) {
        expected.push_back(2000 + i);
    }
    for (uint32_t i = 0; i < 12; ++i) {
        expected.push_back(3000 + i);
    }
    std::vector<uint32_t> players;
    for (const auto& m : Tong().m_AllTongChatMsgs) {
        players.push_back(m->playerID);
    }
    EXPECT_EQ(players, expected);
}

TEST_F(TongDataBattleTest, TimesFarApartSortWithoutOverflow) {
    // The times are 4000000000 apart, more than an int32 holds. A comparison by subtraction would
    // wrap to -294967296 and leave the later event in front.
    m_Client->Receive(
        History(1, {MemberEvent(1, 1, 0, 2000000000), MemberEvent(1, 2, 0, -2000000000)}));
    Tong().SortTongHistory();
    ASSERT_EQ(Tong().m_AllTongChatMsgs.size(), 2u);
    EXPECT_EQ(Tong().m_AllTongChatMsgs[0]->time, -2000000000);
    EXPECT_EQ(Tong().m_AllTongChatMsgs[1]->time, 2000000000);
}

TEST_F(TongDataBattleTest, TheMergeRebuildsOnlyAfterNewsAndAnUnknownKindIsNews) {
    m_Client->Receive(History(2, {ChatLine(1001, 200, "hello")}));
    Tong().SortTongHistory();
    ASSERT_EQ(Tong().m_AllTongChatMsgs.size(), 1u);
    // Marks the merged entry by hand. A rebuild makes entries afresh from the received messages,
    // so the mark lasts exactly as long as nothing is rebuilt.
    Tong().m_AllTongChatMsgs[0]->chatMsg = "drawn";
    Tong().SortTongHistory();
    EXPECT_EQ(Tong().m_AllTongChatMsgs[0]->chatMsg, "drawn") << "nothing new: not rebuilt";

    // Kind 3 with no entries adds nothing to either history, yet it sets the change mark, and the
    // rebuild brings the original text back.
    m_Client->Receive(VarMsg(s2c_respond_tong_history, Cat({{3, 0}, U32(9), {0}})));
    EXPECT_TRUE(Tong()._isChatMsgsChange);
    Tong().SortTongHistory();
    ASSERT_EQ(Tong().m_AllTongChatMsgs.size(), 1u);
    EXPECT_EQ(Tong().m_AllTongChatMsgs[0]->chatMsg, "hello");
}

TEST_F(TongDataBattleTest, ARoomListWithoutRoomsEmptiesTheMapKeepsTheCountAndMarksTheMerge) {
    m_Client->Receive(Rooms(5, {{1004, 2, 4321, 500}}));
    Tong().SortTongHistory();
    m_Client->Receive(Rooms(9, {}));
    EXPECT_TRUE(Tong().m_TongRoomList.empty());
    EXPECT_EQ(Tong().m_TongRoomUpdateCount, 9);
    EXPECT_TRUE(Tong()._isChatMsgsChange);
    // The event is raised for the empty list too, so windows can drop the rooms they show.
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongRoomData), 2);
    Tong().SortTongHistory();
    // The earlier room had already been merged; it disappears when the list is rebuilt.
    EXPECT_TRUE(Tong().m_AllTongChatMsgs.empty());
}

TEST_F(TongDataBattleTest, AMemberNamedTwiceKeepsTheLaterRoomAndPoolsTheEarlier) {
    using Pool = ZvObjectPool<TongData::TongRoomInfo>;
    // The pool is shared by the whole process, so its size is remembered here and put back at the
    // end.
    const int32_t max = Pool::GetMaxCount();
    // Emptying the pool and opening it again with room for 10 lets the counts below start from 0.
    Pool::UnInit();
    Pool::Init(10);
    m_Client->Receive(Rooms(5, {{1004, 2, 1, 500}, {1005, 1, 3, 10}, {1004, 6, 2, 600}}));
    ASSERT_EQ(Tong().m_TongRoomList.size(), 2u);
    const TongData::TongRoomInfo& room = *Tong().m_TongRoomList.at(1004);
    EXPECT_EQ(room.roomNum, 2);
    EXPECT_EQ(room.roomType, 6);
    EXPECT_EQ(room.time, 600);
    // Three records were read and the map holds two, so one has been returned.
    EXPECT_EQ(Pool::GetCount(), 1) << "the replaced room is back in its pool";
    Tong().ClearData();
    // Clearing the store returns the two rooms still in the map, which makes three with the
    // replaced one.
    EXPECT_EQ(Pool::GetCount(), 3);
    // Puts the pool back to its earlier size for the tests that follow.
    Pool::UnInit();
    Pool::Init(max);
}

// --- auction bids -------------------------------------------------------------------------------

struct BidCase {
    const char* name;
    // The defaults describe a bid that goes through, so a case names just what it changes.
    int32_t state = TongData::kAuctionBidState;
    int32_t tbCup = 10;  // -1: not in the roster
    // The item asked for, kept apart from the lot so that a case can bid on one that was never
    // received.
    uint32_t item = 1;
    // Item 1, unsold, with base 100, price 250 and no bidder.
    Lot lot{1, 0, 100, 250, 0};
    bool buyItNow = false;
    int32_t tongCurrency = 1000;
    std::vector<Bytes> sent = {};  // each: id, then the body
    std::vector<std::string> notices = {};
};

// Builds the bid alone. The refresh that follows it is kRefresh, listed as a separate packet in
// the cases.
Bytes BidThenRefresh(uint16_t item, int32_t price) {
    return Request(c2s_request_bid_auction_item,
                   Cat({U16(item), U32(static_cast<uint32_t>(price))}));
}

// The 12 is the version of the lots that the bid test receives, so the two must change together.
// It has to stand above kBids, which copies it at start-up, because globals of one file are
// initialised in order.
const Bytes kRefresh = Request(c2s_request_tong_auction_data, U32(12));

// Without a bidder the price stays at 250. Against another bidder a fifth of the base is added in
// whole numbers: 250 + 100 / 5 = 270, and 99 / 5 = 19 gives 269. Buying at once costs 3 * 100 =
// 300. Bidding again as the highest bidder and asking for an unknown item both end silently. In
// the last case three bases exceed int32, and no currency notice appears although 1000 is far too
// little, so the range is checked before the currency.
const BidCase kBids[] = {
    {.name = "no bidder bids the current price", .sent = {BidThenRefresh(1, 250), kRefresh}},
    {.name = "another bidder raises by a fifth of the base",
     .lot = {1, 0, 100, 250, 9},
     .sent = {BidThenRefresh(1, 270), kRefresh}},
    {.name = "a base of 99 raises by 19",
     .lot = {1, 0, 99, 250, 9},
     .sent = {BidThenRefresh(1, 269), kRefresh}},
    {.name = "buy it now costs three bases",
     .lot = {1, 0, 100, 250, 9},
     .buyItNow = true,
     .sent = {BidThenRefresh(1, 300), kRefresh}},
    {.name = "buy it now also as the highest bidder",
     .lot = {1, 0, 100, 250, kRole},
     .buyItNow = true,
     .sent = {BidThenRefresh(1, 300), kRefresh}},
    {.name = "the highest bidder bidding again", .lot = {1, 0, 100, 250, kRole}},
    {.name = "another state than the auction", .state = 1, .notices = {"error 91"}},
    {.name = "not in the roster", .tbCup = -1, .notices = {"error 90"}},
    {.name = "no guild battle cup", .tbCup = 0, .notices = {"error 90"}},
    {.name = "a sold lot", .lot = {1, 2, 100, 250, 0}, .notices = {"error 93"}},
    {.name = "an unknown item", .item = 2},
    {.name = "guild currency short", .tongCurrency = 249, .notices = {"error 28"}},
    {.name = "a price beyond int32", .lot = {1, 0, 0x7FFFFFFF, 250, 9}, .buyItNow = true},
};

class TongBidTest : public TongDataBattleTest, public ::testing::WithParamInterface<BidCase> {};

TEST_P(TongBidTest, SendsTheBidAndTheRefreshOrNothing) {
    const BidCase& c = GetParam();
    m_Client->Receive(Lots(12, {c.lot}));
    // A cup of -1 skips the roster message; 0 still sends it, so the two refusals with error 90
    // are reached in different ways.
    if (c.tbCup >= 0) {
        JoinRoster(static_cast<uint16_t>(c.tbCup));
    }
    Tong().m_TongBattleState = c.state;
    m_Data->m_Player.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong),
                                 c.tongCurrency);
    // Throws away what the preparation sent and showed, so that the comparison covers the bid
    // alone.
    TakeSent();
    TakeNotices();
    Tong().RequestBidAuctionItem(c.item, c.buyItNow);
    // The order counts: the bid goes out first and the refresh after it.
    EXPECT_EQ(TakeSent(), c.sent);
    EXPECT_EQ(TakeNotices(), c.notices);
}

INSTANTIATE_TEST_SUITE_P(Bids, TongBidTest, ::testing::ValuesIn(kBids), CaseName{});

TEST_F(TongDataBattleTest, APriceBeyondInt32IsLoggedAndNotSent) {
    // The raise is 2147483647 / 5 = 429496729, and added to the current price it gives 2576980376,
    // the number in the log line. The sum must be formed in 64 bits to come out like that.
    m_Client->Receive(Lots(12, {{1, 0, 0x7FFFFFFF, 0x7FFFFFFF, 9}}));
    JoinRoster(5);
    Tong().m_TongBattleState = TongData::kAuctionBidState;
    // As much currency as the field can hold, so the refusal cannot be put down to the player's
    // means alone.
    m_Data->m_Player.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong), 0x7FFFFFFF);
    TakeSent();
    Tong().RequestBidAuctionItem(1, false);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(CountLines("bid auction item 1: price 2576980376 does not fit the request"), 1);
}

// --- auction data ------------------------------------------------------------------------------

TEST_F(TongDataBattleTest, AnUpdateOfTwoHeldLotsKeepsTheOtherThree) {
    m_Client->Receive(Lots(7, {{1, 0, 100, 100, 0},
                               {2, 0, 100, 100, 0},
                               {3, 0, 100, 100, 0},
                               {4, 0, 100, 100, 0},
                               {5, 0, 100, 100, 0}}));
    // An update lists the lots that changed. Lots 2 and 4 are overwritten and lots 1, 3 and 5 must
    // stay as they were.
    m_Client->Receive(Lots(8, {{2, 1, 100, 400, 77}, {4, 0, 50, 120, 78}}));
    EXPECT_EQ(Tong().m_AuctionUpdateCount, 8);
    ASSERT_EQ(Tong().m_AuctionItemList.size(), 5u);
    const TongData::AuctionItemInfo& two = Tong().m_AuctionItemList.at(2);
    EXPECT_EQ(two.itemID, 2u);
    EXPECT_EQ(two.soldType, 1);
    EXPECT_EQ(two.price, 400);
    EXPECT_EQ(two.bidderID, 77u);
    EXPECT_EQ(two.dropType, 3);
    EXPECT_EQ(two.dropParam, 7);
    EXPECT_EQ(two.dropCount, 2);
    EXPECT_EQ(Tong().m_AuctionItemList.at(4).basePrice, 50);
    for (uint32_t held : {1u, 3u, 5u}) {
        EXPECT_EQ(Tong().m_AuctionItemList.at(held).price, 100) << held;
    }
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongAuctionData), 2);
    // Lots and version survive together, so the version sent with the next request still belongs
    // to the lots held.
    Tong().ClearData();
    EXPECT_EQ(Tong().m_AuctionItemList.size(), 5u) << "the lots outlive a clear";
    EXPECT_EQ(Tong().m_AuctionUpdateCount, 8);
}

TEST_F(TongDataBattleTest, LotsKeepTheOrderTheyFirstCameInThroughUpdates) {
    m_Client->Receive(Lots(7, {{9, 0, 100, 100, 0}, {2, 0, 100, 100, 0}, {5, 0, 100, 100, 0}}));
    // Lot 1 is new here and lots 2 and 9 are known, so the order goes from 9, 2, 5 to 9, 2, 5, 1,
    // whatever order the update lists them in.
    m_Client->Receive(Lots(8, {{2, 1, 100, 400, 77}, {1, 0, 100, 100, 0}, {9, 0, 100, 120, 78}}));
    EXPECT_EQ(Tong().m_AuctionItemOrder, (std::vector<uint32_t>{9, 2, 5, 1}))
        << "an update keeps a lot's place, a new lot comes last";
    EXPECT_EQ(Tong().m_AuctionItemList.at(9).price, 120);
}

TEST_F(TongDataBattleTest, TheAuctionRequestWaitsFiveSecondsOfTheStoreTimer) {
    // An empty list still sets the version, and 300 needs more than one byte, so a shortened
    // version would show in the packet.
    m_Client->Receive(Lots(300, {}));
    TakeSent();
    Tong().RequestAuctionData();
    Tong().RequestAuctionData();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Request(c2s_request_tong_auction_data, U32(300))}));
    // The first request armed the cool-down: 4 seconds are too few, and the further 1 makes
    // exactly 5, which is enough.
    m_Data->FrameLoop(4.0f);
    Tong().RequestAuctionData();
    EXPECT_TRUE(TakeSent().empty());
    m_Data->FrameLoop(1.0f);
    Tong().RequestAuctionData();
    EXPECT_EQ(TakeSent().size(), 1u);
}

TEST_F(TongDataBattleTest, AParkedAuctionRequestReplaysTheVersionItWasCalledWith) {
    m_Client->Receive(Lots(300, {}));
    TakeSent();
    GoOffline();
    Tong().RequestAuctionData();
    EXPECT_TRUE(TakeSent().empty());
    // Changed while the request is parked, to see whether the replay reads the version again. It
    // must not: the packet carries 300, as at the time of the call.
    Tong().m_AuctionUpdateCount = 301;
    m_Client->m_SocketConnectState = State::ConnectSuccess;
    // Sends what was parked while the connection was down.
    m_Client->RetrySendCacheProto();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{Request(c2s_request_tong_auction_data, U32(300))}));
}

// --- the watch list ----------------------------------------------------------------------------

TEST_F(TongDataBattleTest, TheWatchListKeepsAnItemOnceAndRewritesTheSettingOnEveryChange) {
    Tong().SetAuctionItemAttention(3, true);
    Tong().SetAuctionItemAttention(17, true);
    // Item 3 is already on the list, so it is neither added again nor moved to the end.
    Tong().SetAuctionItemAttention(3, true);
    Tong().SetAuctionItemAttention(4, true);
    EXPECT_EQ(Tong().m_AuctionItemAttentions, (std::vector<uint32_t>{3, 17, 4}));
    EXPECT_EQ(Stored(), "3|17|4");
    // Overwrites the setting behind the store's back. Nothing changes in memory with the next
    // call, so the old text coming back proves that the setting was written.
    SDK::Ins().SetCacheString(TongData::kAuctionItemAttentionsKey, "written elsewhere");
    Tong().SetAuctionItemAttention(99, false);
    EXPECT_EQ(Stored(), "3|17|4") << "removing an absent item still writes";
    Tong().SetAuctionItemAttention(17, false);
    EXPECT_EQ(Stored(), "3|4");
    EXPECT_TRUE(Tong().IsAttentionAuctionItem(4));
    EXPECT_FALSE(Tong().IsAttentionAuctionItem(17));
    Tong().SetAuctionItemAttention(3, false);
    Tong().SetAuctionItemAttention(4, false);
    // Removing the last item stores an empty text; the key itself stays, or Stored would return
    // "<absent>".
    EXPECT_EQ(Stored(), "");
}

struct LoadCase {
    const char* name;
    const char* stored;
    std::vector<uint32_t> loaded;
};

// A part counts when it is digits throughout and fits 32 bits: 4294967295 is the largest that
// does, and 4294967296 is one too many. Signs, a leading space and a trailing letter spoil a part,
// while the parts around it still load. Loading does not remove duplicates, unlike adding through
// SetAuctionItemAttention.
const LoadCase kLoads[] = {
    {"bad parts are skipped", "5||x|7", {5, 7}},
    {"duplicates stay", "3|3", {3, 3}},
    {"empty", "", {}},
    {"signs spaces and overflow", "-1|+2| 3|4294967296|4294967295|8x", {4294967295u}},
    {"a trailing bar", "9|", {9}},
};

class TongWatchLoadTest : public TongDataBattleTest,
                          public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TongWatchLoadTest, LoadsTheIdsThatParse) {
    // The text is stored directly, so that lists the store would not write itself can be loaded
    // too.
    SDK::Ins().SetCacheString(TongData::kAuctionItemAttentionsKey, GetParam().stored);
    Tong().LoadClientData();
    EXPECT_EQ(Tong().m_AuctionItemAttentions, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Stored, TongWatchLoadTest, ::testing::ValuesIn(kLoads), CaseName{});

TEST_F(TongDataBattleTest, DeletingTheStoredListKeepsTheListInMemory) {
    Tong().SetAuctionItemAttention(5, true);
    Tong().DeleteAuctionItemAttentions();
    EXPECT_EQ(Stored(), "<absent>");
    EXPECT_TRUE(Tong().IsAttentionAuctionItem(5));
    Tong().ClearData();
    EXPECT_TRUE(Tong().IsAttentionAuctionItem(5)) << "the list outlives a clear";
    // A change writes the whole list from memory, so item 5 returns to the device along with 6
    // although the stored list had been deleted.
    Tong().SetAuctionItemAttention(6, true);
    EXPECT_EQ(Stored(), "5|6");
}

// --- the guild battle and the red packet ---------------------------------------------------------

TEST_F(TongDataBattleTest, TheBattleStateWaitsFiveSecondsUnlessToldToIgnoreIt) {
    // The operate message carries one byte that picks the action: 1 asks for the battle state, 3
    // revives and 4 asks for the ranking.
    const Bytes state = Request(c2s_request_tong_battle_operate, {1});
    Tong().RequestTongBattleState(false);
    Tong().RequestTongBattleState(false);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{state}));
    Tong().RequestTongBattleState(true);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{state}));
    // 4.5 seconds are still too few; the 0.5 below completes the five.
    m_Data->FrameLoop(4.5f);
    Tong().RequestTongBattleState(false);
    EXPECT_TRUE(TakeSent().empty()) << "ignoring the cool-down armed it again";
    m_Data->FrameLoop(0.5f);
    Tong().RequestTongBattleState(false);
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{state}));
}

TEST_F(TongDataBattleTest, TheRankingWaitsTwoMinutes) {
    const Bytes rank = Request(c2s_request_tong_battle_operate, {4});
    Tong().RequestTongBattleRank();
    // One second short of the 120, so the second call sends nothing and just the first packet is
    // found.
    m_Data->FrameLoop(119.0f);
    Tong().RequestTongBattleRank();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{rank}));
    m_Data->FrameLoop(1.0f);
    Tong().RequestTongBattleRank();
    EXPECT_EQ(TakeSent(), (std::vector<Bytes>{rank}));
}

struct ReviveCase {
    const char* name;
    bool isLose;
    // Counted from the price of a revival: -1 is one gold short and 0 is the exact sum.
    int32_t gold;
    std::vector<Bytes> sent;
    std::vector<std::string> notices = {};
};

class TongReviveTest : public TongDataBattleTest,
                       public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(TongReviveTest, RevivesOnlyAfterALossWithTheGold) {
    const ReviveCase& c = GetParam();
    m_Data->m_Activity.m_TBIsLose = c.isLose;
    // The price is asked from the activity store, so the cases hold whatever it is.
    const int32_t cost = m_Data->m_Activity.GetTBReviveCostGold();
    m_Data->m_Player.m_Gold = cost + c.gold;
    TakeNotices();
    Tong().RequestTBRevive();
    EXPECT_EQ(TakeSent(), c.sent);
    EXPECT_EQ(TakeNotices(), c.notices);
}

// Without a loss nothing is sent and nothing is said, however much gold there is; a lack of gold
// is reported with error 22.
const ReviveCase kRevives[] = {
    {"not lost", false, 1000, {}, {}},
    {"gold short", true, -1, {}, {"error 22"}},
    {"just enough gold", true, 0, {Request(c2s_request_tong_battle_operate, {3})}, {}},
};

INSTANTIATE_TEST_SUITE_P(Revives, TongReviveTest, ::testing::ValuesIn(kRevives), CaseName{});

TEST_F(TongDataBattleTest, ResettingTheRedPacketZeroesItAndTellsTheWindows) {
    // In order: the packet's id, its sender, the time it was sent, and the least and most gold it
    // gives.
    Tong().m_RedPacketInfo = {5, 1001, 1700000000, 10, 100};
    Tong().ResetTongRedPacket();
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 0u);
    EXPECT_EQ(Tong().m_RedPacketInfo.sendPlayerID, 0u);
    EXPECT_EQ(Tong().m_RedPacketInfo.sendTime, 0);
    EXPECT_EQ(Tong().m_RedPacketInfo.minGold, 0u);
    EXPECT_EQ(Tong().m_RedPacketInfo.maxGold, 0u);
    // The same event as for a packet that arrives, so windows listening for one also notice that
    // it is gone.
    EXPECT_EQ(Events(EVENT_TYPE_N_OnResponseTongRedPacketInfo), 1);
}

// --- red dots ----------------------------------------------------------------------------------

TEST_F(TongDataBattleTest, TheBattleTabShowsForStatesOneToThree) {
    // Counts the donation reward as claimed. Its dot would otherwise keep IsShowNotice true for
    // all the states.
    m_Data->m_Rebate.m_RebateCounts[TongData::kDonateRebateID] = 1;
    // Goes one step past both ends of the range, so 0 and 4 check that the dot is off there.
    for (int32_t state = 0; state <= 4; ++state) {
        Tong().m_TongBattleState = state;
        const bool shown = state >= 1 && state <= 3;
        EXPECT_EQ(Tong().IsShowTabNotice(0), shown) << state;
        EXPECT_EQ(Tong().IsShowNotice(), shown) << state;
    }
}

TEST_F(TongDataBattleTest, ThePassTabShowsWhileGroup109HasARewardToCollect) {
    m_Data->m_Rebate.m_RebateCounts[TongData::kDonateRebateID] = 1;
    // 50 cups miss the 100 that reward 1091 needs, and 150 pass it; nothing else changes between
    // the two halves.
    m_Player->m_Cup = 50;
    EXPECT_FALSE(Tong().IsShowTabNotice(1));
    EXPECT_FALSE(Tong().IsShowNotice());
    m_Player->m_Cup = 150;
    EXPECT_TRUE(Tong().IsShowTabNotice(1));
    EXPECT_TRUE(Tong().IsShowNotice());
}

TEST_F(TongDataBattleTest, TheChatTabShowsWhileARedPacketIsHeldWithoutAMessage) {
    m_Data->m_Rebate.m_RebateCounts[TongData::kDonateRebateID] = 1;
    EXPECT_FALSE(Tong().IsShowTabNotice(4));
    m_Client->Receive(Cat({U16(s2c_response_tong_red_packet_info), U32(5), U32(1001),
                           U32(1700000000), U16(10), U16(100)}));
    // The red packet does not mark the merged list as changed, so the dot on tab 4 comes from the
    // packet itself.
    EXPECT_FALSE(Tong()._isChatMsgsChange);
    EXPECT_TRUE(Tong().IsShowTabNotice(4));
    EXPECT_FALSE(Tong().IsShowTabNotice(2));
    EXPECT_FALSE(Tong().IsShowTabNotice(3));
    EXPECT_TRUE(Tong().IsShowNotice());
    Tong().ResetTongRedPacket();
    EXPECT_FALSE(Tong().IsShowNotice());
    // An empty room list sets the change mark, which lights tab 4 by itself now that the packet
    // has been reset.
    m_Client->Receive(Rooms(1, {}));
    EXPECT_TRUE(Tong().IsShowTabNotice(4)) << "news in the merged list";
}

TEST_F(TongDataBattleTest, TheDonationDotFollowsItsRewardAndItsSwitch) {
    EXPECT_TRUE(Tong().IsShowDonateNotice());
    EXPECT_TRUE(Tong().IsShowNotice());
    // The reward is still there to claim; the switch alone hides its dot, and with it the one on
    // the guild button.
    Tong().ChangeDonateNotice(false);
    EXPECT_EQ(Events(EVENT_TYPE_N_OnChangeTongDonateNotice), 1);
    EXPECT_FALSE(Tong().IsShowDonateNotice());
    EXPECT_FALSE(Tong().IsShowNotice());
    Tong().ClearData();
    EXPECT_FALSE(Tong().IsShowDonateNotice()) << "the switch outlives a clear";
    // With the switch on again and the reward claimed there is still no dot, so it takes both the
    // switch and an open reward.
    Tong().ChangeDonateNotice(true);
    m_Data->m_Rebate.m_RebateCounts[TongData::kDonateRebateID] = 1;
    EXPECT_FALSE(Tong().IsShowDonateNotice()) << "the reward was claimed";
    // One waiting application is enough for the guild button, with the donation dot off.
    m_Data->m_Tong.m_TongApplyInfoList = {3001};
    EXPECT_TRUE(Tong().IsShowNotice()) << "a join application";
}

}  // namespace
