// The reward store over small tables, a window side with its notices, a client player and a
// valid game-server session on a scripted transport: the sections of the reward sync, the
// getters, the claim and purchase rules with their refusals, the card choice, the co-op sweep,
// the guild pass, the advert flow through a scripted bridge and the timed offers.
#include "data/RebateData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/sdk/PublisherBridge.h"
#include "services/NuvoSDK.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using platform::sdk::PublisherBridge;
using zvtest::Bytes;
using zvtest::Cat;
using zvtest::U16;
using zvtest::U32;

namespace {

// Views the characters as bytes without copying, so the text must outlive the span. The tables
// here are string literals, which do.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Seconds east of UTC, eight hours. Day boundaries in these tests fall at local midnight, not at
// UTC midnight.
constexpr int32_t kZone = 28800;
// 2023-11-14 22:13:20 UTC, 2023-11-15 06:13:20 at the test's zone; that local day starts at
// 1,699,977,600.
constexpr int32_t kNow = 1700000000;
// kNow + 28,800 is 1,700,028,800; rounded down to a multiple of 86,400 it is 1,700,006,400, and
// taking the zone off again gives this value.
constexpr int32_t kToday = 1699977600;
// The player made in SetUp and the world's client player id both use this number, which is how
// GetClientPlayer finds the player.
constexpr uint32_t kRole = 42;

// 1: 100 cups once; 2: free, no limit, a card to choose; 3: once the package 5 was bought;
// 4: once, for 50 gold; 100: the gift box for an advert; 201: an advert reward of an offer;
// 11 and 12 (group 7): reward 12 needs 999 cups.
constexpr std::string_view kRebates =
    "RebateID\tGroup\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\tLimitCount\tCostType\t"
    "CostParam\tCostCount\tDesc\n"
    "1\t1\t201\t6\t0\t100\t1\t0\t0\t0\t0\n"
    "2\t1\t202\t0\t0\t0\t0\t0\t0\t0\t0\n"
    "3\t2\t201\t81\t5\t0\t1\t0\t0\t0\t0\n"
    "4\t3\t201\t0\t0\t0\t1\t2\t0\t50\t0\n"
    "100\t6\t201\t11\t0\t0\t0\t0\t0\t0\t7\n"
    "201\t8\t201\t11\t0\t0\t1\t0\t0\t0\t0\n"
    "11\t7\t201\t6\t0\t999\t1\t0\t0\t0\t0\n"
    "12\t7\t201\t6\t0\t999\t1\t0\t0\t0\t0\n";

// 202: choose a card of quality 2 among the owned; 203: any card; 301: contains package 11;
// 302: contains package 14, which contains itself.
constexpr std::string_view kPresents =
    "PresentID\tDropType1\tDropParam1\tDropCount1\tCanSelectAllCard\tSelectCardQuality\t"
    "SelectCardCount\n"
    "201\t2\t0\t100\t0\t0\t0\n"
    "202\t3\t0\t1\t0\t2\t1\n"
    "203\t3\t0\t1\t1\t0\t1\n"
    "301\t12\t11\t1\t0\t0\t0\n"
    "302\t12\t14\t1\t0\t0\t0\n";

// Package 10 holds package 11 through present 301, and 14 leads back to itself through present
// 302. Package 11 can be bought twice, 5 and 12 once, and a LimitCount of 0 sets no limit. Package
// 12 is the one bound to days.
constexpr std::string_view kRedeems =
    "RedeemID\tGroup\tPresentID\tLimitCount\tPrice\tOpenDay\tLastDay\tDesc\n"
    "5\t1\t201\t1\t6\t0\t0\t0\n"
    "10\t2\t301\t0\t30\t0\t0\t0\n"
    "11\t2\t201\t2\t6\t0\t0\t0\n"
    "12\t3\t0\t1\t6\t2\t3\t0\n"
    "14\t4\t302\t0\t6\t0\t0\t0\n";

// Cards 2 and 3 have the quality that present 202 asks for and card 1 does not. Card 9, used in a
// refusal below, has no row on purpose.
constexpr std::string_view kCards = "CardID\tQuality\n1\t1\n2\t2\n3\t2\n";

// 1 and 2: packages 11 and 5; 3: the advert reward 201.
constexpr std::string_view kTriggers =
    "TriggeID\tTriggerType\tTriggerTypeID\n1\t2\t11\n2\t2\t5\n3\t1\t201\n";

// Co-op plays a day 3, sweep from round 5, guild pass 200 exp a day.
constexpr std::string_view kSettings = "Id\tvalue\tvalues\n35\t3\t\n36\t5\t\n39\t200\t\n";

// Frames one section as its type byte, the 32-bit length of the payload and the payload. The
// length is what lets a reader step over a type it does not know.
Bytes Section(uint8_t type, const Bytes& payload) {
    return Cat({Bytes{type}, U32(static_cast<uint32_t>(payload.size())), payload});
}

// Builds the whole environment the reward store reaches into: tables, windows, world, network
// client and publisher bridge. The helpers Sent() and Notices() empty what they return, so each
// check sees only what happened since the previous one.
class RebateStoreTest : public ::testing::Test {
protected:
    // The order matters: globals are reset first, and the tables and texts are in place before the
    // windows and the data manager start. A failed ASSERT here ends the set-up, and the test body
    // is then not run.
    void SetUp() override {
        zvtest::ResetGlobals();
        // The clock is set by hand, so no real time passes. kNow is widened to 64 bits before the
        // multiplication, as its milliseconds do not fit in 32.
        platform::engine::Clock::Instance().UseManual(0, int64_t{kNow} * 1000, kZone);
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& t = *m_Config->m_Configs;
        ASSERT_TRUE(t.LoadRebateSetting("RebateSetting.bytes", Text(kRebates)));
        ASSERT_TRUE(t.LoadPresentSetting("PresentSetting.bytes", Text(kPresents)));
        ASSERT_TRUE(t.LoadRedeemSetting("RedeemSetting.bytes", Text(kRedeems)));
        ASSERT_TRUE(t.LoadCardSetting("CardSetting.bytes", Text(kCards)));
        ASSERT_TRUE(t.LoadSpecialTriggerSetting("SpecialTriggerSetting.bytes", Text(kTriggers)));
        ASSERT_TRUE(t.LoadConfigSetting("ConfigSetting.bytes", Text(kSettings)));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        auto& errors = m_Config->m_Languages[LAN_TYPE::Error];
        // Each error text repeats its own number, so a notice of "error 40" shows which message
        // the store chose.
        for (int n : {22, 40, 41, 44, 45, 46, 52, 53, 66, 67, 68, 81, 85, 203}) {
            errors[std::to_string(n)] = "error " + std::to_string(n);
        }
        // This text has a placeholder, so a check can also see the number filled in: a limit of 2
        // reads "limit 2".
        errors["42"] = "limit {0}";
        // Key 7 is the Desc of reward 100, the gift box paid for with an advert.
        m_Config->m_Languages[LAN_TYPE::RebateTB] = {{"7", "gift box"}};

        ASSERT_TRUE(m_UI.Init());
        ASSERT_TRUE(m_UI.GameInit());
        m_Data->Init();
        // The world keeps its own time beside the engine clock. Tests that need another moment
        // overwrite m_CurTime and leave the clock alone.
        m_World->m_CurTime = kNow;
        Player* player = m_World->NewPlayer(kRole);
        player->m_Level = 1;
        // 150 cups meet the 100 that reward 1 asks for and miss the 999 of group 7, so one player
        // serves both outcomes.
        player->m_Cup = 150;
        player->m_CreateTime = kNow;
        m_World->m_ClientPlayerID = kRole;
        ASSERT_TRUE(m_Client.Init());
        // An open session makes allowed requests go straight to the scripted connection, where
        // Sent() finds them.
        m_Client.Open(NetClient::SOCKET_STATE::ConnectSuccess);
        NuvoSDK::Init();
        // The recorder is made after the start-up steps and the log is emptied after it, so events
        // and log lines of the set-up do not enter the counts.
        m_Events = std::make_unique<zvtest::EventRecorder>();
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    // Takes things down in the reverse of the set-up order. Resetting m_Data is harmless even when
    // a test has already destroyed it, because resetting an empty unique_ptr does nothing.
    void TearDown() override {
        m_Events.reset();
        NuvoSDK::UnInit();
        m_Client.UnInit();
        m_World.reset();
        m_Data.reset();
        m_UI.UnInit();
        m_Config.reset();
        zvtest::ResetGlobals();
    }

    // Looks the store up through m_Data on every call, so it follows a replaced data manager. It
    // must not be called while m_Data is empty.
    RebateData& R() { return m_Data->m_Rebate; }
    Player& ClientPlayer() { return *m_World->GetClientPlayer(); }
    // Puts one zero byte before the joined sections and passes the full length, that byte
    // included, as the size of the sync.
    void Sync(std::initializer_list<Bytes> sections) {
        const Bytes body = Cat({Bytes{0}, Cat(sections)});
        ByteStream stream;
        stream.Assign(body);
        BinaryReader reader(stream);
        R().UpdateAllRebateData(reader, static_cast<int32_t>(body.size()));
    }
    // The requests sent so far, each as its id and then its body.
    std::vector<Bytes> Sent() {
        // Keeps the two id bytes, leaves out the next four and appends the body, the same shape
        // that Request() builds. Clearing the connection's record afterwards makes the next call
        // start from nothing.
        std::vector<Bytes> sent;
        for (const Bytes& b : m_Client.Conn().m_Sent) {
            Bytes request(b.begin(), b.begin() + 2);
            request.insert(request.end(), b.begin() + 6, b.end());
            sent.push_back(request);
        }
        m_Client.Conn().m_Sent.clear();
        return sent;
    }
    // Moves the error notices out of the notice panel, so a message is seen by one check only.
    std::vector<std::string> Notices() {
        auto* panel = dynamic_cast<UINotifyPanel*>(m_UI.m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel));
        std::vector<std::string> notices = panel->m_ErrorNotices;
        panel->m_ErrorNotices.clear();
        return notices;
    }

