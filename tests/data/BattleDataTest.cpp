// The battle store over small tables and a valid game-server session on a scripted transport:
// the two prices and the four requests with their errors, the stage lists and the synergy hints,
// the match groups, the wait for the opponent and the result window on a manual clock, and the
// analytics of a finished battle.
#include "data/BattleData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/CameraManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/DataAnalytics.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UIMessageBox.h"

using namespace game;
using namespace zvtest;

namespace {

// The span borrows the characters and copies nothing, so the text must stay alive while it is
// read. The table literals do, and LoadTables keeps its built rows in a named string for the same
// reason.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The player id decides the side: cards and units of kClient belong to m_BattleCards, those of
// kRival to m_DestBattleCards.
constexpr uint32_t kClient = 42;
constexpr uint32_t kRival = 9001;

// Cards 1 to 4 are warriors (1), 5 and 6 knights (2), 7 a mech, 25 the card that counts for
// extra occupations (3); card 1 is the core of the warriors' group, card 5 of the knights'.
constexpr std::string_view kCards =
    "CardID\tOccupation\tIsPlayerCard\tActionSound\n"
    "1\t1\t1\tsound/card_1\n"
    "2\t1\t1\t\n"
    "3\t1\t1\t\n"
    "4\t1\t1\t\n"
    "5\t2\t1\t\n"
    "6\t2\t1\t\n"
    "7\t7\t1\t\n"
    "8\t1\t0\t\n"
    "25\t3\t1\t\n";

// Group 3 names card 1 again: the first row of a core counts.
constexpr std::string_view kGroups =
    "Id\tCardID\tNeedOccType\tNeedOccCount\tCardSkillIndex\tIcon\n"
    "1\t1\t1\t2\t1\ti_1\n"
    "2\t5\t2\t2\t2\ti_2\n"
    "3\t1\t2\t3\t3\ti_3\n"
    "4\t6\t2\t0\t1\ti_4\n";

// The numbers behind both prices. A test changes single fields and calls LoadTables again. With
// the defaults a co-op refresh costs step for the first openCount times and rate2 after that, up
// to capCoop.
struct Settings {
    int32_t step = 10;
    int32_t cap1v1 = 50;
    int32_t capCoop = 200;
    int32_t capSelfPve = 40;
    int32_t openCount = 3;
    int32_t rate2 = 30;
    int32_t maxStage = 6;
    std::string slotPrices = "10|20|30";
    // The ready frames without and with a scene buff.
    int32_t ready = 48;
    int32_t buffReady = 64;
};

// Builds the ConfigSetting table as tab-separated text, one row per setting under the id the store
// looks up. Row 6 carries its list in the values column with a value of 0. The other rows leave
// that column empty but still write its tab, so each row has as many columns as the header.
std::string SettingRows(const Settings& s) {
    auto row = [](int key, int32_t value, const std::string& values = "") {
        return std::to_string(key) + "\t" + std::to_string(value) + "\t" + values + "\n";
    };
    return "Id\tvalue\tvalues\n" + row(6, 0, s.slotPrices) + row(7, s.step) + row(8, s.cap1v1) +
           row(9, s.capCoop) + row(14, s.maxStage) + row(15, s.ready) + row(30, s.openCount) +
           row(31, s.rate2) + row(43, s.capSelfPve) + row(76, s.buffReady);
}

// The battle store of a data manager, over the tables above, on a session; the client player is
// kClient.
class BattleDataTest : public StoreMsgTest {
protected:
    // The waittimeout text must stay the same as the one Boxes() searches for in the log,
    // otherwise the timer tests count no boxes.
    ConfigManager::TextMap UITexts() const override {
        return {{"waittimeout", "等待超时"}, {"okBtn", "OK"}};
    }
    // The base fixture runs first because the config, the world and the recorder used here come
    // from it. The callback copies the two event arguments at the moment of the event, so each
    // guide keeps its own pair even when several hints follow one another.
    void SetUp() override {
        StoreMsgTest::SetUp();
        LoadTables(Settings{});
        // Each error id has a text of its own, so a notice tells which rule refused a request.
        m_Config->m_Languages[LAN_TYPE::Error] = {{"1", "error 1"},
                                                  {"8", "error 8"},
                                                  {"9", "error 9"},
                                                  {"10", "error 10"},
                                                  {"14", "error 14"}};
        m_World->m_ClientPlayerID = kClient;
        m_World->m_ClientMapID = 101;
        m_Guides = {};
        m_Recorder->m_OnEvent = [this](int32_t evt) {
            if (evt == EVENT_TYPE_W_BattleShowGuide) {
                const EventManager& bus = EventManager::Inst();
                m_Guides.push_back({bus.m_Arg1, bus.m_Arg2});
            }
        };
    }
    // Puts a new ConfigExport in place of the old one, so tables a test loaded on top are gone
    // afterwards and must be loaded after this call. A failing assert leaves this helper but not
    // the calling test, which goes on with the tables loaded so far.
    void LoadTables(const Settings& settings) {
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& c = *m_Config->m_Configs;
        ASSERT_TRUE(c.LoadCardSetting("CardSetting.bytes", Text(kCards)));
        ASSERT_TRUE(c.LoadCardGroup("CardGroup.bytes", Text(kGroups)));
        const std::string rows = SettingRows(settings);
        ASSERT_TRUE(c.LoadConfigSetting("ConfigSetting.bytes", Text(rows)));
    }
    BattleData& B() { return m_Data->m_Battle; }
    // The deck in use holds these cards.
    void Deck(std::vector<int32_t> cards) {
        // The array counts its groups from 0 while m_UseBattleCardGroup names them from 1, so
        // entry 0 is group 1. The fill clears slots left from a longer deck. The copy does not
        // check the size: pass no more cards than the deck has slots, ten going by the InitCards
        // report below.
        auto& deck = m_Data->m_Card.m_BattleCardGroups[0].m_CardIDs;
        deck.fill(0);
        std::copy(cards.begin(), cards.end(), deck.begin());
        m_Data->m_Card.m_UseBattleCardGroup = 1;
    }
    // UpdateBattleCard finds the side of a star change through the unit's employer, so a test of
    // it needs such a unit first. An employer of 0 stands for a unit without a player.
    Npc* Unit(uint32_t id, uint32_t employer) {
        Npc* npc = m_World->NewNpc(id);
        npc->m_Employer = employer;
        return npc;
    }
    std::vector<uint16_t> Sent() { return m_Client->SentIds(); }

