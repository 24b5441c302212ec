/*
 * Moves numeric properties of UI objects over time: each Update adds the frame's time to the live
 * tweens and writes the eased values to their objects. The list owns the shared states, while the
 * handles given to callers hold weak pointers and go dead once a state is freed. Step advances one
 * tween and reports when it is over; Finish then writes the end value and runs the completion.
 * Update and Kill walk the list under a shared counter, and ended entries are only marked done
 * until the outermost walk removes them.
 */
#include "platform/ui/Tweens.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

struct Tween::State {
    ObjectRef<Object> target;
    TweenProperty property = TweenProperty::X;
    engine::Vec2 from;
    engine::Vec2 to;
    double duration = 0.0;
    double delay = 0.0;
    Ease ease = Ease::Linear;
    // Cycles wanted after the first; any negative number repeats without end.
    int repeat = 0;
    bool yoyo = false;
    std::function<void()> onComplete;
    // Time into the current cycle, and the cycles done.
    double elapsed = 0.0;
    int cycle = 0;
    bool started = false;
    // Set when the tween completes, is killed or loses its object. Walks and queries then pass
    // over it, though it may still be in the list.
    bool done = false;
};

namespace {

// Which of an object's numbers a property changes, so overlapping properties are found.
unsigned Channels(TweenProperty property) {
    enum : unsigned {
        kX = 1,
        kY = 2,
        kW = 4,
        kH = 8,
        kScale = 16,
        kAlpha = 32,
        kRot = 64,
        kValue = 128
    };
    switch (property) {
        case TweenProperty::X:
            return kX;
        case TweenProperty::Y:
            return kY;
        case TweenProperty::XY:
            return kX | kY;
        case TweenProperty::Width:
            return kW;
        case TweenProperty::Height:
            return kH;
        case TweenProperty::Size:
            return kW | kH;
        case TweenProperty::Scale:
            return kScale;
        case TweenProperty::Alpha:
            return kAlpha;
        case TweenProperty::Rotation:
            return kRot;
        case TweenProperty::Value:
            return kValue;
    }
    return 0;
}

// f is not clamped, so a factor outside 0 to 1 carries on past the ends: from 10 to 20, 0.25 gives
// 12.5 and 1.1 gives 21.
float Lerp(float from, float to, float f) {
    return from + (to - from) * f;
}

}  // namespace

// Replaces what is left of the delay. Step uses up the delay before it adds to elapsed, so a delay
// set on a tween that already moves holds it in place for that long.
Tween& Tween::SetDelay(float seconds) {
    if (auto state = m_State.lock()) {
        state->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto state = m_State.lock()) {
        state->ease = ease;
    }
    return *this;
}

Tween& Tween::SetRepeat(int times, bool yoyo) {
    if (auto state = m_State.lock()) {
        state->repeat = times;
        state->yoyo = yoyo;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto state = m_State.lock()) {
        state->onComplete = std::move(callback);
    }
    return *this;
}

// True during the delay too, and false as soon as done is set, even before the list is swept.
bool Tween::IsRunning() const {
    auto state = m_State.lock();
    return state != nullptr && !state->done && state->target;
}

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

// Does not stop tweens that already drive the property: both run, and the one added later writes
// last in each Update. The object is not touched here, so it keeps its present value until an
// Update gets past the delay.
Tween Tweens::To(ObjectRef<Object> target, TweenProperty property, engine::Vec2 from,
                 engine::Vec2 to, float duration) {
    if (!target) {
        return Tween();
    }
    auto state = std::make_shared<Tween::State>();
    state->target = std::move(target);
    state->property = property;
    state->from = from;
    state->to = to;
    state->duration = std::max(0.0f, duration);
    m_Tweens.push_back(state);
    return Tween(state);
}

Tween Tweens::To(ObjectRef<Object> target, TweenProperty property, float from, float to,
                 float duration) {
    // Both components get the number, so a single float on Scale or Size drives both axes alike.
    return To(std::move(target), property, engine::Vec2{from, from}, engine::Vec2{to, to},
              duration);
}

