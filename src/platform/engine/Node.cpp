/*
 * Keeps a tree of nodes that the current player's object store owns, while nodes, components and
 * scenes point at one another with raw pointers. The structure changes through Unlink and Link;
 * where that can alter activity, RefreshActivity settles the cached flags of the subtree before
 * Component::Wake gets the changed components. Setters store local placement and mark the world
 * cache dirty, and WorldMatrix solves it on demand through the parent. Copies are built outside
 * every scene, which keeps them inactive until they are linked, placed and refreshed.
 */
#include "platform/engine/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineScene.h"
#include "platform/engine/Player.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Scenes.h"

namespace platform::engine {

namespace {

void Warn(const std::string& text) {
    EngineLog::Instance().Write(EngineLog::Severity::Warning, text);
}

// Falls back to the mangled name when demangling fails. The demangled buffer comes from malloc,
// hence the free, which accepts null as well.
std::string TypeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

// A zero in b yields infinity or NaN; both callers test the result with IsFinite before storing
// it.
Vec3 Divide(const Vec3& a, const Vec3& b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

// Points references into the source at their copies.
class CopyRemap : public RefVisitor {
public:
    explicit CopyRemap(const std::unordered_map<const Object*, Object*>& copies)
        : m_Copies(copies) {}

protected:
    // A reference to something outside the copied subtree is not in the map and keeps its target,
    // so the copy shares it with the source.
    void Visit(Ref<Object>& ref) override {
        auto it = m_Copies.find(ref.Get());
        if (it != m_Copies.end()) {
            ref = Ref<Object>(it->second);
        }
    }

private:
    const std::unordered_map<const Object*, Object*>& m_Copies;
};

// A placement that writes back the very bits a node holds changes no world transform, so it
// leaves the cached ones of the node and its subtree valid. Display code re-places its nodes
// every frame whether they moved or not, and the subtree walk and the recomputation after it
// were most of what a still node cost a frame.
template <class T>
bool Place(T& held, const T& next) {
    // Bits are compared because Vec3's == is tolerant: a move of 0.000005 counts as equal there
    // and would be dropped, and slow movement would never add up. Comparing bytes needs a
    // trivially copyable type.
    static_assert(std::is_trivially_copyable_v<T>);
    if (std::memcmp(&held, &next, sizeof(T)) == 0) {
        return false;
    }
    held = next;
    return true;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name == "Default") {
        return kDefault;
    }
    if (name == "UI") {
        return kUI;
    }
    return -1;
}

// The new node starts inactive in hierarchy; linking it to a scene and then refreshing is what
// makes it active.
Ref<Node> Node::Create(const std::string& name) {
    Node* node = NewDetached(name);
    if (node == nullptr) {
        EngineLog::Instance().Write(EngineLog::Severity::Error,
                                    "Node \"" + name + "\" cannot be made without a player");
        return {};
    }
    node->Link(nullptr, Scenes::GetActive());
    node->RefreshActivity();
    return Ref<Node>(node);
}

Node* Node::NewDetached(const std::string& name) {
    Player* player = Player::Current();
    if (player == nullptr) {
        return nullptr;
    }
    // Ownership goes to the player's store and the caller gets a plain pointer. The constructor is
    // private, so make_unique cannot be used here.
    return static_cast<Node*>(player->GetObjects().Add(std::unique_ptr<Node>(new Node(name))));
}

// The component is stored, tied to its node, listed and registered before it is woken, so its
// callbacks already find it through the node. On false nothing was added, and the component dies
// with the argument.
bool Node::Attach(std::unique_ptr<Component> component) {
    Player* player = Player::Current();
    if (player == nullptr || !IsAlive() || IsBeingDestroyed()) {
        return false;
    }
    auto* c = static_cast<Component*>(player->GetObjects().Add(std::move(component)));
    c->m_Node = this;
    m_Components.push_back(c);
    player->RegisterComponent(c);
    if (m_ActiveInHierarchy) {
        Component::Wake({Ref<Component>(c)});
    }
    return true;
}

// Copies the node, its components and then its children, recording each original and its copy in
// the map. Nothing wakes, because Attach wakes only on an active node and these belong to no
// scene.
Node* Node::CopyTree(const Node& source, Node* parentCopy, CopyMap& copies,
                     std::vector<Component*>& cloned) {
    Node* copy = NewDetached(source.GetName());
    copy->m_ActiveSelf = source.m_ActiveSelf;
    copy->m_Layer = source.m_Layer;
    copy->m_LocalPosition = source.m_LocalPosition;
    copy->m_LocalRotation = source.m_LocalRotation;
    copy->m_LocalScale = source.m_LocalScale;
    if (parentCopy != nullptr) {
        copy->Link(parentCopy, nullptr);
    }
    copies[&source] = copy;
    for (const Component* component : source.m_Components) {
        std::unique_ptr<Component> clone = component->Clone();
        Component* raw = clone.get();
        // A component whose Clone gives null is left out of the copy, and references to it keep
        // pointing at the source's.
        if (raw != nullptr && copy->Attach(std::move(clone))) {
            copies[component] = raw;
            cloned.push_back(raw);
        }
    }
    for (const Node* child : source.m_Children) {
        CopyTree(*child, copy, copies, cloned);
    }
    return copy;
}

Node* Node::CopyDetached(const Node& source) {
    CopyMap copies;
    std::vector<Component*> cloned;
    Node* root = CopyTree(source, nullptr, copies, cloned);
    CopyRemap remap(copies);
    // Remapping waits for the whole tree, since a component may refer to a node or component that
    // is copied after it.
    for (Component* c : cloned) {
        c->VisitRefs(remap);
    }
    return root;
}

// The explicit position and rotation are world values and are applied last, so they override what
// keepWorld set; without any of these the source's local values carry over.
Ref<Node> Node::Copy(const Node* source, Node* parent, bool keepWorld, const Vec3* position,
                     const Quat* rotation) {
    if (Player::Current() == nullptr || source == nullptr || !source->IsAlive() ||
        (parent != nullptr && !parent->IsAlive())) {
        return {};
    }
    // The copy is finished before it is linked, so parent may lie inside the source's own subtree
    // without the walk meeting its own output.
    Node* root = CopyDetached(*source);
    // Linking comes before placing because SetPosition and SetRotation convert world values
    // through the parent.
    root->Link(parent, Scenes::GetActive());
    if (keepWorld) {
        root->SetPosition(source->GetPosition());
        root->SetRotation(source->GetRotation());
        Vec3 scale = source->GetLossyScale();
        if (parent != nullptr) {
            // With a source world scale of 6 under a parent of 2, the local scale becomes 3. A
            // parent scale of zero leaves the copied local scale in place.
            scale = Divide(scale, parent->GetLossyScale());
        }
        if (scale.IsFinite()) {
            root->SetLocalScale(scale);
        }
    }
    if (position != nullptr) {
        root->SetPosition(*position);
    }
    if (rotation != nullptr) {
        root->SetRotation(*rotation);
    }
    // The Ref is made before the refresh, which can run callbacks that destroy the copy.
    Ref<Node> result(root);
    root->RefreshActivity();
    return result;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) {
        return nullptr;
    }
    return m_Children[static_cast<std::size_t>(index)];
}

Node* Node::FindDirectChild(std::string_view name) const {
    for (Node* child : m_Children) {
        if (child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::GetRoot() {
    Node* node = this;
    while (node->m_Parent != nullptr) {
        node = node->m_Parent;
    }
    return node;
}

// A node counts as its own ancestor here, and null has none.
bool Node::IsAncestorOf(const Node* node) const {
    for (const Node* n = node; n != nullptr; n = n->m_Parent) {
        if (n == this) {
            return true;
        }
    }
    return false;
}

// A root's m_Scene is left set, so the caller must follow with Link or clear it.
void Node::Unlink() {
    if (m_Parent != nullptr) {
        std::erase(m_Parent->m_Children, this);
        m_Parent = nullptr;
    } else if (m_Scene != nullptr) {
        std::erase(m_Scene->m_Roots, this);
    }
}

// The node must already be out of its old list, or it would appear in two. A parent's scene wins
// over the scene argument, and the whole subtree takes it over.
void Node::Link(Node* parent, EngineScene* scene) {
    m_Parent = parent;
    if (parent != nullptr) {
        parent->m_Children.push_back(this);
        scene = parent->m_Scene;
    } else if (scene != nullptr) {
        scene->m_Roots.push_back(this);
    }
    SetSceneOfSubtree(scene);
    MarkWorldDirty();
}

void Node::SetSceneOfSubtree(EngineScene* scene) {
    m_Scene = scene;
    for (Node* child : m_Children) {
        child->SetSceneOfSubtree(scene);
    }
}

bool Node::SetParent(Node* parent, bool keepWorld) {
    if (!IsAlive() || (parent != nullptr && !parent->IsAlive())) {
        // A destroyed node's memory may still be there within the call; it takes no children.
        return false;
    }
    if (parent == this || (parent != nullptr && IsAncestorOf(parent))) {
        Warn("Node \"" + GetName() + "\": SetParent refused, \"" + parent->GetName() +
             "\" is the node itself or one of its descendants");
        return false;
    }
    // A node made a root stays in its scene; one that has no scene joins the active one.
    EngineScene* scene =
        parent != nullptr ? parent->m_Scene : (m_Scene != nullptr ? m_Scene : Scenes::GetActive());
    // Nothing changes here, so the node also keeps its place among its siblings instead of moving
    // to the end.
    if (parent == m_Parent && (parent != nullptr || m_Scene == scene)) {
        return true;
    }
    // World values are read before relinking; afterwards they would be solved through the new
    // parent.
    Vec3 position = GetPosition();
    Quat rotation = GetRotation();
    Vec3 scale = GetLossyScale();
    Unlink();
    Link(parent, scene);
    if (keepWorld) {
        Vec3 localPosition = position;
        Quat localRotation = rotation;
        Vec3 localScale = scale;
        if (parent != nullptr) {
            localPosition = parent->InverseTransformPoint(position);
            // World rotation is parent * local, so local is the parent's inverse * world: a world
            // yaw of 90 under a parent yaw of 30 becomes 60.
            localRotation = (parent->GetRotation().Inverse() * rotation).Normalized();
            localScale = Divide(scale, parent->GetLossyScale());
        }
        // The three values are taken together or not at all. When a parent scaled to zero makes
        // one non-finite, the node keeps its local values, but the move itself stands and true is
        // returned.
        if (localPosition.IsFinite() && localRotation.IsFinite() && localScale.IsFinite()) {
            m_LocalPosition = localPosition;
            m_LocalRotation = localRotation;
            m_LocalScale = localScale;
        } else {
            Refuse("SetParent keeping the world placement");
        }
        MarkWorldDirty();
    }
    RefreshActivity();
    return true;
}

bool Node::Persist(Node* node) {
    if (node == nullptr || !node->IsAlive()) {
        return false;
    }
    EngineScene* persistent = Scenes::GetPersistent();
    if (node->m_Parent != nullptr || node->m_Scene == nullptr || persistent == nullptr) {
        Warn("Node \"" + node->GetName() +
             "\": Persist refused, only a root of a scene can persist");
        return false;
    }
    if (node->m_Scene != persistent) {
        node->Unlink();
        // No activity refresh is needed: a root is active by its own flag as long as it has a
        // scene, and it moves from one scene to another.
        node->Link(nullptr, persistent);
    }
    return true;
}

void Node::SetActive(bool active) {
    if (m_ActiveSelf == active) {
        return;
    }
    m_ActiveSelf = active;
    RefreshActivity();
}

void Node::RefreshActivity() {
    // The walk only sets flags and collects components, so when callbacks run the whole subtree
    // already has its final activity. Refs are collected because an earlier callback may destroy a
    // later component.
    std::vector<Ref<Component>> changed;
    struct Walk {
        static void Run(Node* node, std::vector<Ref<Component>>& changed) {
            // A root without a scene counts as inactive, which keeps detached copies asleep.
            bool parentActive = node->m_Parent != nullptr ? node->m_Parent->m_ActiveInHierarchy
                                                          : node->m_Scene != nullptr;
            bool active = node->m_ActiveSelf && parentActive;
            // The children's flags depend on this one, so when it is unchanged nothing below needs
            // visiting. Activating a node under an inactive parent stops right here.
            if (active == node->m_ActiveInHierarchy) {
                return;
            }
            node->m_ActiveInHierarchy = active;
            Player* player = Player::Current();
            for (Component* c : node->m_Components) {
                changed.emplace_back(c);
                if (player != nullptr) {
                    player->ComponentChanged(c);
                }
            }
            for (Node* child : node->m_Children) {
                Run(child, changed);
            }
        }
    };
    Walk::Run(this, changed);
    if (!changed.empty()) {
        Component::Wake(changed);
    }
}

void Node::MarkWorldDirty() {
    // A dirty node's descendants are all dirty already.
    if (m_WorldDirty) {
        return;
    }
    m_WorldDirty = true;
    for (Node* child : m_Children) {
        child->MarkWorldDirty();
    }
}

// Solving a node first solves all its ancestors, so a clean node never sits under a dirty one;
// MarkWorldDirty depends on that to stop early.
const Mat4& Node::WorldMatrix() const {
    if (m_WorldDirty) {
        Mat4 local = Mat4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        if (m_Parent != nullptr) {
            m_World = m_Parent->WorldMatrix() * local;
            // Rotation is multiplied along its own chain because the matrix also contains scale,
            // from which it could not be read directly.
            m_WorldRotation = m_Parent->GetRotation() * m_LocalRotation;
        } else {
            m_World = local;
            m_WorldRotation = m_LocalRotation;
        }
        m_WorldDirty = false;
        // The inverse is only marked stale, so nodes that never convert a point into their space
        // do not pay for it.
        m_InverseWorldDirty = true;
    }
    return m_World;
}

const Quat& Node::GetRotation() const {
    // Called for its side effect of bringing m_WorldRotation up to date.
    WorldMatrix();
    return m_WorldRotation;
}

Vec3 Node::GetLossyScale() const {
    Vec3 scale = m_LocalScale;
    for (const Node* n = m_Parent; n != nullptr; n = n->m_Parent) {
        scale = Vec3::Scale(scale, n->m_LocalScale);
    }
    return scale;
}

void Node::Refuse(const char* setter) const {
    Warn("Node \"" + GetName() + "\": " + setter + " refused a value that is not finite");
}

void Node::SetLocalPosition(const Vec3& position) {
    if (!position.IsFinite()) {
        Refuse("SetLocalPosition");
        return;
    }
    if (Place(m_LocalPosition, position)) {
        MarkWorldDirty();
    }
}

void Node::SetLocalRotation(const Quat& rotation) {
    if (!rotation.IsFinite()) {
        Refuse("SetLocalRotation");
        return;
    }
    // Normalising comes before the comparison, so the bits compared are those that would be
    // stored. A zero quaternion becomes the identity.
    if (Place(m_LocalRotation, rotation.Normalized())) {
        MarkWorldDirty();
    }
}

void Node::SetLocalEulerAngles(const Vec3& degrees) {
    if (!degrees.IsFinite()) {
        Refuse("SetLocalEulerAngles");
        return;
    }
    if (Place(m_LocalRotation, Quat::Euler(degrees))) {
        MarkWorldDirty();
    }
}

void Node::SetLocalScale(const Vec3& scale) {
    if (!scale.IsFinite()) {
        Refuse("SetLocalScale");
        return;
    }
    if (Place(m_LocalScale, scale)) {
        MarkWorldDirty();
    }
}

void Node::SetPosition(const Vec3& position) {
    Vec3 local = position;
    // Under a parent at x 10 with scale 2, world x 14 becomes local x 2. The check below covers
    // bad input as well as a parent whose matrix has no finite inverse.
    if (position.IsFinite() && m_Parent != nullptr) {
        local = m_Parent->InverseTransformPoint(position);
    }
    if (!local.IsFinite()) {
        Refuse("SetPosition");
        return;
    }
    if (Place(m_LocalPosition, local)) {
        MarkWorldDirty();
    }
}

void Node::SetRotation(const Quat& rotation) {
    Quat local = rotation;
    if (rotation.IsFinite() && m_Parent != nullptr) {
        local = m_Parent->GetRotation().Inverse() * rotation;
    }
    if (!local.IsFinite()) {
        Refuse("SetRotation");
        return;
    }
    if (Place(m_LocalRotation, local.Normalized())) {
        MarkWorldDirty();
    }
}

void Node::SetEulerAngles(const Vec3& degrees) {
    // Checked here and not left to SetRotation, so the warning names the setter that was called.
    if (!degrees.IsFinite()) {
        Refuse("SetEulerAngles");
        return;
    }
    SetRotation(Quat::Euler(degrees));
}

Vec3 Node::InverseTransformPoint(const Vec3& point) const {
    // This call must come before the flag is tested: solving a dirty world matrix is what marks
    // the inverse stale.
    const Mat4& world = WorldMatrix();
    if (m_InverseWorldDirty) {
        m_InverseWorld = world.InverseAffine();
        m_InverseWorldDirty = false;
    }
    return m_InverseWorld.MultiplyPoint(point);
}

void Node::OnTeardown() {
    // Children first, in child order, then the components. One that is already on its way out
    // (destroyed from its own callback) finishes by itself.
    auto nextChild = [this]() -> Node* {
        // The search restarts from the front each time, since a destroyed child unlinks itself
        // from m_Children and would invalidate a running iterator.
        for (Node* child : m_Children) {
            if (!child->IsBeingDestroyed()) {
                return child;
            }
        }
        return nullptr;
    };
    auto nextComponent = [this]() -> Component* {
        for (Component* c : m_Components) {
            if (!c->IsBeingDestroyed()) {
                return c;
            }
        }
        return nullptr;
    };
    // A component's OnDestroy may hang a new child here; it goes too.
    for (;;) {
        // Children are looked for again before each component, so one added by a callback goes
        // before the next component does.
        if (Node* child = nextChild()) {
            DestroyImmediate(child);
        } else if (Component* c = nextComponent()) {
            DestroyImmediate(c);
        } else {
            break;
        }
    }
    // Unlink finds a root's list through m_Scene, so the scene is cleared only afterwards.
    Unlink();
    m_Scene = nullptr;
}

std::string Node::Dump() const {
    std::string out;
    DumpInto(out, 0);
    return out;
}

// Default values are left out; an inactive node on layer 5 with components A and B prints as its
// name, then (inactive) layer 5 [A, B].
void Node::DumpInto(std::string& out, int depth) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += GetName();
    if (!m_ActiveSelf) {
        out += " (inactive)";
    }
    if (m_Layer != Layers::kDefault) {
        out += " layer " + std::to_string(m_Layer);
    }
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        out += i == 0 ? " [" : ", ";
        out += TypeName(*m_Components[i]);
    }
    if (!m_Components.empty()) {
        out += "]";
    }
    out += '\n';
    for (const Node* child : m_Children) {
        child->DumpInto(out, depth + 1);
    }
}

}  // namespace platform::engine
