#pragma once
#include <string>

namespace platform::sdk {

// The crash reporter. Once started with its handler of uncaught errors on, an uncaught exception
// (std::terminate) or a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS) writes one report
// file to the user data folder before the process ends as it would have: the application id,
// the user id, the reason and a stack trace. The report is written with system calls only, so
// it works from inside a signal handler.
class CrashReporter {
public:
    static CrashReporter& Instance();

    // The report file is "crash-<pid>-<unix seconds>.txt" in the user data folder as it is now.
    void Start(const std::string& appId, bool debugOutput, bool handleUncaught);
    // Puts the previous handlers back.
    void Stop();
    bool IsStarted() const { return m_Started; }

    // The role id and server id joined by "_", set at game login; kept to 127 bytes.
    void SetUserId(const std::string& userId);
    std::string GetUserId() const;
    std::string GetAppId() const;
    // Where a report of this run is written; empty before Start.
    std::string GetReportPath() const;

private:
    CrashReporter() = default;
    bool m_Started = false;
    bool m_DebugOutput = false;
};

}  // namespace platform::sdk
