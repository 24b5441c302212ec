#pragma once
#include "platform/ui/Component.h"
#include "platform/ui/EventList.h"

namespace platform::ui {

// A bar the user drags between min and max. Code sets the value silently; onChanged reports
// the user's changes only (UserSetValue, which the touch handling and the test driver call).
class Slider : public Component {
public:
    const char* KindName() const override { return "slider"; }

    float min() const { return m_Min; }
    void SetMin(float min);
    float max() const { return m_Max; }
    void SetMax(float max);
    float value() const { return m_Value; }
    // Clamped to min..max, rounded when wholeNumbers.
    void SetValue(float value);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool whole);

    // The user moved the grip to `value`: set as SetValue does, then onChanged when it changed.
    void UserSetValue(float value);

    EventList onChanged;

private:
    float Fit(float value) const;

    float m_Min = 0.0f;
    float m_Max = 100.0f;
    float m_Value = 50.0f;
    bool m_WholeNumbers = false;
};

}  // namespace platform::ui
