/*
 * Turns parsed node documents into detached node trees, and lists the asset addresses such
 * documents name. ReferenceWalk only reads the document and gathers addresses, which have to be
 * loaded before a build asks for them through AssetLookup. Build then makes the nodes, adds the
 * components and reads the component members last, since those may look up nodes by path. A
 * ReadContext carries the failure of a walk or build: later steps test it and stop, and the public
 * functions hand its text to the caller. Place finally links built roots into a scene and wakes
 * them.
 */
#include "platform/engine/NodeFileReader.h"

#include <algorithm>
#include <memory>

#include "platform/engine/AssetPath.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/EngineScene.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/Template.h"

namespace platform::engine {

namespace {

// A record nested deeper than this is refused wherever the walk for asset members meets it.
constexpr int kMaxValueDepth = 128;

std::string Quoted(std::string_view text) {
    return "\"" + AssetPath::Printable(text) + "\"";
}

// Walks a document for references without trusting its shape.
class ReferenceWalk {
public:
    ReferenceWalk(const std::string& file, const Json& doc, std::vector<std::string>& out)
        : m_Context(file, doc), m_Out(out) {}

    // Takes one candidate address. Values that are not texts and empty texts are skipped without
    // an error, while an address refused by IsSafeRelativePath fails the whole walk. The holder
    // and member serve only to say where it stood.
    void Address(const Json& holder, std::string_view member, const Json& value) {
        if (!value.is_string() || !m_Context.Ok()) {
            return;
        }
        const std::string& address = value.get_ref<const std::string&>();
        if (address.empty()) {
            return;
        }
        if (!AssetPath::IsSafeRelativePath(address)) {
            m_Context.Fail(holder, member, "unsafe address " + Quoted(address));
            return;
        }
        // The linear search keeps first-seen order and drops repeats, also against entries the
        // caller already had in the list: a, b, a adds a and b once.
        if (std::find(m_Out.begin(), m_Out.end(), address) == m_Out.end()) {
            m_Out.push_back(address);
        }
    }

