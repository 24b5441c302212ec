// The reward store's messages from literal bytes: the sync and the single updates with their
// events, the daily-limit reset, the special offer taken at 120 cups, the purchase report to
// analytics, and the pre-pay answer that reaches the publisher's payment only with its pay flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "data/RebateData.h"
#include "platform/engine/Application.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/PublisherBridge.h"
#include "services/DataAnalytics.h"
#include "services/NuvoSDK.h"
#include "tests/support/CaseName.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;
using namespace zvtest;
using platform::sdk::AnalyticsService;
using platform::sdk::PublisherBridge;

namespace {

// This role is made the client player in SetUp, so the cup checks of the special offer look at it.
constexpr uint32_t kRole = 42;

// Messages of a fixed size have no length field, so the body follows the id directly. The one
// variable message here goes through VarMsg.
Bytes Msg(uint16_t id, const Bytes& body) {
    return Cat({U16(id), body});
}

// The cast keeps the bit pattern, so -3 travels as 0xFFFFFFFD and must come back as -3.
Bytes I32(int32_t value) {
    return U32(static_cast<uint32_t>(value));
}

// A fixed text field of the width.
Bytes Field(const std::string& text, std::size_t width) {
    // Shorter text is padded with zero bytes, and text longer than the width would be cut to it.
    Bytes field(text.begin(), text.end());
    field.resize(width, 0);
    return field;
}

// The pre-pay order: amount, server, goods, pay flag, order id, extension text.
Bytes PrePay(uint8_t payFlag, uint16_t serverID = 1) {
    // The body is 585 bytes: 9 for the numbers and the flag, 64 for the order id and 512 for the
    // extension text. The order id and the extension text are distinctive so that a search of the
    // log can find them.
    return Msg(s2c_redeem_pre_pay_respond,
               Cat({I32(30), U16(serverID), U16(2), Bytes{payFlag}, Field("order-secret-7", 64),
                    Field("ext-secret-9", 512)}));
}

// Adds to the store fixture one package in the redeem table, a client player with 120 cups and a
// private data folder. Analytics belongs to the process, so it is shut down and emptied after each
// test.
class RewardStateMsgTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        // Services that write below the persistent data path then stay inside this test's own
        // temporary folder.
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
        // Package 2 is the row the tests rely on, at price 30. Package 9 has no row here, which
        // the purchase test needs.
        RedeemSetting pack;
        pack.redeemid = 2;
        pack.price = 30;
        m_Config->m_Configs->m_RedeemSettings.Insert(2, pack);
        Player* player = m_World->NewPlayer(kRole);
        player->m_Level = 1;
        player->m_Cup = 120;
        m_World->m_ClientPlayerID = kRole;
        // Events recorded during the set-up are dropped, so the counts in the tests begin with
        // their own messages.
        m_Recorder->m_Events.clear();
    }
    void TearDown() override {
        // Analytics is stopped before its records are cleared, and both happen before the base
        // fixture is taken down.
        DataAnalytics::Ins().UnInit();
        AnalyticsService::Instance().ResetRecorded();
        StoreMsgTest::TearDown();
    }
    RebateData& R() { return m_Data->m_Rebate; }
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : AnalyticsService::Instance().Events()) {
            // The install event is left out, since it says nothing about the message under test.
            if (event.m_Name != AnalyticsService::kInstallEvent) {
                names.push_back(event.m_Name);
            }
        }
        return names;
    }

    TempDir m_UserData;
};

// --- the single updates ----------------------------------------------------------------------

struct UpdateCase {
    const char* name;
    Bytes message;
    int32_t evt;
    int32_t arg1;
    std::function<void(RebateData&)> check;
};

