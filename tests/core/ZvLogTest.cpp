/*
 * Tests a logger that filters by level, puts the local time before the message, writes the line to
 * EngineLog and reports errors to an event sink. The fixture stops the clock and collects the
 * events, while the written lines are read back from EngineLog's recent entries. An error logged
 * on another thread is written at once, but its event waits in MainThread until that is drained.
 */
#include "core/ZvLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServiceTestSupport.h"

using namespace game;
using platform::engine::Clock;
using platform::engine::EngineLog;
using platform::engine::MainThread;

namespace {

class ZvLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        // The arguments after the first are UTC milliseconds and the zone offset in seconds. With
        // .999 as the fraction, a rounded time would read 10 seconds instead of 09.
        Clock::Instance().UseManual(0, 1767312309999LL /* 2026-01-02 00:05:09.999 UTC */, 8 * 3600);
        // The sink captures the fixture itself, so it may be called only while this fixture is
        // alive.
        ZvLog::SetErrorEventSink([this](const std::string& line) { m_Events.push_back(line); });
        // DEBUG_LEVEL is static and outlives the test. TearDown puts the saved value back so that
        // a level set here does not leak into later tests.
        m_Saved = ZvLog::DEBUG_LEVEL;
    }
    void TearDown() override {
        ZvLog::DEBUG_LEVEL = m_Saved;
        zvtest::ResetGlobals();
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (auto& l : EngineLog::Instance().Recent())
            out.push_back(l.text);
        return out;
    }
    std::vector<std::string> m_Events;
    DebugLevel m_Saved{};
};

TEST_F(ZvLogTest, LineIsLocalTimeColonBlankMessage) {
    // 00:05:09 UTC is 08:05:09 at UTC+8; the fraction of the second is dropped.
    EXPECT_EQ(ZvLog::GetCommonInfo(DebugLevel::info, "hello"), "20260102-080509: hello");
}

TEST_F(ZvLogTest, LevelFilteringAtEachLevel) {
    struct Case {
        DebugLevel level;
        int written;  // how many of debug, info, warning, error get through
        int events;
    };
    // An event belongs to Error alone, so the count stays at 1 however many lines get through. At
    // none the error is filtered out too, and then no event is raised either.
    for (Case c : {Case{DebugLevel::debug, 4, 1}, Case{DebugLevel::info, 3, 1},
                   Case{DebugLevel::warning, 2, 1}, Case{DebugLevel::error, 1, 1},
                   Case{DebugLevel::none, 0, 0}}) {
        // The five levels share one fixture, so both records are emptied before each round;
        // otherwise the counts would add up.
        EngineLog::Instance().ClearRecent();
        m_Events.clear();
        ZvLog::DEBUG_LEVEL = c.level;
        ZvLog::Debug("d");
        ZvLog::Info("i");
        ZvLog::Warning("w");
        ZvLog::Error("e");
        EXPECT_EQ(static_cast<int>(Texts().size()), c.written) << static_cast<int>(c.level);
        EXPECT_EQ(static_cast<int>(m_Events.size()), c.events) << static_cast<int>(c.level);
    }
}

TEST_F(ZvLogTest, ErrorFiresTheWrittenLineAndTakesAnyObject) {
    ZvLog::DEBUG_LEVEL = DebugLevel::info;
    ZvLog::Error(42);
    ASSERT_EQ(m_Events.size(), 1u);
    EXPECT_EQ(m_Events[0], "20260102-080509: 42");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0], m_Events[0]);
    EXPECT_EQ(EngineLog::Instance().Recent()[0].severity, EngineLog::Severity::Error);
}

TEST_F(ZvLogTest, WorkerThreadErrorBecomesAnEventOnlyWhenTheMainThreadDrains) {
    ZvLog::DEBUG_LEVEL = DebugLevel::info;
    std::thread worker([] { ZvLog::Error("socket failed"); });
    // The join makes sure the worker has finished logging, so an empty m_Events below means that
    // the event is waiting and not that the error is still to come.
    worker.join();
    EXPECT_TRUE(m_Events.empty());
    EXPECT_EQ(Texts().size(), 1u);  // the line itself is written at once
    // Drain runs the waiting work on the calling thread and returns how much it ran, here the one
    // event.
    EXPECT_EQ(MainThread::Instance().Drain(), 1u);
    ASSERT_EQ(m_Events.size(), 1u);
    EXPECT_EQ(m_Events[0], "20260102-080509: socket failed");
}

// A server text with a line break or a terminal escape must not write a line of its own, neither
// on the console nor in the log file; every control byte is spelled out in the one line.
TEST_F(ZvLogTest, ControlBytesOfAMessageAreSpelledOutInItsOneLine) {
    ZvLog::DEBUG_LEVEL = DebugLevel::info;
    // The row of bare controls gives its length because the text starts with a zero byte, which
    // would end an ordinary C string at once. Bytes from 0x80 up and backslashes already in the
    // message pass unchanged, so UTF-8 text stays readable.
    struct Case {
        const char* name;
        std::string message;
        std::string written;
    } cases[] = {
        {"forged line", "hi\n20260102-080509: client stopped",
         "hi\\n20260102-080509: client stopped"},
        {"carriage return and erase", "x\r\x1b[2K20260102-080509: client stopped",
         "x\\r\\x1b[2K20260102-080509: client stopped"},
        {"tab", "a\tb", "a\\tb"},
        {"lowest and highest controls", std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
        {"printable bytes stay", "path C:\\x \xe4\xb8\xad ~", "path C:\\x \xe4\xb8\xad ~"},
        // Some messages end in a line feed of their own; only one at the very end stays raw.
        {"a closing line feed", "T.bytes:GetString(2, 2) failed.\n",
         "T.bytes:GetString(2, 2) failed.\n"},
        {"line feeds before the closing one", "a\n\n", "a\\n\n"},
    };
    zvtest::TempDir folder;
    const std::string file = folder.Path() + "/client.log";
    ASSERT_TRUE(EngineLog::Instance().SetLogFile(file));
    EngineLog::Instance().SetEcho(true);
    std::string expected;
    ::testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        ZvLog::Info(c.message);
        // The writer ends each line with one line feed of its own. A message that closes with a
        // raw line feed therefore leaves an empty line after it, in the console output and in the
        // file alike.
        expected += "20260102-080509: " + c.written + "\n";
    }
    const std::string console = ::testing::internal::GetCapturedStderr();
    EngineLog::Instance().SetLogFile("");
    EXPECT_EQ(console, expected);
    EXPECT_EQ(zvtest::ReadFile(file), expected);
    // The loop below indexes Texts() by case, so the counts must match before it starts.
    ASSERT_EQ(Texts().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Texts()[i], "20260102-080509: " + cases[i].written);
    }
}

}  // namespace
