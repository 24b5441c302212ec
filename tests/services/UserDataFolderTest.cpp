/*
 * Lets a child process run the client briefly and crash on purpose, then reads what it left on
 * disk. StartReportAndCrash runs only inside the death test, so the folder is the one thing both
 * processes share and the parent's singletons stay untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "core/Config.h"
#include "services/DataAnalytics.h"
#include "services/SDK.h"
#include "tests/support/ServiceTestSupport.h"

using namespace game;

namespace {

void ThrowFromWorker() noexcept(false) {
    throw std::logic_error("forced crash");
}

[[noreturn]] void StartReportAndCrash(const std::string& folder) {
    platform::engine::Application::Instance().SetPersistentDataPath(folder);
    SDK::Ins().Init();
    DataAnalytics::Ins().ReportFlowLogOnceBeforeAccount(0, "check_version");
    // Nothing on the worker catches the exception, so leaving the thread's function calls
    // std::terminate and the join never returns.
    std::thread([] { ThrowFromWorker(); }).join();
    std::abort();
}

// What a run of the client leaves in its user data folder: the stored settings, the analytics
// log and, after a crash, the crash report.
TEST(UserDataFolderDeathTest, HoldsSettingsAnalyticsLogAndCrashReport) {
    zvtest::TempDir folder;
    // The empty pattern accepts any error output; the checks on the files decide.
    EXPECT_DEATH(StartReportAndCrash(folder.Path()), "");
    std::string names;
    std::string report;
    // The collected names only serve the failure messages.
    for (auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        std::string name = entry.path().filename().string();
        names += name + " ";
        if (name.starts_with("crash-")) {
            report = zvtest::ReadFile(entry.path().string());
        }
    }
    EXPECT_NE(zvtest::ReadFile(folder.Path() + "/settings.json").find("\"check_version\""),
              std::string::npos)
        << names;
    EXPECT_NE(zvtest::ReadFile(folder.Path() + "/analytics.jsonl").find("check_version"),
              std::string::npos)
        << names;
    EXPECT_NE(report.find(std::string("app id: ") + Config::CRASH_REPORT_APP_ID), std::string::npos)
        << names;
    EXPECT_NE(report.find("forced crash"), std::string::npos) << report;
}

}  // namespace
