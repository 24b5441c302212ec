#pragma once
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace platform::ui {

// The toolkit's wrapper that shows an engine scene object inside a window element: it keeps the
// object it wraps (drawn on the "UI" layer) and whether its materials are cloned for the window.
// Main thread only.
class HolderContent {
public:
    // A target moves, with its whole hierarchy, to the "UI" layer. A null target is forgotten
    // and leaves the layers of the one it wrapped alone, so a window model disposed afterwards
    // is still treated as a window model.
    void SetWrapTarget(engine::Node* node, bool cloneMaterial);
    // Null once the target died or was forgotten.
    engine::Node* WrapTarget() const { return m_Target.Get(); }
    bool CloneMaterial() const { return m_CloneMaterial; }

    // Lets go of the target for good.
    void Dispose();
    bool IsDisposed() const { return m_Disposed; }

private:
    engine::Ref<engine::Node> m_Target;
    bool m_CloneMaterial = false;
    bool m_Disposed = false;
};

}  // namespace platform::ui
