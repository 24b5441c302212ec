#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"

namespace game {

class ELocator;

// The common base of everything the framework shows for the game (models and effects): a
// component on a pooled scene object that the game steers through speed, colour switch,
// visibility, animation and placement, and ends with Dispose, at once or after a delay in the
// display's own scaled time. Only an end the display reaches by itself runs the dispose event.
// Main thread only.
class EDisplay : public platform::engine::Behaviour {
public:
    using Callback = std::function<void()>;
    using Node = platform::engine::Node;
    using Vec3 = platform::engine::Vec3;

    static constexpr int32_t kFirstInstanceId = -99999;

    // The next instance number; each Init takes one.
    static inline int32_t instanceID = kFirstInstanceId;

    // The game object shown; identification only.
    int32_t logicID = 0;
    // The asset key, set by the pool that made the display.
    std::string url;
    int32_t ID = 0;
    // The display's clock in seconds.
    float updatedTime = 0.0f;
    // 0 after Init, the frame count when loading starts, negated when loading has ended.
    int32_t waitCreateTime = 0;
    float playSpeed = 1.0f;
    float _effectSpeed = 1.0f;
    bool _changeColor = false;
    bool _active = true;
    std::string _animationName;
    // Each time the current animation completes a loop; cleared by the dispose step.
    std::function<void(const std::string&)> OnAnimationPlayEnd;
    // Once, at the end of the next animation started on a model; given the model.
    std::function<void(EDisplay&, const std::string&)> oncePlayEnd;
    // Null for effects.
    platform::engine::Ref<ELocator> _locator;
    // The dispose delay still to run.
    float _delayTime = 0.0f;
    bool isDisposed = false;
    // Runs when the display ends by itself, never after Dispose.
    std::vector<Callback> disposeEvent;
    // Scaled time run so far toward _delayTime.
    float dureationDelayTIme = 0.0f;

    const std::string& URL() const { return url; }

    float PlaySpeed() const { return playSpeed; }
    // A new value goes to OnSpeedChange first; the effect speed follows even an unchanged one.
    void PlaySpeed(float value);
    float EffectSpeed() const { return _effectSpeed; }
    void EffectSpeed(float value) { _effectSpeed = value; }
    bool ShowChangeColor() const { return _changeColor; }
    void ShowChangeColor(bool value);
    bool Active() const { return _active; }
    void Active(bool value);
    const std::string& AnimationName() const { return _animationName; }
    // Always passed to OnAnimationChange, so a model can restart the same animation.
    void AnimationName(const std::string& value);

    // The x of the local scale; set: uniform.
    float Scale() const;
    void Scale(float value);
    Vec3 LocalScale() const;
    void LocalScale(const Vec3& value);
    void SetScale(float x, float y, float z) { LocalScale(Vec3{x, y, z}); }
    // The yaw of the world rotation in degrees; a different yaw keeps the pitch and drops the
    // roll.
    float RotateAngle() const;
    void RotateAngle(float value);
    Vec3 EulerAngle() const;
    void EulerAngle(const Vec3& value);
    // Local Euler angles of the locator's node; nothing without a locator.
    void SetCenterAngle(float x, float y, float z);
    Vec3 LocalPosition() const;
    void LocalPosition(const Vec3& value);
    void SetLocalPosition(float x, float y, float z) { LocalPosition(Vec3{x, y, z}); }
    // A world position (ZvMath::LOGIC_TO_ENGINE) enters engine space here.
    void SetLocalPosition(const Vector3& value);
    Vec3 Position() const;
    void Position(const Vec3& value);
    void SetPosition(float x, float y, float z) { Position(Vec3{x, y, z}); }
    void SetPosition(const Vector3& value);

    const platform::engine::Ref<ELocator>& Locator() const { return _locator; }
    void Locator(const platform::engine::Ref<ELocator>& locator) { _locator = locator; }

    // The node that effects attach to under that name; the base gives the display's own node.
    virtual Node* GetLocator(const std::string& name);
    // Ends the display for good (the pool's destroy function).
    virtual void Destroy() {}

    // Readies the display for a new use; calls no hook and keeps the effect speed, the colour
    // switch and the dispose event.
    void Init();
    // Ends the display now (0) or after delayTime seconds of its scaled time; only the first
    // call counts, and the dispose event is dropped so nothing added so far runs.
    void Dispose(float delayTime = 0.0f);

    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    EDisplay() = default;
    EDisplay(const EDisplay&) = default;

    virtual void OnChangeColor(bool value) { (void)value; }
    virtual void OnSpeedChange(float value) { (void)value; }
    virtual void OnActiveChange(bool value) { (void)value; }
    virtual void OnAnimationChange(const std::string& value) { (void)value; }
    // The dispose step: runs the dispose event once and marks the display disposed.
    virtual void OnDispose();

    void Awake() override { Init(); }
    // Runs a pending dispose delay; kinds that have their own late step call this from it.
    void LateUpdate() override;
};

}  // namespace game
