/*
 * Keeps a line's point list and passes each indexed read or write through one shared range check,
 * so that a bad index costs a logged warning and leaves the points as they were.
 */
#include "platform/engine/LineRenderer.h"

#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"

namespace platform::engine {

void LineRenderer::SetPositionCount(int count) {
    // Clamped before the cast, since -1 as a size_t would ask for an enormous vector. Shrinking
    // drops points from the end; growing keeps those already there.
    m_Positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

bool LineRenderer::InRange(int index, const char* call) const {
    // With 3 points, 0 to 2 pass while -1 and 3 are refused; with none, every index is refused.
    if (index >= 0 && index < GetPositionCount()) {
        return true;
    }
    std::string node = GetNode() != nullptr ? GetNode()->GetName() : std::string();
    EngineLog::Instance().Write(EngineLog::Severity::Warning,
                                std::string("LineRenderer.") + call + ": index " +
                                    std::to_string(index) + " out of range (" +
                                    std::to_string(GetPositionCount()) + " points) on " + node);
    return false;
}

bool LineRenderer::SetPosition(int index, const Vec3& position) {
    if (!InRange(index, "SetPosition")) {
        return false;
    }
    m_Positions[static_cast<std::size_t>(index)] = position;
    return true;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (!InRange(index, "GetPosition")) {
        return Vec3::Zero();
    }
    return m_Positions[static_cast<std::size_t>(index)];
}

void LineRenderer::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.Read(json, "positions", m_Positions);
    ctx.Read(json, "startWidth", m_StartWidth);
    ctx.Read(json, "endWidth", m_EndWidth);
    ctx.Read(json, "startColor", m_StartColor);
    ctx.Read(json, "endColor", m_EndColor);
    ctx.Read(json, "useWorldSpace", m_UseWorldSpace);
    ReadMaterials(json, ctx);
}

}  // namespace platform::engine
