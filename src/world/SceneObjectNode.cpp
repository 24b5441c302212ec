/*
 * Links and unlinks nodes of a doubly linked list that has a marker node at each end, owned by the
 * list itself. Since a listed node has a neighbour on both sides, adding and removing need no
 * special case for an empty list or for its ends. Walking stops at the markers because the getters
 * turn them into null.
 */
#include "world/SceneObjectNode.h"

namespace game {

SceneObjectNode* SceneObjectNode::GetNext() const {
    return m_Next != nullptr && !m_Next->m_IsSentinel ? m_Next : nullptr;
}

SceneObjectNode* SceneObjectNode::GetPrev() const {
    return m_Prev != nullptr && !m_Prev->m_IsSentinel ? m_Prev : nullptr;
}

void SceneObjectNode::InsertBefore(SceneObjectNode* node) {
    if (node == nullptr || m_Prev == nullptr || node->m_Next != nullptr ||
        node->m_Prev != nullptr) {
        return;
    }
    // The new node copies the old neighbour first; once m_Prev is overwritten, nothing here names
    // that neighbour any more.
    node->m_Prev = m_Prev;
    node->m_Next = this;
    m_Prev->m_Next = node;
    m_Prev = node;
}

void SceneObjectNode::InsertAfter(SceneObjectNode* node) {
    if (node == nullptr || m_Next == nullptr || node->m_Next != nullptr ||
        node->m_Prev != nullptr) {
        return;
    }
    node->m_Next = m_Next;
    node->m_Prev = this;
    m_Next->m_Prev = node;
    m_Next = node;
}

void SceneObjectNode::Remove() {
    if (!IsLinked()) {
        return;
    }
    m_Prev->m_Next = m_Next;
    m_Next->m_Prev = m_Prev;
    // Both links must be null again, since the insert methods refuse a node that has either one
    // set.
    m_Next = nullptr;
    m_Prev = nullptr;
}

SceneObjectNodeList::SceneObjectNodeList() {
    listHead.m_IsSentinel = true;
    listTail.m_IsSentinel = true;
    listHead.m_Next = &listTail;
    listTail.m_Prev = &listHead;
}

SceneObjectNodeList::~SceneObjectNodeList() {
    // Nodes still listed must not point at markers that are gone.
    while (RemoveHead() != nullptr) {
    }
}

SceneObjectNode* SceneObjectNodeList::GetHead() const {
    return listHead.GetNext();
}

SceneObjectNode* SceneObjectNodeList::GetTail() const {
    return listTail.GetPrev();
}

SceneObjectNode* SceneObjectNodeList::RemoveHead() {
    SceneObjectNode* node = GetHead();
    if (node != nullptr) {
        node->Remove();
    }
    return node;
}

SceneObjectNode* SceneObjectNodeList::RemoveTail() {
    SceneObjectNode* node = GetTail();
    if (node != nullptr) {
        node->Remove();
    }
    return node;
}

// Walks the whole list on each call, so the cost grows with its length.
int32_t SceneObjectNodeList::GetNodeCount() const {
    int32_t count = 0;
    for (SceneObjectNode* node = GetHead(); node != nullptr; node = node->GetNext()) {
        ++count;
    }
    return count;
}

}  // namespace game
