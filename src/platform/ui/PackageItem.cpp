/*
 * Keeps an item's asset from its arrival until it is given up. Both SetAsset overloads go through
 * TakeAsset, which holds on to an asset just when the item waits for that kind, and ReleaseAsset
 * calls the game's hooks for custom assets. Package must set m_Loading before it asks.
 */
#include "platform/ui/PackageItem.h"

#include <utility>

namespace platform::ui {

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Texture:
            return "Texture";
        case AssetKind::Sound:
            return "Sound";
    }
    return "Unknown";
}

void PackageItem::SetAsset(std::shared_ptr<engine::Texture2D> texture, DestroyMethod method) {
    TakeAsset(std::move(texture), nullptr, method, Kind::Texture);
}

void PackageItem::SetAsset(std::shared_ptr<engine::AudioClip> clip, DestroyMethod method) {
    TakeAsset(nullptr, std::move(clip), method, Kind::Sound);
}

void PackageItem::TakeAsset(std::shared_ptr<engine::Texture2D> texture,
                            std::shared_ptr<engine::AudioClip> clip, DestroyMethod method,
                            Kind kind) {
    // The old asset goes first, while m_Method still tells how it came in.
    ReleaseAsset();
    m_Texture = std::move(texture);
    m_Clip = std::move(clip);
    m_Method = method;
    // The new asset and its method are stored by now, so a refused one also leaves through the
    // right hook.
    if (!m_Loading || m_Owner == nullptr || m_Kind != kind) {
        ReleaseAsset();
    }
    m_Loading = false;
}

bool PackageItem::HasAsset() const {
    if (m_TextureItem != nullptr) {
        return m_TextureItem->HasAsset();
    }
    return m_Texture != nullptr || m_Clip != nullptr;
}

engine::Texture2D* PackageItem::GetTexture() const {
    return m_TextureItem != nullptr ? m_TextureItem->GetTexture() : m_Texture.get();
}

void PackageItem::ReleaseAsset() {
    // The members are emptied before a hook runs, so a hook that looks at the item finds no asset.
    auto texture = std::move(m_Texture);
    auto clip = std::move(m_Clip);
    m_Texture.reset();
    m_Clip.reset();
    if (m_Method != DestroyMethod::Custom) {
        return;
    }
    std::shared_ptr<const ReleaseHooks> hooks = m_Hooks.lock();
    if (hooks == nullptr) {
        return;
    }
    if (texture != nullptr && hooks->texture) {
        hooks->texture(*texture);
    }
    if (clip != nullptr && hooks->sound) {
        hooks->sound(*clip);
    }
}

void PackageItem::Detach() {
    ReleaseAsset();
    m_Loading = false;
    m_Owner = nullptr;
    m_Desc = nullptr;
    m_TextureItem = nullptr;
}

}  // namespace platform::ui
