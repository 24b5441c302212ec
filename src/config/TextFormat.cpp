#include "config/TextFormat.h"

#include <cstdint>

namespace game {

std::string TextFormat::Fill(std::string_view text, std::span<const std::string> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        // Digits up to the closing brace; a place number is small, so stop early on long runs.
        std::size_t end = open + 1;
        uint64_t index = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - open <= 9) {
            index = index * 10 + static_cast<uint64_t>(text[end] - '0');
            ++end;
        }
        const bool place = end > open + 1 && end < text.size() && text[end] == '}';
        if (place && index < args.size()) {
            out.append(args[static_cast<std::size_t>(index)]);
            i = end + 1;
        } else {
            out.push_back('{');
            i = open + 1;
        }
    }
    return out;
}

}  // namespace game
