#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/MathMat4.h"
#include "platform/engine/MathQuat.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

class EngineScene;

// Engine layers by name: "Default" 0, "UI" 5; an unknown name is -1.
class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;
    static int NameToLayer(std::string_view name);
};

// A scene node: a place in one scene's hierarchy with a local placement, an activity flag, a
// layer and components. Placement follows the engine's conventions (Y up, forward +Z, a positive
// yaw turns +Z toward +X, Euler angles in degrees applied roll, pitch, then yaw); world values are
// solved through the parent and cached until something above changes. Setters refuse values that
// are not finite, keeping the placement, with one warning naming the node.
class Node final : public Object {
public:
    // A new root of the active scene; null with an error line when there is no player.
    static Ref<Node> Create(const std::string& name);

    // Hierarchy.
    Node* GetParent() const { return m_Parent; }
    // Moves the node under parent (null: a root of its scene), appended after the other
    // children; keepWorld keeps its world placement, else its local values. The node joins the
    // parent's scene. The node itself or one of its descendants as parent is refused with a
    // warning (false); so is a destroyed node or parent.
    bool SetParent(Node* parent, bool keepWorld = true);
    int GetChildCount() const { return static_cast<int>(m_Children.size()); }
    // Insertion order; null out of range.
    Node* GetChild(int index) const;
    // The first direct child with that name.
    Node* FindDirectChild(std::string_view name) const;
    Node* GetRoot();
    EngineScene* GetScene() const { return m_Scene; }
    // Moves a root into the persistent scene; anything but a root is refused with a warning.
    static bool Persist(Node* node);

    // Activity: becoming active in hierarchy wakes the subtree's components (every pending
    // Awake, then OnEnable, depth-first); becoming inactive runs OnDisable.
    void SetActive(bool active);
    bool IsActiveSelf() const { return m_ActiveSelf; }
    bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
    int GetLayer() const { return m_Layer; }
    // This node only.
    void SetLayer(int layer) { m_Layer = layer; }

    // Local placement.
    const Vec3& GetLocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vec3& position);
    const Quat& GetLocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 GetLocalEulerAngles() const { return m_LocalRotation.GetEulerAngles(); }
    void SetLocalEulerAngles(const Vec3& degrees);
    const Vec3& GetLocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vec3& scale);
    // World placement.
    Vec3 GetPosition() const { return WorldMatrix().GetPosition(); }
    void SetPosition(const Vec3& position);
    const Quat& GetRotation() const;
    void SetRotation(const Quat& rotation);
    Vec3 GetEulerAngles() const { return GetRotation().GetEulerAngles(); }
    void SetEulerAngles(const Vec3& degrees);
    Vec3 GetForward() const { return GetRotation() * Vec3::Forward(); }
    Vec3 TransformPoint(const Vec3& point) const { return WorldMatrix().MultiplyPoint(point); }
    Vec3 InverseTransformPoint(const Vec3& point) const;
    // Local to world.
    const Mat4& WorldMatrix() const;

    // Components. AddComponent wakes the new one at once when the node is active in hierarchy;
    // null without a player or on a node being destroyed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        return Attach(std::move(component)) ? raw : nullptr;
    }
    // The first component of T or a subtype.
    template <class T>
    T* GetComponent() const {
        for (Component* c : m_Components) {
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found, false, true);
        return found;
    }
    // This node, then its children depth-first in child order; without includeInactive, nodes
    // not active in hierarchy are skipped (enabled flags do not matter).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Node* child : m_Children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, includeInactive, false);
        return found;
    }
    // This node, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->m_Parent) {
            if (T* t = n->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<Component*>& GetAllComponents() const { return m_Components; }

    // The subtree as text: one line per node, indented by depth, with its activity, layer and
    // components.
    std::string Dump() const;

private:
    friend class Object;
    friend class Component;
    friend class Player;
    friend class NodeFileReader;

    explicit Node(std::string name) : Object(std::move(name)) {}

    using CopyMap = std::unordered_map<const Object*, Object*>;

    // A node that belongs to no scene yet (a copy being built): no callbacks reach it.
    static Node* NewDetached(const std::string& name);
    // Instantiate: the copy is built outside every scene, its references remapped, then it is
    // placed and linked, and only then woken.
    static Ref<Node> Copy(const Node* source, Node* parent, bool keepWorld, const Vec3* position,
                          const Quat* rotation);
    static Node* CopyTree(const Node& source, Node* parentCopy, CopyMap& copies,
                          std::vector<Component*>& cloned);
    // A copy outside every scene, its references into the source pointed at the copy; not woken.
    static Node* CopyDetached(const Node& source);
    bool Attach(std::unique_ptr<Component> component);
    void OnTeardown() override;
    // Takes the node out of its parent's children or its scene's roots.
    void Unlink();
    // Links it under parent (or as a root of scene) without callbacks or placement changes.
    void Link(Node* parent, EngineScene* scene);
    void SetSceneOfSubtree(EngineScene* scene);
    // Recomputes the cached activity of the subtree, then wakes or sends to sleep its
    // components.
    void RefreshActivity();
    void MarkWorldDirty();
    bool IsAncestorOf(const Node* node) const;
    // The world scale as the product of the local scales (exact without rotated non-uniform
    // scale).
    Vec3 GetLossyScale() const;
    void Refuse(const char* setter) const;
    void DumpInto(std::string& out, int depth) const;

    template <class T>
    void CollectComponents(std::vector<T*>& found, bool includeInactive, bool selfOnly) const {
        if (!selfOnly && !includeInactive && !m_ActiveInHierarchy) {
            return;
        }
        for (Component* c : m_Components) {
            if (auto* t = dynamic_cast<T*>(c)) {
                found.push_back(t);
            }
        }
        if (selfOnly) {
            return;
        }
        for (Node* child : m_Children) {
            child->CollectComponents(found, includeInactive, false);
        }
    }

    Node* m_Parent = nullptr;
    EngineScene* m_Scene = nullptr;
    std::vector<Node*> m_Children;
    std::vector<Component*> m_Components;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    int m_Layer = Layers::kDefault;

    Vec3 m_LocalPosition;
    Quat m_LocalRotation;
    Vec3 m_LocalScale = Vec3::One();
    mutable Mat4 m_World;
    mutable Quat m_WorldRotation;
    mutable bool m_WorldDirty = true;
    // The inverse of m_World, worked out the first time a point is taken into this node's space
    // after m_World changed: display code places children by world position every frame.
    mutable Mat4 m_InverseWorld;
    mutable bool m_InverseWorldDirty = true;
};

}  // namespace platform::engine