    // One battle guide event: the kind is its first argument, the occupation its second. The kinds
    // met below are 1 for a core alone, 2 for a core among three of its occupation, 3 for two
    // without their core and 4 for five with a core at star 4.
    struct Guide {
        int32_t kind;
        int32_t occupation;
        bool operator==(const Guide&) const = default;
    };
    std::vector<Guide> m_Guides;
};

// The price adds up what each refresh so far contributes and is then cut at the cap. In a player
// match 3 refreshes give 3 * 10 = 30, and 7 give 70, cut to 50. In co-op 5 give 3 * 10 + 2 * 30 =
// 90, cut to 80 where the cap is lowered. The self PVE kind has its own cap of 40.
TEST_F(BattleDataTest, TheRefreshPriceGrowsByItsStepUpToTheCapOfTheBattleKind) {
    struct Case {
        int32_t matchType;
        int32_t refreshes;
        Settings settings;
        int32_t price;
    };
    Settings lowCoopCap;
    lowCoopCap.capCoop = 80;
    const Case cases[] = {
        {BattleData::smrtMatchPlayer, 0, {}, 0},
        {BattleData::smrtMatchPlayer, 3, {}, 30},
        {BattleData::smrtMatchPlayer, 7, {}, 50},
        // Co-op: three refreshes at 10, the next two at 30.
        {BattleData::smrtMatchCooperate, 5, {}, 90},
        {BattleData::smrtActivityLoopBoss2, 2, {}, 20},
        {BattleData::smrtMatchCooperate, 5, lowCoopCap, 80},
        {BattleData::smrtSelfPVE, 7, {}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.matchType) + " after " + std::to_string(c.refreshes));
        // The cap is part of the case, so the tables are rebuilt before the price is read.
        LoadTables(c.settings);
        B().m_MatchType = c.matchType;
        B().m_RefreshCount = c.refreshes;
        EXPECT_EQ(B().GetRefreshCostMoney(), c.price);
    }
}

// The number of slots already held is the index into the price list, counted from 0: with 10|20|30
// a count of 1 costs 20, and a count of 5, past the end, takes the last entry, 30. Two buffs of id
// 4 halve twice, 100 to 50 to 25. Halving is integer division, so 15 becomes 7.
TEST_F(BattleDataTest, TheSlotPriceComesFromItsListAndEachBuffFourHalvesIt) {
    struct Case {
        std::string prices;
        int32_t count;
        int32_t buff1;
        int32_t buff2;
        int32_t price;
    };
    const Case cases[] = {
        {"10|20|30", 1, 0, 0, 20},
        {"10|20|30", 5, 0, 0, 30},
        {"100", 0, 4, 4, 25},
        {"100", 0, 4, 0, 50},
        {"100", 0, 0, 4, 50},
        {"100", 0, 3, 0, 100},
        {"15", 0, 4, 0, 7},
        // At the maximum the price reads 0.
        {"100", 6, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prices + " at " + std::to_string(c.count));
        Settings s;
        s.slotPrices = c.prices;
        LoadTables(s);
        // All three fields are written for each case, so neither a count nor a buff of the
        // previous row reaches the next price.
        B().m_BattleCardCount = c.count;
        B().m_SceneBuffID1 = c.buff1;
        B().m_SceneBuffID2 = c.buff2;
        EXPECT_EQ(B().GetAddCountCostMoney(), c.price);
    }
}

