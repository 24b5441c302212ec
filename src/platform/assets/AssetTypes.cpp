/*
 * Keeps one table from id suffix to the reader that builds the object, and sorts ids into kinds by
 * it. The table fills itself with the engine's types on first use; Register and Unregister then
 * change it, and lookups scan it afresh. Template and scene suffixes stay out of the table and are
 * compared directly.
 */
#include "platform/assets/AssetTypes.h"

#include <unordered_map>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/AssetPath.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture2D.h"

namespace platform::assets {

using engine::AssetPath;

namespace {

using TypeTable = std::unordered_map<std::string, AssetTypes::Entry>;

template <class T>
void AddEngineType(TypeTable& registry, const char* suffix,
                   std::vector<std::string> assetMembers = {}) {
    registry.emplace(
        suffix, AssetTypes::Entry{suffix,
                                  [](const engine::Json& doc,
                                     engine::ReadContext& ctx) -> std::unique_ptr<engine::Object> {
                                      return T::Read(doc, ctx);
                                  },
                                  std::move(assetMembers)});
}

// The engine's own asset types are there from the table's first use, as if built in; the
// engine cannot name the table, which stands above it.
TypeTable MakeRegistry() {
    TypeTable registry;
    AddEngineType<engine::AnimationClip>(registry, ".clip.json");
    AddEngineType<engine::AnimatorController>(registry, ".controller.json", {"clips"});
    AddEngineType<engine::Material>(registry, ".material.json", {"textures"});
    for (const char* suffix : {".png", ".jpg", ".tga"}) {
        AddEngineType<engine::Texture2D>(registry, suffix);
    }
    for (const char* suffix : {".ogg", ".wav", ".mp3"}) {
        AddEngineType<engine::AudioClip>(registry, suffix);
    }
    return registry;
}

TypeTable& Registry() {
    // Built on the first call, so a registration made during static initialisation still finds the
    // engine's types in place.
    static TypeTable registry = MakeRegistry();
    return registry;
}

}  // namespace

bool AssetTypes::Register(const std::string& suffix, Read read,
                          std::vector<std::string> assetMembers) {
    bool builtIn = suffix == kTemplateSuffix || suffix == kSceneSuffix;
    // The size test comes first because front() on an empty string is undefined; it also turns
    // away a lone ".".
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

// Erasing destroys the entry, so a pointer that Find gave for this suffix must not be used
// afterwards. Other entries stay where they are.
void AssetTypes::Unregister(const std::string& suffix) {
    Registry().erase(suffix);
}

const AssetTypes::Entry* AssetTypes::Find(std::string_view id) {
    const Entry* best = nullptr;
    for (const auto& [suffix, entry] : Registry()) {
        // The id must be longer than the suffix, so ".png" alone matches nothing. With ".json"
        // also registered, "run.clip.json" matches both, and ".clip.json" wins with 10 characters
        // against 5. Equal lengths cannot compete, as keys are unique, so the map's order does not
        // matter.
        if (id.ends_with(suffix) && id.size() > suffix.size() &&
            (best == nullptr || suffix.size() > best->m_Suffix.size())) {
            best = &entry;
        }
    }
    return best;
}

AssetTypes::Kind AssetTypes::KindOf(std::string_view id) {
    // Tested before the table, so a registered ".json" cannot claim "a.prefab.json" here, though
    // Find would return it.
    if (id.ends_with(kTemplateSuffix)) {
        return Kind::Template;
    }
    if (id.ends_with(kSceneSuffix)) {
        return Kind::Scene;
    }
    return Find(id) != nullptr ? Kind::Registered : Kind::Text;
}

}  // namespace platform::assets
