#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// A piece of text measured at its own size: plain text is one run; rich text gives one run per
// style change and one per inline image.
struct TextRun {
    std::string text;
    // 0 = the field's size.
    float size = 0.0f;
    // An inline image: one square of the run's size, whatever its text.
    bool image = false;
};

// Where a text's lines broke and how much room they take.
struct TextLayout {
    // UTF-8, without the spaces dropped at wraps; an image shows as U+FFFC.
    std::vector<std::string> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// The one source of text sizes in the toolkit: fixed advances per code point, so every size a
// test reads is known in advance. Fonts do not change it.
class TextMetrics {
public:
    static constexpr char32_t kReplacement = 0xFFFD;
    static constexpr char32_t kImage = 0xFFFC;
    static constexpr float kDefaultLeading = 3.0f;

    // Code points of UTF-8 text; every byte that starts no valid sequence (stray continuation,
    // overlong form, surrogate, beyond U+10FFFF, cut short) becomes one kReplacement.
    static std::u32string Decode(std::string_view utf8);
    static std::string Encode(std::u32string_view text);

    // Half the size for printable ASCII, the size for every other code point, 0 for control
    // characters; a tab is four spaces.
    static float Advance(char32_t c, float size);

    // Lines broken at "\n" and, when wrapWidth is given, before the code point that would make
    // a line wider than it (after the line's last space when it has one).
    static TextLayout Layout(std::string_view text, float size, float leading,
                             std::optional<float> wrapWidth);
    static TextLayout Layout(const std::vector<TextRun>& runs, float size, float leading,
                             std::optional<float> wrapWidth);

    // Width of the widest line, unwrapped.
    static float Width(std::string_view text, float size);
};

}  // namespace platform::ui
