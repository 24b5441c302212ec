#pragma once
#include <any>

#include "platform/engine/MathVector.h"

namespace platform::ui {

class Object;

// What an event handler is told: who sent the event, what was hit, which touch and where (screen
// pixels), any data the sender adds (a list's tapped row), and two switches a handler may flip:
// stop the default reaction (a drag about to start) and stop the event bubbling further up.
class EventContext {
public:
    Object* sender = nullptr;
    Object* initiator = nullptr;
    int touchId = -1;
    engine::Vec2 position;
    std::any data;

    void PreventDefault() { m_DefaultPrevented = true; }
    bool IsDefaultPrevented() const { return m_DefaultPrevented; }
    void StopPropagation() { m_PropagationStopped = true; }
    bool IsPropagationStopped() const { return m_PropagationStopped; }

private:
    bool m_DefaultPrevented = false;
    bool m_PropagationStopped = false;
};

}  // namespace platform::ui
