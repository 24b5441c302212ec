/*
 * Turns load requests by address into file reads on worker threads and hands the results back
 * through the main-thread queue. Start resolves the keys on the calling thread into one shared
 * Bulk, whose files the workers claim through an atomic index. Finished reads are published under
 * the bulk's lock in the order of the keys, and one last post completes the handle. The catalog
 * cache and the id transform are used without a lock, so resolving has to stay on the main thread.
 * The same queue carries single-file jobs of typed loads, which Run passes to ReadFetch.
 */
#include "platform/assets/AssetSystem.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetFetch.h"
#include "platform/assets/ByteFetch.h"
#include "platform/assets/HeldCounts.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetPath.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"

namespace platform::assets {

using engine::AssetPath;

// The files of one load by address, read by as many workers as take the job.
struct AssetSystem::Bulk {
    // One slot per source, at the same index. m_Done says that a worker stored its result, m_Got
    // that the read succeeded; a slot that is done but not got yields a warning with m_Error
    // instead of an asset.
    struct Read {
        bool m_Done = false;
        bool m_Got = false;
        std::vector<uint8_t> m_Bytes;
        std::string m_Error;
    };
    std::shared_ptr<detail::HandleState> m_State;
    // Filled before the first job is queued and left unchanged afterwards, so the workers read it
    // without the lock.
    std::vector<Source> m_Sources;
    // Cleared when a key was refused: the other files are still read, but the handle completes as
    // failed.
    bool m_AllResolved = true;
    // The next file a worker takes.
    std::atomic<std::size_t> m_Next{0};
    // The rest is the lock's.
    std::mutex m_Lock;
    std::vector<Read> m_Reads;
    // Files up to here were handed to the main thread.
    std::size_t m_Posted = 0;
    // Counts assets posted to the main thread, whether or not their step has run there yet.
    int m_Delivered = 0;
    bool m_Failed = false;
};

namespace {

using engine::EngineLog;
using engine::MainThread;

void LogError(const std::string& text) {
    EngineLog::Instance().Write(EngineLog::Severity::Error, text);
}

void LogWarning(const std::string& text) {
    EngineLog::Instance().Write(EngineLog::Severity::Warning, text);
}

}  // namespace

AssetSystem& AssetSystem::Instance() {
    // The main-thread queue is made first so that it outlives the workers' last posts.
    MainThread::Instance();
    static AssetSystem instance;
    return instance;
}

// The drain hook goes first because it captures this object. A worker finishes the job it is
// running before it sees m_Stopping, so join may wait for a read; jobs still in the queue are not
// run.
AssetSystem::~AssetSystem() {
    MainThread::Instance().SetDrainHook(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_Stopping = true;
    }
    m_QueueReady.notify_all();
    for (auto& worker : m_Workers) {
        worker.join();
    }
}

AssetHandle AssetSystem::LoadAssetAsync(const std::string& address) {
    return Start({address}, false, nullptr);
}

AssetHandle AssetSystem::LoadAssetsAsync(const std::vector<std::string>& keys,
                                         PerAssetStep perAsset) {
    return Start(keys, true, std::move(perAsset));
}

// Resolves the keys, drops repeated targets and queues the rest. The asset of a shared target
// carries the address of the first key: if a and b both lead to x.png, one asset arrives, with the
// address a.
AssetHandle AssetSystem::Start(const std::vector<std::string>& keys, bool multiple,
                               PerAssetStep perAsset) {
    ++m_Started;
    auto state = std::make_shared<detail::HandleState>(m_Counts, multiple);
    state->m_PerAsset = std::move(perAsset);
    m_Counts->BeginOperation();

    auto bulk = std::make_shared<Bulk>();
    bulk->m_State = state;
    std::string folder = engine::Application::Instance().GetDataPath();
    // Reserved, so that the targets the set views never move.
    bulk->m_Sources.reserve(keys.size());
    std::unordered_set<std::string_view> targets;
    targets.reserve(keys.size());
    Source source;
    for (const std::string& key : keys) {
        if (!Resolve(key, folder, source)) {
            bulk->m_AllResolved = false;
            continue;
        }
        if (!targets.contains(source.m_Target)) {
            bulk->m_Sources.push_back(std::move(source));
            targets.insert(bulk->m_Sources.back().m_Target);
        }
    }
    if (bulk->m_Sources.empty()) {
        // Posted rather than called, so that here too the handle is not done before a drain. An
        // empty key list also ends here, as a failure.
        MainThread::Instance().Post([state] { state->Complete(false); });
    } else {
        // Sized before the first Enqueue, since workers index it from then on.
        bulk->m_Reads.resize(bulk->m_Sources.size());
        // Most of a small file's read is the system calls' own time, so a second worker
        // reading the next files meanwhile shortens the load.
        const std::size_t helpers = std::min<std::size_t>(kWorkerCount, bulk->m_Sources.size());
        // One file gives one job; three files give two, the second of them a helper.
        for (std::size_t i = 0; i < helpers; ++i) {
            Job job;
            job.m_Bulk = bulk;
            job.m_Helper = i > 0;
            Enqueue(std::move(job));
        }
    }
    return AssetHandle(state);
}

// Maps an address to its catalog id, passes that through the transform and checks the outcome.
// Address and final id are checked separately, because the catalog or the transform can turn an
// acceptable address into any text. Use source only after true: a refusal may leave it partly
// overwritten.
bool AssetSystem::Resolve(const std::string& address, const std::string& folder, Source& source) {
    if (!AssetPath::IsSafeRelativePath(address)) {
        LogError("asset address refused: " + AssetPath::Printable(address));
        return false;
    }
    const Catalog& catalog = CatalogOf(folder);
    auto listed = catalog.find(address);
    const std::string& listedId = listed == catalog.end() ? address : listed->second;
    // Assigned in place: a bulk load resolves its keys into one reused source.
    std::string& id = source.m_Id;
    if (m_Transform) {
        try {
            id = m_Transform(AssetLocation{address, listedId});
        } catch (const std::exception& e) {
            LogError("asset location transform failed for " + address + ": " + e.what());
            return false;
        }
    } else {
        id = listedId;
    }
    source.m_Address = address;
    if (AssetPath::IsRemoteId(id)) {
        if (!AssetPath::IsSafeRemoteUrl(id)) {
            LogError("asset location refused: " + AssetPath::Printable(id) + " (address " +
                     address + ")");
            return false;
        }
        bool http = AssetPath::IsHttpUrl(id);
        source.m_Kind = http ? SourceKind::Http : SourceKind::File;
        // A file URL becomes a plain path, so the workers read it with ReadFile like a package
        // file.
        source.m_Target = http ? id : AssetPath::FileUrlPath(id);
        return true;
    }
    if (!AssetPath::IsSafeRelativePath(id)) {
        LogError("asset location refused: " + AssetPath::Printable(id) + " (address " + address +
                 ")");
        return false;
    }
    source.m_Kind = SourceKind::Package;
    source.m_Target.assign(folder).append(1, '/').append(id);
    return true;
}

// Caches the catalog of one folder. The flag is set before the file is opened, so a missing or
// damaged catalog counts as an empty one and is not tried again until the folder changes or the
// flag is cleared.
const AssetSystem::Catalog& AssetSystem::CatalogOf(const std::string& folder) {
    if (m_CatalogLoaded && m_CatalogFolder == folder) {
        return m_Catalog;
    }
    m_CatalogLoaded = true;
    m_CatalogFolder = folder;
    m_Catalog.clear();
    std::string path = folder + "/" + CATALOG_FILE;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return m_Catalog;  // no catalog: every address is a file of the package folder
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        nlohmann::json doc = nlohmann::json::parse(text.str());
        if (!doc.is_object()) {
            LogError("asset catalog is not a JSON object: " + path);
            return m_Catalog;
        }
        for (const auto& [address, id] : doc.items()) {
            if (id.is_string()) {
                m_Catalog[address] = id.get<std::string>();
            } else {
                LogError("asset catalog entry is not a text: " + AssetPath::Printable(address));
            }
        }
    } catch (const nlohmann::json::exception& e) {
        m_Catalog.clear();
        LogError("asset catalog is damaged: " + path);
    }
    return m_Catalog;
}

