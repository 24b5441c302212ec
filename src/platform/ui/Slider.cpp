/*
 * Keeps a value inside a range: the setters run it through Fit, and UserSetValue also reports a
 * change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

float Slider::Fit(float value) const {
    // The ends may stand in either order, but std::clamp needs the lower one first.
    const float low = std::min(m_Min, m_Max);
    const float high = std::max(m_Min, m_Max);
    float fitted = std::isnan(value) ? low : std::clamp(value, low, high);
    if (m_WholeNumbers) {
        fitted = std::round(fitted);
    }
    return fitted;
}

void Slider::SetMin(float min) {
    m_Min = min;
    m_Value = Fit(m_Value);
}

void Slider::SetMax(float max) {
    m_Max = max;
    m_Value = Fit(m_Value);
}

void Slider::SetValue(float value) {
    m_Value = Fit(value);
}

void Slider::SetWholeNumbers(bool whole) {
    m_WholeNumbers = whole;
    m_Value = Fit(m_Value);
}

void Slider::UserSetValue(float value) {
    const float before = m_Value;
    SetValue(value);
    // Compared after fitting: dragging from 100 to 120 with max 100 reports nothing.
    if (m_Value != before) {
        EventContext context;
        context.sender = this;
        onChanged.Call(context);
    }
}

}  // namespace platform::ui
