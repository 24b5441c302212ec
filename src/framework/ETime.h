#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

// A countdown timer from a static pool: counts frame time toward a delay, then calls its
// callback once and frees itself. Handles tell a timer's current use from its earlier ones.
// Nothing in the client uses it yet. Main thread only.
class ETime {
public:
    int32_t ID = 0;
    float _maxTime = 0.0f;
    float _updateTime = 0.0f;
    bool _enableUpdate = false;
    std::function<void()> delayEnd;
    bool disposed = false;

    // Every timer ever made, in the order made.
    static inline std::vector<std::unique_ptr<ETime>> timeMap;
    static inline int32_t _instanceID = 1;

    // The first free timer, cleaned and given the next handle, or a new one.
    static ETime* Get();
    // One counting step of every timer in use, from the last to the first.
    static void Refesh();
    // Cancels the first timer whose handle it is; nothing for a handle no timer has.
    static void Canacle(int32_t id);

    float DelayTime() const { return _maxTime; }
    // Starts counting toward the delay from 0.
    void DelayTime(float value);
    float elapsedTime() const { return _updateTime; }
    // Adds the frame time; at the delay: stops, calls the callback and cancels.
    void Update();
    // Frees the timer; always null, for "timer = timer->Cancle()".
    ETime* Cancle();
};

}  // namespace game
