#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

enum class DebugLevel : int { debug = 0, info = 1, warning = 2, error = 3, none = 4 };

// The one logger of the client. Lines read "yyyyMMdd-HHmmss: message" in local time and go to
// the engine's log channel of their severity; error lines are also fired as the UI event
// EVENT_TYPE_UI_LogError so the debug console can list them. Callable from any thread: an error
// line written on a worker thread becomes an event on the main thread.
class ZvLog {
public:
    // The lowest severity written; starts at Config::LOG_LEVEL. The client program may set it
    // once from its command line before anything runs.
    static DebugLevel DEBUG_LEVEL;

    // Receives the error line to fire as EVENT_TYPE_UI_LogError; always called on the main thread.
    using ErrorEventSink = std::function<void(const std::string& line)>;
    static void SetErrorEventSink(ErrorEventSink sink);

    // Subscribes a receiver to the engine's own log; the receiver ignores what it gets.
    static bool Init();
    static void UnInit();

    // The log line for a message; the level is not part of it.
    static std::string GetCommonInfo(DebugLevel level, std::string_view message);

    template <class T>
    static void Debug(const T& message) {
        if (DEBUG_LEVEL <= DebugLevel::debug)
            Write(DebugLevel::debug, ToText(message));
    }
    template <class T>
    static void Info(const T& message) {
        if (DEBUG_LEVEL <= DebugLevel::info)
            Write(DebugLevel::info, ToText(message));
    }
    template <class T>
    static void Warning(const T& message) {
        if (DEBUG_LEVEL <= DebugLevel::warning)
            Write(DebugLevel::warning, ToText(message));
    }
    template <class T>
    static void Error(const T& message) {
        if (DEBUG_LEVEL <= DebugLevel::error)
            Write(DebugLevel::error, ToText(message));
    }

    // The text form of a logged object.
    template <class T>
    static std::string ToText(const T& message) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(message));
        } else {
            std::ostringstream out;
            out << message;
            return out.str();
        }
    }

private:
    static void Write(DebugLevel level, const std::string& message);
};

// Assertion hooks: they state invariants and check nothing.
class ZvAssert {
public:
    static void IsTrue(bool) {}
    template <class T>
    static void IsNotNull(const T&) {}
    template <class T>
    static void IsNull(const T&) {}
};

}  // namespace game