    std::unique_ptr<ConfigManager> m_Config;
    UIManager m_UI;
    std::unique_ptr<DataManager> m_Data = std::make_unique<DataManager>();
    std::unique_ptr<World> m_World = std::make_unique<World>();
    zvtest::TestClient m_Client;
    // Its m_Redeem switch decides whether purchases are offered at all; the purchase test turns it
    // off.
    zvtest::FixedSdkHost m_Host;
    std::unique_ptr<zvtest::EventRecorder> m_Events;
};

// The request as it goes out: id, then the body.
Bytes Request(uint16_t id, const Bytes& body = {}) {
    return Cat({U16(id), body});
}

// The cases below use action 1 when the video is asked for, 2 when it fails and 3 when it is
// finished or skipped by privilege. The finish flag is 1 only together with action 3.
Bytes AdLog(uint16_t rebateID, uint8_t vip, uint8_t finish, uint8_t action) {
    return Request(c2s_request_log_ad_action, Cat({U16(rebateID), Bytes{0, vip, finish, action}}));
}

// The parameter travels as 32 bits and the count as one byte, so a count above 255 cannot be
// expressed.
Bytes Claim(uint16_t rebateID, int32_t param, uint8_t count) {
    return Request(c2s_request_rebate_present,
                   Cat({U16(rebateID), U32(static_cast<uint32_t>(param)), Bytes{count}}));
}

// --- the sections of the reward sync -----------------------------------------------------------

struct SectionCase {
    // One sync to feed in and the checks to run after it. Both are functions, so the bytes are
    // built when the case runs, and each case starts from the values seeded in the test body
    // below.
    const char* name;
    std::function<Bytes()> sections;
    std::function<void(RebateData&, zvtest::EventRecorder&)> check;
};

const SectionCase kSectionCases[] = {
    {"OnlyGameCircleOverwritesItAndFiresOnce",
     [] {
         // Nine different single-byte values follow the two 16-bit ones, so a shifted read would
         // show: the first must land in byDailySignCount and the last in byDailyLikeCount.
         return Section(13, Cat({U16(4), U16(6), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}}));
     },
     [](RebateData& r, zvtest::EventRecorder& events) {
         EXPECT_EQ(events.Count(EVENT_TYPE_N_OnUpdateGameCircleData), 1);
         EXPECT_EQ(r.m_GameCircleData.wSignGetPresentDays, 4);
         EXPECT_EQ(r.m_GameCircleData.wSignDays, 6);
         EXPECT_EQ(r.m_GameCircleData.byDailySignCount, 1);
         EXPECT_EQ(r.m_GameCircleData.byDailyLikeCount, 9);
         // The seeded purchase, claim and card choice survive, because a sync replaces only the
         // parts whose sections it carries.
         EXPECT_EQ(r.GetRedeemCount(5), 1) << "maps untouched";
         EXPECT_EQ(r.GetRebateCount(1), 1);
         EXPECT_EQ(r.GetSelectCardID(202), 2);
     }},
    {"BoxesNamingSlotThreeOnlyKeepTheOthers",
     [] {
         // The 1 in the leading bytes is the number of entries. An entry is the unlock end time,
         // the box id, the slot and one more byte.
         return Section(14, Cat({Bytes{0, 1, 0, 0}, U32(0), U32(kNow + 60), U16(2), Bytes{3, 0}}));
     },
     [](RebateData& r, zvtest::EventRecorder& events) {
         EXPECT_EQ(events.Count(EVENT_TYPE_N_OnRefreshRandomBoxdata), 1);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(3)->wBoxID, 2);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(3)->uEndTimeForUnlock, uint32_t{kNow + 60});
         // Slot 1 keeps the box 7 and the time 99 seeded before the sync, and slot 4 stays empty:
         // slots that are not named are left as they were.
         EXPECT_EQ(r.GetRandomBoxDataByIndex(1)->wBoxID, 7);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(1)->uEndTimeForUnlock, 99u);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(4)->wBoxID, 0);
     }},
    {"ABoxInSlotFiveIsSkipped",
     [] {
         // The first entry names slot 5 and the second slot 2. All bytes of the bad entry must
         // still be consumed, or the second would be read from the wrong place.
         return Section(14, Cat({Bytes{0, 2, 0, 0}, U32(0), U32(5), U16(2), Bytes{5, 0}, U32(6),
                                 U16(3), Bytes{2, 0}}));
     },
     [](RebateData& r, zvtest::EventRecorder& events) {
         EXPECT_EQ(events.Count(EVENT_TYPE_N_OnRefreshRandomBoxdata), 1);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(1)->wBoxID, 7);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(2)->wBoxID, 3) << "the entry after it is read";
         EXPECT_EQ(r.m_RandomBoxList.size(), 4u);
         // Slots are numbered from 1, so both 0 and 5 give a null pointer and callers with an
         // unchecked index must test for it.
         EXPECT_EQ(r.GetRandomBoxDataByIndex(5), nullptr);
         EXPECT_EQ(r.GetRandomBoxDataByIndex(0), nullptr);
         EXPECT_EQ(zvtest::LogLines("rebate data: random box slot 5 is not one of 1 to 4; the "
                                    "entry is skipped"),
                   1);
     }},
    {"BaseDataWithoutClaimsEmptiesTheClaims",
     [] {
         // The 22 bytes of 0xee fill the stretch between the checked fields and the claim count.
         // If the reader passed over too few of them, the count would not come out as 0.
         return Section(4, Cat({Bytes{1, 3, 1}, U32(kNow + 100), Bytes{4, 5, 6, 2, 1},
                                Bytes(22, 0xee), U16(0)}));
     },
     [](RebateData& r, zvtest::EventRecorder&) {
         // A claim count of 0 is a real answer, not a lack of data: the claim seeded for reward 1
         // is gone.
         EXPECT_TRUE(r.m_RebateCounts.empty());
         EXPECT_EQ(r.m_BattleFinishState, 1);
         EXPECT_EQ(r.m_LoseCup, 3);
         EXPECT_TRUE(r.m_HaveFreeADPrivilege);
         EXPECT_EQ(r.m_MonthlyCardEndTime, kNow + 100);
         EXPECT_TRUE(r.HaveMonthlyCard());
         EXPECT_EQ(r.m_SpecialRandomCardIDs, (std::array<int32_t, 3>{4, 5, 6}));
         EXPECT_EQ(r.m_DailyBenefitCount, 2);
         EXPECT_EQ(r.m_DailyBenefitCount2, 1);
     }},
    {"AnUnknownSectionBetweenKnownOnesIsPassedOver",
     [] {
         // Type 99 lies in the middle on purpose. The section after it is read correctly only if
         // the reader moves on by the stated length of three bytes.
         return Cat({Section(2, Cat({U16(1), U16(11), Bytes{2}})), Section(99, Bytes{1, 2, 3}),
                     Section(8, Bytes{1, 5, 7, 0})});
     },
     [](RebateData& r, zvtest::EventRecorder&) {
         // The seeded package 5 is gone as well: the new counts replace the map and are not merged
         // into it.
         EXPECT_EQ(r.m_RedeemCounts, (std::map<int32_t, int32_t>{{11, 2}}));
         EXPECT_EQ(r.GetDayLimitCount(dlcCooperateDayMaxRound), 7);
         EXPECT_EQ(r.m_DayLimitCounts.size(), 1u);
     }},
    {"ACountPastItsSectionFailsThatSection",
     [] {
         // The section announces three entries but holds the bytes of one. Nothing of it is
         // applied, so the old map stays whole instead of being left half filled.
         return Section(2, Cat({U16(3), U16(11), Bytes{2}}));
     },
     [](RebateData& r, zvtest::EventRecorder&) {
         EXPECT_EQ(r.m_RedeemCounts, (std::map<int32_t, int32_t>{{5, 1}})) << "kept";
     }},
    {"PassesAndOffersReplaceTheirsAndTheOffersAreListed",
     [] {
         // The pass entry carries its group, the bought flag, the experience, a time and four
         // masks. The masks get 1 to 4 so that a swap between them would be noticed. The second
         // section lists two offers, each with an end time.
         return Cat(
             {Section(
                  5, Cat({Bytes{1, 3, 1}, U32(30), U32(kNow + 9), U32(1), U32(2), U32(3), U32(4)})),
              Section(12, Cat({Bytes{2}, U16(1), U32(kNow + 1000), U16(2), U32(kNow + 2000)}))});
     },
     [](RebateData& r, zvtest::EventRecorder&) {
         // The seeded pass of group 9 must be gone, which leaves the one from the sync.
         ASSERT_EQ(r.m_PassportInfos.size(), 1u);
         const RebateData::PassportInfo& pass = r.m_PassportInfos.at(3);
         EXPECT_EQ(pass.group, 3);
         EXPECT_TRUE(pass.isBuy);
         EXPECT_EQ(pass.exp, 30);
         EXPECT_EQ(pass.normalPresentMask, 1u);
         EXPECT_EQ(pass.specialPresentMask, 2u);
         EXPECT_EQ(pass.normalPresentMask2, 3u);
         EXPECT_EQ(pass.specialPresentMask2, 4u);
         // Both offers are still running, but offer 2 sells package 5, whose seeded single
         // purchase reaches its limit of 1. The sync rebuilds the shown list itself; no separate
         // refresh is called here.
         EXPECT_EQ(r.m_ShowSpecialTrigger, (std::vector<int32_t>{1}))
             << "package 5 is bought up: offer 2 is not live";
     }},
};

