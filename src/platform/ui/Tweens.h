#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/MathVector.h"
#include "platform/ui/Ease.h"
#include "platform/ui/Object.h"

namespace platform::ui {

// What a tween can change on an object. Value is a kind's own number (a progress bar's value):
// the kind implements TweenValueTarget.
enum class TweenProperty { X, Y, XY, Width, Height, Size, Scale, Alpha, Rotation, Value };

// An object kind with a number of its own that tweens can drive.
class TweenValueTarget {
public:
    virtual double tweenValue() const = 0;
    virtual void SetTweenValue(double value) = 0;

protected:
    ~TweenValueTarget() = default;
};

class Tweens;

// A handle to a running tween, for setting it up right after Tweens::To. Once the tween has
// ended or been killed, the setters do nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Runs `times` more cycles after the first (-1 = for ever); with yoyo every second cycle
    // runs back from the target to the start.
    Tween& SetRepeat(int times, bool yoyo = false);
    Tween& OnComplete(std::function<void()> callback);
    bool IsRunning() const;

private:
    friend class Tweens;
    struct State;
    explicit Tween(std::shared_ptr<State> state) : m_State(std::move(state)) {}
    std::weak_ptr<State> m_State;
};

// Property tweens on toolkit time: each moves one property of one object from a start value to
// a target with an ease, after a delay, optionally repeating and reversing, and ends exactly on
// its target. A tween holds its object by handle: a disposed object drops its tweens without
// completing them. Main thread only.
class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Two-value properties (XY, Size, Scale) take both components; the others use x only.
    Tween To(ObjectRef<Object> target, TweenProperty property, engine::Vec2 from, engine::Vec2 to,
             float duration);
    Tween To(ObjectRef<Object> target, TweenProperty property, float from, float to,
             float duration);
    // From the property's current value.
    Tween To(ObjectRef<Object> target, TweenProperty property, engine::Vec2 to, float duration);
    Tween To(ObjectRef<Object> target, TweenProperty property, float to, float duration);

    // Stops every tween on the object; with complete, each first jumps to its end value and
    // calls its completion.
    void Kill(const Object* target, bool complete = false);
    // A tween runs (or waits for its delay) on the object that changes the property; X and XY
    // overlap, and so on.
    bool IsTweening(const Object* target, TweenProperty property) const;
    bool IsTweening(const Object* target) const;
    size_t Count() const;

    // Completions may start and kill tweens; tweens started here first move in the next Update.
    void Update(float dt);

    // The property's value now (x only for one-value properties).
    static engine::Vec2 Current(const Object& target, TweenProperty property);
    static void Apply(Object& target, TweenProperty property, engine::Vec2 value);

private:
    bool Step(Tween::State& tween, float dt);
    void Finish(Tween::State& tween);
    void EndWalk();

    std::vector<std::shared_ptr<Tween::State>> m_Tweens;
    // Walks (updates, kills) under way; ended tweens are swept when the last one ends.
    int m_Walking = 0;
};

}  // namespace platform::ui
