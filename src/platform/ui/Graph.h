#pragma once
#include <memory>
#include <utility>

#include "platform/engine/MathColor.h"
#include "platform/ui/Object.h"

namespace platform::ui {

class HolderContent;

// What a graph draws.
enum class GraphShapeType { Empty, Rect, Ellipse };

struct GraphShape {
    GraphShapeType type = GraphShapeType::Empty;
    float lineSize = 0.0f;
    engine::Color lineColor = engine::Color::Black();
    engine::Color fillColor = engine::Color::White();
    bool operator==(const GraphShape&) const = default;
};

// A drawn shape of a layout: a filled rectangle or ellipse, or nothing. Layouts use it as a
// mask, as a tap area, and as the holder of native 3D content, which it shares with whoever put
// the content there. Main thread only.
class Graph : public Object {
public:
    const char* KindName() const override { return "graph"; }

    // The graph takes the shape's size.
    void DrawRect(float width, float height, float lineSize, engine::Color lineColor,
                  engine::Color fillColor);
    void DrawEllipse(float width, float height, engine::Color fillColor);
    // Draws nothing; the size stays, so an empty graph still takes taps.
    void Clear() { m_Shape = {}; }
    const GraphShape& shape() const { return m_Shape; }

    void SetHolder(std::shared_ptr<HolderContent> content) { m_Holder = std::move(content); }
    // Empties the slot; the content itself is left as it is.
    void ClearHolder() { m_Holder.reset(); }
    const std::shared_ptr<HolderContent>& Holder() const { return m_Holder; }

private:
    GraphShape m_Shape;
    std::shared_ptr<HolderContent> m_Holder;
};

}  // namespace platform::ui
