#pragma once
// Helpers for tests of asset loading: a scratch package folder and user data folder, and pumping
// the main-thread queue while the asset system's workers load.
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"

namespace zvtest {

// Drains the main-thread queue until pred holds; false when it did not within the limit.
template <class Pred>
bool PumpUntil(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        platform::engine::MainThread::Instance().Drain();
        // A worker's load is under way; only its end is waited for (the limit ends a hang).
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Until every started load has completed and its continuations ran.
inline bool PumpUntilIdle() {
    return PumpUntil([] {
        return platform::assets::AssetSystem::Instance().PendingOperations() == 0 &&
               platform::engine::MainThread::Instance().Pending() == 0;
    });
}

// A fresh package folder (the application data path) and user data folder per test.
class ScratchFolders {
public:
    ScratchFolders() {
        static int counter = 0;
        m_Root = std::filesystem::temp_directory_path() /
                 ("zv_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "package");
        std::filesystem::create_directories(m_Root / "user");
        auto& app = platform::engine::Application::Instance();
        app.SetDataPath(Package());
        app.SetPersistentDataPath((m_Root / "user").string());
        platform::engine::MainThread::Instance().BindToCurrentThread();
        platform::engine::MainThread::Instance().Clear();
        platform::assets::AssetSystem::Instance().Reset();
        platform::engine::EngineLog::Instance().SetEcho(false);
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    ~ScratchFolders() {
        PumpUntilIdle();
        platform::engine::DestroyDetachedTasks();
        platform::engine::MainThread::Instance().Clear();
        platform::assets::AssetSystem::Instance().Reset();
        platform::engine::Application::Instance().Reset();
        platform::engine::EngineLog::Instance().SetEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    ScratchFolders(const ScratchFolders&) = delete;
    ScratchFolders& operator=(const ScratchFolders&) = delete;

    std::string Package() const { return (m_Root / "package").string(); }
    std::string Root() const { return m_Root.string(); }

    // Writes a file under the root ("package/a.txt"), creating its folders; returns its path.
    std::string Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path path = m_Root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Error lines of the engine log that contain the text.
    static int ErrorsContaining(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            n += line.severity == platform::engine::EngineLog::Severity::Error &&
                 line.text.find(text) != std::string::npos;
        }
        return n;
    }
    static int LinesContaining(const std::string& text) {
        int n = 0;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            n += line.text.find(text) != std::string::npos;
        }
        return n;
    }

    // Lines of the client log ("yyyyMMdd-HHmmss: text") of one severity that carry exactly text.
    static int ClientLines(platform::engine::EngineLog::Severity severity,
                           const std::string& text) {
        int n = 0;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            n += line.severity == severity && line.text.ends_with(": " + text) &&
                 line.text.size() == text.size() + 17;
        }
        return n;
    }

private:
    std::filesystem::path m_Root;
};

}  // namespace zvtest
