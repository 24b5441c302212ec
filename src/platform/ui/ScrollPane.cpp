/*
 * Scrolls the children of the owning component. The setters turn a request into a clamped target;
 * SetPos then either applies it at once or records start and end and lets a toolkit ticker call
 * Step until the time is up. Both ways end in Apply, the one place that writes the position, which
 * then places the children and fires onScroll. Those callbacks can come back into the pane with a
 * new content size, so the position is stored before they run.
 */
#include "platform/ui/ScrollPane.h"

#include <algorithm>

#include "platform/ui/Component.h"
#include "platform/ui/Ease.h"

namespace platform::ui {

ScrollPane::ScrollPane(Component& owner) : m_Owner(owner) {}

ScrollPane::~ScrollPane() {
    StopAnimation();
}

float ScrollPane::viewWidth() const {
    return m_Owner.width();
}

float ScrollPane::viewHeight() const {
    return m_Owner.height();
}

float ScrollPane::MaxX() const {
    if (m_Direction == ScrollDirection::Vertical) {
        return 0.0f;
    }
    // Content smaller than the view gives 0, as std::clamp needs an upper bound that is not below
    // the lower.
    return std::max(0.0f, m_ContentWidth - viewWidth());
}

float ScrollPane::MaxY() const {
    if (m_Direction == ScrollDirection::Horizontal) {
        return 0.0f;
    }
    return std::max(0.0f, m_ContentHeight - viewHeight());
}

void ScrollPane::SetDirection(ScrollDirection direction) {
    m_Direction = direction;
    // Passing the same size again re-clamps the position and a running target to the new
    // direction's limits.
    SetContentSize(m_ContentWidth, m_ContentHeight);
}

void ScrollPane::SetContentSize(float width, float height) {
    m_ContentWidth = std::max(0.0f, width);
    m_ContentHeight = std::max(0.0f, height);
    if (IsAnimating()) {
        // Content that shrank during an animation pulls the target in, so the scroll ends on a
        // position that exists.
        m_ToX = std::clamp(m_ToX, 0.0f, MaxX());
        m_ToY = std::clamp(m_ToY, 0.0f, MaxY());
    }
    const float y = m_StickToBottom && !IsAnimating() ? MaxY() : m_PosY;
    Apply(std::clamp(m_PosX, 0.0f, MaxX()), std::clamp(y, 0.0f, MaxY()));
}

void ScrollPane::SetPosX(float x, bool animated) {
    // The other axis keeps heading for its running target; without animation it jumps there at
    // once.
    SetPos(x, IsAnimating() ? m_ToY : m_PosY, animated);
}

void ScrollPane::SetPosY(float y, bool animated) {
    SetPos(IsAnimating() ? m_ToX : m_PosX, y, animated);
}

void ScrollPane::SetPos(float x, float y, bool animated) {
    x = std::clamp(x, 0.0f, MaxX());
    y = std::clamp(y, 0.0f, MaxY());
    Toolkit* toolkit = Toolkit::Inst();
    if (!animated || toolkit == nullptr || (x == m_PosX && y == m_PosY)) {
        StopAnimation();
        Apply(x, y);
        return;
    }
    // A new target restarts the full duration from the current position.
    m_FromX = m_PosX;
    m_FromY = m_PosY;
    m_ToX = x;
    m_ToY = y;
    m_Elapsed = 0;
    // A live ticker is kept, as Step reads the new start and end by itself.
    if (m_Ticker == 0 || m_Toolkit != toolkit || !toolkit->HasTicker(m_Ticker)) {
        m_Toolkit = toolkit;
        m_Ticker = toolkit->AddTicker(Toolkit::Phase::Scrolls, m_Owner.Weak(),
                                      [this](float dt) { Step(dt); });
    }
}

void ScrollPane::ScrollTop(bool animated) {
    SetPosY(0, animated);
}

void ScrollPane::ScrollBottom(bool animated) {
    if (animated) {
        SetPosY(MaxY(), true);
        return;
    }
    StopAnimation();
    // The owner lays out (and measures) its rows while told of the move; content that grows
    // meanwhile moves the bottom, and the position follows it.
    m_StickToBottom = true;
    Apply(std::clamp(m_PosX, 0.0f, MaxX()), MaxY());
    m_StickToBottom = false;
}

void ScrollPane::ScrollToView(const Object& target, bool animated) {
    float x = 0.0f;
    float y = 0.0f;
    const Object* at = &target;
    while (at != nullptr && at->parent() != &m_Owner) {
        x += at->x();
        y += at->y();
        at = at->parent();
    }
    if (at == nullptr) {
        return;
    }
    // The owner's children stand where the position moved them; the content's own place adds
    // the position back.
    const float left = x + at->x() + m_PosX;
    const float top = y + at->y() + m_PosY;
    // With pos 50 and view 100, an item at 180 of size 30 ends at 210, past 150, so the result is
    // 110; an item at 20 gives 20; one at 60 leaves 50.
    const auto place = [](float from, float size, float pos, float view) {
        if (from < pos || size > view) {
            return from;
        }
        return from + size > pos + view ? from + size - view : pos;
    };
    const float toX = IsAnimating() ? m_ToX : m_PosX;
    const float toY = IsAnimating() ? m_ToY : m_PosY;
    SetPos(place(left, target.width(), toX, viewWidth()),
           place(top, target.height(), toY, viewHeight()), animated);
}

bool ScrollPane::IsBottomMost() const {
    return m_PosY >= m_ContentHeight - viewHeight() - 0.5f;
}

bool ScrollPane::IsTopMost() const {
    return m_PosY <= 0.5f;
}

void ScrollPane::StopAnimation() {
    // A pointer to a toolkit that is no longer the current one is not followed; the token is just
    // dropped.
    if (m_Ticker != 0 && m_Toolkit != nullptr && Toolkit::Inst() == m_Toolkit) {
        m_Toolkit->RemoveTicker(m_Ticker);
    }
    m_Ticker = 0;
    m_Toolkit = nullptr;
}

void ScrollPane::Step(float dt) {
    m_Elapsed += dt;
    const float t = std::min(1.0f, m_Elapsed / kScrollDuration);
    // At 0.15 of the 0.3 duration t is 0.5 and quad-out gives 0.75: a scroll from 0 to 100 stands
    // at 75.
    const float eased = Evaluate(Ease::QuadOut, t);
    const float x = t >= 1.0f ? m_ToX : m_FromX + (m_ToX - m_FromX) * eased;
    const float y = t >= 1.0f ? m_ToY : m_FromY + (m_ToY - m_FromY) * eased;
    if (t >= 1.0f) {
        // Stopped before Apply, so a scroll handler on the last frame sees no animation and can
        // start a new one.
        StopAnimation();
    }
    Apply(std::clamp(x, 0.0f, MaxX()), std::clamp(y, 0.0f, MaxY()));
}

void ScrollPane::Apply(float x, float y) {
    if (x == m_PosX && y == m_PosY) {
        return;
    }
    const float oldX = m_PosX;
    const float oldY = m_PosY;
    m_PosX = x;
    m_PosY = y;
    if (m_Moved) {
        m_Moved(oldX, oldY);
    } else {
        for (int i = 0; i < m_Owner.numChildren(); ++i) {
            Object* child = m_Owner.GetChildAt(i);
            child->SetXY(child->x() - (x - oldX), child->y() - (y - oldY));
        }
    }
    EventContext context;
    context.sender = &m_Owner;
    context.initiator = &m_Owner;
    Object::DispatchScope dispatch;
    onScroll.Call(context);
}

}  // namespace platform::ui
