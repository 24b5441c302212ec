/*
 * Computes one eased value per call from the arguments alone; nothing is stored, so calls can come
 * in any order. Many of the InOut curves rescale time to run from 0 to 2 and join two half-size
 * pieces at 1. The Strong functions forward to Quint, BounceIn and BounceInOut are built on
 * BounceOut, and the elastic curves share the constants worked out by ShapeOf. Time is not clamped
 * and d is not tested, so callers must pass a non-zero d, and a t outside 0 to d simply continues
 * the formula.
 */
#include "core/ZvEase.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

float Pow2(float exponent) {
    return static_cast<float>(std::pow(2.0, double{exponent}));
}
float Sin(float x) {
    return static_cast<float>(std::sin(double{x}));
}
float Cos(float x) {
    return static_cast<float>(std::cos(double{x}));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(double{x}));
}

// Period and phase shift are in the time unit of t and d. The amplitude carries the sign of c when
// it falls back to c.
struct ElasticShape {
    float m_A;  // amplitude
    float m_P;  // period
    float m_Q;  // phase shift
};

// The amplitude, period and phase shift of an elastic curve with its defaults applied.
ElasticShape ShapeOf(float c, float d, float a, float p, float defaultPeriod) {
    if (p == 0.0f) {
        p = d * defaultPeriod;
    }
    // An amplitude smaller than |c| would push c / a outside -1 to 1, where asin gives NaN. Using
    // c itself makes the ratio 1, whose arcsine is a quarter turn, hence p / 4.
    if (a == 0.0f || a < std::fabs(c)) {
        return {c, p, p / 4.0f};
    }
    // The shift satisfies a * sin(q * 2 pi / p) = c, which lets the wave meet the curve's resting
    // value. With c = 1, a = 2 and p = 0.6, asin(0.5) is a twelfth of a turn, so q = 0.05.
    return {a, p,
            static_cast<float>(double{p} / double{ZvEase::PI2} * std::asin(double{c} / double{a}))};
}

}  // namespace

float ZvEase::LinearNone(float t, float b, float c, float d) {
    return c * (t / d) + b;
}
float ZvEase::LinearIn(float t, float b, float c, float d) {
    return LinearNone(t, b, c, d);
}
float ZvEase::LinearOut(float t, float b, float c, float d) {
    return LinearNone(t, b, c, d);
}
float ZvEase::LinearInOut(float t, float b, float c, float d) {
    return LinearNone(t, b, c, d);
}

float ZvEase::QuadIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u + b;
}
float ZvEase::QuadOut(float t, float b, float c, float d) {
    float u = t / d;
    // The product u * (u - 2) runs from 0 to -1, so -c turns it into a rise; u = 0.5 gives 0.75 c.
    return -c * u * (u - 2.0f) + b;
}
float ZvEase::QuadInOut(float t, float b, float c, float d) {
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return c / 2.0f * v * v + b;
    }
    // At v = 1 the bracket is -1 and yields c / 2, where the first half stops; at v = 2 it is -2
    // and yields c.
    return -c / 2.0f * ((v - 1.0f) * (v - 3.0f) - 1.0f) + b;
}

float ZvEase::CubicIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * u + b;
}
float ZvEase::CubicOut(float t, float b, float c, float d) {
    // w runs from -1 to 0, so the cube climbs from -1 to 0 and adding 1 gives the rise from 0 to
    // 1.
    float w = t / d - 1.0f;
    return c * (w * w * w + 1.0f) + b;
}
float ZvEase::CubicInOut(float t, float b, float c, float d) {
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return c / 2.0f * v * v * v + b;
    }
    float w = v - 2.0f;
    return c / 2.0f * (w * w * w + 2.0f) + b;
}

float ZvEase::QuartIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * u * u + b;
}
float ZvEase::QuartOut(float t, float b, float c, float d) {
    float w = t / d - 1.0f;
    // An even power loses the sign of w and falls from 1 to 0, so the sign of c is flipped here,
    // unlike in the cubic and quintic forms.
    return -c * (w * w * w * w - 1.0f) + b;
}
float ZvEase::QuartInOut(float t, float b, float c, float d) {
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return c / 2.0f * v * v * v * v + b;
    }
    float w = v - 2.0f;
    // At w = -1 the bracket is -1, giving c / 2 and joining the first half; at w = 0 it is -2,
    // giving c.
    return -c / 2.0f * (w * w * w * w - 2.0f) + b;
}