void AssetSystem::Release(const AssetHandle& handle) {
    if (!handle.m_State || handle.m_State->m_Released) {
        return;
    }
    handle.m_State->m_Released = true;
    handle.m_State->m_PerAsset = nullptr;
    handle.m_State->DropResults();
}

void AssetSystem::SetInternalIdTransform(IdTransform transform) {
    m_Transform = std::move(transform);
}

int AssetSystem::PendingOperations() const {
    return m_Counts->m_Pending;
}

// Leaves the queue, the workers and loads by address alone: those loads keep their state alive
// through the bulk and still complete in a later drain.
void AssetSystem::Reset() {
    ResetTyped();
    m_Transform = nullptr;
    m_CatalogLoaded = false;
    m_CatalogFolder.clear();
    m_Catalog.clear();
    m_Started = 0;
}

// The workers are started by the first job, under the queue's lock, so a program that loads
// nothing has no such threads.
void AssetSystem::Enqueue(Job job) {
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_Queue.push_back(std::move(job));
        if (m_Workers.empty()) {
            for (int i = 0; i < kWorkerCount; ++i) {
                m_Workers.emplace_back([this] { WorkerLoop(); });
            }
        }
    }
    m_QueueReady.notify_one();
}

void AssetSystem::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_QueueLock);
            m_QueueReady.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            if (m_Stopping) {
                return;
            }
            job = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        Run(job);
    }
}

