/*
 * Turns a value between two bounds into a bar width and a title string. Each setter stores its
 * field and then calls Redraw, which scales the child "bar" by Ratio; TitleText takes its
 * percentage from the same Ratio. While there is no "bar" child, the values are only stored.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::ui {

namespace {

std::string Shortest(float value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

void ProgressBar::SetMin(float min) {
    m_Min = min;
    Redraw();
}

void ProgressBar::SetMax(float max) {
    m_Max = max;
    Redraw();
}

void ProgressBar::SetValue(float value) {
    m_Value = value;
    Redraw();
}

void ProgressBar::SetTitleType(ProgressTitleType type) {
    m_TitleType = type;
    Redraw();
}

float ProgressBar::Ratio() const {
    const float range = m_Max - m_Min;
    // An empty range shows an empty bar rather than dividing by zero.
    if (!(std::abs(range) > 0.0f)) {
        return 0.0f;
    }
    const float ratio = (m_Value - m_Min) / range;
    // Reversed bounds work: min 100, max 0 and value 25 give -75 / -100 = 0.75. NaN needs its own
    // test because clamp would let it through.
    return std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
}

std::string ProgressBar::TitleText() const {
    switch (m_TitleType) {
        case ProgressTitleType::Percent:
            return Shortest(std::floor(Ratio() * 100.0f)) + "%";
        case ProgressTitleType::Value:
            return Shortest(m_Value);
        case ProgressTitleType::ValueAndMax:
            return Shortest(m_Value) + "/" + Shortest(m_Max);
        case ProgressTitleType::Max:
            return Shortest(m_Max);
    }
    return {};
}

void ProgressBar::Redraw() {
    if (Object* bar = GetChild("bar")) {
        // Negative means not taken yet. Reading the width on each redraw would compound the
        // scaling: 200 at 0.5 becomes 100, then 50.
        if (m_BarFullWidth < 0.0f) {
            m_BarFullWidth = bar->width();
        }
        bar->SetWidth(m_BarFullWidth * Ratio());
    }
}

}  // namespace platform::ui
