/*
 * Checks that a process dying from an uncaught exception or a fatal signal leaves exactly one
 * report with its ids, the reason and a stack section. Each crash happens in a death-test child,
 * and the parent then reads the report from a temporary folder on disk. A last test starts the
 * reporter in the test process with both flags off and checks the recorded ids and the report path
 * without crashing.
 */
#include "platform/sdk/CrashReporter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "tests/support/ServiceTestSupport.h"

using platform::engine::Application;
using platform::sdk::CrashReporter;

namespace {

// Returns file contents, not names. Directory order is unspecified, so a caller may index the
// result only after checking that it holds one entry.
std::vector<std::string> Reports(const std::string& folder) {
    std::vector<std::string> found;
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("crash-") && name.ends_with(".txt")) {
            found.push_back(zvtest::ReadFile(entry.path().string()));
        }
    }
    return found;
}

void ThrowUncaught() noexcept(false) {
    throw std::runtime_error("deck table missing");
}

// Runs only in the death-test child, so the singletons it changes stay as they were in the parent.
// 0 selects the exception, since no signal has that number.
[[noreturn]] void CrashWith(const std::string& folder, int how) {
    Application::Instance().SetPersistentDataPath(folder);
    CrashReporter::Instance().Start("crash-app-7", false, true);
    CrashReporter::Instance().SetUserId("1234_7");
    if (how == 0) {
        // An exception that leaves a thread ends in std::terminate.
        std::thread([] { ThrowUncaught(); }).join();
    }
    std::raise(how);
    // Keeps the noreturn promise should raise come back.
    std::abort();
}

struct CrashCase {
    const char* name;
    int how;
    const char* reason;
};

class CrashReporterDeathTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashReporterDeathTest, FatalErrorWritesOneReportToTheUserDataFolder) {
    zvtest::TempDir folder;
    // The empty pattern accepts whatever the child prints; the report file is what gets checked.
    EXPECT_DEATH(CrashWith(folder.Path(), GetParam().how), "");
    auto reports = Reports(folder.Path());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("app id: crash-app-7\n"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("user id: 1234_7\n"), std::string::npos);
    EXPECT_NE(reports[0].find(GetParam().reason), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("stack:\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, CrashReporterDeathTest,
    ::testing::Values(CrashCase{"Terminate", 0, "reason: uncaught exception: deck table missing"},
                      CrashCase{"Segv", SIGSEGV, "reason: fatal signal 11 (SIGSEGV)"},
                      CrashCase{"Abort", SIGABRT, "reason: fatal signal 6 (SIGABRT)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrashReporterTest, StartWithoutHandlerOnlyRecordsTheIds) {
    zvtest::TempDir folder;
    Application::Instance().SetPersistentDataPath(folder.Path());
    auto& reporter = CrashReporter::Instance();
    reporter.Start("app", false, false);
    reporter.SetUserId(std::string(300, 'u'));
    EXPECT_TRUE(reporter.IsStarted());
    EXPECT_EQ(reporter.GetAppId(), "app");
    // 300 characters go in and 127 come back: a long id is cut, not refused.
    EXPECT_EQ(reporter.GetUserId().size(), 127u);
    EXPECT_EQ(reporter.GetReportPath().rfind(folder.Path() + "/crash-", 0), 0u);
    reporter.Stop();
    Application::Instance().Reset();
}

}  // namespace
