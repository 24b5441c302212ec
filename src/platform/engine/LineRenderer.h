#pragma once
#include <vector>

#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Renderer.h"

namespace platform::engine {

// A line through a list of points, in world space unless told otherwise: the points stay as
// given wherever the node moves. An index out of range is refused with a warning.
class LineRenderer final : public BehaviourOf<LineRenderer, Renderer> {
public:
    int GetPositionCount() const { return static_cast<int>(m_Positions.size()); }
    // A negative count reads 0; new points are at the origin.
    void SetPositionCount(int count);
    // False with a warning when the index is out of range.
    bool SetPosition(int index, const Vec3& position);
    // The origin, with a warning, when the index is out of range.
    Vec3 GetPosition(int index) const;

    float GetStartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    const Color& GetStartColor() const { return m_StartColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    const Color& GetEndColor() const { return m_EndColor; }
    void SetEndColor(const Color& color) { m_EndColor = color; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool world) { m_UseWorldSpace = world; }

    // "positions", "startWidth", "endWidth", "startColor", "endColor", "useWorldSpace" and the
    // renderer's materials.
    void ReadMembers(const Json& json, ReadContext& ctx);

private:
    bool InRange(int index, const char* call) const;

    std::vector<Vec3> m_Positions;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    Color m_StartColor = Color::White();
    Color m_EndColor = Color::White();
    bool m_UseWorldSpace = true;
};

}  // namespace platform::engine
