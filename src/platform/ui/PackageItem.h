#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Texture2D.h"

namespace platform::ui {

class Package;
struct ItemDesc;

// What the toolkit does with an asset it no longer needs: drop it, or hand it to the release
// hook of its kind (assets the game supplied through the package's load function).
enum class DestroyMethod { None, Custom };

// The asset kinds a package asks its load function for.
enum class AssetKind { Texture, Sound };
const char* AssetKindName(AssetKind kind);

// The game's release hooks for assets it supplied; shared by the packages and their items, so a
// detached item can still give its asset back.
struct ReleaseHooks {
    std::function<void(const engine::Texture2D&)> texture;
    std::function<void(const engine::AudioClip&)> sound;
};

// One item of a package: an image or movie clip on one of the package's textures, a component
// (its parsed description, instantiated on every CreateObject), a sound, or a texture itself
// (the item the texture's asset is delivered to). Items are shared with pending asset loads, so
// an answer that comes after its package was removed finds the item detached (Owner() null).
class PackageItem {
public:
    enum class Kind { Image, MovieClip, Component, Sound, Texture };

    PackageItem(Package* owner, Kind kind, std::string name,
                std::weak_ptr<const ReleaseHooks> hooks)
        : m_Owner(owner), m_Kind(kind), m_Name(std::move(name)), m_Hooks(std::move(hooks)) {}
    PackageItem(const PackageItem&) = delete;
    PackageItem& operator=(const PackageItem&) = delete;

    const std::string& Name() const { return m_Name; }
    Kind GetKind() const { return m_Kind; }
    // Null once the package is removed.
    Package* Owner() const { return m_Owner; }
    float Width() const { return m_Width; }
    float Height() const { return m_Height; }
    const std::optional<std::array<float, 4>>& Scale9() const { return m_Scale9; }
    int32_t Frames() const { return m_Frames; }
    float Interval() const { return m_Interval; }
    // Components: the description; null for other kinds.
    const ItemDesc* Description() const { return m_Desc; }
    // Textures and sounds: the asset name the load function is asked for.
    const std::string& AssetName() const { return m_AssetName; }
    // Images and movie clips: the texture item they live on.
    PackageItem* TextureItem() const { return m_TextureItem; }

    // The asset the load function answers with; null leaves the item without one. An answer
    // the item no longer waits for (its assets were unloaded or its package removed meanwhile)
    // is released at once.
    void SetAsset(std::shared_ptr<engine::Texture2D> texture, DestroyMethod method);
    void SetAsset(std::shared_ptr<engine::AudioClip> clip, DestroyMethod method);

    // Whether the item can show (or play): its own asset, or its texture item's.
    bool HasAsset() const;
    engine::Texture2D* GetTexture() const;
    engine::AudioClip* GetAudioClip() const { return m_Clip.get(); }
    bool IsLoading() const { return m_Loading; }

private:
    friend class Package;

    void TakeAsset(std::shared_ptr<engine::Texture2D> texture,
                   std::shared_ptr<engine::AudioClip> clip, DestroyMethod method, Kind kind);
    // Gives the asset up, through the release hook when it came in the custom mode.
    void ReleaseAsset();
    void Detach();

    Package* m_Owner;
    Kind m_Kind;
    std::string m_Name;
    float m_Width = 0;
    float m_Height = 0;
    std::optional<std::array<float, 4>> m_Scale9;
    int32_t m_Frames = 0;
    float m_Interval = 0;
    const ItemDesc* m_Desc = nullptr;
    std::string m_AssetName;
    PackageItem* m_TextureItem = nullptr;
    std::weak_ptr<const ReleaseHooks> m_Hooks;

    bool m_Loading = false;
    DestroyMethod m_Method = DestroyMethod::None;
    std::shared_ptr<engine::Texture2D> m_Texture;
    std::shared_ptr<engine::AudioClip> m_Clip;
};

}  // namespace platform::ui
