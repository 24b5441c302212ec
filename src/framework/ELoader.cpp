/*
 * Keeps loaded assets in one table of counted records by key. Store enters a record with one
 * reference, UnLoadAsset gives one back and releases the asset at zero, and DestoryAsset and Clear
 * release without regard to the count.
 */
#include "framework/ELoader.h"

#include "platform/engine/AssetPath.h"
#include "platform/engine/EngineLog.h"

namespace game {

// Built on first use, so it is ready even for a call made during static initialisation.
std::unordered_map<std::string, ObjectReference>& ELoader::OriginSource() {
    static std::unordered_map<std::string, ObjectReference> table;
    return table;
}

void ELoader::UnLoadAsset(const std::string& key) {
    if (key.empty()) {
        return;
    }
    auto& table = OriginSource();
    auto found = table.find(key);
    if (found == table.end() || !found->second.OriginObject) {
        return;
    }
    found->second.RemoveRef();
    if (found->second._refCount == 0) {
        found->second.ReleaseAsset();
        table.erase(found);
    }
}

void ELoader::DestoryAsset(const std::string& key) {
    if (key.empty()) {
        return;
    }
    auto& table = OriginSource();
    auto found = table.find(key);
    if (found == table.end()) {
        return;
    }
    found->second.ReleaseAsset();
    table.erase(found);
}

void ELoader::Clear() {
    auto& table = OriginSource();
    for (auto& [key, record] : table) {
        record.ReleaseAsset();
    }
    table.clear();
}

void ELoader::Store(const std::string& key,
                    const platform::engine::Ref<platform::engine::Object>& object,
                    std::function<void()> release) {
    ObjectReference& record = OriginSource()[key];
    // Storing under a key already in the table releases the previous record first, and the count
    // starts again at 1 whatever it was.
    record.ReleaseAsset();
    record._refCount = 1;
    record.OriginObject = object;
    record.m_Release = std::move(release);
}

void ELoader::LogError(const std::string& text) {
    platform::engine::EngineLog::Instance().Write(platform::engine::EngineLog::Severity::Error,
                                                  platform::engine::AssetPath::Printable(text));
}

}  // namespace game
