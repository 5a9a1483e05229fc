/*
 * Stateless curves that turn even progress t, from 0 to 1, into shaped progress that starts at
 * about 0 and ends at about 1. Back and elastic curves leave that range on the way, so callers
 * must not rely on it.
 */
#include "engine/Easing.h"

#include <cmath>

namespace lb {
namespace easing {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float linear(float t) { return t; }
float sineIn(float t) { return 1.0f - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }
float quadIn(float t) { return t * t; }
float quadOut(float t) { return t * (2 - t); }

// Dips below zero first: at t = 0.5 it gives 0.25 * (1.35079 - 1.70158), about -0.088.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
float backInOut(float t) {
    // Each half is drawn at half height, so the overshoot is raised, to about 2.595, to make up
    // for some of that.
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

// Four arcs of one parabola that meet at 1: the first reaches 1 at t = 1 / 2.75, and the later
// ones dip to 0.75, 0.9375 and 0.984375 before rising to 1 again.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of shift makes the wave end on its peak: at t = 1 the sine is that of -pi /
    // 2, so the result is 1. The period must not be zero.
    float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}
float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    t *= 2;
    float s = period / 4;
    t -= 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) * 0.5f + 1;
}
// At t just above 0 the power is about 0.00098, so taking off 0.001 avoids a visible jump from 0;
// the price is an end value of 0.999.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f; }
float exponentialOut(float t) { return t >= 1 ? 1 : -std::pow(2.0f, -10 * t) + 1; }

}  // namespace easing
}  // namespace lb
