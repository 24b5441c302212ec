#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Object.h"

namespace platform::ui {

// Interval timers on toolkit time, one per key: an owner re-arms its timer by adding it again
// and drops it with Remove (a disposed object drops the timers keyed by it). A timer fires at
// most once per Update; a long frame does not make it catch up. Main thread only.
class Timers {
public:
    using Callback = std::function<void()>;

    // Fires `callback` every `interval` seconds, `repeat` times (0 = until removed). A key that
    // has a timer re-arms it with these values, counting from now.
    void Add(float interval, int repeat, Callback callback, const void* key);
    // Keyed by the object, and dropped once it is disposed.
    void Add(float interval, int repeat, Callback callback, const Object* owner);
    void Remove(const void* key);
    bool Exists(const void* key) const;
    size_t Count() const;

    // Callbacks may add and remove timers, their own too; a timer added here waits for the next
    // Update.
    void Update(float dt);

private:
    struct Timer {
        const void* key = nullptr;
        double interval = 0.0;
        int repeat = 0;
        int fired = 0;
        double elapsed = 0.0;
        Callback callback;
        // Set for timers keyed by an object.
        ObjectRef<Object> owner;
        bool owned = false;
        // Changes on each re-arm, so a callback that re-arms its own timer is not counted.
        unsigned arming = 0;
        bool removed = false;
    };

    Timer* Find(const void* key) const;
    Timer& Arm(float interval, int repeat, Callback callback, const void* key);

    std::vector<std::shared_ptr<Timer>> m_Timers;
};

}  // namespace platform::ui
