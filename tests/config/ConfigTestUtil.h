#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace game::test {

inline std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Collects the error lines written while it lives, without the time stamp.
class LogCapture {
public:
    LogCapture() {
        auto& log = platform::engine::EngineLog::Instance();
        log.SetEcho(false);
        log.ClearRecent();
    }
    ~LogCapture() { platform::engine::EngineLog::Instance().SetEcho(true); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            if (line.severity != platform::engine::EngineLog::Severity::Error)
                continue;
            // "yyyyMMdd-HHmmss: " comes first.
            std::size_t colon = line.text.find(": ");
            lines.push_back(colon == std::string::npos ? line.text : line.text.substr(colon + 2));
        }
        return lines;
    }
};

// Converts to any field type; only named in unevaluated braced initialisers.
struct AnyField {
    template <class T>
    operator T() const;
};

// The number of fields of an aggregate record: the most initialisers its braces accept.
template <class R, class... Fields>
constexpr std::size_t FieldCount() {
    if constexpr (requires { R{std::declval<Fields>()..., AnyField{}}; }) {
        return FieldCount<R, Fields..., AnyField>();
    } else {
        return sizeof...(Fields);
    }
}

}  // namespace game::test