// Each case sets up the store, makes one request and compares both the sent ids and the notices.
// Checking both shows that a refused request sends nothing and that an accepted one shows no
// error.
TEST_F(BattleDataTest, ARequestGoesOutOnlyWhenItsRulePassesAndOtherwiseShowsItsError) {
    // An empty list is an expectation too: nothing sent, or no notice shown.
    struct Case {
        const char* name;
        std::function<void(BattleData&)> setUp;
        std::function<void(BattleData&)> request;
        std::vector<uint16_t> sent;
        std::vector<std::string> notices;
    };
    auto slots = [](BattleData& b) { b.AddBattleCardCount(); };
    auto refresh = [](BattleData& b) { b.RefreshHandCards(); };
    // The index is captured by value because the returned function runs long after this call has
    // ended. Hand slots count from 1, so with three cards 1 to 3 are valid and 0 and 4 are
    // refused.
    auto play = [](int32_t index) { return [index](BattleData& b) { b.AddCardInStage(index); }; };
    // Two slots, both taken by cards 2 and 3.
    auto full = [](BattleData& b) {
        // With two slots and two cards standing, a further card passes only by one of the
        // exceptions in the cases below: a mech, a card that already stands there, or a card
        // without a table row.
        b.m_BattleCardCount = 2;
        b.m_BattleCards = {{2, 1, 1}, {3, 2, 0}};
    };
    const Case cases[] = {
        {"slot at the maximum",
         [](BattleData& b) { b.m_BattleCardCount = 6; },
         slots,
         {},
         {"error 9"}},
        {"slot too dear",
         [](BattleData& b) { b.m_BattleMoney = 19, b.m_BattleCardCount = 1; },
         slots,
         {},
         {"error 10"}},
        {"slot",
         [](BattleData& b) { b.m_BattleMoney = 20, b.m_BattleCardCount = 1; },
         slots,
         {c2s_add_battle_card_count_request},
         {}},
        {"free first refresh", [](BattleData&) {}, refresh, {c2s_refresh_hand_cards_request}, {}},
        {"refresh too dear",
         [](BattleData& b) { b.m_RefreshCount = 2, b.m_BattleMoney = 19; },
         refresh,
         {},
         {"error 8"}},
        {"slot 0",
         [](BattleData& b) {
             b.m_HandCards = {1, 2, 3};
         },
         play(0),
         {},
         {"error 1"}},
        {"slot 4",
         [](BattleData& b) {
             b.m_HandCards = {1, 2, 3};
         },
         play(4),
         {},
         {"error 1"}},
        {"empty slot",
         [](BattleData& b) {
             b.m_HandCards = {1, 0, 3};
         },
         play(2),
         {},
         {"error 1"}},
        {"free stage slot",
         [](BattleData& b) {
             b.m_HandCards = {1, 2, 3}, b.m_BattleCardCount = 1;
         },
         play(1),
         {c2s_add_card_in_stage_request},
         {}},
        {"full stage",
         [full](BattleData& b) {
             full(b);
             b.m_HandCards = {4, 0, 0};
         },
         play(1),
         {},
         {"error 14"}},
        {"a mech on a full stage",
         [full](BattleData& b) {
             full(b);
             b.m_HandCards = {4, 7, 0};
         },
         play(2),
         {c2s_add_card_in_stage_request},
         {}},
        // Card 3 stands at star 0: on the stage all the same.
        {"a card on a full stage",
         [full](BattleData& b) {
             full(b);
             b.m_HandCards = {4, 0, 3};
         },
         play(3),
         {c2s_add_card_in_stage_request},
         {}},
        {"a card without a row on a full stage",
         [full](BattleData& b) {
             full(b);
             b.m_HandCards = {99, 0, 0};
         },
         play(1),
         {c2s_add_card_in_stage_request},
         {}},
    };
    // The money limits are exact. A slot at count 1 costs 20, so 19 is refused and 20 is enough. A
    // refresh after two costs 2 * 10 = 20, so 19 is refused there as well, while the first refresh
    // costs 0 and needs no money.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        B().ClearData();
        // ClearData zeroes the stage entries but leaves them in the list, so the list is emptied
        // as well. Without this a case would start with entries of the one before.
        B().m_BattleCards.clear();
        Conn().m_Sent.clear();
        Notices().clear();
        c.setUp(B());
        c.request(B());
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Notices(), c.notices);
    }
}

// Covers the body of a sent request and what happens to a request made without a valid session.
TEST_F(BattleDataTest, APlayedCardGoesWithItsHandSlotAndAParkedRequestWaitsForTheSession) {
    B().m_HandCards = {4, 5, 6};
    B().m_BattleCardCount = 1;
    B().AddCardInStage(2);
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    // The first six bytes are skipped as the message head. The body is the hand slot as the player
    // counts it, 2, followed by the card found there, 5.
    EXPECT_EQ(Bytes(Conn().m_Sent[0].begin() + 6, Conn().m_Sent[0].end()), (Bytes{2, 5}));

    // With the session state invalid the sell request is not written to the connection. Its id is
    // kept in m_CacheProtoID instead, which the last check reads.
    m_Client->m_SocketConnectState = State::Invalid;
    B().SellBattleCard(5);
    EXPECT_EQ(Conn().m_Sent.size(), 1u) << "nothing goes out without a session";
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, c2s_sell_battle_card_request);
}

