#pragma once

namespace lb {
namespace easing {

// Easing curves: progress 0..1 in, eased progress out (may leave 0..1 for back and elastic).
float linear(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float quadIn(float t);
float quadOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float exponentialIn(float t);
float exponentialOut(float t);

}  // namespace easing
}  // namespace lb