float ZvEase::QuintIn(float t, float b, float c, float d) {
    float u = t / d;
    return c * u * u * u * u * u + b;
}
float ZvEase::QuintOut(float t, float b, float c, float d) {
    float w = t / d - 1.0f;
    return c * (w * w * w * w * w + 1.0f) + b;
}
float ZvEase::QuintInOut(float t, float b, float c, float d) {
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return c / 2.0f * v * v * v * v * v + b;
    }
    float w = v - 2.0f;
    // The odd power keeps the sign of w, so the bracket goes from 1 at the joint to 2 at the end.
    return c / 2.0f * (w * w * w * w * w + 2.0f) + b;
}

float ZvEase::StrongIn(float t, float b, float c, float d) {
    return QuintIn(t, b, c, d);
}
float ZvEase::StrongOut(float t, float b, float c, float d) {
    return QuintOut(t, b, c, d);
}
float ZvEase::StrongInOut(float t, float b, float c, float d) {
    return QuintInOut(t, b, c, d);
}

float ZvEase::SineIn(float t, float b, float c, float d) {
    return -c * Cos(t / d * HALF_PI) + c + b;
}
float ZvEase::SineOut(float t, float b, float c, float d) {
    return c * Sin(t / d * HALF_PI) + b;
}
float ZvEase::SineInOut(float t, float b, float c, float d) {
    // The cosine goes from 1 to -1 over the duration, so the factor (cosine - 1) / -2 rises from 0
    // to 1 without a branch at the middle.
    float cosine = static_cast<float>(std::cos(std::numbers::pi * double{t} / double{d}));
    return -c / 2.0f * (cosine - 1.0f) + b;
}

float ZvEase::ExpoIn(float t, float b, float c, float d) {
    // The power is 1/1024 at t = 0 and the 0.001 c taken off below does not cancel it exactly, so
    // the start needs its own case to return b.
    if (t == 0.0f) {
        return b;
    }
    return c * Pow2(10.0f * (t / d - 1.0f)) + b - 0.001f * c;
}
float ZvEase::ExpoOut(float t, float b, float c, float d) {
    // The formula stops at c * (1 - 1/1024) when t = d; this case supplies the exact end value.
    if (t == d) {
        return b + c;
    }
    return c * (1.0f - Pow2(-10.0f * (t / d))) + b;
}
float ZvEase::ExpoInOut(float t, float b, float c, float d) {
    if (t == 0.0f) {
        return b;
    }
    if (t == d) {
        return b + c;
    }
    // Without the two cases above, the halves would miss b and b + c by c / 2048. They meet at v =
    // 1, where both powers are 1 and both branches give c / 2.
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return c / 2.0f * Pow2(10.0f * (v - 1.0f)) + b;
    }
    return c / 2.0f * (2.0f - Pow2(-10.0f * (v - 1.0f))) + b;
}

float ZvEase::CircIn(float t, float b, float c, float d) {
    float u = t / d;
    // Follows a quarter circle: u = 0.6 gives a root of 0.8 and so 0.2 c. A t beyond d makes the
    // radicand negative and the result NaN.
    return -c * (Sqrt(1.0f - u * u) - 1.0f) + b;
}
float ZvEase::CircOut(float t, float b, float c, float d) {
    float w = t / d - 1.0f;
    return c * Sqrt(1.0f - w * w) + b;
}
float ZvEase::CircInOut(float t, float b, float c, float d) {
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return -c / 2.0f * (Sqrt(1.0f - v * v) - 1.0f) + b;
    }
    float w = v - 2.0f;
    return c / 2.0f * (Sqrt(1.0f - w * w) + 1.0f) + b;
}

