/*
 * Keeps a loader's picture source and works out what it shows and where. The URL and the external
 * texture replace each other, so setting one drops the other. Nothing found through the URL is
 * cached: texture(), Scale9() and Content() each resolve it again when they need it, so their
 * answers follow the packages as they are at that moment.
 */
#include "platform/ui/Loader.h"

#include <algorithm>
#include <utility>

#include "platform/ui/PackageItem.h"
#include "platform/ui/Packages.h"

namespace platform::ui {

void Loader::SetURL(std::string url) {
    m_Url = std::move(url);
    m_Texture = nullptr;
}

void Loader::SetTexture(engine::Ref<engine::Texture2D> texture) {
    m_Texture = std::move(texture);
    m_Url.clear();
}

PackageItem* Loader::ResolvedItem() const {
    return ResolvePicture(*this, m_Url);
}

engine::Texture2D* Loader::texture() const {
    if (engine::Texture2D* external = m_Texture.Get()) {
        return external;
    }
    PackageItem* item = ResolvedItem();
    return item != nullptr ? item->GetTexture() : nullptr;
}

std::optional<Loader::Scale9Grid> Loader::Scale9() const {
    if (m_Scale9) {
        return m_Scale9;
    }
    PackageItem* item = ResolvedItem();
    return item != nullptr ? item->Scale9() : std::nullopt;
}

ContentRect Loader::Content() const {
    float w = 0.0f, h = 0.0f;
    if (engine::Texture2D* external = m_Texture.Get()) {
        w = static_cast<float>(external->GetWidth());
        h = static_cast<float>(external->GetHeight());
    } else if (PackageItem* item = ResolvedItem(); item != nullptr && item->HasAsset()) {
        w = item->Width();
        h = item->Height();
    }
    // Covers having no content as well as a zero-sized picture, which would otherwise divide by
    // zero below.
    if (w <= 0.0f || h <= 0.0f) {
        return {};
    }
    // A 100x50 picture in a 200x200 loader gives sx = 2 and sy = 4: Scale takes the smaller
    // (200x100), ScaleNoBorder the larger (400x200).
    const float sx = width() / w, sy = height() / h;
    switch (m_Fill) {
        case LoaderFill::None:
            break;
        case LoaderFill::Scale:
            w *= std::min(sx, sy);
            h *= std::min(sx, sy);
            break;
        case LoaderFill::ScaleMatchHeight:
            w *= sy;
            h = height();
            break;
        case LoaderFill::ScaleMatchWidth:
            w = width();
            h *= sx;
            break;
        case LoaderFill::ScaleFree:
            w = width();
            h = height();
            break;
        case LoaderFill::ScaleNoBorder:
            w *= std::max(sx, sy);
            h *= std::max(sx, sy);
            break;
    }
    ContentRect rect{0.0f, 0.0f, w, h};
    if (m_Align != TextAlign::Left) {
        // The offset goes negative when the content is wider than the loader: 400 centred in 200
        // gives -100, so both sides stick out equally.
        rect.x = (width() - w) * (m_Align == TextAlign::Center ? 0.5f : 1.0f);
    }
    if (m_VAlign != TextVAlign::Top) {
        rect.y = (height() - h) * (m_VAlign == TextVAlign::Middle ? 0.5f : 1.0f);
    }
    return rect;
}

}  // namespace platform::ui