class RebateSectionTest : public RebateStoreTest,
                          public ::testing::WithParamInterface<SectionCase> {};

// Seeds one value in each store a section could touch, so every case can tell replaced data from
// data left alone.
TEST_P(RebateSectionTest, ReplacesWhatItsSectionsHold) {
    R().m_RedeemCounts[5] = 1;
    R().m_RebateCounts[1] = 1;
    R().m_SelectCardIDs[202] = 2;
    R().m_PassportInfos[9].group = 9;
    R().GetRandomBoxDataByIndex(1)->wBoxID = 7;
    R().GetRandomBoxDataByIndex(1)->uEndTimeForUnlock = 99;
    // Drops events raised so far; the counts in the cases then belong to the sync alone.
    m_Events->m_Events.clear();
    Sync({GetParam().sections()});
    GetParam().check(R(), *m_Events);
}

INSTANTIATE_TEST_SUITE_P(Sections, RebateSectionTest, ::testing::ValuesIn(kSectionCases),
                         zvtest::CaseName{});

TEST_F(RebateStoreTest, AOneSlotUpdateNamesItsSlotAndSkipsOneOutsideTheFour) {
    // Returns the reader's own verdict, so the calls below can tell a skipped slot from a body
    // that was too short.
    const auto update = [&](const Bytes& body) {
        ByteStream stream;
        stream.Assign(body);
        BinaryReader reader(stream);
        return R().UpdateOneRandomBoxData(reader);
    };
    int32_t slotAtEvent = 0;
    // Takes the event's argument while the event is being raised, since the manager's shared field
    // may hold something else later.
    m_Events->m_OnEvent = [&](int32_t) { slotAtEvent = EventManager::Inst().m_Arg1; };
    // Here the slot comes last, after the box id and the end time, unlike a full box section,
    // where the end time leads.
    EXPECT_TRUE(update(Cat({U16(6), U32(kNow + 5), Bytes{2}})));
    EXPECT_EQ(R().GetRandomBoxDataByIndex(2)->wBoxID, 6);
    EXPECT_EQ(R().GetRandomBoxDataByIndex(2)->uEndTimeForUnlock, uint32_t{kNow + 5});
    EXPECT_EQ(slotAtEvent, 2);
    // Slot 9 does not exist, yet the answer is true because the body was complete. False is kept
    // for a body that ends early.
    EXPECT_TRUE(update(Cat({U16(7), U32(1), Bytes{9}})));
    EXPECT_FALSE(update(Cat({U16(7), U32(1)}))) << "short";
    // Three updates give one event: neither the skipped slot nor the short body announces a
    // change.
    EXPECT_EQ(m_Events->Count(EVENT_TYPE_N_OnRefreshRandomBoxdata), 1);
    EXPECT_EQ(zvtest::LogLines("rebate data: random box slot 9 is not one of 1 to 4; the update "
                               "is skipped"),
              1);
}

