/*
 * Holds the process-wide settings in one object built on first use. The frame rate, loading
 * priority and platform are atomics read and written without a lock, while the two folder strings
 * share m_Lock. Construction runs Reset, so a fresh start and a later reset give the same state,
 * with the user data folder worked out from the environment.
 */
#include "platform/engine/Application.h"

#include <cstdlib>

namespace platform::engine {

namespace {
constexpr const char* kFolderName = "zvclient";
constexpr const char* kDefaultDataPath = "data";

// Unset, empty and relative values all come back as "", because the first character of an empty
// value is its terminator and not '/'. Callers need just one test for empty.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}
}  // namespace

Application& Application::Instance() {
    static Application application;
    return application;
}

Application::Application() {
    Reset();
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    m_TargetFrameRate = framesPerSecond;
}
int Application::GetTargetFrameRate() const {
    return m_TargetFrameRate;
}

int Application::GetEffectiveFrameRate() const {
    // Read once into a local, so the test and the result use the same value even if another thread
    // sets a new rate in between. A target of -1 gives 60, a target of 30 gives 30.
    int rate = m_TargetFrameRate;
    return rate > 0 ? rate : kDefaultFrameRate;
}

void Application::SetBackgroundLoadingPriority(ThreadPriority priority) {
    m_BackgroundLoadingPriority = priority;
}
ThreadPriority Application::GetBackgroundLoadingPriority() const {
    return m_BackgroundLoadingPriority;
}

void Application::SetPlatform(RuntimePlatform platform) {
    m_Platform = platform;
}
RuntimePlatform Application::GetPlatform() const {
    return m_Platform;
}

const char* Application::GetPlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::tvOS:
            return "tvOS";
    }
    return "Unknown";
}

void Application::SetPersistentDataPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PersistentDataPath = path;
}

std::string Application::GetPersistentDataPath() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PersistentDataPath;
}

void Application::SetDataPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_DataPath = path;
}

std::string Application::GetDataPath() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_DataPath;
}

std::string Application::DefaultPersistentDataPath() {
    std::string base = AbsoluteEnv("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = AbsoluteEnv("HOME");
        if (home.empty()) {
            // With neither variable usable the folder is relative, so it depends on the working
            // directory of the process.
            return std::string("userdata/") + kFolderName;
        }
        base = home + "/.local/share";
    }
    return base + "/" + kFolderName;
}

void Application::Reset() {
    m_TargetFrameRate = -1;
    m_BackgroundLoadingPriority = ThreadPriority::BelowNormal;
    m_Platform = RuntimePlatform::Android;
    // The environment is read again on each reset and before the lock is taken, so the lock covers
    // just the two assignments.
    std::string userData = DefaultPersistentDataPath();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_PersistentDataPath = std::move(userData);
    m_DataPath = kDefaultDataPath;
}

}  // namespace platform::engine
