/*
 * Sets the graph's size, then replaces its whole shape, so an ellipse drawn after a rectangle has
 * line size 0 and keeps nothing of the outline.
 */
#include "platform/ui/Graph.h"

namespace platform::ui {

void Graph::DrawRect(float width, float height, float lineSize, engine::Color lineColor,
                     engine::Color fillColor) {
    SetSize(width, height);
    m_Shape = {GraphShapeType::Rect, lineSize, lineColor, fillColor};
}

void Graph::DrawEllipse(float width, float height, engine::Color fillColor) {
    SetSize(width, height);
    m_Shape = {GraphShapeType::Ellipse, 0.0f, engine::Color::Black(), fillColor};
}

}  // namespace platform::ui
