#pragma once

namespace platform::ui {

// The toolkit's root component: its actual size in UI units, which the camera fit reads.
class Root {
public:
    static constexpr float kDefaultWidth = 828.0f;
    static constexpr float kDefaultHeight = 1792.0f;

    float GetActualWidth() const { return m_Width; }
    float GetActualHeight() const { return m_Height; }
    void SetActualSize(float width, float height) {
        m_Width = width;
        m_Height = height;
    }

private:
    // The design size until content scaling sets it from the screen.
    float m_Width = kDefaultWidth;
    float m_Height = kDefaultHeight;
};

}  // namespace platform::ui
