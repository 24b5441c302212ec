#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetHandle.h"

namespace platform::assets {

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
// Main thread only, except where a member says otherwise.
class AssetSystem {
public:
    using IdTransform = std::function<std::string(const AssetLocation& location)>;
    using PerAssetStep = std::function<void(const std::shared_ptr<const Asset>& asset)>;

    static constexpr const char CATALOG_FILE[] = "catalog.json";
    static constexpr int kWorkerCount = 2;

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

    // Unreleased handles holding an asset of the address. Any thread.
    int HeldCount(const std::string& address) const;
    int HeldTotal() const;
    // Loads not yet completed on the main thread. Any thread.
    int PendingOperations() const;
    // Loads requested since start or the last Reset.
    uint64_t StartedOperations() const { return m_Started; }

    // Forgets the transform, the cached catalog and the count of started loads (tests).
    void Reset();

private:
    enum class SourceKind { Package, Http, File };
    struct Source {
        std::string m_Address;
        std::string m_Id;
        SourceKind m_Kind = SourceKind::Package;
        std::string m_Target;  // a file path or a URL
    };
    struct Job {
        std::shared_ptr<detail::HandleState> m_State;
        std::vector<Source> m_Sources;
        bool m_AllResolved = true;
    };
    using Catalog = std::unordered_map<std::string, std::string>;

    AssetSystem();
    AssetHandle Start(const std::vector<std::string>& keys, bool multiple, PerAssetStep perAsset);
    bool Resolve(const std::string& address, const std::string& folder, Source& source);
    const Catalog& CatalogOf(const std::string& folder);
    void Enqueue(Job job);
    void WorkerLoop();
    static void Run(Job& job);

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
