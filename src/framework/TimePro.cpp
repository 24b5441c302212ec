/*
 * Stores a start time per name and, at the end, removes it and logs the difference.
 */
#include "framework/TimePro.h"

#include <charconv>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"

namespace game {

void TimePro::TimeBegin(const std::string& name) {
    _timeMap[name] = platform::engine::Time::GetRealtimeSinceStartup();
}

void TimePro::TimeEnd(const std::string& name) {
    double begun = 0.0;
    if (auto found = _timeMap.find(name); found != _timeMap.end()) {
        begun = found->second;
        _timeMap.erase(found);
    }
    // The subtraction is done in double and narrowed afterwards, so short intervals keep their
    // precision late in a long session.
    float elapsed = static_cast<float>(platform::engine::Time::GetRealtimeSinceStartup() - begun);
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), elapsed);
    // to_chars writes no terminating null, so the text must be bounded by result.ptr.
    platform::engine::EngineLog::Instance().Write(
        platform::engine::EngineLog::Severity::Error,
        name + " 耗时 " + std::string(buffer, result.ptr) + "s.");
}

}  // namespace game
