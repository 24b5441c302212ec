#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"

#include "tests/support/ResetGlobals.h"

namespace zvtest {

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        m_Path = (std::filesystem::temp_directory_path() /
                  ("zv-services-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                     .string();
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Log lines (of any severity) that end with the message.
inline int LogLines(const std::string& message) {
    int n = 0;
    for (auto& line : platform::engine::EngineLog::Instance().Recent()) {
        n += line.text.size() >= message.size() &&
             line.text.compare(line.text.size() - message.size(), message.size(), message) == 0;
    }
    return n;
}

// Whether any log line holds the text anywhere.
inline bool LogMentions(const std::string& text) {
    for (auto& line : platform::engine::EngineLog::Instance().Recent()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Drains the main-thread queue until done() holds or the time is up.
inline bool DrainUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        platform::engine::MainThread::Instance().Drain();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // A worker's result is on its way to the queue (the time-out ends a hang).
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Runs what the main-thread queue holds, including what that work queues in turn.
inline void DrainAll() {
    for (int i = 0; i < 100 && platform::engine::MainThread::Instance().Drain() > 0; ++i) {
    }
}

// A fresh process state (quiet engine log, a bound main thread...) and a user data folder of the
// test's own.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
    }
    void TearDown() override { ResetGlobals(); }

    TempDir m_UserData;
};

}  // namespace zvtest
