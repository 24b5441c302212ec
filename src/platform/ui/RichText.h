#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"

namespace platform::ui {

class PackageItem;

// A stretch of rich text in one style, or one inline image.
struct RichRun {
    // The image's URL for an image.
    std::string text{};
    // 0xRRGGBB; none = the field's colour.
    std::optional<uint32_t> color{};
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // 0 = the field's size.
    float size = 0.0f;
    bool image = false;

    bool operator==(const RichRun&) const = default;
};

// The rich-text markup: [color=#RRGGBB], [b], [i], [u], [size=N] and [img]url[/img], tag names
// in any case. It only styles text: there are no links or other active elements, so a text from
// another player or the server can change colours, never behaviour. A tag left open runs to the
// end; a tag it does not know, or cannot read, stays in the text as it was written.
class RichMarkup {
public:
    static std::vector<RichRun> Parse(std::string_view markup);
    // The text without its tags; images add nothing.
    static std::string PlainText(const std::vector<RichRun>& runs);
    static std::vector<TextRun> MetricRuns(const std::vector<RichRun>& runs);
};

// A text field whose text carries the markup above. A rich field can be tapped as a whole.
class RichText : public TextField {
public:
    RichText();

    // The text without its tags.
    std::string PlainText() const { return RichMarkup::PlainText(m_Runs); }
    // The text in runs of one style each, with their colours.
    const std::vector<RichRun>& Runs() const { return m_Runs; }
    // The image or movie clip item an image run's URL names, looked up as a loader does (items
    // of added packages only); null for a run that is no image or names nothing. Such an image
    // shows nothing, and still takes its square in the text's size.
    PackageItem* ImageItem(const RichRun& run) const;
    // The texture an image run shows; null while there is none to show.
    engine::Texture2D* ImageTexture(const RichRun& run) const;

    const char* KindName() const override { return "richtext"; }

protected:
    TextLayout Measure(std::optional<float> wrapWidth) const override;
    void OnTextChanged() override;

private:
    std::vector<RichRun> m_Runs;
};

}  // namespace platform::ui
