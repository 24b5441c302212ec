/*
 * Checks which events the analytics wrapper sends and which properties they carry, by reading back
 * what the analytics service recorded. The wrapper is one object for the whole process, so the
 * fixture imitates a fresh client by shutting it down, zeroing its step counters and starting it
 * again, while the stored settings stay. Two step sequences are covered: installation steps,
 * remembered across runs through those settings, and login steps, counted within a run. The
 * remaining tests follow properties, the stopped state and the shutdown.
 */
#include "services/DataAnalytics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/StoredSettings.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/SDK.h"
#include "tests/support/ServiceTestSupport.h"

using namespace game;
using platform::sdk::AnalyticsService;

namespace {

// The position in each list is the step index given to the wrapper, so the order here is part of
// what the tests check.
const char* const kInstallSteps[] = {"check_version", "init_res", "get_account", "get_server_list"};
const char* const kRunSteps[] = {"select_server", "get_gateway_address", "connect_gateway",
                                 "gateway_handshake_success", "account_verify_success"};

// One run of the client: the analytics wrapper as a fresh process has it.
class DataAnalyticsTest : public zvtest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        StartRun();
    }
    // Shutting down may itself record an event, so the recorded ones are erased afterwards.
    void TearDown() override {
        DataAnalytics::Ins().UnInit();
        AnalyticsService::Instance().ResetRecorded();
        ServiceTest::TearDown();
    }
    // The order matters: UnInit can record a logout, which the reset then removes, and Init starts
    // with both counters at 0. Stored step flags are left alone, as they would be between two real
    // runs.
    static void StartRun() {
        DataAnalytics& analytics = DataAnalytics::Ins();
        analytics.UnInit();
        analytics.m_ReportFlowLogOnceBeforeAccountIndex = 0;
        analytics.m_ReportFlowLogOnceIndex = 0;
        analytics.m_LoginSuccess = false;
        AnalyticsService::Instance().ResetRecorded();
        analytics.Init();
    }
    // Leaves out the install event, so a test sees just the events it caused itself, in order.
    static std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (auto& event : AnalyticsService::Instance().Events()) {
            if (event.m_Name != AnalyticsService::kInstallEvent) {
                names.push_back(event.m_Name);
            }
        }
        return names;
    }
    // Reports the first steps in order. The count must not exceed 4, the length of the list.
    static void ReportInstallSteps(int count) {
        for (int i = 0; i < count; ++i) {
            DataAnalytics::Ins().ReportFlowLogOnceBeforeAccount(i, kInstallSteps[i]);
        }
    }
};

TEST_F(DataAnalyticsTest, InstallationStepsAreReportedOnceAndRemembered) {
    ReportInstallSteps(4);
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>(std::begin(kInstallSteps), std::end(kInstallSteps))));
    EXPECT_EQ(DataAnalytics::Ins().m_ReportFlowLogOnceBeforeAccountIndex, 4);
    // Each reported step is stored under its own name with the value "1"; that is what a later run
    // looks up.
    for (const char* step : kInstallSteps) {
        std::string stored;
        SDK::Ins().GetCacheString(step, "", stored);
        EXPECT_EQ(stored, "1") << step;
    }

    // The second run of the same installation.
    platform::engine::StoredSettings::Instance().Open(
        platform::engine::StoredSettings::Instance().GetPath());
    StartRun();
    ReportInstallSteps(4);
    EXPECT_TRUE(EventNames().empty());
    // Step 0 is found in the settings and skipped without advancing the index. Steps 1 to 3 then
    // do not match index 0, so nothing is sent.
    EXPECT_EQ(DataAnalytics::Ins().m_ReportFlowLogOnceBeforeAccountIndex, 0);
}

// The first run stores steps 0 and 1. In the second the index starts at 0 again and stays there
// because step 0 is already stored, so steps 2 and 3 are never in turn, and "get_account" is
// neither sent nor stored.
TEST_F(DataAnalyticsTest, ARunEndingEarlyLeavesTheRestOfTheFunnelUnreported) {
    ReportInstallSteps(2);
    StartRun();
    ReportInstallSteps(4);
    EXPECT_TRUE(EventNames().empty()) << "step 0 is stored, so the index never reaches 2";
    std::string stored;
    SDK::Ins().GetCacheString("get_account", "", stored);
    EXPECT_EQ(stored, "");
}

// A step counts only if its number equals the current index, which then moves on by one. Step 1 is
// ignored at index 0, the five steps bring the index to 5, and afterwards 7 and the repeated 4 do
// not match.
TEST_F(DataAnalyticsTest, RunStepsFollowOnePathThroughTheLogin) {
    DataAnalytics& analytics = DataAnalytics::Ins();
    analytics.ReportFlowLogOnce(1, "get_gateway_address");
    EXPECT_TRUE(EventNames().empty()) << "a step out of turn is not reported";
    for (int i = 0; i < 5; ++i) {
        analytics.ReportFlowLogOnce(i, kRunSteps[i]);
    }
    analytics.ReportFlowLogOnce(7, "connect_server");
    analytics.ReportFlowLogOnce(4, "account_verify_success");
    EXPECT_EQ(EventNames(), (std::vector<std::string>(std::begin(kRunSteps), std::end(kRunSteps))));
    EXPECT_EQ(analytics.m_ReportFlowLogOnceIndex, 5);
    // Here the number does match the index, so the empty name alone is the reason for the refusal.
    analytics.ReportFlowLogOnce(5, "");
    EXPECT_EQ(analytics.m_ReportFlowLogOnceIndex, 5) << "an empty name is not a step";
}