// Every field is given a non-default value first, so the checks separate what is wiped from what
// must outlive a clearing.
TEST_F(RebateStoreTest, ClearDataKeepsTheOffersShownThePopUpAndTheCountersOfTheDay) {
    R().m_RebateCounts[1] = 1;
    R().m_RedeemCounts[5] = 1;
    R().m_HaveFreeADPrivilege = true;
    R().m_MonthlyCardEndTime = kNow + 10;
    R().m_SpecialRandomCardIDs = {1, 2, 3};
    R().UpdateSpecialTriggerEndTime(1, kNow + 10);
    R().m_ShowSpecialTrigger = {1};
    R().m_AutoShowSpecialTriggerID = 1;
    R().m_LastRequestInviteTime = 5;
    R().m_DayGiftBoxTime = 6;
    R().m_GameCircleData.wSignDays = 3;
    R().GetRandomBoxDataByIndex(2)->wBoxID = 4;
    // The address is remembered to prove that clearing does not rebuild the slot objects; a
    // pointer obtained earlier stays usable.
    RebateData::RandomBoxData* slot2 = R().GetRandomBoxDataByIndex(2);

    R().ClearData();
    EXPECT_TRUE(R().m_RebateCounts.empty());
    EXPECT_TRUE(R().m_RedeemCounts.empty());
    EXPECT_TRUE(R().m_SpecialTriggerEndTimes.empty());
    EXPECT_FALSE(R().m_HaveFreeADPrivilege);
    EXPECT_EQ(R().m_MonthlyCardEndTime, 0);
    EXPECT_EQ(R().m_SpecialRandomCardIDs, (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(R().m_ShowSpecialTrigger, (std::vector<int32_t>{1}));
    EXPECT_EQ(R().m_AutoShowSpecialTriggerID, 1);
    EXPECT_EQ(R().m_LastRequestInviteTime, 5u);
    EXPECT_EQ(R().m_DayGiftBoxTime, 6);
    EXPECT_EQ(R().m_GameCircleData.wSignDays, 3);
    ASSERT_EQ(R().m_RandomBoxList.size(), 4u);
    EXPECT_EQ(R().GetRandomBoxDataByIndex(2), slot2) << "the four slots are reset in place";
    for (int32_t index = 1; index <= 4; ++index) {
        // The reset empties the box but must keep the slot's own number, which lookups rely on.
        EXPECT_EQ(R().GetRandomBoxDataByIndex(index)->byIndex, index);
        EXPECT_EQ(R().GetRandomBoxDataByIndex(index)->wBoxID, 0);
    }
    // Slots the list lost are made again, in order.
    R().m_RandomBoxList.pop_back();
    R().ClearData();
    ASSERT_EQ(R().m_RandomBoxList.size(), 4u);
    EXPECT_EQ(R().GetRandomBoxDataByIndex(4)->byIndex, 4);
}

// --- getters ---------------------------------------------------------------------------------

TEST_F(RebateStoreTest, GettersFollowTheClockTheEventAndTheServer) {
    EXPECT_EQ(RebateData::GetDayBeginTime(1700000000), 1699977600);
    EXPECT_EQ(R().GetCreateBeginTime(), kToday);

    m_World->m_RecurActivityIndex = 8;
    // Both results fit a cycle of four counted from 1: 8 is the last place of the second round and
    // 5 is its first.
    EXPECT_EQ(R().GetLoopActivityIndex(), 4);
    m_World->m_RecurActivityIndex = 5;
    EXPECT_EQ(R().GetLoopActivityIndex(), 1);

    // The gift box's next time is kNow + 600 whatever the count, 0 included. Zeroing the field on
    // each pass proves that it was written again.
    for (int32_t count : {0, 3}) {
        R().m_DayGiftBoxTime = 0;
        R().UpdateRebateCount(RebateData::QUEST_DAY_BOX_REBATE_ID, count);
        EXPECT_EQ(R().m_DayGiftBoxTime, kNow + 600);
        EXPECT_EQ(R().GetRebateCount(100), count);
    }
    R().UpdateRebateCount(RebateData::UNLOCK_SECOND_CARD_GROUP_ID, 1);
    // A new count for this one reward also raises a notice, without a request from the player.
    EXPECT_EQ(Notices(), std::vector<std::string>{"error 85"});

    // Asking for an unknown group creates an empty pass for it. The second call returns the same
    // object, so the map still holds one entry and the reference stays valid.
    RebateData::PassportInfo& pass = R().GetPassportInfo(5);
    EXPECT_EQ(pass.group, 5);
    EXPECT_EQ(pass.exp, 0);
    EXPECT_FALSE(pass.isBuy);
    EXPECT_EQ(&R().GetPassportInfo(5), &pass);
    EXPECT_EQ(R().m_PassportInfos.size(), 1u);

    // Each call adds one online second to the achievement counter, so two calls give 2.
    R().OnSecondPoint();
    R().OnSecondPoint();
    EXPECT_EQ(R().GetAchieveTypeCount(satOnlineSecond, 0), 2);
}

// --- claims and packages ---------------------------------------------------------------------

struct ClaimCase {
    // A null setUp means the fixture's player and empty counts are used as they are. The answer
    // depends on showErr too, as the first two cases show.
    const char* name;
    std::function<void(RebateData&, Player&)> setUp;
    int32_t rebateID;
    bool showErr;
    bool can;
    std::vector<std::string> notices;
};

// Reward 2 with no card chosen passes the silent check, so it can be shown as available, but fails
// with message 52 once messages are on. Each later case changes one thing, such as 99 cups against
// a goal of 100.
const ClaimCase kClaimCases[] = {
    {"CardChoicePendingPassesWithoutMessages", nullptr, 2, false, true, {}},
    {"CardChoicePendingGives52WithMessages", nullptr, 2, true, false, {"error 52"}},
    {"CardChosen", [](RebateData& r, Player&) { r.m_SelectCardIDs[202] = 3; }, 2, true, true, {}},
    {"LimitZeroIsNeverCollected",
     [](RebateData& r, Player&) {
         // The card is already chosen, so a limit is the one thing that could refuse. Even 999
         // claims do not, because a limit of 0 means none.
         r.m_RebateCounts[2] = 999;
         r.m_SelectCardIDs[202] = 3;
     },
     2,
     true,
     true,
     {}},
    {"PackageNotBoughtIsRefusedSilently", nullptr, 3, true, false, {}},
    {"PackageBought", [](RebateData& r, Player&) { r.m_RedeemCounts[5] = 1; }, 3, true, true, {}},
    {"LimitReached",
     [](RebateData& r, Player&) { r.m_RebateCounts[1] = 1; },
     1,
     true,
     false,
     {"error 40"}},
    {"GoalNotMet", [](RebateData&, Player& p) { p.m_Cup = 99; }, 1, true, false, {"error 41"}},
    {"CostNotPaid", nullptr, 4, true, false, {"error 22"}},
    {"NoRow", nullptr, 77, true, false, {}},
};

class RebateClaimTest : public RebateStoreTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(RebateClaimTest, ChecksInTheirOrder) {
    const ClaimCase& c = GetParam();
    if (c.setUp) {
        c.setUp(R(), ClientPlayer());
    }
    EXPECT_EQ(R().CanGetRebate(c.rebateID, true, c.showErr), c.can);
    EXPECT_EQ(Notices(), c.notices);
    EXPECT_FALSE(R().IsRebateCollected(2)) << "a limit of 0 is never reached";
    // A claim that passes goes out; one that does not sends nothing.
    R().RequestRebate(c.rebateID, 9, 2);
    // The request checks again and may raise the same notice, so it is thrown away here.
    Notices();
    // A request behaves like the check with messages on. The pending card choice that passes
    // silently is therefore still not sent.
    const bool sent = c.can && c.showErr;
    EXPECT_EQ(Sent(), sent ? std::vector<Bytes>{Claim(c.rebateID, 9, 2)} : std::vector<Bytes>{});
}

INSTANTIATE_TEST_SUITE_P(Claims, RebateClaimTest, ::testing::ValuesIn(kClaimCases),
                         zvtest::CaseName{});

TEST_F(RebateStoreTest, AGroupTheTablesDoNotHaveIsCollectedAndCannotBeClaimed) {
    // A group with no rows has nothing left to claim, so it counts as collected, while the
    // question whether it can be claimed now is answered with no.
    EXPECT_TRUE(R().IsRebateGroupCollected(99));
    EXPECT_FALSE(R().IsRebateGroupCanCollect(99));
    R().RequestRebateGroup(99);
    EXPECT_EQ(Notices(), std::vector<std::string>{"error 44"});
    EXPECT_TRUE(Sent().empty());

    // Group 7 asks for 999 cups; group 1's reward 1 is in reach.
    EXPECT_FALSE(R().IsRebateGroupCollected(7));
    R().RequestRebateGroup(7);
    EXPECT_EQ(Notices(), std::vector<std::string>{"error 44"});
    // One claimable reward is enough for the group. The request names the group and not its
    // rewards.
    R().RequestRebateGroup(1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Request(c2s_request_rebate_group_present, U16(1))});
}

struct WindowCase {
    const char* name;
    int64_t offset;  // seconds from the start of the creation day
    bool open;
};

// Created on day D at 06:13 local: open from D+2 00:00 through D+5 00:00.
const WindowCase kWindowCases[] = {
    {"DayOneEnd", 2 * 86400 - 1, false},
    {"DayTwoStart", 2 * 86400, true},
    {"DayFiveStart", 5 * 86400, true},
    {"ASecondLater", 5 * 86400 + 1, false},
};

class RedeemWindowTest : public RebateStoreTest,
                         public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RedeemWindowTest, OpensOnTheDaysCountedFromTheCreationDay) {
    // Package 12 has OpenDay 2 and LastDay 3, so it opens after 2 * 86,400 = 172,800 s and closes
    // 2 + 3 = 5 days in. At 432,000 s it is still open and at 432,001 s it is not.
    m_World->m_CurTime = static_cast<int32_t>(kToday + GetParam().offset);
    EXPECT_EQ(R().IsRedeemOpen(12), GetParam().open);
    // Package 12 is the single member of group 3, so the group must open and close with it.
    EXPECT_EQ(R().IsRedeemGroupOpen(3), GetParam().open);
    EXPECT_EQ(R().CanRedeem(12, true), GetParam().open);
    // Of the three questions only CanRedeem reports a refusal, so exactly one notice is expected.
    EXPECT_EQ(Notices(),
              GetParam().open ? std::vector<std::string>{} : std::vector<std::string>{"error 81"});
}

