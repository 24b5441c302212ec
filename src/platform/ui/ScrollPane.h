#pragma once
#include <functional>

#include "platform/ui/EventList.h"
#include "platform/ui/Object.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

class Component;

// The axes a scroll pane moves its content along.
enum class ScrollDirection { Vertical, Horizontal, Both };

// Scrolls a component's children inside its size (the view) along its direction: keeps the
// content size and the position, clamps the position to the content (and to 0 across an axis
// it does not scroll), and animates a scroll over kScrollDuration with
// quad-out easing in the toolkit's scrolls phase. A list re-lays out its rows when the position
// changes; for other components the children are moved by the change.
class ScrollPane {
public:
    static constexpr float kScrollDuration = 0.3f;
    // Told the old position after every change (the owner places its children).
    using Moved = std::function<void(float oldX, float oldY)>;

    explicit ScrollPane(Component& owner);
    ~ScrollPane();
    ScrollPane(const ScrollPane&) = delete;
    ScrollPane& operator=(const ScrollPane&) = delete;

    Component& owner() const { return m_Owner; }
    ScrollDirection direction() const { return m_Direction; }
    // The position along an axis it no longer scrolls goes back to 0.
    void SetDirection(ScrollDirection direction);
    float viewWidth() const;
    float viewHeight() const;
    float contentWidth() const { return m_ContentWidth; }
    float contentHeight() const { return m_ContentHeight; }
    // The position is clamped again to the new content.
    void SetContentSize(float width, float height);

    float posX() const { return m_PosX; }
    float posY() const { return m_PosY; }
    // Clamped to 0..content - view. An animated scroll starts from where the position is now,
    // also when another one is running.
    void SetPosX(float x, bool animated = false);
    void SetPosY(float y, bool animated = false);
    void SetPos(float x, float y, bool animated = false);
    void ScrollTop(bool animated = false);
    // Not animated, it also keeps the position at the bottom while the owner's content grows
    // during the layout this move starts (rows measured as they come into view).
    void ScrollBottom(bool animated = false);
    // Moves the least distance that shows the whole of target, a descendant of the owner (its top
    // edge wins when it is taller than the view); nothing for an object outside the owner.
    void ScrollToView(const Object& target, bool animated = false);
    bool IsBottomMost() const;
    bool IsTopMost() const;
    bool IsAnimating() const { return m_Ticker != 0; }
    // Where a running animation ends (the position when none runs).
    float targetY() const { return IsAnimating() ? m_ToY : m_PosY; }

    // Replaces the default reaction to a change (moving the owner's children).
    void SetMoved(Moved moved) { m_Moved = std::move(moved); }

    // Every change of the position: drags, code and animation frames; sender = the owner.
    EventList onScroll;

private:
    float MaxX() const;
    float MaxY() const;
    void StopAnimation();
    void Apply(float x, float y);
    void Step(float dt);

    Component& m_Owner;
    ScrollDirection m_Direction = ScrollDirection::Vertical;
    float m_ContentWidth = 0;
    float m_ContentHeight = 0;
    float m_PosX = 0;
    float m_PosY = 0;
    float m_FromX = 0;
    float m_FromY = 0;
    float m_ToX = 0;
    float m_ToY = 0;
    float m_Elapsed = 0;
    Toolkit* m_Toolkit = nullptr;
    Toolkit::TickerToken m_Ticker = 0;
    bool m_StickToBottom = false;
    Moved m_Moved;
};

}  // namespace platform::ui
