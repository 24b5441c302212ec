#include "config/TextFormat.h"

#include <cstdint>

namespace game {

std::string TextFormat::Fill(std::string_view text, std::span<const std::string> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            out.push_back(c);  // "{{" and "}}" stand for one brace
            i += 2;
            continue;
        }
        if (c == '{') {
            // Digits up to the closing brace; a place number is small, so stop on long runs.
            std::size_t end = i + 1;
            uint64_t index = 0;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - i <= 9) {
                index = index * 10 + static_cast<uint64_t>(text[end] - '0');
                ++end;
            }
            if (end > i + 1 && end < text.size() && text[end] == '}' && index < args.size()) {
                out.append(args[static_cast<std::size_t>(index)]);
                i = end + 1;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace game