// The arguments of AddBattleCard are card, player, unit and star. Clearing and removing differ:
// ClearData zeroes entries in place for the next cards to fill, while RemoveBattleCard takes a
// found entry out of the list.
TEST_F(BattleDataTest, StageCardsReuseFreeEntriesAndRemovalsKeepTheCoreListHonest) {
    B().AddBattleCard(1, kClient, 0x40000001, 1);
    B().AddBattleCard(2, kClient, 0x40000002, 1);
    B().AddBattleCard(3, kRival, 0x40000003, 1);
    // Card 3 is a warrior too but stands on the rival's side, so the occupation count stays at 2.
    // Card 2 counts as a warrior without being a core.
    EXPECT_EQ(B().m_CoreIDs, std::vector<int32_t>{1});
    EXPECT_EQ(B().m_OccCounts.at(1), 2);

    B().ClearData();
    ASSERT_EQ(B().m_BattleCards.size(), 2u) << "the entries stay, zeroed";
    EXPECT_EQ(B().m_BattleCards[1], BattleData::BattleCardInfo{});
    // Card 5 takes the first zeroed entry and the list stays at two. The rival's list, which held
    // card 3 before the clear, reuses its single entry for card 6 in the same way.
    B().AddBattleCard(5, kClient, 0x40000005, 1);
    B().AddBattleCard(6, kRival, 0x40000006, 2);
    EXPECT_EQ(B().m_BattleCards.size(), 2u);
    EXPECT_EQ(B().m_BattleCards[0], (BattleData::BattleCardInfo{5, 0x40000005, 1}));
    EXPECT_EQ(B().m_DestBattleCards.size(), 1u);
    EXPECT_EQ(B().m_DestBattleCards[0], (BattleData::BattleCardInfo{6, 0x40000006, 2}));

    // The core list loses the card even when no stage entry has it.
    B().m_CoreIDs = {1, 5};
    // Card 1 has no stage entry at this point, so the size stays 2, yet its id must still leave
    // the core list. A core left behind would keep feeding the hints that read this list.
    B().RemoveBattleCard(kClient, 1);
    EXPECT_EQ(B().m_CoreIDs, std::vector<int32_t>{5});
    EXPECT_EQ(B().m_BattleCards.size(), 2u);
    B().RemoveBattleCard(kClient, 5);
    EXPECT_EQ(B().m_BattleCards.size(), 1u) << "a found entry leaves the list";
    B().RemoveBattleCard(kRival, 6);
    EXPECT_TRUE(B().m_DestBattleCards.empty());
}

// The arguments of UpdateBattleCard are card, unit and star. The side comes from the unit's
// employer, and the two sides treat an unheld card differently: the own stage ignores it, the
// rival's stage takes it in.
TEST_F(BattleDataTest, AUnitsStarLevelReachesOnlyTheStageOfItsEmployer) {
    B().AddBattleCard(2, kClient, 0x40000002, 1);
    Unit(0x40000002, kClient);
    Unit(0x40000009, 0);
    Unit(0x40000007, kRival);
    Unit(0x4000000a, kRival);
    const auto before = B().m_BattleCards;

    // Three updates that must change nothing: the first unit does not exist, the second has
    // employer 0, and card 8 has IsPlayerCard 0 although its unit belongs to the rival.
    B().UpdateBattleCard(2, 0x40000077, 3);
    B().UpdateBattleCard(2, 0x40000009, 3);
    B().UpdateBattleCard(8, 0x40000007, 3);
    EXPECT_EQ(B().m_BattleCards, before) << "an unknown unit, no employer, no player card";
    EXPECT_TRUE(B().m_DestBattleCards.empty());

    B().UpdateBattleCard(2, 0x40000002, 3);
    EXPECT_EQ(B().m_BattleCards[0].m_StarLevel, 3);
    B().UpdateBattleCard(3, 0x40000002, 2);
    EXPECT_EQ(B().m_BattleCards.size(), 1u) << "the own stage takes no card it does not hold";

    // The first call adds card 3 to the rival's stage. The second finds the same card and unit and
    // raises the star to 2 instead of adding a second entry.
    B().UpdateBattleCard(3, 0x40000007, 1);
    B().UpdateBattleCard(3, 0x40000007, 2);
    B().UpdateBattleCard(4, 0x4000000a, 1);
    EXPECT_EQ(B().m_DestBattleCards,
              (std::vector<BattleData::BattleCardInfo>{{3, 0x40000007, 2}, {4, 0x4000000a, 1}}));
}