void AssetSystem::Run(Job& job) {
    if (job.m_Fetch) {
        ReadFetch(job.m_Source, *job.m_Fetch);
    } else if (job.m_Bulk) {
        RunBulk(*job.m_Bulk, job.m_Helper);
    }
}

// Several workers may run this on one bulk. They read without the lock and store the result under
// it. If file 1 is ready before file 0, nothing is posted yet; the worker that stores 0 then posts
// 0 and 1 in turn. The worker that brings m_Posted to the count posts the completion, which
// therefore follows the last delivery.
void AssetSystem::RunBulk(Bulk& bulk, bool helper) {
    const std::size_t count = bulk.m_Sources.size();
    for (;;) {
        // A failed exchange loads the current value into index, so the end and the helper's limit
        // are tested again before the next try.
        std::size_t index = bulk.m_Next.load();
        do {
            // A helper leaves remote files to the job's first worker: a transfer may take long,
            // and a worker must stay free for the other loads meanwhile.
            if (index >= count || (helper && bulk.m_Sources[index].m_Kind == SourceKind::Http)) {
                return;
            }
        } while (!bulk.m_Next.compare_exchange_weak(index, index + 1));
        const Source& source = bulk.m_Sources[index];
        Bulk::Read read;
        read.m_Got = source.m_Kind == SourceKind::Http
                         ? AssetFetch::FetchHttp(source.m_Target, read.m_Bytes, read.m_Error)
                         : AssetFetch::ReadFile(source.m_Target, read.m_Bytes, read.m_Error);
        read.m_Done = true;
        std::lock_guard<std::mutex> lock(bulk.m_Lock);
        bulk.m_Reads[index] = std::move(read);
        // Delivered in the order of the addresses, whichever worker read a file first, so the
        // per-asset steps and the failure lines come in the same order on every run.
        while (bulk.m_Posted < count && bulk.m_Reads[bulk.m_Posted].m_Done) {
            Publish(bulk, bulk.m_Posted);
            ++bulk.m_Posted;
        }
        if (bulk.m_Posted == count) {
            const bool succeeded = bulk.m_AllResolved && !bulk.m_Failed && bulk.m_Delivered > 0;
            MainThread::Instance().Post(
                [state = std::move(bulk.m_State), succeeded] { state->Complete(succeeded); });
            return;
        }
    }
}

// The caller holds bulk.m_Lock, which guards the counters and keeps the posts of different workers
// in order. The bytes are moved out of the slot, so a slot can be published just once.
void AssetSystem::Publish(Bulk& bulk, std::size_t index) {
    const Source& source = bulk.m_Sources[index];
    Bulk::Read& read = bulk.m_Reads[index];
    if (!read.m_Got) {
        LogWarning("asset load failed: " + source.m_Address + " (" +
                   AssetPath::Printable(source.m_Id) + "): " + read.m_Error);
        bulk.m_Failed = true;
        return;
    }
    auto asset = std::make_shared<Asset>();
    asset->m_Name = AssetPath::AssetName(source.m_Id);
    asset->m_Address = source.m_Address;
    asset->m_Bytes = std::move(read.m_Bytes);
    ++bulk.m_Delivered;
    MainThread::Instance().Post(
        [state = bulk.m_State, asset = std::shared_ptr<const Asset>(std::move(asset))] {
            state->Deliver(asset);
        });
}

}  // namespace platform::assets
