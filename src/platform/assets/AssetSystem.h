#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetHandle.h"
#include "platform/assets/ObjectHandle.h"
#include "platform/assets/SceneHandle.h"

namespace platform::assets {

struct ByteFetch;
struct HeldCounts;

// The addressable asset system, headless. Assets are loaded by address. The package folder's
// catalog ("catalog.json", one JSON object of address -> location id) names the location of an
// address; an address it does not list is its own location id. A location id is a path inside
// the package folder (the application's data path) or a remote id: an http(s):// URL fetched
// with libcurl, or a file:// URL. Every id passes through the location-id transform, when one is
// installed, before it is loaded. Addresses and final ids that could lead outside the package
// folder or the remote root are refused and logged with the address.
//
// Loads run on worker threads and complete on the main thread through the engine's main-thread
// queue: a handle is never done before a drain. A multiple load delivers its assets one by one
// (each through the per-asset step, in key order) and succeeds when every key was delivered; a
// key that is refused or missing fails the operation while the others are still delivered.
//
// Typed assets (LoadObjectAsync) are objects built from their file on the main thread; the
// location id's suffix gives the type (AssetTypes). One object per address is shared by its
// handles and by the files that refer to it, and destroyed when the last of them lets it go; a
// file's references are loaded, counted and released with it. A load started in frame N
// completes in the drain of frame N + latency (1 unless a test sets it); loads due in one drain
// complete in start order. In manual mode that drain waits up to kManualWaitSeconds for the
// bytes of package files, so tests know the frame. Scenes load the same way (LoadSceneAsync).
// Main thread only, except where a member says otherwise.
class AssetSystem {
public:
    using IdTransform = std::function<std::string(const AssetLocation& location)>;
    using PerAssetStep = std::function<void(const std::shared_ptr<const Asset>& asset)>;

    static constexpr const char CATALOG_FILE[] = "catalog.json";
    static constexpr int kWorkerCount = 2;
    // Files nested deeper than this (a template in a template in ...) fail the outer one.
    static constexpr int kMaxNestedFiles = 16;
    static constexpr int kManualWaitSeconds = 5;
    // The built-in scene without roots, loaded without a file.
    static constexpr const char* kEmptyScene = "Empty";

    static AssetSystem& Instance();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;
    ~AssetSystem();

    AssetHandle LoadAssetAsync(const std::string& address);
    // Loads every asset the keys name; a key named twice, or two keys of one location, load once.
    AssetHandle LoadAssetsAsync(const std::vector<std::string>& keys, PerAssetStep perAsset);
    // Lets the assets go once nothing else holds them; a handle still loading delivers nothing.
    // Releasing twice does nothing.
    void Release(const AssetHandle& handle);

    void SetInternalIdTransform(IdTransform transform);
    // Reads the catalog again at the next load (a test wrote new rows).
    void ReloadCatalog() { m_CatalogLoaded = false; }

    // A typed load: the object of the address as a T (any type for engine::Object; another type
    // fails). Invalid when no operation can start (no player, or an injected NoOperation).
    template <class T>
    ObjectHandle<T> LoadObjectAsync(const std::string& address) {
        return ObjectHandle<T>(StartObject(
            address, typeid(T), [](engine::Object* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }
    // Drops the handle's count; the last count destroys the object (its Refs read null) and
    // lets its references go. Copies made from a template stay. Twice does nothing.
    template <class T>
    void Release(const ObjectHandle<T>& handle) {
        ReleaseObject(handle.m_State);
    }

    // Single mode with activation only (anything else fails with a line). At completion every
    // root of the active scene is destroyed, the new scene is built from its file, woken and
    // made active; the persistent scene stays. "Empty" needs no file.
    SceneHandle LoadSceneAsync(const std::string& address,
                               LoadSceneMode mode = LoadSceneMode::Single,
                               bool activateOnLoad = true, int priority = 100);
    // Destroys the scene's roots at completion; an unloaded active scene leaves an empty one.
    // Scene handles hold nothing, so releaseHandle changes nothing.
    SceneHandle UnloadSceneAsync(const SceneInstance& instance, bool releaseHandle = true);
    // Every requested scene load, oldest first (the last EngineLog::kRecentMax).
    std::vector<SceneLoadRecord> GetSceneLoads() const;
    // Loads the boot scene now, waiting for its files: roots with "persist" go to the
    // persistent scene, the others make the active one. False with an error line.
    bool LoadBootScene(const std::string& address);

    // Test controls and counts of typed loads, cleared by Reset.
    void SetLatencyFrames(int frames);
    // A held load of the address completes only in a drain after Complete(address).
    void Hold(const std::string& address);
    void Complete(const std::string& address);
    void Inject(const std::string& address, AssetFault fault);
    AssetStats GetStats(const std::string& address) const;
    // Addresses whose objects handles hold now, sorted.
    std::vector<std::string> GetOutstanding() const;

    // Unreleased handles holding an asset of the address (typed handles: main thread only).
    int HeldCount(const std::string& address) const;
    int HeldTotal() const;
    // Loads not yet completed on the main thread. Any thread.
    int PendingOperations() const;
    // Loads requested since start or the last Reset.
    uint64_t StartedOperations() const { return m_Started; }

    // Forgets the transform, the cached catalog and the count of started loads, and every typed
    // load, object and test control (tests).
    void Reset();

private:
    enum class SourceKind { Package, Http, File };
    struct Source {
        std::string m_Address;
        std::string m_Id;
        SourceKind m_Kind = SourceKind::Package;
        std::string m_Target;  // a file path or a URL
    };
    struct Bulk;
    struct Job {
        // A file of a typed load: only its bytes are read.
        std::shared_ptr<ByteFetch> m_Fetch;
        Source m_Source;
        // The files of a load by address, which every worker that takes the job helps to read.
        std::shared_ptr<Bulk> m_Bulk;
        // Reads only the bulk load's package files; its first worker reads the rest.
        bool m_Helper = false;
    };
    using Catalog = std::unordered_map<std::string, std::string>;

    AssetSystem();
    AssetHandle Start(const std::vector<std::string>& keys, bool multiple, PerAssetStep perAsset);
    bool Resolve(const std::string& address, const std::string& folder, Source& source);
    const Catalog& CatalogOf(const std::string& folder);
    void Enqueue(Job job);
    void WorkerLoop();
    static void Run(Job& job);
    static void RunBulk(Bulk& bulk, bool helper);
    static void Publish(Bulk& bulk, std::size_t index);

    struct Typed;
    std::shared_ptr<detail::LoadState> StartObject(const std::string& address,
                                                   const std::type_info& type,
                                                   bool (*isA)(engine::Object*));
    void ReleaseObject(const std::shared_ptr<detail::LoadState>& state);
    // The drain hook: completes the typed and scene loads that are due.
    void StepTyped();
    // Resolves and starts reading a file of a typed load; null when the address is refused.
    std::shared_ptr<ByteFetch> Fetch(const std::string& address, std::string& id);
    void ResetTyped();
    static void ReadFetch(const Source& source, ByteFetch& fetch);
    std::shared_ptr<Typed> m_Typed;

    std::shared_ptr<HeldCounts> m_Counts;
    IdTransform m_Transform;
    std::string m_CatalogFolder;
    bool m_CatalogLoaded = false;
    Catalog m_Catalog;
    uint64_t m_Started = 0;

    std::mutex m_QueueLock;
    std::condition_variable m_QueueReady;
    std::deque<Job> m_Queue;
    bool m_Stopping = false;
    std::vector<std::thread> m_Workers;
};

}  // namespace platform::assets