// A group takes the cards of the deck that share the core's occupation, in the order of the deck,
// so 3, 1, 2 and not 1, 2, 3. The groups themselves come as core 1, then core 5, although the deck
// holds 5 first. The mech 7 falls into no group, and knight 6 gets none from its row with a
// NeedOccCount of 0.
TEST_F(BattleDataTest, TheDecksMatchGroupsHoldTheCoresOccupationInDeckOrder) {
    B().m_MatchType = BattleData::smrtMatchPlayer;
    Deck({3, 5, 1, 6, 2, 7});
    B().GenerateAllMatchGroups();
    ASSERT_EQ(B().m_AllMatchGroupCards.Size(), 2u);
    EXPECT_EQ(B().m_AllMatchGroupCards.At(0).first, 1);
    EXPECT_EQ(B().m_AllMatchGroupCards.At(0).second, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(B().m_AllMatchGroupCards.At(1).first, 5);
    EXPECT_EQ(B().m_AllMatchGroupCards.At(1).second, (std::vector<int32_t>{5, 6}));

    // The groups of the player match are still there, so an empty result proves that they were
    // cleared and not merely left unbuilt.
    B().m_MatchType = BattleData::smrtMatchCooperateDummy;
    B().GenerateAllMatchGroups();
    EXPECT_TRUE(B().m_AllMatchGroupCards.Empty()) << "a co-op battle stops after the clear";
    B().m_MatchType = BattleData::smrtArenaBattle;
    B().GenerateAllMatchGroups();
    EXPECT_TRUE(B().m_AllMatchGroupCards.Empty()) << "no arena card is picked yet";
}

// The picked cards 7, 5, 1, 2 become 7, 5, 1, 6. Of the two replacements for card 2, the first, 5,
// is already among the picked cards, and the result holds the second, 6. That leaves 1 alone in
// the warriors' group and puts 5 and 6 in the knights'.
TEST_F(BattleDataTest, ArenaMatchGroupsReadTheArenaCardsWithALockedCardReplaced) {
    // Card 2 opens in season 2; this is season 1, so the knight 6 stands in for it.
    ASSERT_TRUE(m_Config->m_Configs->LoadSeasonUnlockCard(
        "SeasonUnlockCard.bytes",
        Text("CardID\tUnlockSeasonIndex\tReplaceCard1\tReplaceCard2\n2\t2\t5\t6\n")));
    m_World->m_SeasonIndex = 1;
    // The deck holds warriors the arena list lacks. If the groups were read from the deck, cards 3
    // and 4 would show up in the result.
    Deck({3, 4});
    auto& arena = m_Data->m_Activity.m_ArenaUseCardIDs;
    arena.fill(0);
    arena[0] = 7;
    arena[1] = 5;
    arena[2] = 1;
    arena[3] = 2;
    for (int32_t matchType : {BattleData::smrtArenaBattle, BattleData::smrtArenaBattleDummy}) {
        SCOPED_TRACE(matchType);
        B().m_MatchType = matchType;
        B().GenerateAllMatchGroups();
        ASSERT_EQ(B().m_AllMatchGroupCards.Size(), 2u);
        EXPECT_EQ(B().m_AllMatchGroupCards.At(0).first, 1);
        EXPECT_EQ(B().m_AllMatchGroupCards.At(0).second, (std::vector<int32_t>{1}))
            << "not the deck's warriors, nor the locked card";
        EXPECT_EQ(B().m_AllMatchGroupCards.At(1).first, 5);
        EXPECT_EQ(B().m_AllMatchGroupCards.At(1).second, (std::vector<int32_t>{5, 6}));
    }
}

// The loop battle picks its list by the day of the event and an index within that day. The rune
// battle takes the drawn list if that has a row and otherwise the server's.
TEST_F(BattleDataTest, LoopAndRuneMatchGroupsReadTheirListOfTheDayWithALockedCardReplaced) {
    // The rotating event 1 lists 101 (1 3) and 102 (7 5 1 2) on day 1 and 201 (7 5 1 2) on day 2;
    // the rune lists are 1 (1 3) and 2 (7 5 1 2). Card 2 opens in season 2 and this is season 1,
    // so the knight 6 stands in for it. The deck (3 4) holds no core: a group from it would be
    // empty.
    ConfigExport& t = *m_Config->m_Configs;
    ASSERT_TRUE(t.LoadSeasonUnlockCard(
        "SeasonUnlockCard.bytes",
        Text("CardID\tUnlockSeasonIndex\tReplaceCard1\tReplaceCard2\n2\t2\t5\t6\n")));
    ASSERT_TRUE(t.LoadLoopCardGroupSetting(
        "LoopCardGroupSetting.bytes",
        Text("GroupID\tRecurActivityIndex\tRecurActivityDay\tGroupIndex\tCardID1\tCardID2\tCardID3"
             "\tCardID4\n"
             "101\t1\t1\t1\t1\t3\t0\t0\n102\t1\t1\t2\t7\t5\t1\t2\n201\t1\t2\t1\t7\t5\t1\t2\n")));
    ASSERT_TRUE(t.LoadActivityCardGroupSetting(
        "ActivityCardGroupSetting.bytes",
        Text("GroupID\tCardID1\tCardID2\tCardID3\tCardID4\n1\t1\t3\t0\t0\n2\t7\t5\t1\t2\n")));
    ASSERT_TRUE(m_Config->ParseMultKeySetting());
    constexpr int32_t kNow = 1700000000;
    m_World->m_CurTime = kNow;
    m_World->m_SeasonIndex = 1;
    m_World->m_RecurActivityIndex = 1;
    Deck({3, 4});

    using Groups = std::vector<std::pair<int32_t, std::vector<int32_t>>>;
    // The list 7 5 1 2 with card 2 replaced by 6 gives these two groups. The list 1 3 needs no
    // replacement and gives the warriors alone, so the result tells which list was read.
    const Groups replaced = {{1, {1}}, {5, {5, 6}}};
    const Groups warriors = {{1, {1, 3}}};
    struct Case {
        const char* name;
        int32_t matchType;
        // The day is set through the finish time. Day 1 puts the finish 15 days less an hour
        // ahead, day 3 puts it 13 days less an hour ahead.
        int32_t loopDay;  // the rotating event's day
        // Counts from 0 while GroupIndex in the table counts from 1, so index 1 on day 1 is list
        // 102.
        int32_t loopIndex;
        // A drawn id of 0 means none. The case with 2 drawn and 1 from the server gives list 2, so
        // the drawn one goes first. With 5 drawn, which has no row, the server's list 2 is used.
        int32_t runeDrawn;
        int32_t runeServer;
        Groups groups;
    };
    const Case cases[] = {
        {"loop, the day's second list", BattleData::smrtActivityLoopBattle, 1, 1, 0, 0, replaced},
        {"loop dummy, the day's first list", BattleData::smrtActivityLoopBattleDummy, 1, 0, 0, 0,
         warriors},
        {"loop on day 2", BattleData::smrtActivityLoopBattle, 2, 0, 0, 0, replaced},
        {"loop on a day without lists", BattleData::smrtActivityLoopBattle, 3, 0, 0, 0, {}},
        {"rune, the drawn list", BattleData::smrtSelfPVE, 1, 0, 2, 1, replaced},
        {"rune, the server's list", BattleData::smrtSelfPVE, 1, 0, 0, 1, warriors},
        {"rune, a drawn list without a row", BattleData::smrtSelfPVE, 1, 0, 5, 2, replaced},
        {"rune without any list", BattleData::smrtSelfPVE, 1, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Day d of the event: it finishes 16 - d days from an hour ago.
        m_World->m_RecurActivityFinishTime = kNow + (16 - c.loopDay) * 86400 - 3600;
        m_Data->m_Activity.m_LoopCardGroupIndex = c.loopIndex;
        m_Data->m_Activity.m_RuneCardGroupID = c.runeDrawn;
        m_Data->m_Activity.m_ServerRuneCardGroupID = c.runeServer;
        B().m_MatchType = c.matchType;
        B().GenerateAllMatchGroups();
        Groups groups;
        // Copied into plain pairs so that one comparison covers the cores, their cards and the
        // order of both.
        for (const auto& [core, cards] : B().m_AllMatchGroupCards) {
            groups.emplace_back(core, cards);
        }
        EXPECT_EQ(groups, c.groups);
    }
}

// A hint depends on the stage as it is after the placed card has joined it. Placing 3 beside 1 and
// 2 makes three warriors with their core and gives kind 2, while placing 2 beside 1 makes two and
// gives none. Card 25 adds one to the count, so 1, 25 and 2 also reach three.
TEST_F(BattleDataTest, EachHintKindFollowsTheCardsOfItsOccupationOnTheStage) {
    struct Case {
        const char* name;
        // Cards already standing (at the given star) before the placed one.
        std::vector<BattleData::BattleCardInfo> stage;
        int32_t placed;
        std::vector<Guide> guides;
    };
    const Case cases[] = {
        {"the core alone", {}, 1, {{1, 1}}},
        {"the core with two more", {{2, 2, 1}, {3, 3, 1}}, 1, {{2, 1}}},
        {"a third beside the core", {{1, 1, 1}, {2, 2, 1}}, 3, {{2, 1}}},
        {"a second beside the core", {{1, 1, 1}}, 2, {}},
        {"two without the core", {{2, 2, 1}}, 3, {{3, 1}}},
        {"one without the core", {}, 2, {}},
        // Card 8, no player card, is a warrior all the same.
        {"the fifth beside a top-star core",
         {{1, 1, 4}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}},
         8,
         {{4, 1}}},
        {"the fifth beside a lower core", {{1, 1, 3}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}}, 8, {}},
        // Card 25 on the stage counts one more.
        {"a second beside the core and card 25", {{1, 1, 1}, {25, 25, 1}}, 2, {{2, 1}}},
        {"the knights' core beside a warrior", {{1, 1, 1}}, 5, {{1, 2}}},
    };
    Deck({1, 2, 3, 4, 5, 6});
    B().m_MatchType = BattleData::smrtMatchPlayer;
    // The groups are built once and shared by the cases; they follow from the deck and not from
    // the stage.
    B().GenerateAllMatchGroups();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Just the stage list is replaced, and no ClearData runs between the cases. The expected
        // hints therefore rest on the cards now standing and not on counts left over from the
        // previous case.
        B().m_BattleCards = c.stage;
        m_Guides.clear();
        B().AddBattleCard(c.placed, kClient, static_cast<uint32_t>(c.placed), 1);
        EXPECT_EQ(m_Guides, c.guides);
    }
}

