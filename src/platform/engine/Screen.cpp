/*
 * Holds the process-wide screen values behind one mutex, which the getters and setters lock for
 * themselves. Width and height come from separate calls, so a resize on another thread can fall
 * between them.
 */
#include "platform/engine/Screen.h"

namespace platform::engine {

Screen& Screen::Instance() {
    static Screen screen;
    return screen;
}

void Screen::SetSleepTimeout(int timeout) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SleepTimeout = timeout;
}

int Screen::GetSleepTimeout() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SleepTimeout;
}

void Screen::SetSize(int width, int height) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Width = width;
    m_Height = height;
    // This discards an earlier safe area, so insets must be set after the size.
    m_SafeArea = {0, 0, static_cast<double>(width), static_cast<double>(height)};
}

int Screen::GetWidth() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Width;
}

int Screen::GetHeight() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Height;
}

void Screen::SetSafeArea(const ScreenRect& area) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SafeArea = area;
}

ScreenRect Screen::GetSafeArea() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SafeArea;
}

void Screen::Reset() {
    // No lock is taken here, because both setters lock the non-recursive mutex.
    SetSize(kDefaultWidth, kDefaultHeight);
    SetSleepTimeout(kSystemSetting);
}

}  // namespace platform::engine