    // Searches value recursively for the named members. Texts under a matching name go to Address;
    // other shapes are searched further, so a match deep inside nested records is found too. With
    // no names to look for it returns at once.
    void Members(const Json& value, const std::vector<std::string>& members, int depth) {
        if (!m_Context.Ok() || members.empty()) {
            return;
        }
        if (depth > kMaxValueDepth) {
            m_Context.Fail(value, "", "nested deeper than " + std::to_string(kMaxValueDepth));
            return;
        }
        if (value.is_array()) {
            for (const Json& item : value) {
                Members(item, members, depth + 1);
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        for (auto it = value.begin(); it != value.end(); ++it) {
            const Json& member = it.value();
            if (std::find(members.begin(), members.end(), it.key()) != members.end()) {
                if (member.is_string()) {
                    Address(value, it.key(), member);
                    continue;
                }
                if (member.is_array()) {
                    // Addresses may stand beside records (a controller's clips).
                    for (const Json& item : member) {
                        if (item.is_string()) {
                            Address(value, it.key(), item);
                        } else {
                            // The list counts as one level and its item as another, so a record
                            // here gets the same depth as it would through the array branch above.
                            Members(item, members, depth + 2);
                        }
                    }
                    continue;
                }
                if (member.is_object()) {
                    // An object is taken as a map of addresses only when its values are all texts;
                    // an empty one passes and adds nothing. With one other value in it, the object
                    // falls through to the ordinary search below, where its own keys have to
                    // match.
                    bool texts = true;
                    for (const Json& item : member) {
                        texts = texts && item.is_string();
                    }
                    if (texts) {
                        for (const Json& item : member) {
                            Address(value, it.key(), item);
                        }
                        continue;
                    }
                }
            }
            Members(member, members, depth + 1);
        }
    }

    // Follows the node layout: the nested template first, then the components, then the children,
    // so a parent's addresses come before those of its children. Parts of the wrong shape are
    // passed over without an error. The root has depth 0, so a node at depth 64 is still accepted
    // and one at 65 fails.
    void NodeRecord(const Json& node, int depth) {
        if (!m_Context.Ok() || !node.is_object()) {
            return;
        }
        if (depth > NodeFileReader::kMaxNodeDepth) {
            m_Context.Fail(
                node, "",
                "nodes nested deeper than " + std::to_string(NodeFileReader::kMaxNodeDepth));
            return;
        }
        auto prefab = node.find("prefab");
        if (prefab != node.end()) {
            Address(node, "prefab", *prefab);
        }
        auto components = node.find("components");
        if (components != node.end() && components->is_array()) {
            for (const Json& component : *components) {
                auto type = component.is_object() ? component.find("type") : component.end();
                if (!component.is_object() || type == component.end() || !type->is_string()) {
                    continue;
                }
                // A type that Find does not know is skipped here; it fails the file later, in
                // BuildComponents.
                if (const ComponentTypes::Entry* entry =
                        ComponentTypes::Find(type->get<std::string>())) {
                    Members(component, entry->m_AssetMembers, depth + 1);
                }
            }
        }
        auto children = node.find("children");
        if (children != node.end() && children->is_array()) {
            for (const Json& child : *children) {
                NodeRecord(child, depth + 1);
            }
        }
    }

    ReadContext m_Context;
    // The caller's list, held by reference: it must outlive the walk, and addresses found before a
    // failure stay in it.
    std::vector<std::string>& m_Out;
};

}  // namespace

bool NodeFileReader::CollectAssetMembers(const Json& value, const std::vector<std::string>& members,
                                         const std::string& file, const Json& doc,
                                         std::vector<std::string>& addresses, std::string& error) {
    ReferenceWalk walk(file, doc, addresses);
    walk.Members(value, members, 0);
    error = walk.m_Context.GetError();
    return walk.m_Context.Ok();
}

bool NodeFileReader::CollectReferences(const Json& doc, const std::string& file,
                                       std::vector<std::string>& addresses, std::string& error) {
    ReferenceWalk walk(file, doc, addresses);
    // Both forms are tried without looking at the format text, so one function serves templates
    // and scenes. The format itself is checked by ReadTemplate and ReadScene.
    if (doc.is_object()) {
        auto root = doc.find("root");
        if (root != doc.end()) {
            walk.NodeRecord(*root, 0);
        }
        auto roots = doc.find("roots");
        if (roots != doc.end() && roots->is_array()) {
            for (const Json& node : *roots) {
                walk.NodeRecord(node, 0);
            }
        }
    }
    error = walk.m_Context.GetError();
    return walk.m_Context.Ok();
}

// Builds the nodes of one file, then its components, then reads their members.
class NodeFileReader::Build {
public:
    Build(const Json& doc, const std::string& file, const AssetLookup& assets, bool scene)
        : m_Context(file, doc, nullptr, &assets), m_Assets(assets), m_Scene(scene) {
        // The resolver captures this, so the build has to stay where it was constructed while its
        // context is in use. ReadTemplate and ReadScene keep it as a local for that reason.
        m_Context.SetNodeResolver([this](std::string_view path) { return Resolve(path); });
    }
    ~Build() {
        // Whatever a failed build made goes again; it never reached a scene.
        if (!m_Kept) {
            for (Node* root : m_Roots) {
                Object::DestroyImmediate(root);
            }
        }
    }

    ReadContext m_Context;
    std::vector<Node*> m_Roots;
    // Runs parallel to m_Roots: entry i is the "persist" flag of root i, so both lists must grow
    // together.
    std::vector<bool> m_Persist;
    // Set once the roots have a new holder, a Template or the caller of ReadScene. While it is
    // false, the destructor destroys them.
    bool m_Kept = false;

