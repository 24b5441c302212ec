#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/MathQuat.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Ref.h"

namespace platform::engine {

class Node;
class Template;

// The base of everything the engine can destroy: nodes, components and loaded assets. Objects
// live in the player's table; game code holds them through Ref<T>.
class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // Unique in a run; 0 before the object is in a table.
    int32_t GetInstanceId() const { return static_cast<int32_t>(m_Serial); }
    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    // True from creation until the object is destroyed; OnDestroy still sees it alive.
    bool IsAlive() const { return m_Alive; }

    uint32_t GetSlot() const { return m_Slot; }
    uint32_t GetSerial() const { return m_Serial; }

    // Destroys the object in the frame's last step (it stays alive until then). Null or dead:
    // nothing.
    static void Destroy(Object* object);
    template <class T>
    static void Destroy(const Ref<T>& ref) {
        Destroy(ref.Get());
    }
    // Destroys it now: a node's children first, in child order, then its components, each with
    // OnDisable (when it was enabled and active) and OnDestroy (when it had woken). Null or dead:
    // nothing.
    static void DestroyImmediate(Object* object);
    template <class T>
    static void DestroyImmediate(const Ref<T>& ref) {
        DestroyImmediate(ref.Get());
    }

    // A copy of the node's subtree with its placement, activity, layer and components; references
    // inside the source point into the copy, references outside it are kept. The copy wakes
    // (Awake, OnEnable) once it exists whole. Under parent, or a root of the active scene when
    // parent is null; keepWorld places it where the source stands in the world, else it takes
    // the source's local values. Null when there is no player or no live source.
    static Ref<Node> Instantiate(const Node* source, Node* parent = nullptr,
                                 bool keepWorld = false);
    // The same, then placed at a world position and rotation.
    static Ref<Node> Instantiate(const Node* source, const Vec3& position, const Quat& rotation,
                                 Node* parent = nullptr);
    // A copy of a loaded template's hierarchy, as above; it wakes in the scene it joins.
    static Ref<Node> Instantiate(const Template* source, Node* parent = nullptr,
                                 bool keepWorld = false);
    static Ref<Node> Instantiate(const Template* source, const Vec3& position, const Quat& rotation,
                                 Node* parent = nullptr);
    static Ref<Node> Instantiate(std::nullptr_t) { return {}; }

protected:
    Object() = default;
    explicit Object(std::string name) : m_Name(std::move(name)) {}
    // A copy takes the name only; it is a new object of its own.
    Object(const Object& other) : m_Name(other.m_Name) {}

    // What a kind of object undoes when it is destroyed, while it is still alive.
    virtual void OnTeardown() {}
    bool IsBeingDestroyed() const { return m_Destroying; }

private:
    friend class ObjectTable;

    std::string m_Name;
    uint32_t m_Slot = 0;
    uint32_t m_Serial = 0;
    bool m_Alive = false;
    bool m_Destroying = false;
};

}  // namespace platform::engine