TEST_F(DataAnalyticsTest, EventsCarryTheSuperAndPendingProperties) {
    DataAnalytics& analytics = DataAnalytics::Ins();
    // These are the values right after Init, before any login or server choice: names are empty
    // and ids 0.
    auto super = AnalyticsService::Instance().SuperProperties();
    EXPECT_EQ(super["distinct_id"], AnalyticsService::Instance().GetDistinctId());
    EXPECT_FALSE(super["distinct_id"].get<std::string>().empty());
    EXPECT_EQ(super["product"], "qeb");
    EXPECT_EQ(super["version"], 1);
    EXPECT_EQ(super["server_id"], 0);
    EXPECT_EQ(super["server_name"], "");
    EXPECT_EQ(super["account"], "");
    EXPECT_EQ(super["role_id"], 0);

    analytics.SetPublicProperty("server_id", uint32_t{12});
    // An empty name and a null value are both ignored, so "server_name" is still the empty text
    // from Init in the checks below.
    analytics.SetPublicProperty("", "ignored");
    analytics.SetPublicProperty("server_name", nullptr);
    analytics.ClearLogProperty();
    analytics.AddLogProperty("cup", 120);
    analytics.AddLogProperty("old_cup", 100);
    // A repeated name is refused with a log line and does not overwrite, so the events carry 120
    // and not 999.
    analytics.AddLogProperty("cup", 999);
    EXPECT_EQ(zvtest::LogLines("data analytics log property already added: cup"), 1);
    // The report with an empty name records nothing, which leaves two events. The second is the
    // one inspected, to show that reporting does not use up the pending properties.
    analytics.ReportLog("cup_update");
    analytics.ReportLog("");
    analytics.ReportLog("cup_update");

    auto events = AnalyticsService::Instance().Events();
    ASSERT_EQ(EventNames(), (std::vector<std::string>{"cup_update", "cup_update"}));
    // Read through a const reference, where the JSON library requires the key to exist; a missing
    // property would not simply compare as unequal.
    const auto& props = events.back().m_Properties;
    EXPECT_EQ(props["cup"], 120) << "the first value stays";
    EXPECT_EQ(props["old_cup"], 100) << "pending properties stay after a report";
    EXPECT_EQ(props["server_id"], 12);
    EXPECT_EQ(props["server_name"], "");

    // Each tracked event is one JSON line of the log in the user data folder.
    std::istringstream log(zvtest::ReadFile(m_UserData.Path() + "/analytics.jsonl"));
    std::vector<std::string> logged;
    for (std::string line; std::getline(log, line);) {
        auto json = nlohmann::json::parse(line);
        if (json["event"] != AnalyticsService::kInstallEvent) {
            logged.push_back(json["event"]);
        }
    }
    EXPECT_EQ(logged, EventNames());
}

// After StopSDK every reporting call is made once, and neither the events nor the step counters
// may change. The login is still passed on, so it is looked up among the service's calls and not
// among its events.
TEST_F(DataAnalyticsTest, StopSdkSilencesEverythingButTheLogin) {
    DataAnalytics& analytics = DataAnalytics::Ins();
    analytics.StopSDK();
    EXPECT_TRUE(AnalyticsService::Instance().IsTrackingStopped());
    // Taken after the stop, so events recorded during start-up do not count.
    std::size_t before = AnalyticsService::Instance().Events().size();
    ReportInstallSteps(1);
    analytics.ReportFlowLogOnce(0, "select_server");
    analytics.SetPublicProperty("account", "uid-1");
    analytics.AddLogProperty("is_roll", true);
    analytics.ReportLog("create_role");
    analytics.SetLoginID(4321);
    analytics.UnInit();
    EXPECT_EQ(AnalyticsService::Instance().Events().size(), before);
    EXPECT_EQ(analytics.m_ReportFlowLogOnceBeforeAccountIndex, 0);
    EXPECT_EQ(analytics.m_ReportFlowLogOnceIndex, 0);
    std::string stored;
    SDK::Ins().GetCacheString("check_version", "", stored);
    EXPECT_EQ(stored, "") << "a stopped run stores no step";
    auto calls = AnalyticsService::Instance().Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Login 4321"), calls.end());
}

// The shutdown has an order: pending properties are dropped, the logout is recorded while account
// 77 is still attached, and then the user is logged out and the service stopped. Logging out first
// would leave the logout event without its account.
TEST_F(DataAnalyticsTest, UnInitReportsLogoutAndLogsTheUserOut) {
    DataAnalytics& analytics = DataAnalytics::Ins();
    // Id 0 does not count as a login.
    analytics.SetLoginID(0);
    EXPECT_FALSE(analytics.m_LoginSuccess);
    analytics.SetLoginID(77);
    EXPECT_EQ(AnalyticsService::Instance().AccountId(), "77");
    analytics.AddLogProperty("left over", 1);
    analytics.UnInit();
    auto events = AnalyticsService::Instance().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().m_Name, "logout");
    EXPECT_FALSE(events.back().m_Properties.contains("left over"));
    EXPECT_EQ(events.back().m_AccountId, "77");
    EXPECT_FALSE(analytics.m_LoginSuccess);
    EXPECT_FALSE(AnalyticsService::Instance().IsStarted());
    EXPECT_TRUE(analytics.m_PublicProperties.empty());
    // A second shutdown must not record a second logout.
    analytics.UnInit();
    EXPECT_EQ(AnalyticsService::Instance().Events().size(), events.size());
}

}  // namespace