INSTANTIATE_TEST_SUITE_P(Days, RedeemWindowTest, ::testing::ValuesIn(kWindowCases),
                         zvtest::CaseName{});

TEST_F(RebateStoreTest, APackageHoldingAPackageAtItsLimitCannotBeBought) {
    // Package 10 is checked together with package 11 inside it, which has not been bought yet.
    EXPECT_TRUE(R().CanRedeem(10, true));
    // Two purchases reach the limit of package 11. Package 10 is then refused although it has no
    // limit, since it would deliver 11 again.
    R().m_RedeemCounts[11] = 2;
    EXPECT_TRUE(R().IsRedeemFinish(11));
    EXPECT_FALSE(R().IsRedeemFinish(10)) << "no limit of its own";
    EXPECT_FALSE(R().CanRedeem(10, false));
    EXPECT_TRUE(Notices().empty());
    EXPECT_FALSE(R().CanRedeem(10, true));
    // The number in the text is the limit of the inner package 11, not that of package 10, which
    // is 0.
    EXPECT_EQ(Notices(), std::vector<std::string>{"limit 2"});
    // A package that holds itself further in is refused, not checked forever.
    EXPECT_FALSE(R().CanRedeem(14, false));
    // The log line is written even though messages were off, and once only, so the walk stops at
    // the first return to package 14.
    EXPECT_EQ(zvtest::LogLines("rebate data: package 14 contains itself; it cannot be bought"), 1);
}

