#pragma once
#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// Fills the "{0}", "{1}", ... places of a text from a language file. The texts come from data
// files, so they are only ever templates for this replacer, never format strings of printf or
// std::format: a stray "%s" or "{:x}" in a text stays plain text.
class TextFormat {
public:
    // Each "{n}" (n in decimal, 0-based) is replaced by args[n]; "{{" and "}}" stand for one
    // brace; a place beyond the arguments, an unclosed brace and any other text stay as written.
    // Inserted texts are not scanned again.
    static std::string Fill(std::string_view text, std::span<const std::string> args);

    // Fill with arguments given as texts or integers.
    template <class... Args>
    static std::string Format(std::string_view text, const Args&... args) {
        const std::array<std::string, sizeof...(Args)> texts{ToText(args)...};
        return Fill(text, texts);
    }

private:
    template <class T>
    static std::string ToText(const T& value) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                      !std::is_same_v<T, char>) {
            return std::to_string(value);
        } else {
            static_assert(std::convertible_to<const T&, std::string_view>,
                          "a text argument must be text or an integer");
            return std::string(std::string_view(value));
        }
    }
};

}  // namespace game
