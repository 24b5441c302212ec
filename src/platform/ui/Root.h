#pragma once
#include "platform/ui/Component.h"
#include "platform/ui/EventList.h"

namespace platform::ui {

// The toolkit's root component, in UI units: the windows' views, the cover and the tap clip are
// its children. Content scaling sets its size from the screen and its scale to the factor from
// UI units to pixels; the camera fit reads its actual size.
class Root : public Component {
public:
    // The design size until content scaling sets it from the screen.
    static constexpr float kDefaultWidth = 828.0f;
    static constexpr float kDefaultHeight = 1792.0f;

    Root();
    const char* KindName() const override { return "root"; }

    float GetActualWidth() const { return width(); }
    float GetActualHeight() const { return height(); }
    // Sets the size directly (tests of the camera fit); onSizeChanged fires when it changes.
    void SetActualSize(float width, float height) { SetSize(width, height); }

    // Fires once per change of the root's size.
    EventList onSizeChanged;

protected:
    void OnSizeChanged() override;
};

}  // namespace platform::ui
