#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

class EngineScene;
class Node;
class Template;

// Reads the two node file forms: templates ({"format": "prefab/1", "root": node}) and scenes
// ({"format": "scene/1", "roots": [nodes]}). A node has a name without "/" and optional
// "active", "layer", "position", "euler", "scale", "components" and "children", or is
// {"prefab": address} with optional "name", "active" and placement: a loaded template copied
// there. All nodes are built first, then every component with its defaults, then each
// component's members in file order, so a member may name any node or component of the file.
// Node paths start at the root ("." is the root) or, in a scene, at a root's name. Readers
// check every value and never read past the document; nodes nest at most kMaxNodeDepth deep.
class NodeFileReader {
public:
    static constexpr int kMaxNodeDepth = 64;
    static constexpr const char* kTemplateFormat = "prefab/1";
    static constexpr const char* kSceneFormat = "scene/1";

    // The addresses a template or scene document names, in document order without repeats:
    // nested templates and the asset members of known component types. An address that
    // AssetPath refuses fails the file, naming its JSON path. Malformed parts are left to the
    // reader.
    static bool CollectReferences(const Json& doc, const std::string& file,
                                  std::vector<std::string>& addresses, std::string& error);
    // The texts under the named members anywhere in value (a text, a list or an object of
    // texts), checked the same way; used for registered asset types too.
    static bool CollectAssetMembers(const Json& value, const std::vector<std::string>& members,
                                    const std::string& file, const Json& doc,
                                    std::vector<std::string>& addresses, std::string& error);

    // A template in the player's table, named by the file; null with the error.
    static Ref<Template> ReadTemplate(const Json& doc, const std::string& file,
                                      const AssetLookup& assets, std::string& error);
    // A scene's roots with their "persist" flags (allowed only where allowPersist), built and
    // read but outside every scene and not woken; false with the error, nothing left behind.
    static bool ReadScene(const Json& doc, const std::string& file, const AssetLookup& assets,
                          bool allowPersist, std::vector<std::pair<Node*, bool>>& roots,
                          std::string& error);
    // Links built roots into a scene, then wakes them (Awake, OnEnable).
    static void Place(const std::vector<Node*>& roots, EngineScene* scene);

private:
    class Build;
};

}  // namespace platform::engine