    // Builds one node and, by recursion, its subtree in document order. It returns null after a
    // failure, but callers may ignore that: the context remembers it, the next call stops at its
    // first test, and what was built so far hangs under m_Roots for the destructor.
    Node* BuildNode(const Json& json, Node* parent, const std::string& path, int depth,
                    bool allowPersist) {
        ReadContext& ctx = m_Context;
        if (!ctx.Ok()) {
            return nullptr;
        }
        if (!json.is_object()) {
            ctx.Fail(json, "", "expected a node object");
            return nullptr;
        }
        if (depth > NodeFileReader::kMaxNodeDepth) {
            ctx.Fail(json, "",
                     "nodes nested deeper than " + std::to_string(NodeFileReader::kMaxNodeDepth));
            return nullptr;
        }
        bool persist = false;
        // The flag is read only for the roots of a scene. An explicit false is accepted in any
        // scene; true needs allowPersist.
        if (parent == nullptr && m_Scene) {
            if (ctx.Read(json, "persist", persist) && persist && !allowPersist) {
                ctx.Fail(json, "persist", "allowed on roots of the boot scene only");
                return nullptr;
            }
        }
        std::string name;
        bool named = ctx.Read(json, "name", name);
        // A slash separates the steps of a node path, so a name holding one could not be found by
        // Resolve.
        if (named && (name.empty() || name.find('/') != std::string::npos)) {
            ctx.Fail(json, "name", "a node name is not empty and holds no \"/\"");
            return nullptr;
        }
        std::string prefab;
        Node* node = nullptr;
        if (ctx.Read(json, "prefab", prefab)) {
            node = CopyNested(json, prefab, named ? name : std::string());
        } else {
            if (!named) {
                // Read also returns false when it has recorded an error itself; "missing" is
                // reported only when it has not.
                if (ctx.Ok()) {
                    ctx.Fail(json, "name", "missing, a node needs a name");
                }
                return nullptr;
            }
            node = Node::NewDetached(name);
        }
        if (node == nullptr) {
            return nullptr;
        }
        // The node is linked or listed before anything below can fail. From here on, destroying
        // the roots reaches it, so the early returns need no cleanup of their own.
        if (parent != nullptr) {
            node->Link(parent, nullptr);
        } else {
            m_Roots.push_back(node);
            m_Persist.push_back(persist);
        }
        // As the file's references name it: "." for a template's root.
        std::string nodePath = parent == nullptr ? (m_Scene ? node->GetName() : std::string("."))
                               : path == "."     ? node->GetName()
                                                 : path + "/" + node->GetName();
        bool active = true;
        if (ctx.Read(json, "active", active)) {
            node->m_ActiveSelf = active;
        }
        Vec3 v;
        if (ctx.Read(json, "position", v)) {
            node->m_LocalPosition = v;
        }
        // The file gives angles, the node stores a quaternion.
        if (ctx.Read(json, "euler", v)) {
            node->m_LocalRotation = Quat::Euler(v);
        }
        if (ctx.Read(json, "scale", v)) {
            node->m_LocalScale = v;
        }
        // Layer, components and children are taken only from a node written out in the file. A
        // copied template keeps its own.
        if (prefab.empty()) {
            std::string layer;
            if (ctx.Read(json, "layer", layer)) {
                int value = Layers::NameToLayer(layer);
                if (value < 0) {
                    ctx.Fail(json, "layer", "unknown layer " + Quoted(layer));
                    return nullptr;
                }
                node->m_Layer = value;
            }
            if (const Json* components = ctx.Take(json, "components")) {
                if (!components->is_array()) {
                    ctx.Fail(json, "components", "expected a list of components");
                    return nullptr;
                }
                for (const Json& component : *components) {
                    // Only noted for now, as a component's members may name nodes that are not
                    // built yet. The pointer leads into the document, which must therefore stay
                    // unchanged until BuildComponents is done.
                    m_Components.push_back({&component, node, nodePath});
                }
            }
            if (const Json* children = ctx.Take(json, "children")) {
                if (!children->is_array()) {
                    ctx.Fail(json, "children", "expected a list of nodes");
                    return nullptr;
                }
                for (const Json& child : *children) {
                    BuildNode(child, node, nodePath, depth + 1, false);
                }
            }
        }
        ctx.CheckMembers(json);
        return ctx.Ok() ? node : nullptr;
    }

