/*
 * Prepares everything a crash report needs while the process is healthy, then writes it from a
 * signal or terminate handler. Start fills fixed global buffers and, if asked, installs the
 * handlers; SetUserId may fill its buffer before or after that. Both handlers end in WriteReport,
 * which reads only those globals and its arguments. Stop puts the earlier handlers back but leaves
 * the buffers, so the getters keep answering.
 */
#include "platform/sdk/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"

namespace platform::sdk {

namespace {

// g_Previous uses the same index order, so slot i holds the earlier action for signal i of this
// list.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// Everything the handlers read lives in fixed buffers filled before a crash can happen.
char g_ReportPath[4096];
char g_AppId[128];
char g_UserId[128];
// Set while our handlers are in place; it keeps a second Start from saving our own handlers as the
// previous ones.
volatile sig_atomic_t g_Installed = 0;
volatile sig_atomic_t g_Written = 0;
struct sigaction g_Previous[kSignalCount];
std::terminate_handler g_PreviousTerminate = nullptr;
// Room to run the handler when the crash was a stack overflow.
alignas(16) char g_AltStack[64 * 1024];

// Cuts the text to fit and always terminates it: a 200-byte id in a 128-byte buffer keeps its
// first 127 bytes. The size must be at least 1, since size - 1 would wrap at 0.
void Copy(char* target, std::size_t size, const std::string& text) {
    std::size_t n = std::min(size - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// A write may take only part of the text, so this loops over the rest and gives up on the first
// error.
void Put(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) {
            return;
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Fills the buffer from the right: -42 puts '2' at index 22, '4' at 21 and '-' at 20, and printing
// starts there. Negating in unsigned arithmetic keeps the smallest long well defined.
void PutNumber(int fd, long value) {
    char digits[24];
    int i = sizeof(digits) - 1;
    digits[i] = '\0';
    bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : value;
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && i > 1);
    if (negative) {
        digits[--i] = '-';
    }
    Put(fd, digits + i);
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGBUS:
            return "SIGBUS";
        default:
            return "signal";
    }
}

// Async-signal-safe; writes at most one report per process.
void WriteReport(const char* reason, int signal, const char* detail) {
    if (g_Written != 0 || g_ReportPath[0] == '\0') {
        return;
    }
    // Set before the file is opened, so a second fault while writing cannot start another report.
    g_Written = 1;
    int fd = ::open(g_ReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    Put(fd, "app id: ");
    Put(fd, g_AppId);
    Put(fd, "\nuser id: ");
    Put(fd, g_UserId);
    Put(fd, "\nreason: ");
    Put(fd, reason);
    // Signal 0 marks the terminate path; on Linux a segmentation fault gives "fatal signal 11
    // (SIGSEGV)".
    if (signal != 0) {
        Put(fd, " ");
        PutNumber(fd, signal);
        Put(fd, " (");
        Put(fd, SignalName(signal));
        Put(fd, ")");
    }
    if (detail != nullptr && detail[0] != '\0') {
        Put(fd, ": ");
        Put(fd, detail);
    }
    Put(fd, "\ntime: ");
    PutNumber(fd, static_cast<long>(::time(nullptr)));
    Put(fd, "\nstack:\n");
    void* frames[64];
    int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

void RestoreSignals() {
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        ::sigaction(kSignals[i], &g_Previous[i], nullptr);
    }
}

// The signal stays blocked while its handler runs, so the raise at the end is held until this
// returns and then meets the restored action.
extern "C" void OnFatalSignal(int signal) {
    WriteReport("fatal signal", signal, nullptr);
    // The previous handler (or the default one) ends the process as it would have.
    RestoreSignals();
    ::raise(signal);
}

// The message is copied into text because the exception may be gone once the catch block ends. The
// abort raises SIGABRT; if that reaches OnFatalSignal, g_Written is already set and the first
// report stays as it is.
[[noreturn]] void OnTerminate() {
    const char* what = "";
    std::string text;
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text = e.what();
        } catch (...) {
            text = "unknown exception";
        }
        what = text.c_str();
    }
    WriteReport("uncaught exception", 0, what);
    std::abort();
}

}  // namespace

CrashReporter& CrashReporter::Instance() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::Start(const std::string& appId, bool debugOutput, bool handleUncaught) {
    std::string folder = engine::Application::Instance().GetPersistentDataPath();
    std::error_code ec;
    // The error code overload does not throw; if the folder cannot be made, opening the report
    // later fails and none is written.
    std::filesystem::create_directories(folder, ec);
    std::string path = folder + "/crash-" + std::to_string(::getpid()) + "-" +
                       std::to_string(static_cast<long>(::time(nullptr))) + ".txt";
    Copy(g_ReportPath, sizeof(g_ReportPath), path);
    Copy(g_AppId, sizeof(g_AppId), appId);
    // Allows one new report under the new path, even if an earlier one was written.
    g_Written = 0;
    m_DebugOutput = debugOutput;
    // When the handlers are already installed, a further Start only refreshes the path, the
    // application id and the flags.
    if (handleUncaught && g_Installed == 0) {
        // The first trace loads the unwinder, which must not happen inside a handler.
        void* frames[4];
        ::backtrace(frames, 4);
        stack_t stack{};
        stack.ss_sp = g_AltStack;
        stack.ss_size = sizeof(g_AltStack);
        ::sigaltstack(&stack, nullptr);
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        // Without this flag the handler would run on the overflowed stack and fault again.
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignalCount; ++i) {
            ::sigaction(kSignals[i], &action, &g_Previous[i]);
        }
        g_PreviousTerminate = std::set_terminate(OnTerminate);
        g_Installed = 1;
    }
    m_Started = true;
    if (m_DebugOutput) {
        engine::EngineLog::Instance().Write(engine::EngineLog::Severity::Log,
                                            "crash reporter started, reports go to " + path);
    }
}

void CrashReporter::Stop() {
    // g_Previous holds real actions only after an install, so nothing is restored without one.
    if (g_Installed != 0) {
        RestoreSignals();
        std::set_terminate(g_PreviousTerminate);
        g_Installed = 0;
    }
    m_Started = false;
}

void CrashReporter::SetUserId(const std::string& userId) {
    Copy(g_UserId, sizeof(g_UserId), userId);
}

std::string CrashReporter::GetUserId() const {
    return g_UserId;
}
std::string CrashReporter::GetAppId() const {
    return g_AppId;
}
std::string CrashReporter::GetReportPath() const {
    return g_ReportPath;
}

}  // namespace platform::sdk
