#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::engine {

class Node;
class RefVisitor;

// A part of one node, owned by it. The engine calls the callbacks on the main thread: Awake once
// when the node is (or first becomes) active in hierarchy, OnEnable/OnDisable when "enabled and
// active in hierarchy" turns true or false, Start once in the start step of the first frame
// after the component was made that finds it enabled and active, Update and LateUpdate every
// rendered frame once started while enabled and active, OnDestroy (when Awake ran) while it is
// still alive.
class Component : public Object {
public:
    Node* GetNode() const { return m_Node; }
    bool HasStarted() const { return m_Started; }

    // A new component with this one's values, for a copy of its node; BehaviourOf supplies it.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Components with Ref fields hand each to the visitor.
    virtual void VisitRefs(RefVisitor& visitor) { (void)visitor; }

    // Which per-frame steps the type has: the player calls no Update or LateUpdate that the type
    // leaves to this base, so a component without them costs a frame nothing.
    enum FrameStep : uint8_t { kStepUpdate = 1, kStepLateUpdate = 2 };
    virtual uint8_t FrameSteps() const { return kStepUpdate | kStepLateUpdate; }

protected:
    Component() = default;
    Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    void OnTeardown() override;

    bool m_Enabled = true;

private:
    friend class Node;
    friend class Player;
    friend class Behaviour;

    // Awake, when it has not run and the node is active in hierarchy.
    void TryAwake();
    // OnEnable or OnDisable, when "woken, enabled and active in hierarchy" changed since the
    // last one.
    void SyncLive();
    // Every pending Awake of the list, then every OnEnable or OnDisable due; entries destroyed
    // on the way are skipped.
    static void Wake(const std::vector<Ref<Component>>& components);

    Node* m_Node = nullptr;
    // Index in the player's list of components in creation order.
    int32_t m_FrameIndex = -1;
    // Index in the player's list of animated behaviours; -1 for one that is not animated, which
    // spares the player a cast each time a component is enabled, disabled or moved.
    int32_t m_AnimatedIndex = -1;
    uint64_t m_CreatedFrame = 0;
    bool m_Awoken = false;
    bool m_Started = false;
    // FrameSteps(), read once when the player takes the component.
    uint8_t m_FrameSteps = kStepUpdate | kStepLateUpdate;
    // OnEnable was delivered and OnDisable not yet.
    bool m_LiveEnabled = false;
};

}  // namespace platform::engine
