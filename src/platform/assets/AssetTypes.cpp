#include "platform/assets/AssetTypes.h"

#include <unordered_map>

#include "platform/assets/AssetPath.h"
#include "platform/engine/EngineLog.h"

namespace platform::assets {

namespace {

std::unordered_map<std::string, AssetTypes::Entry>& Registry() {
    static std::unordered_map<std::string, AssetTypes::Entry> registry;
    return registry;
}

}  // namespace

bool AssetTypes::Register(const std::string& suffix, Read read,
                          std::vector<std::string> assetMembers) {
    bool builtIn = suffix == kTemplateSuffix || suffix == kSceneSuffix;
    if (suffix.size() < 2 || suffix.front() != '.' || builtIn || Registry().count(suffix) != 0 ||
        !read) {
        engine::EngineLog::Instance().Write(
            engine::EngineLog::Severity::Error,
            "asset type \"" + AssetPath::Printable(suffix) +
                "\" is registered already or is not a suffix; refused");
        return false;
    }
    Registry().emplace(suffix, Entry{suffix, std::move(read), std::move(assetMembers)});
    return true;
}

void AssetTypes::Unregister(const std::string& suffix) {
    Registry().erase(suffix);
}

const AssetTypes::Entry* AssetTypes::Find(std::string_view id) {
    const Entry* best = nullptr;
    for (const auto& [suffix, entry] : Registry()) {
        if (id.ends_with(suffix) && id.size() > suffix.size() &&
            (best == nullptr || suffix.size() > best->m_Suffix.size())) {
            best = &entry;
        }
    }
    return best;
}

AssetTypes::Kind AssetTypes::KindOf(std::string_view id) {
    if (id.ends_with(kTemplateSuffix)) {
        return Kind::Template;
    }
    if (id.ends_with(kSceneSuffix)) {
        return Kind::Scene;
    }
    return Find(id) != nullptr ? Kind::Registered : Kind::Text;
}

}  // namespace platform::assets
