// The standard ease family (Robert Penner's equations), as every tweening library ships them.
// Endpoints are exact so a finished tween lands on its end value with no float residue.
#include <cmath>

#include "platform/tween.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of one steepness. n1 is d1 squared, so the first reaches 1 at t = 1 / d1; the
// later ones start and end at 1 and dip to 0.75, 0.9375 and 0.984375. At t = 0.5 the second gives
// 7.5625 * 0.002066 + 0.75, about 0.7656.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// Elastic with amplitude 1: the phase shift is period / 4.
float InElastic(float t, float period) {
  float s = period / 4;
  // The quarter-period shift puts the sine at -1 when t = 1, so the curve ends at exactly the peak
  // of its growing swing.
  return -std::pow(2.f, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / period);
}
float OutElastic(float t, float period) {
  float s = period / 4;
  return std::pow(2.f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
  // Unset takes the global default; when that is Unset too, OutQuad is used.
  if (ease == Ease::Unset) ease = Tweens::DefaultEase();
  if (ease == Ease::Unset) ease = Ease::OutQuad;
  if (!(t > 0)) return 0;  // also catches NaN
  // Several formulas miss their ends: OutExpo would give 1 - 1/1024 here, and InExpo would give
  // 1/1024 at t = 0.
  if (t >= 1) return 1;
  // Only the three Back eases use the overshoot.
  const float s = overshoot;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out forms join two half-height curves at 0.5: t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
    case Ease::InElastic: return InElastic(t, 0.3f);
    case Ease::OutElastic: return OutElastic(t, 0.3f);
    case Ease::InOutElastic: {
      // Penner's in-out form stretches the period by 1.5 (0.45) and runs each half at double speed.
      constexpr float p = 0.45f, shift = p / 4;
      // u runs from -1 to 1. At u = 0 the wave is -1, so both branches give 0.5 and the halves
      // meet.
      float u = 2 * t - 1;
      float wave = std::sin((u - shift) * 2 * kPi / p);
      return u < 0 ? -0.5f * std::pow(2.f, 10 * u) * wave : 0.5f * std::pow(2.f, -10 * u) * wave + 1;
    }
    // Goes below 0 early on: with s = 1, t = 0.25 gives 0.03125 - 0.0625 = -0.03125.
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so a larger s makes up for it: with s near 1.7 the dip
      // stays about 0.1, as in InBack.
      float s2 = s * 1.525f;
      if (t < 0.5f) return (std::pow(2 * t, 2.f) * ((s2 + 1) * 2 * t - s2)) / 2;
      float u = 2 * t - 2;
      return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs OutBounce at double speed, the first one mirrored: t = 0.25 gives (1 -
    // 0.7656) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum, which then acts as Linear.
  return t;
}

}  // namespace eng