Tween Tweens::To(ObjectRef<Object> target, TweenProperty property, engine::Vec2 to,
                 float duration) {
    const Object* object = target.Get();
    if (object == nullptr) {
        return Tween();
    }
    // The raw pointer was taken before the move, so Current does not depend on target, which may
    // already be emptied when the arguments are evaluated.
    return To(std::move(target), property, Current(*object, property), to, duration);
}

Tween Tweens::To(ObjectRef<Object> target, TweenProperty property, float to, float duration) {
    return To(std::move(target), property, engine::Vec2{to, to}, duration);
}

void Tweens::Kill(const Object* target, bool complete) {
    if (target == nullptr) {
        return;
    }
    ++m_Walking;
    // Tweens that a completion starts on this object are appended past count and so survive this
    // call.
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween::State& tween = *m_Tweens[i];
        if (tween.done || tween.target.Get() != target) {
            continue;
        }
        if (complete && tween.target) {
            // Held: the completion may start tweens and move the list.
            const std::shared_ptr<Tween::State> held = m_Tweens[i];
            Finish(*held);
        } else {
            // The object keeps the value of its last step, and the completion is not called.
            tween.done = true;
        }
    }
    EndWalk();
}

void Tweens::EndWalk() {
    // Ended tweens leave the list only once no walk is under way: a completion that kills
    // tweens inside a walk must not shift the positions the walk still has to visit.
    if (--m_Walking == 0) {
        std::erase_if(m_Tweens, [](const auto& t) { return t->done; });
    }
}

bool Tweens::IsTweening(const Object* target, TweenProperty property) const {
    const unsigned channels = Channels(property);
    return std::any_of(m_Tweens.begin(), m_Tweens.end(), [&](const auto& t) {
        return !t->done && target != nullptr && t->target.Get() == target &&
               (Channels(t->property) & channels) != 0;
    });
}

bool Tweens::IsTweening(const Object* target) const {
    return std::any_of(m_Tweens.begin(), m_Tweens.end(), [&](const auto& t) {
        return !t->done && target != nullptr && t->target.Get() == target;
    });
}

size_t Tweens::Count() const {
    // The list's size would be too high: it can still hold ended tweens and tweens whose object is
    // gone.
    return static_cast<size_t>(std::count_if(m_Tweens.begin(), m_Tweens.end(),
                                             [](const auto& t) { return !t->done && t->target; }));
}

void Tweens::Update(float dt) {
    ++m_Walking;
    // Only the tweens there at the start move: those started meanwhile are appended past them.
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween::State& tween = *m_Tweens[i];
        if (tween.done) {
            continue;
        }
        if (!tween.target) {
            // Its object was disposed: nothing to move and nobody to tell.
            tween.done = true;
            continue;
        }
        // Held: a completion may start tweens and move the list.
        const std::shared_ptr<Tween::State> held = m_Tweens[i];
        // A negative dt counts as 0, so a tween does not run backwards in time.
        if (Step(*held, std::max(0.0f, dt))) {
            Finish(*held);
        }
    }
    EndWalk();
}

