/*
 * Keeps a list of keyed interval timers and fires those that are due on each Update. Adding under
 * a key that has a live timer resets that timer in place, so a key has at most one. Removal only
 * marks an entry and drops its callback; the entry leaves the list at the end of Update, which
 * lets callbacks change timers while the list is being worked through.
 */
#include "platform/ui/Timers.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

// Sums of frame times drift below the interval they add up to (3 × 1/60 < 0.05).
constexpr double kSlack = 1e-6;

}  // namespace

void Timers::Add(float interval, int repeat, Callback callback, const void* key) {
    Arm(interval, repeat, std::move(callback), key);
}

void Timers::Add(float interval, int repeat, Callback callback, const Object* owner) {
    // A disposed owner could never end its timer later, so none is made.
    if (owner == nullptr || owner->IsDisposed()) {
        return;
    }
    Timer& timer = Arm(interval, repeat, std::move(callback), owner);
    timer.owner = owner->Weak();
    timer.owned = true;
}

Timers::Timer& Timers::Arm(float interval, int repeat, Callback callback, const void* key) {
    if (Timer* timer = Find(key)) {
        timer->interval = interval;
        timer->repeat = repeat;
        timer->fired = 0;
        timer->elapsed = 0.0;
        timer->callback = std::move(callback);
        // Tells Update, which may be inside this timer's callback, that the firing in progress
        // belongs to the earlier arming.
        ++timer->arming;
        return *timer;
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->callback = std::move(callback);
    m_Timers.push_back(std::move(timer));
    return *m_Timers.back();
}

void Timers::Remove(const void* key) {
    if (Timer* timer = Find(key)) {
        timer->removed = true;
        timer->callback = nullptr;
    }
}

bool Timers::Exists(const void* key) const {
    return Find(key) != nullptr;
}

size_t Timers::Count() const {
    return static_cast<size_t>(std::count_if(m_Timers.begin(), m_Timers.end(), [](const auto& t) {
        return !t->removed && !(t->owned && !t->owner);
    }));
}

// Skips timers whose owner is gone even before Update marks them, so a new object at the same
// address does not pick up the old one's timer. A null key finds nothing, so each Add with a null
// key makes a separate timer that Remove cannot reach.
Timers::Timer* Timers::Find(const void* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    for (const auto& timer : m_Timers) {
        if (!timer->removed && timer->key == key && !(timer->owned && !timer->owner)) {
            return timer.get();
        }
    }
    return nullptr;
}

void Timers::Update(float dt) {
    // A copy, so callbacks can add and remove timers; shared ownership keeps each one alive
    // until its callback returns.
    const std::vector<std::shared_ptr<Timer>> running = m_Timers;
    for (const auto& timer : running) {
        if (timer->removed) {
            continue;
        }
        if (timer->owned && !timer->owner) {
            // Its object was disposed; the key may already name a new object.
            timer->removed = true;
            timer->callback = nullptr;
            continue;
        }
        timer->elapsed += dt;
        if (timer->elapsed + kSlack < timer->interval) {
            continue;
        }
        // The remainder is carried over to keep the average rate. Interval 0.5 and a frame of
        // 1.75: one firing, 1.25 left, which is still due, so fmod cuts it to 0.25 and the missed
        // firings are dropped. The test for an interval above 0 avoids fmod by zero.
        timer->elapsed -= timer->interval;
        if (timer->elapsed + kSlack >= timer->interval) {
            timer->elapsed =
                timer->interval > 0.0 ? std::fmod(timer->elapsed, timer->interval) : 0.0;
        }
        const unsigned arming = timer->arming;
        // Called through a copy, since the callback may remove or re-arm its timer and so replace
        // the stored function while it runs.
        Callback callback = timer->callback;
        if (callback) {
            callback();
        }
        // After a removal or a re-arm the count starts afresh or no longer matters, so this firing
        // is not added to it.
        if (timer->removed || timer->arming != arming) {
            continue;
        }
        ++timer->fired;
        if (timer->repeat > 0 && timer->fired >= timer->repeat) {
            timer->removed = true;
            timer->callback = nullptr;
        }
    }
    std::erase_if(m_Timers, [](const auto& t) { return t->removed; });
}

}  // namespace platform::ui