    // Adds every component with its defaults, then reads them in file order.
    bool BuildComponents() {
        ReadContext& ctx = m_Context;
        std::vector<std::pair<Component*, const ComponentTypes::Entry*>> made;
        // First pass: create and attach. Each turn either adds one entry to made or ends the
        // function, which keeps made in step with m_Components.
        for (const Pending& pending : m_Components) {
            if (!ctx.Ok()) {
                return false;
            }
            const Json& json = *pending.m_Json;
            if (!json.is_object()) {
                ctx.Fail(json, "", "expected a component object");
                return false;
            }
            std::string type;
            if (!ctx.Read(json, "type", type)) {
                if (ctx.Ok()) {
                    ctx.Fail(json, "type", "missing, a component needs a type");
                }
                return false;
            }
            const ComponentTypes::Entry* entry = ComponentTypes::Find(type);
            if (entry == nullptr) {
                ctx.Fail(json, "type",
                         "unknown component type " + Quoted(type) + " on node " +
                             Quoted(pending.m_NodePath));
                return false;
            }
            std::unique_ptr<Component> component = entry->m_Make();
            // The node takes over the component in Attach, so the plain pointer is kept for the
            // second pass.
            Component* raw = component.get();
            if (raw == nullptr || !pending.m_Node->Attach(std::move(component))) {
                ctx.Fail(json, "type", "cannot add " + Quoted(type));
                return false;
            }
            made.emplace_back(raw, entry);
        }
        // Second pass: by now the components written in this file are all attached, so a member
        // may refer to one that stands later in the file. Index i means the same component in both
        // lists.
        for (std::size_t i = 0; i < made.size() && ctx.Ok(); ++i) {
            const Json& json = *m_Components[i].m_Json;
            ctx.SetCurrent(&json);
            made[i].second->m_Read(*made[i].first, json, ctx);
            ctx.CheckMembers(json);
        }
        // Reached after a failed read as well, since the loop ends through its condition, so the
        // context is not left pointing at the last record.
        ctx.SetCurrent(nullptr);
        return ctx.Ok();
    }

private:
    struct Pending {
        const Json* m_Json;
        Node* m_Node;
        // Used in error messages. In a scene, a node "Door" under the root "Level" gets
        // "Level/Door"; in a template, whose root is ".", a direct child gets just "Door" and its
        // child "Knob" gets "Door/Knob".
        std::string m_NodePath;
    };

    Node* CopyNested(const Json& json, const std::string& address, const std::string& name) {
        ReadContext& ctx = m_Context;
        if (!m_Assets.Has(address)) {
            ctx.Fail(json, "prefab", Quoted(address) + " was not loaded with the file");
            return nullptr;
        }
        Object* object = m_Assets.Find(address);
        auto* nested = dynamic_cast<Template*>(object);
        if (object != nullptr && (nested == nullptr || nested->GetRoot() == nullptr)) {
            ctx.Fail(json, "prefab", Quoted(address) + " is not a template");
            return nullptr;
        }
        if (nested == nullptr) {
            // A missing template (the loader warned): an empty node keeps the place.
            return Node::NewDetached(name.empty() ? AssetPath::AssetName(address) : name);
        }
        Node* copy = Node::CopyDetached(*nested->GetRoot());
        // Renaming after the copy leaves the loaded template's own root name as it was.
        if (!name.empty()) {
            copy->SetName(name);
        }
        return copy;
    }