// Returns true when the tween is over, without writing a value, which is left to Finish. Otherwise
// it writes the value for the present time, or nothing while the delay lasts.
bool Tweens::Step(Tween::State& tween, float dt) {
    double left = dt;
    if (tween.delay > 0.0) {
        // Time beyond the delay goes into the first cycle: with 0.2 left and a step of 0.5, the
        // tween starts 0.3 in.
        const double used = std::min(tween.delay, left);
        tween.delay -= used;
        left -= used;
        if (tween.delay > 0.0) {
            return false;
        }
    }
    tween.elapsed += left;
    if (tween.duration <= 0.0) {
        // Nothing to spread over time: it ends on its target at once, repeats and all.
        return true;
    }
    // One long step can pass several cycles. With duration 1, repeat 2 and elapsed 3.5, two rounds
    // leave 1.5 and cycle 2, and the third finds no repeats left and ends the tween.
    while (tween.elapsed >= tween.duration) {
        if (tween.repeat >= 0 && tween.cycle >= tween.repeat) {
            return true;
        }
        tween.elapsed -= tween.duration;
        ++tween.cycle;
        if (tween.repeat < 0) {
            // For ever: whole cycles of a long frame only change the direction.
            const double skipped = std::floor(tween.elapsed / tween.duration);
            tween.elapsed -= skipped * tween.duration;
            tween.cycle = (tween.cycle + static_cast<int>(std::fmod(skipped, 2.0))) % 2;
        }
    }
    // Odd cycles feed the ease with 1 - p, so the way back retraces the same curve: a quarter into
    // the cycle, the ease gets 0.75.
    const bool backwards = tween.yoyo && tween.cycle % 2 == 1;
    const float p = static_cast<float>(tween.elapsed / tween.duration);
    const float f = Evaluate(tween.ease, backwards ? 1.0f - p : p);
    if (Object* object = tween.target.Get()) {
        Apply(*object, tween.property,
              {Lerp(tween.from.x, tween.to.x, f), Lerp(tween.from.y, tween.to.y, f)});
    }
    return false;
}

void Tweens::Finish(Tween::State& tween) {
    // Set before the completion runs, so a completion that kills this object's tweens passes over
    // this one and cannot finish it again.
    tween.done = true;
    // An odd number of extra yoyo cycles ends on the way back: repeat 1 ends on from, repeat 2 on
    // to. An endless tween gets here only through Kill or without a duration, and ends on to.
    const bool endsBackwards = tween.yoyo && tween.repeat > 0 && tween.repeat % 2 == 1;
    if (Object* object = tween.target.Get()) {
        Apply(*object, tween.property, endsBackwards ? tween.from : tween.to);
    }
    if (std::function<void()> callback = std::move(tween.onComplete)) {
        callback();
    }
}

engine::Vec2 Tweens::Current(const Object& target, TweenProperty property) {
    switch (property) {
        case TweenProperty::X:
            return {target.x(), target.x()};
        case TweenProperty::Y:
            return {target.y(), target.y()};
        case TweenProperty::XY:
            return {target.x(), target.y()};
        case TweenProperty::Width:
            return {target.width(), target.width()};
        case TweenProperty::Height:
            return {target.height(), target.height()};
        case TweenProperty::Size:
            return {target.width(), target.height()};
        case TweenProperty::Scale:
            return {target.scaleX(), target.scaleY()};
        case TweenProperty::Alpha:
            return {target.alpha(), target.alpha()};
        case TweenProperty::Rotation:
            return {target.rotation(), target.rotation()};
        case TweenProperty::Value: {
            const auto* valued = dynamic_cast<const TweenValueTarget*>(&target);
            // An object without a number of its own reads as 0 here, and Apply leaves it
            // unchanged.
            const float value = valued != nullptr ? static_cast<float>(valued->tweenValue()) : 0.0f;
            return {value, value};
        }
    }
    return {};
}

void Tweens::Apply(Object& target, TweenProperty property, engine::Vec2 value) {
    switch (property) {
        case TweenProperty::X:
            target.SetX(value.x);
            break;
        case TweenProperty::Y:
            // One-value properties take their number from x, Y included: a value of {5, 9} sets Y
            // to 5.
            target.SetY(value.x);
            break;
        case TweenProperty::XY:
            target.SetXY(value.x, value.y);
            break;
        case TweenProperty::Width:
            target.SetWidth(value.x);
            break;
        case TweenProperty::Height:
            target.SetHeight(value.x);
            break;
        case TweenProperty::Size:
            target.SetSize(value.x, value.y);
            break;
        case TweenProperty::Scale:
            target.SetScale(value.x, value.y);
            break;
        case TweenProperty::Alpha:
            target.SetAlpha(value.x);
            break;
        case TweenProperty::Rotation:
            target.SetRotation(value.x);
            break;
        case TweenProperty::Value:
            if (auto* valued = dynamic_cast<TweenValueTarget*>(&target)) {
                valued->SetTweenValue(value.x);
            }
            break;
    }
}

}  // namespace platform::ui
