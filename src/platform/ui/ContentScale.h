#pragma once

namespace platform::ui {

class Root;

// How the UI's design size maps onto the screen: the factor from UI units to pixels and, from
// it, the root's size. Only the layouts' one rule is built: match width or height (the smaller
// of the two ratios, so the whole design fits).
class ContentScale {
public:
    enum class ScreenMatchMode { MatchWidthOrHeight };
    static constexpr ScreenMatchMode MatchWidthOrHeight = ScreenMatchMode::MatchWidthOrHeight;
    static constexpr float kMaxFactor = 10.0f;

    // Sets the design size of the current toolkit's stage and scales its root to its screen.
    // Nothing without a toolkit.
    static void Set(float designWidth, float designHeight, ScreenMatchMode mode);
    // The current toolkit's factor (1 without one).
    static float Factor();

    void Configure(float designWidth, float designHeight, ScreenMatchMode mode);
    bool IsConfigured() const { return m_DesignWidth > 0 && m_DesignHeight > 0; }
    // factor = min(w / designWidth, h / designHeight), at most kMaxFactor; the root becomes
    // (w / factor) x (h / factor) with the factor as its scale. A screen without area (or no
    // design size) keeps the last factor and root size.
    void Apply(float screenWidth, float screenHeight, Root& root);
    float factor() const { return m_Factor; }

private:
    float m_DesignWidth = 0;
    float m_DesignHeight = 0;
    ScreenMatchMode m_Mode = ScreenMatchMode::MatchWidthOrHeight;
    float m_Factor = 1;
};

}  // namespace platform::ui
