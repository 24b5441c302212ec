/*
 * Recycles countdown timers: Get hands out a freed one or grows the pool, the caller sets delayEnd
 * and starts the count through DelayTime, and Refesh steps the timers in use. Refesh has to run
 * once per frame, because each step adds one frame's time.
 */
#include "framework/ETime.h"

#include "platform/engine/Time.h"

namespace game {

ETime* ETime::Get() {
    for (const std::unique_ptr<ETime>& timer : timeMap) {
        if (timer->disposed) {
            timer->Cancle();
            timer->disposed = false;
            timer->ID = _instanceID++;
            return timer.get();
        }
    }
    timeMap.push_back(std::make_unique<ETime>());
    ETime* timer = timeMap.back().get();
    timer->ID = _instanceID++;
    return timer;
}

void ETime::Refesh() {
    // A callback may fetch timers; indexes below the current one stay valid.
    for (std::size_t i = timeMap.size(); i-- > 0;) {
        if (!timeMap[i]->disposed) {
            timeMap[i]->Update();
        }
    }
}

void ETime::Canacle(int32_t id) {
    for (const std::unique_ptr<ETime>& timer : timeMap) {
        if (timer->ID == id) {
            timer->Cancle();
            return;
        }
    }
}

void ETime::DelayTime(float value) {
    _maxTime = value;
    _updateTime = 0.0f;
    _enableUpdate = true;
}

void ETime::Update() {
    if (!_enableUpdate) {
        return;
    }
    _updateTime += platform::engine::Time::GetDeltaTime();
    if (_updateTime >= _maxTime) {
        _enableUpdate = false;
        // The callback is copied first, so it may clear or replace delayEnd, even by cancelling
        // this timer, without destroying the function that is running.
        if (auto callback = delayEnd) {
            callback();
        }
        Cancle();
    }
}

ETime* ETime::Cancle() {
    delayEnd = nullptr;
    ID = 0;
    _maxTime = 0.0f;
    disposed = true;
    return nullptr;
}

}  // namespace game
