#pragma once
#include <atomic>
#include <mutex>
#include <string>

namespace platform::engine {

// The priority of the engine's background loading threads, in the engine's own numbering.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// The player platforms the game asks about.
enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, LinuxPlayer, tvOS };

// The application-wide engine settings the game reads and writes: target frame rate, background
// loading priority, the platform it runs on and the folders it reads from and writes to. Values
// read back as set, so tests can check what the game asked for. Safe to use from any thread.
class Application {
public:
    // The frame rate the player paces to while no target is set (target <= 0).
    static constexpr int kDefaultFrameRate = 60;

    static Application& Instance();

    // -1 (the default) leaves the pace to the player.
    void SetTargetFrameRate(int framesPerSecond);
    int GetTargetFrameRate() const;
    // The rate the player paces rendered frames at.
    int GetEffectiveFrameRate() const;

    void SetBackgroundLoadingPriority(ThreadPriority priority);
    ThreadPriority GetBackgroundLoadingPriority() const;

    void SetPlatform(RuntimePlatform platform);
    RuntimePlatform GetPlatform() const;
    static const char* GetPlatformName(RuntimePlatform platform);

    // The user data folder that outlives the process: stored settings, logs, the chat service's
    // files. Defaults to $XDG_DATA_HOME/zvclient, else ~/.local/share/zvclient.
    void SetPersistentDataPath(const std::string& path);
    std::string GetPersistentDataPath() const;
    // The folder of the data shipped with the program (the package folder).
    void SetDataPath(const std::string& path);
    std::string GetDataPath() const;

    // The user data folder the environment names (XDG rules; relative values are ignored).
    static std::string DefaultPersistentDataPath();

    // Back to the defaults: no target frame rate, below-normal loading priority, Android, the
    // default folders.
    void Reset();

private:
    Application();

    std::atomic<int> m_TargetFrameRate{-1};
    std::atomic<ThreadPriority> m_BackgroundLoadingPriority{ThreadPriority::BelowNormal};
    std::atomic<RuntimePlatform> m_Platform{RuntimePlatform::Android};
    mutable std::mutex m_Lock;
    std::string m_PersistentDataPath;
    std::string m_DataPath;
};

}  // namespace platform::engine
