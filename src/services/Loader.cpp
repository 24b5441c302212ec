/*
 * Loads assets by address through the asset system and decides how long each handle is held. Text
 * assets go to release lists, textures and UI audio clips to caches keyed by address, and hot
 * patches are held just until they have been applied. Loads are coroutines: other calls can run
 * while one waits, so the shared maps may have changed when it resumes. Patches pass through
 * signature and version checks before their payload reaches the patch runtime.
 */
#include "services/Loader.h"

#include <algorithm>
#include <sstream>

#include "config/ConfigManager.h"
#include "core/Config.h"
#include "core/ZvLog.h"
#include "platform/assets/AssetSystem.h"
#include "platform/sdk/PatchRuntime.h"
#include "services/FixPatchVerifier.h"
#include "services/FixPatchVersionRecord.h"

namespace game {

namespace {

using platform::assets::AssetSystem;
using platform::assets::AsyncOperationStatus;

// Every co_await below stands in a statement of its own: GCC 12 miscompiles co_await inside
// || and &&.

AssetSystem& Assets() {
    return AssetSystem::Instance();
}

}  // namespace

Loader& Loader::Ins() {
    static Loader ins;
    return ins;
}

void Loader::Init() {
    // The configuration loads its files through the loader, which it cannot see.
    ConfigManager::SetTextAssetSource(
        [](const std::vector<std::string>& names, LoadCallBack step) -> Task<bool> {
            // The final true gives the batch back once it has loaded. The task yields just success
            // or failure, so the configuration has to take the contents through `step`.
            return Loader::Ins().LoadTextAssetsAsync(names, std::move(step), true);
        });
    m_ReleaseTextAssets.clear();
    m_UnReleasedHandles.clear();
    m_LoadedTexture2DAssets.clear();
    m_LoadedUITexture2DAsset.clear();
    m_LoadedUIAudioClipAsset.clear();
    m_WaitLoadUIAudioClipAsset.clear();
    m_LoadedFonts.clear();
    m_AppliedFixPatches.clear();
}

void Loader::UnInit() {}

// Hands out either a loaded handle, which the caller must see released, or an empty one after
// releasing the failed handle itself. Callers therefore test IsValid() and have nothing to clean
// up on failure.
Loader::Task<Loader::Handle> Loader::LoadOne(std::string name) {
    Handle handle = Assets().LoadAssetAsync(name);
    bool loaded = co_await handle.Wait();
    if (!loaded || !handle.GetResult()) {
        Assets().Release(handle);
        co_return Handle();
    }
    co_return handle;
}

Loader::Task<Loader::AssetPtr> Loader::LoadTextAssetAsync(std::string name, bool release) {
    if (name.empty()) {
        ZvLog::Error("load text asset async the name is null.");
        co_return nullptr;
    }
    Handle handle = co_await LoadOne(name);
    if (!handle.IsValid()) {
        co_return nullptr;
    }
    AssetPtr asset = handle.GetResult();
    // Here the flag means a later release: the handle waits in the list for ReleaseTextAssets().
    // In LoadTextAssetsAsync() it means a release at once.
    if (release) {
        m_ReleaseTextAssets.push_back(handle);
    }
    co_return asset;
}

// The coroutine holds `names` by reference, so the caller's vector must live until LoadAssetsAsync
// has been called.
Loader::Task<bool> Loader::LoadTextAssetsAsync(const std::vector<std::string>& names,
                                               LoadCallBack callBack, bool release) {
    if (names.empty()) {
        ZvLog::Error("load text assets async the names is null.");
        co_return false;
    }
    Handle handle = Assets().LoadAssetsAsync(names, std::move(callBack));
    bool loaded = co_await handle.Wait();
    if (!loaded) {
        Assets().Release(handle);
        co_return false;
    }
    // Without the flag the batch stays loaded until ReleaseUnReleaseHandle().
    if (release) {
        Assets().Release(handle);
    } else {
        m_UnReleasedHandles.push_back(handle);
    }
    co_return true;
}

void Loader::ReleaseTextAssets() {
    for (const Handle& handle : m_ReleaseTextAssets) {
        Assets().Release(handle);
    }
    // Emptied so that a second call does not release the same handles again.
    m_ReleaseTextAssets.clear();
}

void Loader::ReleaseUnReleaseHandle() {
    for (const Handle& handle : m_UnReleasedHandles) {
        Assets().Release(handle);
    }
    m_UnReleasedHandles.clear();
}

// Gives the cached asset or loads and caches it. The coroutine keeps a reference to the map, so
// the map must outlive the load; the callers pass members of the loader. Users are not counted:
// one ReleaseCached() drops the entry for everyone who asked for that address.
Loader::Task<Loader::AssetPtr> Loader::LoadCached(std::string name, HandleMap& cache,
                                                  const char* emptyNameLine) {
    if (name.empty()) {
        ZvLog::Error(emptyNameLine);
        co_return nullptr;
    }
    if (auto it = cache.find(name); it != cache.end()) {
        co_return it->second.GetResult();
    }
    Handle handle = co_await LoadOne(name);
    if (!handle.IsValid()) {
        co_return nullptr;
    }
    // The lookup above can be out of date after the wait. If two requests for one address both
    // miss, the first to finish stores its handle; the second inserts nothing and returns the
    // stored asset.
    auto [it, inserted] = cache.emplace(name, handle);
    if (!inserted) {
        // An overlapping load cached the address first: every user shares that one handle.
        Assets().Release(handle);
    }
    co_return it->second.GetResult();
}

// An address that is not cached is ignored, so a repeated release does no harm. Erasing the entry
// makes the next request load afresh.
void Loader::ReleaseCached(HandleMap& cache, const std::string& name) {
    auto it = cache.find(name);
    if (it == cache.end()) {
        return;
    }
    Assets().Release(it->second);
    cache.erase(it);
}

Loader::Task<Loader::AssetPtr> Loader::LoadTexture2DAssetAsync(std::string name) {
    return LoadCached(std::move(name), m_LoadedTexture2DAssets,
                      "load texture2d asset async the name is null.");
}

void Loader::ReleaseTexture2DAssets(const std::string& name) {
    ReleaseCached(m_LoadedTexture2DAssets, name);
}

Loader::Task<Loader::AssetPtr> Loader::LoadUITexture2DAssetAsync(std::string name) {
    return LoadCached(std::move(name), m_LoadedUITexture2DAsset,
                      "load ui texture2d asset async the name is null.");
}

void Loader::ReleaseUITexture2DAssets(const std::string& name) {
    ReleaseCached(m_LoadedUITexture2DAsset, name);
}

// Unlike LoadCached(), this allows one load per address at a time: a request that arrives during
// the load gets null at once instead of waiting. Null can thus mean "not yet", and
// FindLoadedUIAudioClip() can be asked later.
Loader::Task<Loader::AssetPtr> Loader::LoadUIAudioClipAssetAsync(std::string name) {
    if (name.empty()) {
        ZvLog::Error("load ui audioclip asset async the name is null.");
        co_return nullptr;
    }
    if (std::find(m_WaitLoadUIAudioClipAsset.begin(), m_WaitLoadUIAudioClipAsset.end(), name) !=
        m_WaitLoadUIAudioClipAsset.end()) {
        co_return nullptr;
    }
    if (auto it = m_LoadedUIAudioClipAsset.find(name); it != m_LoadedUIAudioClipAsset.end()) {
        co_return it->second.GetResult();
    }
    // Entered before the wait, so that requests arriving meanwhile find it.
    m_WaitLoadUIAudioClipAsset.push_back(name);
    Handle handle = co_await LoadOne(name);
    if (!handle.IsValid()) {
        // The address stays in the waiting list: later requests give null without loading.
        co_return nullptr;
    }
    m_LoadedUIAudioClipAsset[name] = handle;
    // No wait lies between storing the handle and this removal, so no other main-thread call sees
    // the address as neither waiting nor loaded.
    std::erase(m_WaitLoadUIAudioClipAsset, name);
    co_return handle.GetResult();
}

// Also true for an address whose load failed, since it stays in the list until Init() clears it.
bool Loader::IsWaitingForUIAudioClip(const std::string& name) const {
    return std::find(m_WaitLoadUIAudioClipAsset.begin(), m_WaitLoadUIAudioClipAsset.end(), name) !=
           m_WaitLoadUIAudioClipAsset.end();
}

// Never starts a load; null covers an empty name, a waiting address and one that is not in the
// cache.
Loader::AssetPtr Loader::FindLoadedUIAudioClip(const std::string& name) const {
    if (name.empty() || IsWaitingForUIAudioClip(name)) {
        return nullptr;
    }
    auto it = m_LoadedUIAudioClipAsset.find(name);
    return it != m_LoadedUIAudioClipAsset.end() ? it->second.GetResult() : nullptr;
}

void Loader::ReleaseUIAudioClipAssets(const std::string& name) {
    ReleaseCached(m_LoadedUIAudioClipAsset, name);
}

// Does not look in a cache: each successful call loads through LoadOne() and builds a new Font
// object.
Loader::Task<std::shared_ptr<const Loader::Font>> Loader::LoadFont(std::string name) {
    if (name.empty()) {
        ZvLog::Error("load texture2d asset async the name is null.");
        co_return nullptr;
    }
    Handle handle = co_await LoadOne(name);
    if (!handle.IsValid()) {
        co_return nullptr;
    }
    AssetPtr asset = handle.GetResult();
    co_return std::make_shared<const Font>(Font{asset->m_Name, asset->m_Bytes});
}

void Loader::ReleaseFontAssets(const std::string& name) {
    ReleaseCached(m_LoadedFonts, name);
}

// Detached, so the caller gets no result; the outcome shows in the log and in m_AppliedFixPatches.
void Loader::LoadFixPatchGameLogic() {
    LoadFixPatch(Config::FIX_PATCH_GAME_LOGIC_NAME,
                 "load fix patch game logic asset async the result is null.")
        .Detach();
}

void Loader::LoadFixPatchGameCorvex() {
    LoadFixPatch(Config::FIX_PATCH_GAME_CORVEX_NAME,
                 "load fix patch game corvex asset async the result is null.")
        .Detach();
}

// Name and log line are taken by value because the detached task can outlive its caller's
// arguments. An asset that does not load is logged as information and the client goes on without
// the patch.
Loader::Task<void> Loader::LoadFixPatch(std::string name, std::string nullResultLine) {
    Handle handle = Assets().LoadAssetAsync(name);
    co_await handle.Wait();
    AssetPtr asset = handle.GetResult();
    if (handle.GetStatus() != AsyncOperationStatus::Succeeded || !asset) {
        ZvLog::Info(nullResultLine);
        Assets().Release(handle);
        co_return;
    }
    ApplyFixPatch(name, asset->m_Bytes);
    // Released after ApplyFixPatch() has returned, because that call reads the asset's bytes by
    // reference.
    Assets().Release(handle);
}

// The order matters: the version is compared after the signature has been verified, and the record
// is raised after the runtime has accepted the payload. Each refusal returns early and leaves the
// record and the applied map as they were.
void Loader::ApplyFixPatch(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.size() <= FixPatchVerifier::PLACEHOLDER_MAX_SIZE) {
        return;  // a placeholder: the client runs as shipped
    }
    std::string error;
    std::optional<FixPatch> patch =
        FixPatchVerifier::Verify(name, bytes, Config::GetFIX_PATCH_PUBLIC_KEY(), error);
    if (!patch) {
        ZvLog::Error("fix patch " + name + " dropped: " + error + ".");
        return;
    }
    FixPatchVersionRecord record = FixPatchVersionRecord::OfUserData();
    uint32_t newest = record.Get(name);
    // The applied map covers a record that could not be written. With 5 on file and 6 applied in
    // this run, the limit is 6.
    if (auto it = m_AppliedFixPatches.find(name); it != m_AppliedFixPatches.end()) {
        newest = std::max(newest, it->second);
    }
    // An equal version passes, since the same patch has to be loaded again on each start. With 4
    // recorded, version 3 is dropped while 4 and 5 go on.
    if (patch->m_Version < newest) {
        ZvLog::Error("fix patch " + name + " dropped: version " + std::to_string(patch->m_Version) +
                     " is older than version " + std::to_string(newest) + ".");
        return;
    }
    // One patch per name until Init() clears the map: even a higher version arriving later is not
    // loaded on top of the first.
    if (m_AppliedFixPatches.contains(name)) {
        ZvLog::Info("fix patch " + name + " is already applied.");
        return;
    }
    // The runtime gets the payload alone, without header and signature. Building the string from a
    // range keeps zero bytes.
    std::istringstream stream(std::string(patch->m_Payload.begin(), patch->m_Payload.end()));
    if (!platform::sdk::PatchRuntime::Instance().Load(stream)) {
        ZvLog::Error("fix patch " + name + " dropped: the hot-patch runtime did not load it.");
        return;
    }
    m_AppliedFixPatches[name] = patch->m_Version;
    // A failed write is logged by Raise() and does not undo the patch, which is already running.
    record.Raise(name, patch->m_Version);
    ZvLog::Info("fix patch " + name + " version " + std::to_string(patch->m_Version) + " applied.");
}

}  // namespace game