// Both halves raise card 1 from star 3 to 4. Four warriors give no hint. With card 25 standing as
// well the count is 4 + 1 = 5 and kind 4 follows.
TEST_F(BattleDataTest, ARisingCoreHintsOnlyWithFiveOfItsOccupation) {
    Deck({1, 2, 3, 4});
    B().GenerateAllMatchGroups();
    // The unit must exist with the client as employer, otherwise the update is ignored and the
    // first half would pass without testing anything.
    Unit(1, kClient);
    B().m_BattleCards = {{1, 1, 3}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}};
    B().UpdateBattleCard(1, 1, 4);
    EXPECT_TRUE(m_Guides.empty()) << "four warriors";
    B().m_BattleCards = {{1, 1, 3}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}, {25, 25, 1}};
    B().UpdateBattleCard(1, 1, 4);
    EXPECT_EQ(m_Guides, (std::vector<Guide>{{4, 1}}));
    EXPECT_EQ(B().m_BattleCards[0].m_StarLevel, 4);
}

// The cores and counts are written by hand, so each check changes one condition. A card is
// recommended when it has a row, is not on the stage, and its occupation counts one or two with no
// other core's occupation ahead. Co-op turns the hint off.
TEST_F(BattleDataTest, AHandCardRecommendsItselfWhileItsGroupLeadsWithOneOrTwo) {
    // Core 1 counts two warriors; core 5 one knight.
    B().m_CoreIDs = {1, 5};
    B().m_OccCounts = {{1, 2}, {2, 1}};
    B().m_BattleCards = {{1, 1, 1}, {2, 2, 1}, {5, 5, 1}};
    EXPECT_TRUE(B().IsShowRecommendDesc(3));
    EXPECT_FALSE(B().IsShowRecommendDesc(2)) << "already on the stage";
    EXPECT_FALSE(B().IsShowRecommendDesc(99)) << "no card row";
    EXPECT_FALSE(B().IsShowRecommendDesc(6)) << "one knight, and the warriors lead with two";
    B().m_OccCounts = {{1, 2}, {2, 2}};
    EXPECT_TRUE(B().IsShowRecommendDesc(6)) << "a tie is enough";
    B().m_OccCounts = {{1, 2}, {2, 3}};
    EXPECT_FALSE(B().IsShowRecommendDesc(3)) << "the knights lead";
    EXPECT_FALSE(B().IsShowRecommendDesc(6)) << "three is past the hint";
    B().m_OccCounts = {{1, 2}};
    B().m_MatchType = BattleData::smrtMatchCooperate;
    EXPECT_FALSE(B().IsShowRecommendDesc(3)) << "co-op";

    // The answer comes from the player's own group list: group 3 is in it, group 1 is not.
    B().m_SelfGroupIDs = {3};
    EXPECT_TRUE(B().IsActiveGroup(1, 3));
    EXPECT_FALSE(B().IsActiveGroup(1, 1));
}

