#pragma once
#include <string>

#include "platform/ui/Component.h"

namespace platform::ui {

// What a progress bar's child "title" shows.
enum class ProgressTitleType { Percent, Value, ValueAndMax, Max };

// A bar between min and max: its child "bar" is (value - min) / (max - min) of its full width,
// clamped to 0..1, and empty when max equals min; TitleText is what its title shows.
class ProgressBar : public Component {
public:
    const char* KindName() const override { return "progressBar"; }

    float min() const { return m_Min; }
    void SetMin(float min);
    float max() const { return m_Max; }
    void SetMax(float max);
    float value() const { return m_Value; }
    void SetValue(float value);
    ProgressTitleType titleType() const { return m_TitleType; }
    void SetTitleType(ProgressTitleType type);

    // 0..1 as the bar shows it.
    float Ratio() const;
    // The text the title shows: "42%", "42", "42/100" or "100".
    std::string TitleText() const;
    // The bar child's width at 1; taken from the bar the first time it is drawn.
    float BarFullWidth() const { return m_BarFullWidth; }

private:
    void Redraw();

    float m_Min = 0.0f;
    float m_Max = 100.0f;
    float m_Value = 50.0f;
    ProgressTitleType m_TitleType = ProgressTitleType::Percent;
    float m_BarFullWidth = -1.0f;
};

}  // namespace platform::ui