// Each row changes a different part of the store, with values that differ from an untouched one.
// The counter case sends a negative number to show that the field is signed, and the state section
// case ends in package 11 with count 3.
const UpdateCase kUpdateCases[] = {
    {"PresentCardChosen", Msg(s2c_sync_present_select_card, Cat({U16(300), Bytes{7}})),
     EVENT_TYPE_N_OnSyncPresentSelectCard, 300,
     [](RebateData& r) { EXPECT_EQ(r.GetSelectCardID(300), 7); }},
    {"RewardClaimed", Msg(s2c_sync_rebate_info, Cat({U16(301), Bytes{2}})),
     EVENT_TYPE_N_OnSyncRebateInfo, 301,
     [](RebateData& r) { EXPECT_EQ(r.GetRebateCount(301), 2); }},
    {"AchieveCounter", Msg(s2c_sync_achieve_count, Cat({Bytes{16}, I32(-3)})),
     EVENT_TYPE_N_OnSyncAchieveCount, 0,
     [](RebateData& r) { EXPECT_EQ(r.GetAchieveTypeCount(satTotalLoginDay, 0), -3); }},
    {"BattleState", Msg(s2c_sync_rebate_battle_state, Bytes{2, 9}),
     EVENT_TYPE_N_OnSyncRebateBattleState, 0,
     [](RebateData& r) {
         // Two plain bytes, state first and lost cups second.
         EXPECT_EQ(r.m_BattleFinishState, 2);
         EXPECT_EQ(r.m_LoseCup, 9);
     }},
    {"BaseData", Msg(s2c_sync_rebate_base_data, Cat({Bytes{1, 4, 5}, I32(123456)})),
     EVENT_TYPE_N_OnSyncRebateBaseData, 0,
     [](RebateData& r) {
         // The first byte becomes a flag, the next two are separate counters, and the end time
         // follows as a 32-bit value.
         EXPECT_TRUE(r.m_HaveFreeADPrivilege);
         EXPECT_EQ(r.m_DailyBenefitCount, 4);
         EXPECT_EQ(r.m_DailyBenefitCount2, 5);
         EXPECT_EQ(r.m_MonthlyCardEndTime, 123456);
     }},
    {"SpecialCards", Msg(s2c_sync_special_random_cardids, Bytes{3, 1, 2}),
     EVENT_TYPE_N_OnSyncSpecialRandomCardIDs, 0,
     [](RebateData& r) {
         // The order sent is kept: 3, 1, 2 is not sorted.
         EXPECT_EQ(r.m_SpecialRandomCardIDs, (std::array<int32_t, 3>{3, 1, 2}));
     }},
    {"TriggerEnd", Msg(s2c_sync_trigger_end_time, Cat({U16(9), I32(777)})),
     EVENT_TYPE_N_OnSyncTriggerEndTime, 0,
     [](RebateData& r) { EXPECT_EQ(r.m_TriggerEndTimes.at(9), 777); }},
    {"RedeemDrop", Msg(s2c_sync_redeem_drop_info, Cat({U16(8), Bytes{3}, I32(5), I32(6)})),
     EVENT_TYPE_N_OnSyncRedeemDropInfo, 0,
     [](RebateData& r) {
         // The lookup returns a pointer, null for an unknown package. The assertion leaves this
         // lambda before the pointer is used.
         const RebateData::RedeemDropInfo* drop = r.GetRedeemDropInfo(8);
         ASSERT_NE(drop, nullptr);
         EXPECT_EQ(drop->dropType, 3);
         EXPECT_EQ(drop->dropParam, 5);
         EXPECT_EQ(drop->dropCount, 6);
     }},
    {"TheWholeStateSection",
     VarMsg(s2c_sync_rebate_all_data,
            Cat({U16(16), Bytes{0, 2}, U32(5), U16(1), U16(11), Bytes{3}, Bytes{99, 0, 0, 0, 0}})),
     EVENT_TYPE_N_OnSyncRebateAllData, 0,
     [](RebateData& r) { EXPECT_EQ(r.GetRedeemCount(11), 3); }},
};