// Card 25 counts from star 1 on. Without card data, or at level 20, it adds one; from level 21 it
// adds two.
TEST_F(BattleDataTest, CardTwentyFiveCountsOnceOrTwiceByItsLevel) {
    EXPECT_EQ(B().GetOtherAddOccCount(), 0);
    B().m_BattleCards = {{25, 9, 0}};
    EXPECT_EQ(B().GetOtherAddOccCount(), 0) << "not standing yet";
    B().m_BattleCards = {{25, 9, 1}};
    EXPECT_EQ(B().GetOtherAddOccCount(), 1);
    m_Data->m_Card.UpdateCardInfo(25, 20, 0, 1);
    EXPECT_EQ(B().GetOtherAddOccCount(), 1);
    m_Data->m_Card.UpdateCardInfo(25, 21, 0, 1);
    EXPECT_EQ(B().GetOtherAddOccCount(), 2);
}

// The store's timers on a manual clock, in the maps of a battle.
class BattleTimerTest : public BattleDataTest {
protected:
    // The base SetUp makes a new ConfigExport, so the map list has to be loaded after it. The
    // camera manager is created here because ShowResultWnd acts on the camera animation.
    void SetUp() override {
        BattleDataTest::SetUp();
        ConfigExport& c = *m_Config->m_Configs;
        ASSERT_TRUE(c.LoadMapList("MapList.bytes", SourceFile("data/tables/MapList.bytes")));
        m_Camera = std::make_unique<CameraManager>();
    }
    // Runs against the order of SetUp: the camera and the world's scene go while the base fixture
    // still stands, and the base comes last.
    void TearDown() override {
        m_Camera.reset();
        m_World->UnInit();
        BattleDataTest::TearDown();
    }
    // A file that does not open gives empty bytes without an error of its own, so a wrong path
    // shows up in the caller.
    static Bytes SourceFile(const std::string& relative) {
        std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The map id is set by hand after the scene is made, as the store's behaviour depends on it. A
    // failed assert returns from here before that, and the test goes on with the old map id.
    void EnterMap(int32_t mapID) {
        const std::string file = "data/maps/Map_" + std::to_string(mapID) + "_Logic.bytes";
        ASSERT_NE(m_World->CreateSceneRaw(mapID, SourceFile(file)), nullptr);
        m_World->m_ClientMapID = mapID;
    }
    // The data manager's timers for that many seconds, in frames of a tenth of a second and a
    // little more.
    void Run(float seconds) {
        // Whole frames are run, so the time passed can exceed the time asked for by up to a frame.
        // Run(14.8f) makes 147 frames, about 14.85 seconds, still short of a limit of 15. Keep
        // that margin when changing the numbers.
        for (float t = 0; t < seconds; t += 0.101f) {
            m_Data->FrameLoop(0.101f);
        }
    }
    // Counts over the whole log, so tests compare with a count taken beforehand and not with 0 or
    // 1.
    int Boxes() const { return CountLines("message box: 等待超时"); }

    std::unique_ptr<CameraManager> m_Camera;
};

// State 0 starts a wait of 15000 milliseconds. When it runs out, both maps show the message box,
// but the request to go back to the city is sent from map 102 and not from 101.
TEST_F(BattleTimerTest, TheWaitForTheOpponentRunsOutOnceAndSendsTheLobbyRequestOnlyFromADungeon) {
    for (int32_t map : {102, 101}) {
        SCOPED_TRACE(map);
        EnterMap(map);
        Conn().m_Sent.clear();
        const int boxes = Boxes();
        B().UpdateBattleState(0, 1);
        EXPECT_EQ(B().m_WaitDestTime, 15000);
        Run(14.8f);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Boxes(), boxes);
        Run(1.0f);
        EXPECT_EQ(B().m_WaitDestTime, 0);
        EXPECT_EQ(Sent(), map == 102 ? std::vector<uint16_t>{c2s_player_back_city}
                                     : std::vector<uint16_t>{});
        EXPECT_EQ(Boxes(), boxes + 1);
        // Longer than a full wait, so a timer that had started again would show a second box here.
        Run(20.0f);
        EXPECT_EQ(Sent().size(), map == 102 ? 1u : 0u) << "once";
        EXPECT_EQ(Boxes(), boxes + 1);
    }
}

TEST_F(BattleTimerTest, TheOpponentArrivingInTimeStopsTheWait) {
    EnterMap(102);
    const int boxes = Boxes();
    B().UpdateBattleState(0, 1);
    Run(10.0f);
    // State 1 arrives after about 10 seconds and resets the wait to 0. The 20 seconds that follow
    // go well past the original limit, so neither box nor request may appear.
    B().UpdateBattleState(1, 1);
    EXPECT_EQ(B().m_WaitDestTime, 0);
    Run(20.0f);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Boxes(), boxes);
}

