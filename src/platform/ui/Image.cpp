/*
 * Looks the source up on each call and stores no item pointer, so the texture and the grid follow
 * the packages as they are now; without an item they are null and nullopt.
 */
#include "platform/ui/Image.h"

#include "platform/ui/PackageItem.h"
#include "platform/ui/Packages.h"

namespace platform::ui {

PackageItem* Image::ResolvedItem() const {
    return ResolveItem(*this, m_Src, PackageItem::Kind::Image);
}

engine::Texture2D* Image::texture() const {
    PackageItem* item = ResolvedItem();
    return item != nullptr ? item->GetTexture() : nullptr;
}

std::optional<std::array<float, 4>> Image::Scale9() const {
    PackageItem* item = ResolvedItem();
    return item != nullptr ? item->Scale9() : std::nullopt;
}

}  // namespace platform::ui
