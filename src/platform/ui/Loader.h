#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Object.h"
#include "platform/ui/TextField.h"

namespace platform::ui {

class PackageItem;

// How a loader fits its content: none keeps the content's size; scale fits it inside keeping
// its proportions; match height or width scales it to that side; free stretches it to the
// loader; no border covers the loader keeping proportions, cropping what sticks out.
enum class LoaderFill { None, Scale, ScaleMatchHeight, ScaleMatchWidth, ScaleFree, ScaleNoBorder };

// How a loader's content is drawn over what lies under it: as it is, or multiplied with it (the
// content looks darkened). Nothing is drawn here; the mode is kept for whoever inspects it.
enum class BlendMode { Normal, Multiply };

// Where a loader's content sits, in the loader's own units.
struct ContentRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const ContentRect&) const = default;
};

// Shows one picture: the image or movie clip item its URL names, or an external texture. The URL
// is looked up whenever the content is asked for (Packages::Resolve: items of added packages
// only, never a file), so a loader whose package lost its assets or went shows nothing, and
// shows again once they are back.
class Loader : public Object {
public:
    using Scale9Grid = std::array<float, 4>;

    const char* KindName() const override { return "loader"; }

    const std::string& url() const { return m_Url; }
    // Replaces an external texture.
    void SetURL(std::string url);
    // Shows the texture in place of any URL (which is cleared) until the texture is destroyed.
    void SetTexture(engine::Ref<engine::Texture2D> texture);
    // The nine-slice grid (x, y, width, height) on whatever the loader shows.
    void SetContentScale9(const Scale9Grid& grid) { m_Scale9 = grid; }

    LoaderFill fill() const { return m_Fill; }
    void SetFill(LoaderFill fill) { m_Fill = fill; }
    TextAlign align() const { return m_Align; }
    void SetAlign(TextAlign align) { m_Align = align; }
    TextVAlign valign() const { return m_VAlign; }
    void SetVAlign(TextVAlign valign) { m_VAlign = valign; }
    BlendMode blendMode() const { return m_BlendMode; }
    void SetBlendMode(BlendMode mode) { m_BlendMode = mode; }

    // The image or movie clip item the URL names now; null for a URL that names none.
    PackageItem* ResolvedItem() const;
    // The external texture, else the resolved item's texture while it is loaded.
    engine::Texture2D* texture() const;
    // The grid set on the content, else the resolved item's own.
    std::optional<Scale9Grid> Scale9() const;
    // Something to show: an external texture, or a resolved item whose asset is loaded.
    bool HasContent() const { return texture() != nullptr; }
    // The content's place after fill and alignment; empty without content.
    ContentRect Content() const;

private:
    std::string m_Url;
    engine::Ref<engine::Texture2D> m_Texture;
    std::optional<Scale9Grid> m_Scale9;
    LoaderFill m_Fill = LoaderFill::None;
    TextAlign m_Align = TextAlign::Left;
    TextVAlign m_VAlign = TextVAlign::Top;
    BlendMode m_BlendMode = BlendMode::Normal;
};

}  // namespace platform::ui
