// The client program's exit code against scratch copies of the bundled data: a start-up chain
// that stops on an error ends the run at once, not at --seconds, with a non-zero code and the
// failing step on the last line of the log; a version server that never answers ends it once
// --seconds pass. Runs the built game-client, bounded by timeout(1).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testpeer/VersionServer.h"
#include "tests/support/ServiceTestSupport.h"

namespace {

namespace fs = std::filesystem;
using testpeer::VersionServer;

struct ClientRun {
    int code = -1;
    double seconds = 0;
    std::vector<std::string> log;  // client.log, one entry a line
    std::string output;            // what the program printed
};

ClientRun RunClient(const std::string& data, const std::string& userData, uint16_t port,
                    int seconds) {
    std::ostringstream command;
    // timeout(1) bounds the run whatever the program does; its own code 124 fails the test.
    command << "timeout -k 5 120 '" << ZV_CLIENT_PROGRAM << "' --data '" << data << "' --settings '"
            << data << "/client.json' --userdata '" << userData
            << "' --update-host 127.0.0.1 --update-port " << port << " --seconds " << seconds
            << " --log-level info 2>&1";
    ClientRun run;
    const auto begin = std::chrono::steady_clock::now();
    FILE* pipe = ::popen(command.str().c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.output += buffer;
    }
    const int status = ::pclose(pipe);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(userData + "/client.log");
    for (std::string line; std::getline(file, line);) {
        run.log.push_back(line);
    }
    return run;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool EndsWith(const std::string& line, const std::string& text) {
    return line.size() >= text.size() &&
           line.compare(line.size() - text.size(), text.size(), text) == 0;
}

class ClientProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(ZV_SOURCE_DIR) / "data", m_Data.Path(), fs::copy_options::recursive);
        ASSERT_TRUE(m_Version.Start());
        m_Version.SetCheckAnswer(VersionServer::CheckAnswer::Accept);
    }
    void TearDown() override { m_Version.Stop(); }

    std::string Table(const std::string& name) const { return m_Data.Path() + "/tables/" + name; }

    zvtest::TempDir m_Data;
    zvtest::TempDir m_UserData;
    VersionServer m_Version;
};

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The last data row loses what follows its last tab, as a copy that stopped short would.
void CutInTheLastRow(const std::string& path) {
    std::string bytes = zvtest::ReadFile(path);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) {
        bytes.pop_back();
    }
    bytes.resize(bytes.rfind('\t') + 1);
    WriteFile(path, bytes);
}

struct BrokenTable {
    const char* name;
    std::function<void(const std::string& path)> breakIt;
};

TEST_F(ClientProgramTest, BrokenTableStopsTheRunAtOnceWithTheFailingStep) {
    const BrokenTable cases[] = {
        {"missing", [](const std::string& path) { fs::remove(path); }},
        {"empty", [](const std::string& path) { WriteFile(path, ""); }},
        {"garbage", [](const std::string& path) { WriteFile(path, "zz\tzz\n\x89\x01\t1\n"); }},
        {"cut in the middle of a row", CutInTheLastRow},
    };
    constexpr int kSeconds = 60;
    for (const BrokenTable& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Table("CardSetting.bytes");
        const std::string intact = zvtest::ReadFile(path);
        c.breakIt(path);
        zvtest::TempDir userData;
        ClientRun run = RunClient(m_Data.Path(), userData.Path(), m_Version.Port(), kSeconds);
        WriteFile(path, intact);

        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_LT(run.seconds, kSeconds) << "stopped at once, not at --seconds";
        EXPECT_TRUE(Mentions(run.log, "World Init Failed."));
        EXPECT_TRUE(Mentions(run.log, "游戏初始化错误03,请联系客服")) << "the cover screen's line";
        ASSERT_FALSE(run.log.empty());
        EXPECT_TRUE(EndsWith(run.log.back(), "client stopped: start-up failed at InitWorld"))
            << run.log.back();
    }
}

TEST_F(ClientProgramTest, SilentVersionServerEndsTheRunWithALineOnceSecondsPass) {
    m_Version.SetCheckAnswer(VersionServer::CheckAnswer::Silent);
    ClientRun run = RunClient(m_Data.Path(), m_UserData.Path(), m_Version.Port(), 2);
    EXPECT_EQ(run.code, 1) << run.output;
    ASSERT_FALSE(run.log.empty());
    EXPECT_TRUE(EndsWith(run.log.back(),
                         "client stopped: start-up did not finish in 2 s: still waiting for the "
                         "version server's answer"))
        << run.log.back();
}

}  // namespace