// In the lobby one frame is enough for the window. On a battle map it needs two seconds: 18 frames
// give about 1.82 and it is still closed, three more bring it to about 2.12 and it is open.
TEST_F(BattleTimerTest, TheResultWindowOpensAtOnceInTheLobbyAndTwoSecondsLaterInABattle) {
    m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
    B().ShowResultWnd();
    EXPECT_FALSE(m_Camera->GetCameraAnimation());
    Run(0.1f);
    EXPECT_TRUE(Shown(UI_WND::WT_BattleResult));
    // Closed again, otherwise the check that the window is not yet shown on the battle map would
    // fail on this one.
    m_UI->m_WndMgr->HidePanel(UI_WND::WT_BattleResult);

    m_World->m_ClientMapID = 101;
    // Switched on beforehand so that finding it off afterwards proves that ShowResultWnd did it.
    m_Camera->SetCameraAnimation(true);
    B().ShowResultWnd();
    EXPECT_FALSE(m_Camera->GetCameraAnimation()) << "the quit clip";
    Run(1.8f);
    EXPECT_FALSE(Shown(UI_WND::WT_BattleResult));
    Run(0.3f);
    EXPECT_TRUE(Shown(UI_WND::WT_BattleResult));
    EXPECT_EQ(B().m_ShowResultWndTime, 0.0f);
    EXPECT_EQ(m_UI->m_WndMgr->GetPanel(UI_WND::WT_BattleResult)->m_ShowParam1, 0);
}

// The analytics of a finished battle, with the analytics service as a fresh run has it.
class BattleAnalyticsTest : public BattleDataTest {
protected:
    // The services are single instances that outlive a test. The data path must point to the
    // temporary directory and old events must be gone before Init, which would otherwise start
    // from what earlier tests left.
    void SetUp() override {
        BattleDataTest::SetUp();
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
        platform::sdk::AnalyticsService::Instance().ResetRecorded();
        DataAnalytics::Ins().Init();
    }
    void TearDown() override {
        DataAnalytics::Ins().UnInit();
        platform::sdk::AnalyticsService::Instance().ResetRecorded();
        BattleDataTest::TearDown();
    }
    // Keeps the events whose name starts with finish_, in recorded order, so other events do not
    // shift the indices used below. The events are copied, and the result stays valid after a
    // reset.
    std::vector<platform::sdk::AnalyticsService::Event> Reports() const {
        std::vector<platform::sdk::AnalyticsService::Event> out;
        for (auto& e : platform::sdk::AnalyticsService::Instance().Events()) {
            if (e.m_Name.rfind("finish_", 0) == 0) {
                out.push_back(e);
            }
        }
        return out;
    }
    TempDir m_UserData;
};

// The client is the loser here, so a report that speaks of the own side has to read the Lose
// fields. The two sides differ in every value, which makes a mixed-up side visible.
TEST_F(BattleAnalyticsTest, EachFinishTypeReportsItsPropertiesAndTypeFiveNothing) {
    Deck({1, 2, 3});
    B().m_WinPlayerID = kRival;
    B().m_LosePlayerID = kClient;
    B().m_WinBattleCards = {5, 6, 0, 0, 0, 0};
    B().m_LoseBattleCards = {1, 2, 3, 0, 0, 0};
    B().m_WinKillBossCount = 2;
    B().m_LoseKillBossCount = 1;
    // Above the signed 32-bit maximum of 2147483647, so the reports must carry it as an unsigned
    // or wider number.
    B().m_WinTotalDamage = 4000000000u;
    B().m_LoseTotalDamage = 700;
    B().m_WinMaxDamageCardID = 5;
    B().m_LoseMaxDamageCardID = 1;
    B().m_WinMaxDamage = 900;
    B().m_LoseMaxDamage = 300;
    B().m_FinishRoundCount = 12;

    // Type 5 goes first, while no report exists, so the empty list shows that it sends nothing.
    B().m_FinishType = 5;
    B().ProcessDataAnalytics();
    EXPECT_TRUE(Reports().empty());

    // Type 1 has to come after type 2. The solo report sets TotalDamage, and its absence from the
    // co-op report that follows shows that properties are not carried over.
    for (uint8_t type : {0, 2, 1}) {
        B().m_FinishType = type;
        B().ProcessDataAnalytics();
    }
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].m_Name, "finish_battle");
    EXPECT_EQ(reports[0].m_Properties.at("InitCards"), "1,2,3,0,0,0,0,0,0,0");
    EXPECT_EQ(reports[0].m_Properties.at("UseCards"), "1,2,3,0,0,0") << "the loser's: mine";
    EXPECT_FALSE(reports[0].m_Properties.contains("KillBossCount"));

    EXPECT_EQ(reports[1].m_Name, "finish_pve");
    // The solo report takes the Win fields, 2 and 4000000000, even though the client is set as the
    // loser.
    EXPECT_EQ(reports[1].m_Properties.at("KillBossCount"), 2);
    EXPECT_EQ(reports[1].m_Properties.at("TotalDamage"), 4000000000u);

    EXPECT_EQ(reports[2].m_Name, "finish_cooperate");
    const auto& co = reports[2].m_Properties;
    EXPECT_EQ(co.at("DestUseCards"), "5,6,0,0,0,0");
    EXPECT_EQ(co.at("FinishRoundCount"), 12);
    EXPECT_EQ(co.at("CoKillBossCount"), "1,2") << "own first";
    EXPECT_EQ(co.at("CoTotalDamage"), "700,4000000000");
    EXPECT_EQ(co.at("CoMaxDamageCard"), "1,5");
    EXPECT_EQ(co.at("CoMaxDamage"), "300,900");
    EXPECT_FALSE(co.contains("TotalDamage")) << "each report clears the last one's";
}

}  // namespace
