#pragma once
#include <string>

#include "platform/engine/Object.h"

namespace platform::engine {

// An off-screen target a camera can draw into. Nothing is drawn: it keeps its size and whether
// its storage exists.
class RenderTexture final : public Object {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depth)
        : Object("RenderTexture"), m_Width(width), m_Height(height), m_Depth(depth) {}

    // A new texture owned by the live player; null with an error line when there is none or a
    // side is not positive.
    static RenderTexture* New(int width, int height, int depth);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetDepth() const { return m_Depth; }
    // True from creation until Release.
    bool IsCreated() const { return m_Created; }
    void Release() { m_Created = false; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    bool m_Created = true;
};

}  // namespace platform::engine
