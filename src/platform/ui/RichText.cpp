/*
 * Parses bracket markup into styled runs and feeds them to text measuring and image lookup. The
 * parser walks the markup once, gathering plain text in a buffer and keeping a stack of open tags;
 * whenever the style is about to change, the buffer is flushed as a run in the style the stack
 * gives. Brackets that form no valid tag fall back to literal text, so parsing has no failure
 * result. RichText keeps the runs of its current text, while measuring parses the text afresh.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/ui/PackageItem.h"
#include "platform/ui/Packages.h"

namespace platform::ui {
namespace {

enum class TagKind { Bold, Italic, Underline, Color, Size };

struct OpenTag {
    TagKind kind;
    uint32_t color = 0;
    float size = 0.0f;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<TagKind> KindOf(std::string_view name) {
    if (name == "b") {
        return TagKind::Bold;
    }
    if (name == "i") {
        return TagKind::Italic;
    }
    if (name == "u") {
        return TagKind::Underline;
    }
    if (name == "color") {
        return TagKind::Color;
    }
    if (name == "size") {
        return TagKind::Size;
    }
    return std::nullopt;
}

// Takes exactly "#" and six hex digits, so "#FF8000" gives 0xFF8000. The end check refuses text
// such as "#FF80GG", where from_chars stops early without an error.
std::optional<uint32_t> ReadColor(std::string_view value) {
    if (value.size() != 7 || value[0] != '#') {
        return std::nullopt;
    }
    uint32_t rgb = 0;
    auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), rgb, 16);
    if (error != std::errc() || end != value.data() + value.size()) {
        return std::nullopt;
    }
    return rgb;
}

// Whole positive numbers only: "24" gives 24, while "12.5", "24px", "0", "-3" and a number too
// large for int are refused.
std::optional<float> ReadSize(std::string_view value) {
    int size = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || size <= 0) {
        return std::nullopt;
    }
    return static_cast<float>(size);
}

// An opening tag with its value read, or nothing when the text is no tag we know.
std::optional<OpenTag> ReadOpening(const std::string& lowered, std::string_view original) {
    const size_t equals = lowered.find('=');
    const std::string name = lowered.substr(0, equals);
    const std::optional<TagKind> kind = KindOf(name);
    if (!kind) {
        return std::nullopt;
    }
    const bool takesValue = *kind == TagKind::Color || *kind == TagKind::Size;
    // A value must be present exactly when the kind needs one, so both "[b=1]" and "[color]" stay
    // as text.
    if (takesValue != (equals != std::string::npos)) {
        return std::nullopt;
    }
    OpenTag tag{*kind};
    if (*kind == TagKind::Color) {
        // Lower keeps the length, so the position of "=" found in the lowered copy also fits the
        // original.
        std::optional<uint32_t> rgb = ReadColor(original.substr(equals + 1));
        if (!rgb) {
            return std::nullopt;
        }
        tag.color = *rgb;
    } else if (*kind == TagKind::Size) {
        std::optional<float> size = ReadSize(original.substr(equals + 1));
        if (!size) {
            return std::nullopt;
        }
        tag.size = *size;
    }
    return tag;
}

class Parser {
public:
    std::vector<RichRun> Run(std::string_view markup) {
        size_t pos = 0;
        while (pos < markup.size()) {
            const size_t open = markup.find('[', pos);
            if (open == std::string_view::npos) {
                m_Text.append(markup.substr(pos));
                break;
            }
            m_Text.append(markup.substr(pos, open - pos));
            pos = Tag(markup, open);
        }
        Flush();
        return std::move(m_Runs);
    }

private:
    // Reads the tag at `open` and returns where the text goes on.
    size_t Tag(std::string_view markup, size_t open) {
        const size_t close = markup.find(']', open + 1);
        if (close == std::string_view::npos) {
            m_Text.push_back('[');
            return open + 1;
        }
        const std::string_view inside = markup.substr(open + 1, close - open - 1);
        const std::string lowered = Lower(inside);
        if (lowered == "img") {
            return Image(markup, close + 1);
        }
        if (!lowered.empty() && lowered[0] == '/') {
            const std::optional<TagKind> kind = KindOf(lowered.substr(1));
            // Searches from the innermost tag outwards. An unknown name leaves kind empty and
            // matches nothing, as does a closing tag with no open partner.
            auto it = std::find_if(m_Open.rbegin(), m_Open.rend(),
                                   [&](const OpenTag& t) { return kind && t.kind == *kind; });
            if (it == m_Open.rend()) {
                m_Text.push_back('[');
                return open + 1;
            }
            // The buffered text was written under the old style, so it must become a run before
            // the stack changes.
            Flush();
            // std::next(it).base() is the forward iterator to the element that the reverse
            // iterator names. Only that tag goes: after "[b][i]x[/b]y", y is still italic.
            m_Open.erase(std::next(it).base());
            return close + 1;
        }
        std::optional<OpenTag> tag = ReadOpening(lowered, inside);
        if (!tag) {
            m_Text.push_back('[');
            return open + 1;
        }
        Flush();
        m_Open.push_back(*tag);
        return close + 1;
    }

    size_t Image(std::string_view markup, size_t from) {
        const std::string rest = Lower(markup.substr(from));
        const size_t end = rest.find("[/img]");
        // Puts the text before the image ahead of it in the run list.
        Flush();
        RichRun run = Style();
        run.image = true;
        run.text = std::string(markup.substr(from, end == std::string::npos ? rest.size() : end));
        m_Runs.push_back(std::move(run));
        return end == std::string::npos ? markup.size() : from + end + 6;
    }

    // Goes from the outermost tag to the innermost, so a nested colour or size wins, and closing
    // it brings the outer one back.
    RichRun Style() const {
        RichRun run;
        for (const OpenTag& tag : m_Open) {
            switch (tag.kind) {
                case TagKind::Bold:
                    run.bold = true;
                    break;
                case TagKind::Italic:
                    run.italic = true;
                    break;
                case TagKind::Underline:
                    run.underline = true;
                    break;
                case TagKind::Color:
                    run.color = tag.color;
                    break;
                case TagKind::Size:
                    run.size = tag.size;
                    break;
            }
        }
        return run;
    }

    void Flush() {
        if (m_Text.empty()) {
            return;
        }
        RichRun run = Style();
        run.text = std::move(m_Text);
        m_Text.clear();
        // Joins neighbours of equal style: "a[b][/b]c" gives one run "ac". The probe borrows the
        // last run's text so that the comparison covers style alone. Image runs are never
        // extended, since their text is a URL.
        if (!m_Runs.empty() && !m_Runs.back().image) {
            RichRun& last = m_Runs.back();
            RichRun probe = run;
            probe.text = last.text;
            if (probe == last) {
                last.text += run.text;
                return;
            }
        }
        m_Runs.push_back(std::move(run));
    }

    std::string m_Text;
    std::vector<OpenTag> m_Open;
    std::vector<RichRun> m_Runs;
};

}  // namespace

std::vector<RichRun> RichMarkup::Parse(std::string_view markup) {
    return Parser().Run(markup);
}

std::string RichMarkup::PlainText(const std::vector<RichRun>& runs) {
    std::string out;
    for (const RichRun& run : runs) {
        if (!run.image) {
            out += run.text;
        }
    }
    return out;
}

// Keeps one entry per run in the same order; for an image the text passed on is its URL, marked by
// the image flag.
std::vector<TextRun> RichMarkup::MetricRuns(const std::vector<RichRun>& runs) {
    std::vector<TextRun> out;
    out.reserve(runs.size());
    for (const RichRun& run : runs) {
        out.push_back({run.text, run.size, run.image});
    }
    return out;
}

RichText::RichText() {
    // Virtual calls made while the base class is being constructed cannot reach the overrides
    // here; from this body on they can.
    Relayout();
}

PackageItem* RichText::ImageItem(const RichRun& run) const {
    return run.image ? ResolvePicture(*this, run.text) : nullptr;
}

engine::Texture2D* RichText::ImageTexture(const RichRun& run) const {
    PackageItem* item = ImageItem(run);
    return item != nullptr ? item->GetTexture() : nullptr;
}

// Parses text() itself instead of using m_Runs, so the result does not depend on OnTextChanged
// having run first.
TextLayout RichText::Measure(std::optional<float> wrapWidth) const {
    return TextMetrics::Layout(RichMarkup::MetricRuns(RichMarkup::Parse(text())), fontSize(),
                               leading(), wrapWidth);
}

void RichText::OnTextChanged() {
    // Replaces the whole list, so references to single runs obtained through Runs() do not outlive
    // a text change.
    m_Runs = RichMarkup::Parse(text());
}

}  // namespace platform::ui
