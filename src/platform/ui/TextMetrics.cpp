/*
 * Turns UTF-8 text into lines, with their widest width and total height, using fixed advances
 * instead of font data. Both Layout overloads end in the same path: runs are decoded into one flat
 * list of glyphs, each with its own advance and height, and LayoutGlyphs breaks that list into
 * lines and encodes them back to UTF-8. Nothing is kept between calls, so the result depends on
 * the arguments alone.
 */
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Float sums of half sizes are exact for the sizes windows use; the slack only keeps a line
// that fits to the last unit from breaking on rounding.
constexpr float kFitSlack = 1e-4f;

// The unit of layout: once runs are flattened into these, run borders are gone, so a wrap can fall
// inside a run as well as between two.
struct Glyph {
    char32_t c;
    float advance;
    float height;
};

bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the valid sequence starting at text[i] and its code point, or 0.
size_t DecodeOne(std::string_view text, size_t i, char32_t& out) {
    // The first byte gives the length and the top bits of the value; each later byte adds six. E2
    // 82 AC: 0x02, then 0x82, then 0x20AC, length 3.
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    // The smallest code point that needs this many bytes; a lower value is an overlong form. C0 80
    // decodes to 0, below 0x80, so it is refused.
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        value = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        value = b0 & 0x0F;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        value = b0 & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a sequence cut short.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(b)) {
            return 0;
        }
        value = (value << 6) | (b & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    out = value;
    return length;
}

// Appends one run's glyphs. A size of 0 or less falls back to baseSize; an image adds one square
// glyph and its text is ignored.
void AppendGlyphs(std::vector<Glyph>& glyphs, const TextRun& run, float baseSize) {
    const float size = run.size > 0.0f ? run.size : baseSize;
    if (run.image) {
        glyphs.push_back({TextMetrics::kImage, size, size});
        return;
    }
    for (char32_t c : TextMetrics::Decode(run.text)) {
        glyphs.push_back({c, TextMetrics::Advance(c, size), size});
    }
}

// Greedy line breaking. With size 10, leading 3 and wrapWidth 20, "ab cd" fills the line to 20 at
// "c"; "d" would make 25, so the line is cut at the space into "ab" and "c", and "d" joins the
// second. Result: two lines, width 10, height 10 + 10 + 3 = 23.
TextLayout LayoutGlyphs(const std::vector<Glyph>& glyphs, float baseSize, float leading,
                        std::optional<float> wrapWidth) {
    TextLayout layout;
    float totalHeight = 0.0f;
    size_t lineCount = 0;
    std::vector<Glyph> line;

    // Closes a line: its height is that of its tallest glyph, so one large run or image raises the
    // whole line.
    auto finish = [&](std::vector<Glyph> done) {
        float width = 0.0f;
        float height = 0.0f;
        std::u32string text;
        for (const Glyph& g : done) {
            width += g.advance;
            height = std::max(height, g.height);
            text.push_back(g.c);
        }
        // An empty line has no glyph to take a height from, yet still takes up room.
        if (done.empty()) {
            height = baseSize;
        }
        layout.lines.push_back(TextMetrics::Encode(text));
        layout.width = std::max(layout.width, width);
        totalHeight += height;
        ++lineCount;
    };
    auto widthOf = [](const std::vector<Glyph>& part) {
        float width = 0.0f;
        for (const Glyph& g : part) {
            width += g.advance;
        }
        return width;
    };

    for (const Glyph& g : glyphs) {
        if (g.c == U'\n') {
            finish(std::move(line));
            line.clear();
            continue;
        }
        // A loop, because the part carried over may still be too wide with g added. That part
        // holds no space, so the second pass ends it before g. The check for an empty line lets a
        // glyph wider than wrapWidth stand alone instead of looping for ever.
        while (wrapWidth && !line.empty() && widthOf(line) + g.advance > *wrapWidth + kFitSlack) {
            if (IsBreakSpace(g.c)) {
                break;
            }
            // base() points one past the element a reverse iterator names, hence the - 1 to reach
            // the space itself.
            auto lastSpace = std::find_if(line.rbegin(), line.rend(),
                                          [](const Glyph& x) { return IsBreakSpace(x.c); });
            // A space that starts the line is no break point: the line would hold nothing.
            if (lastSpace == line.rend() || lastSpace.base() - 1 == line.begin()) {
                finish(std::move(line));
                line.clear();
                break;
            }
            auto spaceAt = lastSpace.base() - 1;
            // Only the space at the break is dropped; a space just before it stays on the finished
            // line and counts in its width.
            std::vector<Glyph> rest(spaceAt + 1, line.end());
            line.erase(spaceAt, line.end());
            finish(std::move(line));
            line = std::move(rest);
        }
        if (wrapWidth && IsBreakSpace(g.c) && !line.empty() &&
            widthOf(line) + g.advance > *wrapWidth + kFitSlack) {
            // The space that does not fit ends the line and goes with the break.
            finish(std::move(line));
            line.clear();
            continue;
        }
        line.push_back(g);
    }
    // Runs even with no glyphs left, so empty text gives one empty line and text ending in "\n"
    // gets an empty last one. lineCount is therefore at least 1 below, and the subtraction cannot
    // wrap around.
    finish(std::move(line));
    layout.height = totalHeight + static_cast<float>(lineCount - 1) * leading;
    return layout;
}

}  // namespace

std::u32string TextMetrics::Decode(std::string_view utf8) {
    std::u32string out;
    // Enough for any input, as each byte yields at most one code point.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const size_t length = DecodeOne(utf8, i, c);
        if (length == 0) {
            out.push_back(kReplacement);
            // Moves on by one byte only, so a valid character after a broken sequence survives: E2
            // 82 41 gives two replacements and then "A".
            ++i;
        } else {
            out.push_back(c);
            i += length;
        }
    }
    return out;
}

// The inverse of Decode for valid text; bytes that Decode replaced come out as the encoded U+FFFD,
// not as they were.
std::string TextMetrics::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

float TextMetrics::Advance(char32_t c, float size) {
    // Tested first: a tab lies in the control range below and would get 0.
    if (c == U'\t') {
        return 4.0f * Advance(U' ', size);
    }
    if (c >= 0x20 && c <= 0x7E) {
        return size * 0.5f;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        return 0.0f;
    }
    return size;
}

TextLayout TextMetrics::Layout(std::string_view text, float size, float leading,
                               std::optional<float> wrapWidth) {
    // The run keeps its default size of 0, which AppendGlyphs reads as the size passed here.
    return Layout(std::vector<TextRun>{{std::string(text)}}, size, leading, wrapWidth);
}

TextLayout TextMetrics::Layout(const std::vector<TextRun>& runs, float size, float leading,
                               std::optional<float> wrapWidth) {
    std::vector<Glyph> glyphs;
    for (const TextRun& run : runs) {
        AppendGlyphs(glyphs, run, size);
    }
    return LayoutGlyphs(glyphs, size, leading, wrapWidth);
}

float TextMetrics::Width(std::string_view text, float size) {
    // Leading adds to the height only, so its value has no effect on this result.
    return Layout(text, size, kDefaultLeading, std::nullopt).width;
}

}  // namespace platform::ui
