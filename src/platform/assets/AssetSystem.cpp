#include "platform/assets/AssetSystem.h"

#include <exception>
#include <fstream>
#include <sstream>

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

AssetHandle AssetSystem::Start(const std::vector<std::string>& keys, bool multiple,
                               PerAssetStep perAsset) {
    ++m_Started;
    auto state = std::make_shared<detail::HandleState>(m_Counts, multiple);
    state->m_PerAsset = std::move(perAsset);
    m_Counts->BeginOperation();

    Job job;
    job.m_State = state;
    std::string folder = engine::Application::Instance().GetDataPath();
    for (const std::string& key : keys) {
        Source source;
        if (!Resolve(key, folder, source)) {
            job.m_AllResolved = false;
            continue;
        }
        bool seen = false;
        for (const Source& other : job.m_Sources) {
            seen = seen || other.m_Target == source.m_Target;
        }
        if (!seen) {
            job.m_Sources.push_back(std::move(source));
        }
    }
    if (job.m_Sources.empty()) {
        MainThread::Instance().Post([state] { state->Complete(false); });
    } else {
        Enqueue(std::move(job));
    }
    return AssetHandle(state);
}

bool AssetSystem::Resolve(const std::string& address, const std::string& folder, Source& source) {
    if (!AssetPath::IsSafeRelativePath(address)) {
        LogError("asset address refused: " + AssetPath::Printable(address));
        return false;
    }
    const Catalog& catalog = CatalogOf(folder);
    auto listed = catalog.find(address);
    AssetLocation location{address, listed == catalog.end() ? address : listed->second};
    std::string id = location.m_InternalId;
    if (m_Transform) {
        try {
            id = m_Transform(location);
        } catch (const std::exception& e) {
            LogError("asset location transform failed for " + address + ": " + e.what());
            return false;
        }
    }
    source.m_Address = address;
    source.m_Id = id;
    if (AssetPath::IsRemoteId(id)) {
        if (!AssetPath::IsSafeRemoteUrl(id)) {
            LogError("asset location refused: " + AssetPath::Printable(id) + " (address " +
                     address + ")");
            return false;
        }
        bool http = AssetPath::IsHttpUrl(id);
        source.m_Kind = http ? SourceKind::Http : SourceKind::File;
        source.m_Target = http ? id : AssetPath::FileUrlPath(id);
        return true;
    }
    if (!AssetPath::IsSafeRelativePath(id)) {
        LogError("asset location refused: " + AssetPath::Printable(id) + " (address " + address +
                 ")");
        return false;
    }
    source.m_Kind = SourceKind::Package;
    source.m_Target = folder + "/" + id;
    return true;
}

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

void AssetSystem::Reset() {
    ResetTyped();
    m_Transform = nullptr;
    m_CatalogLoaded = false;
    m_CatalogFolder.clear();
    m_Catalog.clear();
    m_Started = 0;
}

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
        ReadFetch(job.m_Sources.front(), *job.m_Fetch);
        return;
    }
    bool succeeded = job.m_AllResolved;
    int delivered = 0;
    for (const Source& source : job.m_Sources) {
        std::vector<uint8_t> bytes;
        std::string error;
        bool got = source.m_Kind == SourceKind::Http
                       ? AssetFetch::FetchHttp(source.m_Target, bytes, error)
                       : AssetFetch::ReadFile(source.m_Target, bytes, error);
        if (!got) {
            LogWarning("asset load failed: " + source.m_Address + " (" +
                       AssetPath::Printable(source.m_Id) + "): " + error);
            succeeded = false;
            continue;
        }
        auto asset = std::make_shared<Asset>();
        asset->m_Name = AssetPath::AssetName(source.m_Id);
        asset->m_Address = source.m_Address;
        asset->m_Bytes = std::move(bytes);
        ++delivered;
        MainThread::Instance().Post(
            [state = job.m_State, asset = std::shared_ptr<const Asset>(std::move(asset))] {
                state->Deliver(asset);
            });
    }
    succeeded = succeeded && delivered > 0;
    MainThread::Instance().Post(
        [state = std::move(job.m_State), succeeded] { state->Complete(succeeded); });
}

}  // namespace platform::assets
