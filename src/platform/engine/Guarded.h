#pragma once
#include <exception>
#include <string>

#include "platform/engine/EngineLog.h"

namespace platform::engine {

// How many engine callbacks are running on the main thread. Objects destroyed while one runs
// are freed only once none does, so a callback may destroy itself or its caller.
inline int g_CallbackDepth = 0;

// Runs one callback of a script the way the engine does: what it throws is logged and the frame
// goes on with the next callback.
template <class Fn>
void Guarded(const char* callback, Fn&& fn) {
    struct Depth {
        Depth() { ++g_CallbackDepth; }
        ~Depth() { --g_CallbackDepth; }
    } depth;
    try {
        fn();
    } catch (const std::exception& e) {
        EngineLog::Instance().Write(
            EngineLog::Severity::Error,
            std::string("Unhandled exception in ") + callback + ": " + e.what());
    } catch (...) {
        EngineLog::Instance().Write(
            EngineLog::Severity::Error,
            std::string("Unhandled exception in ") + callback + ": unknown exception");
    }
}

}  // namespace platform::engine
