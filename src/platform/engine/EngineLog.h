#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform::engine {

// The engine's log channels. Lines go to stderr (when echo is on) and to an optional log file;
// the most recent ones are kept, with the frame they were written in, so tests can read them
// back. Subscribers see every line. Safe to call from any thread.
class EngineLog {
public:
    enum class Severity { Log, Warning, Error };
    struct Line {
        Severity severity;
        std::string text;
        // The rendered frame count when the line was written (worker lines: the current one).
        uint64_t frame = 0;
    };
    using Receiver = std::function<void(Severity, const std::string&)>;

    static EngineLog& Instance();

    void Write(Severity severity, const std::string& text);

    // Appends every line to this file (created with its folders); an empty path closes it.
    bool SetLogFile(const std::string& path);
    void SetEcho(bool echo);
    // Returns an id for Unsubscribe.
    int Subscribe(Receiver receiver);
    void Unsubscribe(int id);

    std::vector<Line> Recent() const;
    // Kept lines with exactly this text.
    std::size_t Count(const std::string& text) const;
    void ClearRecent();
    // The one cap of every history the engine keeps for tests: the newest entries stay.
    static constexpr std::size_t kRecentMax = 2000;

private:
    mutable std::mutex m_Lock;
    std::ofstream m_File;
    bool m_Echo = true;
    std::deque<Line> m_Recent;
    std::vector<std::pair<int, Receiver>> m_Receivers;
    int m_NextId = 1;
};

}  // namespace platform::engine