    // Finds a node by its path, or gives null. In a scene, "Level/Door/Knob" first picks the root
    // "Level", sets start to 6, then steps to "Door" and from there to "Knob". In a template the
    // walk starts below the single root, so "Door" is its direct child.
    Node* Resolve(std::string_view path) {
        if (m_Roots.empty() || path.empty()) {
            return nullptr;
        }
        Node* node = nullptr;
        std::size_t start = 0;
        if (m_Scene) {
            std::size_t end = path.find('/');
            std::string_view first = path.substr(0, end);
            // With several roots of the same name, the first in the file wins.
            for (Node* root : m_Roots) {
                if (root->GetName() == first) {
                    node = root;
                    break;
                }
            }
            if (node == nullptr || end == std::string_view::npos) {
                return node;
            }
            start = end + 1;
        } else {
            node = m_Roots.front();
            if (path == ".") {
                return node;
            }
        }
        while (node != nullptr) {
            std::size_t end = path.find('/', start);
            std::string_view segment = path.substr(
                start, end == std::string_view::npos ? std::string_view::npos : end - start);
            // An empty segment, as in "Level//Door" or after a closing slash, matches nothing and
            // ends the search with null.
            node = segment.empty() ? nullptr : node->FindDirectChild(segment);
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        return node;
    }

    const AssetLookup& m_Assets;
    bool m_Scene;
    std::vector<Pending> m_Components;
};

// The error text is written only on failure, so callers should judge by the returned reference and
// not by the text.
Ref<Template> NodeFileReader::ReadTemplate(const Json& doc, const std::string& file,
                                           const AssetLookup& assets, std::string& error) {
    Player* player = Player::Current();
    if (player == nullptr) {
        error = AssetPath::Printable(file) + ": a template cannot be read without a player";
        return {};
    }
    Build build(doc, file, assets, false);
    ReadContext& ctx = build.m_Context;
    if (ctx.CheckFormat(doc, kTemplateFormat)) {
        const Json* root = ctx.Take(doc, "root");
        if (root == nullptr) {
            if (ctx.Ok()) {
                ctx.Fail(doc, "root", "missing, a template needs a root node");
            }
        } else {
            build.BuildNode(*root, nullptr, "", 0, false);
        }
        ctx.CheckMembers(doc);
    }
    // The order matters: components are built only when the context is fine and a root exists. The
    // "no root" text covers the case in which the context holds no error to report.
    if (!ctx.Ok() || build.m_Roots.empty() || !build.BuildComponents()) {
        error = ctx.Ok() ? AssetPath::Printable(file) + ": no root" : ctx.GetError();
        return {};
    }
    // Set before the Template receives the root, so that the destructor of build leaves the nodes
    // alone on return.
    build.m_Kept = true;
    auto* object = player->GetObjects().Add(std::make_unique<Template>(file, build.m_Roots[0]));
    return Ref<Template>(static_cast<Template*>(object));
}

bool NodeFileReader::ReadScene(const Json& doc, const std::string& file, const AssetLookup& assets,
                               bool allowPersist, std::vector<std::pair<Node*, bool>>& roots,
                               std::string& error) {
    if (Player::Current() == nullptr) {
        error = AssetPath::Printable(file) + ": a scene cannot be read without a player";
        return false;
    }
    Build build(doc, file, assets, true);
    ReadContext& ctx = build.m_Context;
    if (ctx.CheckFormat(doc, kSceneFormat)) {
        const Json* list = ctx.Take(doc, "roots");
        // A null list is not failed here, so a scene can have no roots at all, whereas a template
        // must have one.
        if (list != nullptr && !list->is_array()) {
            ctx.Fail(doc, "roots", "expected a list of nodes");
        } else if (list != nullptr) {
            for (const Json& node : *list) {
                build.BuildNode(node, nullptr, "", 0, allowPersist);
            }
        }
        ctx.CheckMembers(doc);
    }
    if (!ctx.Ok() || !build.BuildComponents()) {
        error = ctx.GetError();
        return false;
    }
    build.m_Kept = true;
    // The caller's list is replaced only now; after a failure it still holds what it held before.
    roots.clear();
    for (std::size_t i = 0; i < build.m_Roots.size(); ++i) {
        roots.emplace_back(build.m_Roots[i], build.m_Persist[i]);
    }
    return true;
}

void NodeFileReader::Place(const std::vector<Node*>& roots, EngineScene* scene) {
    // Waking one root runs component code that may destroy another, so the roots are held through
    // Ref and looked up again just before use.
    std::vector<Ref<Node>> placed;
    for (Node* root : roots) {
        root->Link(nullptr, scene);
        placed.emplace_back(root);
    }
    // Every root is there before the first Awake, so a component may look at its neighbours.
    for (const Ref<Node>& root : placed) {
        if (Node* node = root.Get()) {
            node->RefreshActivity();
        }
    }
}

}  // namespace platform::engine
