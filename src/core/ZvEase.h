#pragma once

namespace game {

// Easing curves in Robert Penner's form: elapsed time t, start value b, total change c and
// duration d give the eased value, b at t = 0 and b + c at t = d. Powers, roots and trigonometric
// functions are evaluated in double and narrowed to float; the rest is float arithmetic.
class ZvEase {
public:
    static constexpr float HALF_PI = 1.57079632679489661923f;
    static constexpr float PI2 = 6.28318530717958647692f;

    static float LinearNone(float t, float b, float c, float d);
    static float LinearIn(float t, float b, float c, float d);
    static float LinearOut(float t, float b, float c, float d);
    static float LinearInOut(float t, float b, float c, float d);

    static float QuadIn(float t, float b, float c, float d);
    static float QuadOut(float t, float b, float c, float d);
    static float QuadInOut(float t, float b, float c, float d);

    static float CubicIn(float t, float b, float c, float d);
    static float CubicOut(float t, float b, float c, float d);
    static float CubicInOut(float t, float b, float c, float d);

    static float QuartIn(float t, float b, float c, float d);
    static float QuartOut(float t, float b, float c, float d);
    static float QuartInOut(float t, float b, float c, float d);

    static float QuintIn(float t, float b, float c, float d);
    static float QuintOut(float t, float b, float c, float d);
    static float QuintInOut(float t, float b, float c, float d);

    // The same curves as Quint.
    static float StrongIn(float t, float b, float c, float d);
    static float StrongOut(float t, float b, float c, float d);
    static float StrongInOut(float t, float b, float c, float d);

    static float SineIn(float t, float b, float c, float d);
    static float SineOut(float t, float b, float c, float d);
    static float SineInOut(float t, float b, float c, float d);

    // ExpoIn ends at b + 0.999 c, not b + c.
    static float ExpoIn(float t, float b, float c, float d);
    static float ExpoOut(float t, float b, float c, float d);
    static float ExpoInOut(float t, float b, float c, float d);

    static float CircIn(float t, float b, float c, float d);
    static float CircOut(float t, float b, float c, float d);
    static float CircInOut(float t, float b, float c, float d);

    // s: the overshoot.
    static float BackIn(float t, float b, float c, float d, float s);
    static float BackOut(float t, float b, float c, float d, float s);
    static float BackInOut(float t, float b, float c, float d, float s);

    static float BounceIn(float t, float b, float c, float d);
    static float BounceOut(float t, float b, float c, float d);
    static float BounceInOut(float t, float b, float c, float d);

    // a: the amplitude, p: the period; 0 picks the defaults (amplitude c, period 0.3 d, or
    // 0.45 d for InOut).
    static float ElasticIn(float t, float b, float c, float d, float a, float p);
    static float ElasticOut(float t, float b, float c, float d, float a, float p);
    static float ElasticInOut(float t, float b, float c, float d, float a, float p);
};

}  // namespace game