class RewardUpdateTest : public RewardStateMsgTest,
                         public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(RewardUpdateTest, WritesTheStoreThenFiresItsEvent) {
    const UpdateCase& c = GetParam();
    // Starts at -1, so an event that does not fire fails even in the cases that expect 0.
    int32_t arg1 = -1;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == c.evt) {
            // The argument is copied during the callback, because a later event could overwrite
            // the shared slot.
            arg1 = EventManager::Inst().m_Arg1;
        }
    };
    m_Client->Receive(c.message);
    EXPECT_EQ(m_Recorder->Count(c.evt), 1);
    EXPECT_EQ(arg1, c.arg1);
    c.check(R());
}

INSTANTIATE_TEST_SUITE_P(Messages, RewardUpdateTest, ::testing::ValuesIn(kUpdateCases), CaseName{});

// The last field is the whole map expected afterwards, so an entry changed by mistake fails as
// well.
struct DayLimitCase {
    const char* name;
    uint8_t kind;
    uint16_t count;
    std::map<SDAY_LIMIT_COUNT, int32_t> after;
};

// From battle 3 and cooperate 1, kind 0 with count 0 empties the map, while kind 0 with count 5
// leaves it alone. Kind 2 with count 4 sets cooperate to 4 and keeps battle at 3.
const DayLimitCase kDayLimitCases[] = {
    {"KindZeroCountZeroClearsAll", 0, 0, {}},
    {"KindZeroOtherCountChangesNothing", 0, 5, {{dlcBattleCount, 3}, {dlcCooperateCount, 1}}},
    {"OneKindIsSet", 2, 4, {{dlcBattleCount, 3}, {dlcCooperateCount, 4}}},
};

class DayLimitTest : public RewardStateMsgTest,
                     public ::testing::WithParamInterface<DayLimitCase> {};

TEST_P(DayLimitTest, FiresInEveryCase) {
    R().m_DayLimitCounts = {{dlcBattleCount, 3}, {dlcCooperateCount, 1}};
    m_Client->Receive(
        Msg(s2c_sync_day_limit_count, Cat({Bytes{GetParam().kind}, U16(GetParam().count)})));
    EXPECT_EQ(R().m_DayLimitCounts, GetParam().after);
    // The event fires even where the map stays as it was.
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncDayLimitCount), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DayLimitTest, ::testing::ValuesIn(kDayLimitCases), CaseName{});

TEST_F(RewardStateMsgTest, ASpecialOfferIsTakenFrom120CupsAndSetsTheRedDotAfterTheEvent) {
    // Starts as true, so the later false proves both that the callback ran and that the red dot
    // was still off at that moment.
    bool redAtEvent = true;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnSyncSpecialTriggerEndTime) {
            redAtEvent = DataManager::Inst->m_Rebate.m_ShowSpecialTriggerRed;
        }
    };
    DataManager::Inst->m_Rebate.m_ShowSpecialTriggerRed = false;
    // One cup short of the limit: the offer is stored and the red dot set all the same, and just
    // the pop-up id stays 0.
    m_World->GetClientPlayer()->m_Cup = 119;
    m_Client->Receive(Msg(s2c_sync_special_trigger_end_time, Cat({U16(4), I32(5000)})));
    EXPECT_EQ(R().m_AutoShowSpecialTriggerID, 0) << "119 cups: no pop-up";
    EXPECT_FALSE(redAtEvent);
    EXPECT_TRUE(DataManager::Inst->m_Rebate.m_ShowSpecialTriggerRed);
    EXPECT_EQ(R().m_SpecialTriggerEndTimes, (std::vector<std::pair<int32_t, int32_t>>{{4, 5000}}));

    m_World->GetClientPlayer()->m_Cup = 120;
    m_Client->Receive(Msg(s2c_sync_special_trigger_end_time, Cat({U16(6), I32(6000)})));
    // Offer 4 is already known, so its end time changes from 5000 to 7000 in place, ahead of 6. It
    // still becomes the pop-up offer, as the latest one received.
    m_Client->Receive(Msg(s2c_sync_special_trigger_end_time, Cat({U16(4), I32(7000)})));
    EXPECT_EQ(R().m_AutoShowSpecialTriggerID, 4);
    EXPECT_EQ(R().m_SpecialTriggerEndTimes,
              (std::vector<std::pair<int32_t, int32_t>>{{4, 7000}, {6, 6000}}))
        << "a known offer keeps its place";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncSpecialTriggerEndTime), 3);
}