float ZvEase::BackIn(float t, float b, float c, float d, float s) {
    float u = t / d;
    // The bracket is negative while u < s / (s + 1), which pulls the value back behind b first.
    // With s = 1.7, u = 0.5 gives -0.0875 c; s = 0 leaves a plain cubic.
    return c * u * u * ((s + 1.0f) * u - s) + b;
}
float ZvEase::BackOut(float t, float b, float c, float d, float s) {
    float w = t / d - 1.0f;
    return c * (w * w * ((s + 1.0f) * w + s) + 1.0f) + b;
}
float ZvEase::BackInOut(float t, float b, float c, float d, float s) {
    // The halves are scaled by c / 2, which would also halve the overshoot; the larger s makes up
    // for it. With s = 1.7, both BackIn and this curve dip about 0.1 c below b.
    float s2 = s * 1.525f;
    float v = t / (d / 2.0f);
    if (v < 1.0f) {
        return c / 2.0f * (v * v * ((s2 + 1.0f) * v - s2)) + b;
    }
    float w = v - 2.0f;
    return c / 2.0f * (w * w * ((s2 + 1.0f) * w + s2) + 2.0f) + b;
}

float ZvEase::BounceIn(float t, float b, float c, float d) {
    // BounceOut run backwards in time and subtracted from c. The inner start value is 0 so that b
    // is added once.
    return c - BounceOut(d - t, 0.0f, c, d) + b;
}
float ZvEase::BounceOut(float t, float b, float c, float d) {
    float u = t / d;
    // 7.5625 is 2.75 squared, so the first parabola reaches c exactly at u = 1 / 2.75, where the
    // first rebound begins.
    if (u < 1.0f / 2.75f) {
        return c * (7.5625f * u * u) + b;
    }
    if (u < 2.0f / 2.75f) {
        // w is measured from the middle of this rebound. At its edges w is 0.5 / 2.75 either way,
        // giving 0.25 + 0.75 = 1, so neighbouring arcs meet at c; in the middle the value drops to
        // 0.75 c.
        float w = u - 1.5f / 2.75f;
        return c * (7.5625f * w * w + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        float w = u - 2.25f / 2.75f;
        return c * (7.5625f * w * w + 0.9375f) + b;
    }
    float w = u - 2.625f / 2.75f;
    return c * (7.5625f * w * w + 0.984375f) + b;
}
float ZvEase::BounceInOut(float t, float b, float c, float d) {
    if (t < d / 2.0f) {
        // Runs at double speed from a start value of 0, because halving the result would otherwise
        // halve b too.
        return BounceIn(t * 2.0f, 0.0f, c, d) / 2.0f + b;
    }
    return BounceOut(t * 2.0f - d, 0.0f, c, d) / 2.0f + c / 2.0f + b;
}

float ZvEase::ElasticIn(float t, float b, float c, float d, float a, float p) {
    if (t == 0.0f) {
        return b;
    }
    float u = t / d;
    if (u == 1.0f) {
        return b + c;
    }
    // The shape is needed only past the end cases, which also cover the start, where the wave
    // would still have 1/1024 of its amplitude.
    ElasticShape e = ShapeOf(c, d, a, p, 0.3f);
    float w = u - 1.0f;
    return b - e.m_A * Pow2(10.0f * w) * Sin((w * d - e.m_Q) * PI2 / e.m_P);
}
float ZvEase::ElasticOut(float t, float b, float c, float d, float a, float p) {
    if (t == 0.0f) {
        return b;
    }
    float u = t / d;
    if (u == 1.0f) {
        return b + c;
    }
    ElasticShape e = ShapeOf(c, d, a, p, 0.3f);
    // At u = 0 the sine is -c / a, which cancels the added c and starts the curve at b; the power
    // then fades the wave out around b + c.
    return e.m_A * Pow2(-10.0f * u) * Sin((u * d - e.m_Q) * PI2 / e.m_P) + c + b;
}
float ZvEase::ElasticInOut(float t, float b, float c, float d, float a, float p) {
    if (t == 0.0f) {
        return b;
    }
    float v = t / (d / 2.0f);
    if (v == 2.0f) {
        return b + c;
    }
    ElasticShape e = ShapeOf(c, d, a, p, 0.45f);
    float w = v - 1.0f;
    // Both halves use the same wave. At v = 1 it equals -c / a, so either branch gives b + c / 2
    // and the curve has no jump.
    float wave = Sin((w * d - e.m_Q) * PI2 / e.m_P);
    if (v < 1.0f) {
        return b - e.m_A / 2.0f * Pow2(10.0f * w) * wave;
    }
    return e.m_A / 2.0f * Pow2(-10.0f * w) * wave + c + b;
}

}  // namespace game
