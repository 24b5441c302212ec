/*
 * Holds the state and node placement that displays share and carries each one from Init to its
 * dispose step. The speed, colour, visibility and animation setters call their hook before storing
 * the value, so an override that reads the getter still sees the old one. Dispose either runs
 * OnDispose at once or leaves a delay that LateUpdate counts down before running it.
 */
#include "framework/EDisplay.h"

#include <utility>

#include "core/EngineVector.h"
#include "framework/ELocator.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/Time.h"

namespace game {

using platform::engine::Vec3;

void EDisplay::PlaySpeed(float value) {
    if (value != playSpeed) {
        OnSpeedChange(value);
    }
    playSpeed = value;
    _effectSpeed = value;
}

void EDisplay::ShowChangeColor(bool value) {
    if (value != _changeColor) {
        OnChangeColor(value);
        _changeColor = value;
    }
}

void EDisplay::Active(bool value) {
    if (value != _active) {
        OnActiveChange(value);
        _active = value;
    }
}

void EDisplay::AnimationName(const std::string& value) {
    OnAnimationChange(value);
    _animationName = value;
}

float EDisplay::Scale() const {
    return GetNode()->GetLocalScale().x;
}

void EDisplay::Scale(float value) {
    GetNode()->SetLocalScale(Vec3{value, value, value});
}

Vec3 EDisplay::LocalScale() const {
    return GetNode()->GetLocalScale();
}

void EDisplay::LocalScale(const Vec3& value) {
    GetNode()->SetLocalScale(value);
}

float EDisplay::RotateAngle() const {
    return GetNode()->GetEulerAngles().y;
}

// The comparison is exact: with angles (10, 20, 30), setting 90 writes (10, 90, 0), while setting
// 20 writes nothing and the roll of 30 stays.
void EDisplay::RotateAngle(float value) {
    Vec3 current = GetNode()->GetEulerAngles();
    if (value != current.y) {
        GetNode()->SetEulerAngles(Vec3{current.x, value, 0.0f});
    }
}

Vec3 EDisplay::EulerAngle() const {
    return GetNode()->GetEulerAngles();
}

void EDisplay::EulerAngle(const Vec3& value) {
    GetNode()->SetEulerAngles(value);
}

void EDisplay::SetCenterAngle(float x, float y, float z) {
    if (ELocator* locator = _locator.Get()) {
        locator->GetNode()->SetLocalEulerAngles(Vec3{x, y, z});
    }
}

Vec3 EDisplay::LocalPosition() const {
    return GetNode()->GetLocalPosition();
}

void EDisplay::LocalPosition(const Vec3& value) {
    GetNode()->SetLocalPosition(value);
}

void EDisplay::SetLocalPosition(const Vector3& value) {
    LocalPosition(ToEngine(value));
}

Vec3 EDisplay::Position() const {
    return GetNode()->GetPosition();
}

void EDisplay::Position(const Vec3& value) {
    GetNode()->SetPosition(value);
}

void EDisplay::SetPosition(const Vector3& value) {
    Position(ToEngine(value));
}

EDisplay::Node* EDisplay::GetLocator(const std::string& name) {
    (void)name;
    return GetNode();
}

void EDisplay::Init() {
    playSpeed = 1.0f;
    _active = true;
    updatedTime = 0.0f;
    _delayTime = 0.0f;
    dureationDelayTIme = 0.0f;
    isDisposed = false;
    GetNode()->SetActive(true);
    waitCreateTime = 0;
    _animationName.clear();
    // Numbers count up from kFirstInstanceId, so the first Init takes -99999 and the next -99998;
    // a reused display gets a new one.
    ID = instanceID;
    ++instanceID;
}

void EDisplay::Dispose(float delayTime) {
    if (isDisposed) {
        return;
    }
    disposeEvent.clear();
    _delayTime = delayTime;
    isDisposed = true;
    dureationDelayTIme = 0.0f;
    if (delayTime == 0.0f) {
        OnDispose();
    }
}

void EDisplay::LateUpdate() {
    if (_delayTime <= 0.0f) {
        return;
    }
    // The play speed scales the wait: a delay of 2 at speed 2 passes after about one second, and
    // at speed 0 it stands still.
    dureationDelayTIme += platform::engine::Time::GetDeltaTime() * PlaySpeed();
    if (dureationDelayTIme > _delayTime) {
        // Zeroed before the step runs, so the next late step returns early and the end is not run
        // twice.
        _delayTime = 0.0f;
        dureationDelayTIme = 0.0f;
        OnDispose();
    }
}

void EDisplay::OnDispose() {
    // The list is moved out first, so a callback may change disposeEvent without disturbing this
    // loop; what it adds is dropped by the clear after the loop.
    std::vector<Callback> callbacks = std::move(disposeEvent);
    disposeEvent.clear();
    OnAnimationPlayEnd = nullptr;
    for (const Callback& callback : callbacks) {
        if (callback) {
            callback();
        }
    }
    disposeEvent.clear();
    // An end that did not come through Dispose has not set the flag yet; from here on a later
    // Dispose returns early.
    isDisposed = true;
}

void EDisplay::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(_locator);
}

}  // namespace game