TEST_F(RewardStateMsgTest, OnlyAPurchaseOfAListedPackageIsReportedAfterTheEvent) {
    // Analytics runs in this test alone among those here; TearDown stops it again.
    DataAnalytics::Ins().Init();
    // An impossible count, so that a missing event cannot pass for a correct one.
    std::size_t reportsAtEvent = 99;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnSyncRedeemInfo) {
            reportsAtEvent = EventNames().size();
        }
    };
    // Counted after Init, so events that the start itself records do not weigh in.
    const std::size_t before = EventNames().size();
    m_Client->Receive(Msg(s2c_sync_redeem_info, Cat({U16(2), Bytes{0}})));
    // The count of package 9 is stored although no purchase is reported for it.
    m_Client->Receive(Msg(s2c_sync_redeem_info, Cat({U16(9), Bytes{1}})));
    EXPECT_EQ(EventNames().size(), before) << "count 0, and a package without a row";
    EXPECT_EQ(R().GetRedeemCount(9), 1);

    m_Client->Receive(Msg(s2c_sync_redeem_info, Cat({U16(2), Bytes{1}})));
    // The callback overwrites its number at each redeem event, so this is the count at the third
    // one: the report had not been made when the event fired.
    EXPECT_EQ(reportsAtEvent, before);
    EXPECT_EQ(R().GetRedeemCount(2), 1);
    const auto events = AnalyticsService::Instance().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().m_Name, "redeem_success");
    // The default of -1 marks a property that is absent from the report.
    EXPECT_EQ(events.back().m_Properties.value("redeem_id", -1), 2);
    // The message carries just an id and a count, so the price of 30 has to come from the redeem
    // table.
    EXPECT_EQ(events.back().m_Properties.value("redeem_price", -1), 30);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRedeemInfo), 3);
}

// --- the pre-pay answer ----------------------------------------------------------------------

TEST_F(RewardStateMsgTest, ThePrePayAnswerPaysOnlyWithItsFlagAndKeepsTheOrderOutOfTheLog) {
    FixedSdkHost host;
    // Older log lines are dropped so that the searches below see what these answers wrote.
    platform::engine::EngineLog::Instance().ClearRecent();
    m_Client->Receive(PrePay(0));
    // With the flag at 0 the bridge is not called at all.
    EXPECT_EQ(PublisherBridge::Instance().CallCount("payFixed"), 0u);

    m_Client->Receive(PrePay(1));
    const auto calls = PublisherBridge::Instance().Calls("payFixed");
    // Asserted before the arguments are read, since they are taken from the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(platform::sdk::BridgeValueText(calls[0].m_Args.at(0)), "order-secret-7");
    EXPECT_EQ(platform::sdk::BridgeValueText(calls[0].m_Args.at(1)), "2");
    EXPECT_EQ(platform::sdk::BridgeValueText(calls[0].m_Args.at(4)), "3000");
    EXPECT_EQ(platform::sdk::BridgeValueText(calls[0].m_Args.at(6)), "ext-secret-9");
    EXPECT_TRUE(LogMentions("pre-pay order for goods 2"));
    EXPECT_FALSE(LogMentions("order-secret-7"));
    EXPECT_FALSE(LogMentions("ext-secret-9"));

    // An order for another server than the session's is not paid.
    m_Client->Receive(PrePay(1, 5));
    // The count stays at the one call made for the earlier order, although the pay flag is set
    // here too.
    EXPECT_EQ(PublisherBridge::Instance().CallCount("payFixed"), 1u);
}

}  // namespace
