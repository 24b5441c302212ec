#include "core/ZvLog.h"

#include <ctime>
#include <mutex>

#include "core/Config.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"

namespace game {

namespace {
std::mutex g_SinkLock;
ZvLog::ErrorEventSink g_Sink;
int g_Subscription = 0;

// Server texts (chat lines, names, notices) reach the log inside messages; a raw line break or
// terminal escape in them would start a line of their own making in the console and client.log.
// Every message is therefore written as one line with its control bytes spelled out.
void AppendEscaped(std::string& line, std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    // A line feed that ends the message ends its line, as some callers write it; nothing can
    // follow it within the message, so it is kept as it came.
    const bool endsInLineFeed = !message.empty() && message.back() == '\n';
    if (endsInLineFeed) {
        message.remove_suffix(1);
    }
    for (char ch : message) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte != 0x7F) {
            line += ch;
            continue;
        }
        switch (ch) {
            case '\n':
                line += "\\n";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\t':
                line += "\\t";
                break;
            default:
                line += "\\x";
                line += kHex[byte >> 4];
                line += kHex[byte & 0xF];
                break;
        }
    }
    if (endsInLineFeed) {
        line += '\n';
    }
}

void FireErrorEvent(const std::string& line) {
    ZvLog::ErrorEventSink sink;
    {
        std::lock_guard<std::mutex> lock(g_SinkLock);
        sink = g_Sink;
    }
    if (sink) {
        sink(line);
    }
}
}  // namespace

DebugLevel ZvLog::DEBUG_LEVEL = Config::LOG_LEVEL;

void ZvLog::SetErrorEventSink(ErrorEventSink sink) {
    std::lock_guard<std::mutex> lock(g_SinkLock);
    g_Sink = std::move(sink);
}

bool ZvLog::Init() {
    if (g_Subscription == 0) {
        g_Subscription = platform::engine::EngineLog::Instance().Subscribe(
            [](platform::engine::EngineLog::Severity, const std::string&) {});
    }
    return true;
}

void ZvLog::UnInit() {
    if (g_Subscription != 0) {
        platform::engine::EngineLog::Instance().Unsubscribe(g_Subscription);
        g_Subscription = 0;
    }
}

std::string ZvLog::GetCommonInfo(DebugLevel, std::string_view message) {
    auto& clock = platform::engine::Clock::Instance();
    int64_t unixSeconds = clock.UnixMs() / 1000;
    std::time_t local = static_cast<std::time_t>(unixSeconds + clock.UtcOffsetSeconds(unixSeconds));
    std::tm tm{};
    gmtime_r(&local, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string line(stamp);
    line += ": ";
    AppendEscaped(line, message);
    return line;
}

void ZvLog::Write(DebugLevel level, const std::string& message) {
    using Severity = platform::engine::EngineLog::Severity;
    std::string line = GetCommonInfo(level, message);
    Severity severity = level == DebugLevel::error     ? Severity::Error
                        : level == DebugLevel::warning ? Severity::Warning
                                                       : Severity::Log;
    platform::engine::EngineLog::Instance().Write(severity, line);
    if (level != DebugLevel::error) {
        return;
    }
    auto& main = platform::engine::MainThread::Instance();
    if (main.IsMainThread()) {
        FireErrorEvent(line);
    } else {
        main.Post([line] { FireErrorEvent(line); });
    }
}

}  // namespace game
