#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ReadContext.h"

namespace platform::assets {

// The object types of typed assets, by the suffix of their location id. Templates
// (".prefab.json") and scenes (".scene.json") are built in, the engine's own types are there from
// the start, and the game registers the rest. A reader gets the parsed document (null when the
// bytes are not JSON; the bytes are in its context) and returns an owned object; asset members name
// the members, anywhere in the document, whose text, list or object of texts are addresses, loaded
// before it. An address whose id has no type is a text asset. Main thread only.
class AssetTypes {
public:
    static constexpr const char* kTemplateSuffix = ".prefab.json";
    static constexpr const char* kSceneSuffix = ".scene.json";

    enum class Kind { Text, Template, Scene, Registered };
    using Read =
        std::function<std::unique_ptr<engine::Object>(const engine::Json&, engine::ReadContext&)>;
    struct Entry {
        std::string m_Suffix;
        Read m_Read;
        std::vector<std::string> m_AssetMembers;
    };

    // False with an error line when the suffix is taken (or built in, or not a suffix).
    static bool Register(const std::string& suffix, Read read,
                         std::vector<std::string> assetMembers = {});
    static void Unregister(const std::string& suffix);
    static Kind KindOf(std::string_view id);
    // The registered entry whose suffix ends the id (the longest one); null when none.
    static const Entry* Find(std::string_view id);
};

}  // namespace platform::assets
