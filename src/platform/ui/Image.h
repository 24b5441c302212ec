#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/engine/MathColor.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Object.h"

namespace platform::ui {

class PackageItem;

// A picture of a package, tinted by a colour; code often changes its width (bars). Its source
// is looked up whenever it is asked for, so an image whose package lost its assets (or was
// removed) shows nothing and shows again once they are back.
class Image : public Object {
public:
    const char* KindName() const override { return "image"; }

    // An item URL, or a bare item name of its component's package (as a loader resolves it).
    const std::string& src() const { return m_Src; }
    void SetSrc(std::string src) { m_Src = std::move(src); }
    engine::Color color() const { return m_Color; }
    void SetColor(engine::Color color) { m_Color = color; }

    // Null when the source names no image of an added package.
    PackageItem* ResolvedItem() const;
    // The texture the image is on while it is loaded; null otherwise.
    engine::Texture2D* texture() const;
    // The item's nine-slice grid (x, y, width, height), if it has one.
    std::optional<std::array<float, 4>> Scale9() const;
    bool HasContent() const { return texture() != nullptr; }

private:
    std::string m_Src;
    engine::Color m_Color = engine::Color::White();
};

}  // namespace platform::ui