TEST_F(RebateStoreTest, APurchaseGoesOutOnlyWhenAllowedAndOnlyWhilePurchasesAreOn) {
    // The result tells whether purchases are available at all, not whether a request went out.
    // Callers must not read true as success.
    EXPECT_TRUE(R().RequestRedeem(12)) << "closed: refused, but answered true";
    EXPECT_EQ(Notices(), std::vector<std::string>{"error 81"});
    EXPECT_TRUE(Sent().empty());

    EXPECT_TRUE(R().RequestRedeem(11));
    // The body is a 32-bit zero, the package id and a zero byte.
    EXPECT_EQ(Sent(),
              std::vector<Bytes>{Request(c2s_request_redeem, Cat({U32(0), U16(11), Bytes{0}}))});
    // With purchases switched off the answer is false, and neither a request nor a notice follows,
    // even for a package that was accepted a moment ago.
    m_Host.m_Redeem = false;
    EXPECT_FALSE(R().IsShowRedeem());
    EXPECT_FALSE(R().RequestRedeem(11));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notices().empty());
}

struct ChoiceCase {
    const char* name;
    int32_t presentID;
    int32_t cardID;
    bool owned;
    const char* notice;  // null: the choice goes out
};

// Card 9 is marked as owned although it has no row, and card 1 is owned but of quality 1, so their
// refusals cannot come from ownership. Present 203 takes any card and skips the ownership check as
// well.
const ChoiceCase kChoiceCases[] = {
    {"NoChoiceOffered", 201, 2, true, "error 45"},
    {"NoCardRow", 202, 9, true, "error 46"},
    {"OtherQuality", 202, 1, true, "error 46"},
    {"NotOwned", 202, 2, false, "error 53"},
    {"Owned", 202, 2, true, nullptr},
    {"AnyCardWithoutOwningIt", 203, 1, false, nullptr},
};

class SelectCardTest : public RebateStoreTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(SelectCardTest, SendsTheChoiceAndRecordsItAtOnce) {
    const ChoiceCase& c = GetParam();
    if (c.owned) {
        m_Data->m_Card.UpdateCardInfo(c.cardID, 1, 0, 1);
    }
    const bool chosen = R().RequestSelectCard(c.presentID, c.cardID);
    EXPECT_EQ(chosen, c.notice == nullptr);
    EXPECT_EQ(Notices(), c.notice != nullptr ? std::vector<std::string>{c.notice}
                                             : std::vector<std::string>{});
    // A refused choice must leave nothing behind: no request and no recorded card.
    if (c.notice != nullptr) {
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(R().GetSelectCardID(c.presentID), 0);
        return;
    }
    // The present id goes out as 16 bits and the card id as a single byte.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Request(c2s_request_select_present,
                                                 Cat({U16(static_cast<uint16_t>(c.presentID)),
                                                      Bytes{static_cast<uint8_t>(c.cardID)}}))});
    // The card is stored and announced without waiting for an answer from the server, so a claim
    // made right afterwards already finds it.
    EXPECT_EQ(R().GetSelectCardID(c.presentID), c.cardID);
    EXPECT_EQ(m_Events->Count(EVENT_TYPE_N_OnSyncPresentSelectCard), 1);
}

