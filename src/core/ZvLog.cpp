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
    line += message;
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
