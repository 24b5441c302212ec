/*
 * Delivers a component's lifecycle callbacks: Awake once, OnEnable and OnDisable as its live state
 * flips, and OnDestroy at teardown if it was woken. TryAwake and SyncLive compare stored flags
 * with the node's state, so calling them again without a change does nothing. Changing the enabled
 * flag tells the player first and then syncs.
 */
#include "platform/engine/Component.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"

namespace platform::engine {

void Component::TryAwake() {
    if (m_Awoken || !IsAlive() || IsBeingDestroyed() || m_Node == nullptr ||
        !m_Node->IsActiveInHierarchy()) {
        return;
    }
    m_Awoken = true;
    Guarded("Awake", [this] { Awake(); });
}

void Component::SyncLive() {
    if (!IsAlive() || IsBeingDestroyed() || m_Node == nullptr) {
        return;
    }
    bool live = m_Awoken && m_Enabled && m_Node->IsActiveInHierarchy();
    if (live == m_LiveEnabled) {
        return;
    }
    // Stored before the callback: an OnEnable that disables its own component re-enters here,
    // finds the state changed and gets its OnDisable.
    m_LiveEnabled = live;
    if (live) {
        Guarded("OnEnable", [this] { OnEnable(); });
    } else {
        Guarded("OnDisable", [this] { OnDisable(); });
    }
}

void Component::Wake(const std::vector<Ref<Component>>& components) {
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.Get()) {
            c->TryAwake();
        }
    }
    // A separate pass, so each Awake due in the list has run before this loop delivers its first
    // OnEnable.
    for (const Ref<Component>& ref : components) {
        if (Component* c = ref.Get()) {
            c->SyncLive();
        }
    }
}

void Component::OnTeardown() {
    if (m_LiveEnabled) {
        m_LiveEnabled = false;
        Guarded("OnDisable", [this] { OnDisable(); });
    }
    if (m_Awoken) {
        Guarded("OnDestroy", [this] { OnDestroy(); });
    }
    // Unlinked only after the callbacks, so OnDisable and OnDestroy can still reach the node.
    if (m_Node != nullptr) {
        std::erase(m_Node->m_Components, this);
    }
    if (Player* player = Player::Current()) {
        player->UnregisterComponent(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) {
        return;
    }
    m_Enabled = enabled;
    if (Player* player = Player::Current()) {
        player->ComponentChanged(this);
    }
    SyncLive();
}

bool Behaviour::IsActiveAndEnabled() const {
    return m_Enabled && GetNode() != nullptr && GetNode()->IsActiveInHierarchy();
}

}  // namespace platform::engine