INSTANTIATE_TEST_SUITE_P(Choices, SelectCardTest, ::testing::ValuesIn(kChoiceCases),
                         zvtest::CaseName{});

// A missing row differs from a present that offers no choice: the first is silent, the second
// gives message 45.
TEST_F(RebateStoreTest, WithoutAPresentRowTheChoiceIsRefusedSilently) {
    EXPECT_FALSE(R().RequestSelectCard(999, 2));
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Sent().empty());
}

struct SweepCase {
    const char* name;
    int32_t bestRound;
    int32_t playsUsed;
    int32_t sweepCards;
    const char* notice;  // null: the sweep goes out
};

// The tables ask for a best round above 5, allow 3 plays a day and take a sweep card. Each refused
// row breaks one of these and meets the other two, so its message can come from nothing else.
const SweepCase kSweepCases[] = {
    {"BestRoundNotAboveTheStart", 5, 0, 1, "error 66"},
    {"NoPlaysLeft", 6, 3, 1, "error 67"},
    {"NoSweepCard", 6, 2, 0, "error 68"},
    {"Sweeps", 6, 2, 1, nullptr},
};

class SweepTest : public RebateStoreTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, RefusesInItsOrder) {
    const SweepCase& c = GetParam();
    R().m_DayLimitCounts[dlcCooperateDayMaxRound] = c.bestRound;
    R().m_DayLimitCounts[dlcCooperateCount] = c.playsUsed;
    m_Data->m_Player.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSweepCard),
                                 c.sweepCards);
    // In the case that is allowed, this silent call may already send the sweep. The sent record is
    // therefore emptied before the call that is checked.
    R().RequestSweepCooperate(false);
    EXPECT_TRUE(Notices().empty()) << "silent without showErr";
    Sent();
    R().RequestSweepCooperate(true);
    EXPECT_EQ(Notices(), c.notice != nullptr ? std::vector<std::string>{c.notice}
                                             : std::vector<std::string>{});
    EXPECT_EQ(Sent(), c.notice != nullptr
                          ? std::vector<Bytes>{}
                          : std::vector<Bytes>{Request(c2s_request_sweep_cooperate)});
}

INSTANTIATE_TEST_SUITE_P(Sweeps, SweepTest, ::testing::ValuesIn(kSweepCases), zvtest::CaseName{});

TEST_F(RebateStoreTest, CoMatchStateCountsTheExtraPlay) {
    // Three plays are used, but the extra one raises the day's 3 to 4, so a play remains. The
    // fourth play uses it up and the state becomes 1.
    R().m_DayLimitCounts[dlcCooperateCount] = 3;
    R().m_DayLimitCounts[dlcCooperateAddCount] = 1;
    EXPECT_EQ(R().GetCoMatchState(), 0);
    R().m_DayLimitCounts[dlcCooperateCount] = 4;
    EXPECT_EQ(R().GetCoMatchState(), 1) << "reward 104 has no row: never collected";
}

TEST_F(RebateStoreTest, TheGuildPassCountsTheDonationsOfTheDay) {
    R().m_DayLimitCounts[dlcTongPassportExpCount] = 30;
    EXPECT_EQ(R().GetDayTongPassportExp(), 30);
    R().m_RebateCounts[RebateData::TONG_DONATE_AD_REBATE_ID] = 1;
    R().m_RebateCounts[RebateData::TONG_DONATE_GOLD_REBATE_ID] = 3;
    // One advert donation and three gold donations add 100 to the counter's 30.
    EXPECT_EQ(R().GetDayTongPassportExp(), 130);
    // The day's maximum is also 100 above the setting's 200, so experience from donations does not
    // eat into the ordinary allowance.
    EXPECT_EQ(R().GetTongPassportDayMaxExp(), 300);
}

// --- rewarded adverts ------------------------------------------------------------------------

struct AdvertCase {
    // The requests are split at the moment the video's result is delivered, because a claim must
    // not go out before that.
    const char* name;
    bool privilege;
    std::optional<int32_t> answer;  // the bridge's answer to "showVideo"; none: watched later
    std::vector<Bytes> beforeVideo;
    std::vector<Bytes> afterVideo;
    std::vector<std::string> notices;
};

// With the privilege, the finished log and the claim are sent at once. After code 3 there is a
// failure log and message 203, and no claim. The claimed count is 1 in both successful cases
// although the test asks for 5.
const AdvertCase kAdvertCases[] = {
    {"WatchedToTheEnd",
     false,
     std::nullopt,
     {AdLog(100, 0, 0, 1)},
     {AdLog(100, 0, 1, 3), Claim(100, 9, 1)},
     {}},
    {"VideoFailsWithCodeThree",
     false,
     int32_t{3},
     {AdLog(100, 0, 0, 1), AdLog(100, 0, 0, 2)},
     {},
     {"error 203"}},
    {"ThePrivilegeClaimsWithoutAVideo",
     true,
     std::nullopt,
     {AdLog(100, 1, 1, 3), Claim(100, 9, 1)},
     {},
     {}},
};

