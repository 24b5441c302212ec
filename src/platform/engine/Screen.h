#pragma once
#include <mutex>

namespace platform::engine {

// A rectangle in screen pixels, measured from the top-left corner with y growing downwards.
struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The phone's screen: its size, the safe area outside notches and rounded corners, and whether it
// may dim and sleep. There is no display; the values are what the game set or what a test chose,
// and they read back as set. Safe to use from any thread.
class Screen {
public:
    // Sleep timeouts as the engine knows them; a positive value is seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 2340;

    static Screen& Instance();

    void SetSleepTimeout(int timeout);
    int GetSleepTimeout() const;

    // Also makes the whole screen the safe area.
    void SetSize(int width, int height);
    int GetWidth() const;
    int GetHeight() const;

    void SetSafeArea(const ScreenRect& area);
    ScreenRect GetSafeArea() const;

    // Back to a portrait phone with no insets that follows the system's sleep setting.
    void Reset();

private:
    mutable std::mutex m_Lock;
    int m_SleepTimeout = kSystemSetting;
    int m_Width = kDefaultWidth;
    int m_Height = kDefaultHeight;
    ScreenRect m_SafeArea{0, 0, kDefaultWidth, kDefaultHeight};
};

}  // namespace platform::engine
