#pragma once
#include <cstdint>

namespace game {

class SceneObject;

// One scene object's place in a region's list: an intrusive doubly linked node, so that adding,
// removing and moving an object touches only its own node and its neighbours. A node is in at
// most one list at a time.
class SceneObjectNode {
public:
    SceneObjectNode() = default;
    SceneObjectNode(const SceneObjectNode&) = delete;
    SceneObjectNode& operator=(const SceneObjectNode&) = delete;

    // The neighbour, or null when it is one of the list's end markers (or there is none).
    SceneObjectNode* GetNext() const;
    SceneObjectNode* GetPrev() const;
    // Link an unlinked node next to this one; nothing for a null or already linked node, or when
    // this node has no neighbour on that side.
    void InsertBefore(SceneObjectNode* node);
    void InsertAfter(SceneObjectNode* node);
    // Links the two neighbours to each other and clears both links; an unlinked node stays as
    // it is.
    void Remove();
    bool IsLinked() const { return m_Next != nullptr && m_Prev != nullptr; }

    SceneObject* m_SceneObject = nullptr;
    SceneObjectNode* m_Next = nullptr;
    SceneObjectNode* m_Prev = nullptr;

private:
    friend class SceneObjectNodeList;
    bool m_IsSentinel = false;
};

// A list of scene-object nodes between two end markers. The markers point at each other, so the
// list may not be copied or moved.
class SceneObjectNodeList {
public:
    SceneObjectNodeList();
    ~SceneObjectNodeList();
    SceneObjectNodeList(const SceneObjectNodeList&) = delete;
    SceneObjectNodeList& operator=(const SceneObjectNodeList&) = delete;

    // The first and last real node, or null.
    SceneObjectNode* GetHead() const;
    SceneObjectNode* GetTail() const;
    bool IsEmpty() const { return GetHead() == nullptr; }
    void AddHead(SceneObjectNode* node) { listHead.InsertAfter(node); }
    void AddTail(SceneObjectNode* node) { listTail.InsertBefore(node); }
    // Unlink and return the first or last real node, or null.
    SceneObjectNode* RemoveHead();
    SceneObjectNode* RemoveTail();
    int32_t GetNodeCount() const;

private:
    SceneObjectNode listHead;
    SceneObjectNode listTail;
};

}  // namespace game