class AdvertTest : public RebateStoreTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(AdvertTest, LogsTheAdvertAndClaimsAfterTheVideo) {
    const AdvertCase& c = GetParam();
    R().m_HaveFreeADPrivilege = c.privilege;
    // Without a scripted answer the bridge reports a watched video later, when the queues are
    // drained.
    if (c.answer) {
        PublisherBridge::Instance().SetAnswer("showVideo", *c.answer);
    }
    R().RequestRebate(100, 9, 5);
    EXPECT_EQ(Sent(), c.beforeVideo);
    // The privilege must bypass the bridge completely, not start a video and ignore its result.
    EXPECT_EQ(PublisherBridge::Instance().CallCount("showVideo"), c.privilege ? 0u : 1u);
    // Delivers the pending video result; what is sent from here on is the reaction to it.
    zvtest::DrainAll();
    EXPECT_EQ(Sent(), c.afterVideo);
    EXPECT_EQ(Notices(), c.notices);
    if (!c.privilege) {
        // The waiting reward and its parameter are not reset, neither after success nor after a
        // failure, so they do not show whether a video is still running.
        EXPECT_EQ(R()._waitVideoReabteID, 100) << "kept after the video";
        EXPECT_EQ(R()._waitVideoParam, 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Videos, AdvertTest, ::testing::ValuesIn(kAdvertCases), zvtest::CaseName{});

TEST_F(RebateStoreTest, AVideoResultAfterTheManagerIsGoneIsDropped) {
    // The video answers later, by hand.
    PublisherBridge::Instance().SetHandler("showVideo", [](const platform::sdk::BridgeCall&) {
        // Accepts the call but reports no result, which keeps the video pending until the test
        // sends one itself.
        return platform::sdk::BridgeValue{int32_t{0}};
    });
    R().RequestFinishAD(100, 0);
    EXPECT_EQ(Sent(), std::vector<Bytes>{AdLog(100, 0, 0, 1)});
    // Destroys the store while its video is still pending. The result that follows must find the
    // manager missing and touch nothing of the old store; R() cannot be used until a new one
    // exists.
    m_Data.reset();
    PublisherBridge::Instance().SendMessage(PublisherBridge::kShowVideoResult, "0");
    zvtest::DrainAll();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(zvtest::LogLines("rebate data: a video result came without a data manager; dropped"),
              1);

    // A new manager gets its own videos' results, and none of the old one's.
    m_Data = std::make_unique<DataManager>();
    m_Data->Init();
    // Removing the handler brings back the bridge's own behaviour, where the result arrives on
    // draining.
    PublisherBridge::Instance().SetHandler("showVideo", nullptr);
    R().RequestFinishAD(100, 4);
    zvtest::DrainAll();
    // One start, one finish and one claim: a listener left from the old manager would show up as a
    // second finish or claim.
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{AdLog(100, 0, 0, 1), AdLog(100, 0, 1, 3), Claim(100, 4, 1)}));
}

// --- timed special offers --------------------------------------------------------------------

TEST_F(RebateStoreTest, OffersAreListedLatestEndFirstWhileLive) {
    R().UpdateSpecialTriggerEndTime(1, kNow + 1000);
    R().UpdateSpecialTriggerEndTime(2, kNow + 2000);
    R().UpdateSpecialTriggerEndTime(3, kNow + 1500);
    R().RefreshSpecialTriggerShowList();
    // The end times are 2,000, 1,500 and 1,000 s away for offers 2, 3 and 1, which gives this
    // order.
    EXPECT_EQ(R().m_ShowSpecialTrigger, (std::vector<int32_t>{2, 3, 1}));
    // A negative result puts the first argument ahead, so offer 2 with the later end comes before
    // offer 1.
    EXPECT_LT(R().sortSpecialTriggerShowList(2, 1), 0);
    EXPECT_GT(R().sortSpecialTriggerShowList(1, 2), 0);
    EXPECT_TRUE(R().IsShowSpecialTrigger());

    // Used up or ended offers drop out; an end time far from the others still sorts.
    R().m_RedeemCounts[5] = 1;
    // Offer 3 stands for reward 201 with a limit of 1, and offer 2 for package 5, also limited to
    // 1. With both used up, offer 1 alone stays listed.
    R().m_RebateCounts[201] = 1;
    R().UpdateSpecialTriggerEndTime(1, INT32_MAX);
    R().RefreshSpecialTriggerShowList();
    EXPECT_EQ(R().m_ShowSpecialTrigger, (std::vector<int32_t>{1}));
    // The time now equals the end of offer 1, and that second no longer counts as live. The list
    // was not refreshed, so the question must look at the clock itself.
    m_World->m_CurTime = INT32_MAX;
    EXPECT_FALSE(R().IsShowSpecialTrigger());
}

TEST_F(RebateStoreTest, TheEndTimeTakesTheFirstOfferEvenWhenItHasEnded) {
    EXPECT_EQ(R().GetSpecialTriggerEndTime(), 0);
    R().UpdateSpecialTriggerEndTime(1, kNow - 10);
    R().UpdateSpecialTriggerEndTime(2, kNow + 50);
    // The first offer is taken without a look at the clock. Offer 2 would replace it only with an
    // earlier end, and kNow + 50 is later than kNow - 10.
    EXPECT_EQ(R().GetSpecialTriggerEndTime(), kNow - 10);

    R().m_SpecialTriggerEndTimes.clear();
    R().UpdateSpecialTriggerEndTime(1, kNow + 500);
    R().UpdateSpecialTriggerEndTime(2, kNow + 50);
    R().UpdateSpecialTriggerEndTime(3, kNow - 5);
    // The search starts with kNow + 500, moves to the earlier kNow + 50 and passes over kNow - 5,
    // because an offer that has ended cannot replace the one held.
    EXPECT_EQ(R().GetSpecialTriggerEndTime(), kNow + 50);
}

TEST_F(RebateStoreTest, TheOfferTakenOpensItsPopUpOnce) {
    // With no offer marked for showing, the call must not open anything.
    R().CheckAutoShowSpecialTrigger();
    EXPECT_FALSE(m_UI.m_WndMgr->IsPanelShow(UI_WND::WT_TimedPopUpPanel));
    // The pop-up stays only while the offer runs.
    R().UpdateSpecialTriggerEndTime(3, kNow + 600);
    R().m_AutoShowSpecialTriggerID = 3;
    R().CheckAutoShowSpecialTrigger();
    UIBasePanel* panel = m_UI.m_WndMgr->GetPanel(UI_WND::WT_TimedPopUpPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShow());
    // The panel learns which offer to show through its first parameter.
    EXPECT_EQ(panel->m_ShowParam1, 3);
    // Opening the pop-up uses the mark up, so a later check does not open it again for the same
    // offer.
    EXPECT_EQ(R().m_AutoShowSpecialTriggerID, 0);
}

// --- red dots --------------------------------------------------------------------------------

TEST_F(RebateStoreTest, TheSevenDayGoldButtonHidesOnceBothGroupsAreCollected) {
    // Groups 118 and 119 are not in the tables: collected, nothing to claim.
    EXPECT_TRUE(R().IsHideSevendaysGold());
    // The notice follows this flag alone: it switches on and off here although both groups count
    // as collected throughout.
    R().m_ShowSevendaysGoldRed = false;
    EXPECT_FALSE(R().IsSevendaysGoldNotice());
    R().m_ShowSevendaysGoldRed = true;
    EXPECT_TRUE(R().IsSevendaysGoldNotice());
    m_World->m_RecurActivityIndex = 2;
    EXPECT_FALSE(R().IsShowLoopMainBtnRed()) << "not the rotating event's first index";
}

}  // namespace
