#pragma once
#include "platform/engine/Renderer.h"

namespace platform::engine {

// A trail behind a moving node. Nothing is drawn; clearing it is counted.
class TrailRenderer final : public BehaviourOf<TrailRenderer, Renderer> {
public:
    void Clear() { ++m_ClearCount; }
    int GetClearCount() const { return m_ClearCount; }

private:
    int m_ClearCount = 0;
};

}  // namespace platform::engine
