#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetHandle.h"
#include "platform/engine/Task.h"
#include "platform/ui/Font.h"

namespace game {

// The client's door to the addressable asset system: text assets, textures, UI textures, UI
// sounds and fonts by address (textures and sounds are opaque bytes), the handles that let each
// be released, and the two hot-patch assets loaded at start-up. The caches hold one handle per
// address and count no users: one release drops an asset for every user. Main thread only.
class Loader {
public:
    using TextAsset = platform::assets::Asset;
    using Texture2D = platform::assets::Asset;
    using AudioClip = platform::assets::Asset;
    using Font = platform::ui::Font;
    using AssetPtr = std::shared_ptr<const platform::assets::Asset>;
    using Handle = platform::assets::AssetHandle;
    // Runs on the main thread once per delivered asset, in delivery order.
    using LoadCallBack = std::function<void(const AssetPtr& asset)>;
    template <class T>
    using Task = platform::engine::Task<T>;

    static Loader& Ins();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Starts with empty lists and caches; a new run may apply its patches again.
    void Init();
    // Releases nothing and keeps the caches.
    void UnInit();

    // One text asset, or null. With release its handle waits in m_ReleaseTextAssets.
    Task<AssetPtr> LoadTextAssetAsync(std::string name, bool release);
    // Every asset the names lead to, each through callBack as it arrives; true when the asset
    // system reports the whole load as succeeded. With release the handle is released at once,
    // otherwise it waits in m_UnReleasedHandles. An empty list is refused.
    Task<bool> LoadTextAssetsAsync(const std::vector<std::string>& names, LoadCallBack callBack,
                                   bool release);
    void ReleaseTextAssets();
    void ReleaseUnReleaseHandle();

    Task<AssetPtr> LoadTexture2DAssetAsync(std::string name);
    void ReleaseTexture2DAssets(const std::string& name);
    Task<AssetPtr> LoadUITexture2DAssetAsync(std::string name);
    void ReleaseUITexture2DAssets(const std::string& name);
    // Null while an earlier load of the address is under way or has failed.
    Task<AssetPtr> LoadUIAudioClipAssetAsync(std::string name);
    // The UI sound LoadUIAudioClipAssetAsync would give at once (loaded and cached); null when
    // it would load, wait or refuse.
    AssetPtr FindLoadedUIAudioClip(const std::string& name) const;
    // True while the UI sound's load is under way or after it failed: a load gives null at once.
    bool IsWaitingForUIAudioClip(const std::string& name) const;
    void ReleaseUIAudioClipAssets(const std::string& name);
    // A font named after its asset; not cached.
    Task<std::shared_ptr<const Font>> LoadFont(std::string name);
    void ReleaseFontAssets(const std::string& name);

    // Started at start-up without being awaited; a patch is applied only once it verifies.
    void LoadFixPatchGameLogic();
    void LoadFixPatchGameCorvex();

    std::vector<Handle> m_ReleaseTextAssets;
    std::vector<Handle> m_UnReleasedHandles;
    std::unordered_map<std::string, Handle> m_LoadedTexture2DAssets;
    std::unordered_map<std::string, Handle> m_LoadedUITexture2DAsset;
    std::unordered_map<std::string, Handle> m_LoadedUIAudioClipAsset;
    std::vector<std::string> m_WaitLoadUIAudioClipAsset;
    std::unordered_map<std::string, Handle> m_LoadedFonts;

private:
    using HandleMap = std::unordered_map<std::string, Handle>;

    Loader() = default;
    // One asset; a failed load is released at once and gives an empty handle.
    static Task<Handle> LoadOne(std::string name);
    Task<AssetPtr> LoadCached(std::string name, HandleMap& cache, const char* emptyNameLine);
    static void ReleaseCached(HandleMap& cache, const std::string& name);
    Task<void> LoadFixPatch(std::string name, std::string nullResultLine);
    void ApplyFixPatch(const std::string& name, const std::vector<uint8_t>& bytes);

    // The version of each patch applied in this run: the runtime takes one patch per asset.
    std::unordered_map<std::string, uint32_t> m_AppliedFixPatches;
};

}  // namespace game
