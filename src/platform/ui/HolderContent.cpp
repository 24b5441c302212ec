/*
 * Holds a reference to a wrapped node and moves that node's hierarchy to the UI layer once, when
 * it is wrapped; children attached later are not visited. Disposing drops the reference and leaves
 * the node's layers unchanged.
 */
#include "platform/ui/HolderContent.h"

namespace platform::ui {

namespace {

void SetLayerInHierarchy(engine::Node& node, int layer) {
    node.SetLayer(layer);
    for (int i = 0; i < node.GetChildCount(); ++i) {
        SetLayerInHierarchy(*node.GetChild(i), layer);
    }
}

}  // namespace

void HolderContent::SetWrapTarget(engine::Node* node, bool cloneMaterial) {
    m_CloneMaterial = cloneMaterial;
    m_Target = engine::Ref<engine::Node>(node);
    if (node != nullptr) {
        SetLayerInHierarchy(*node, engine::Layers::NameToLayer("UI"));
    }
}

void HolderContent::Dispose() {
    m_Target = nullptr;
    m_CloneMaterial = false;
    m_Disposed = true;
}

}  // namespace platform::ui
