/*
 * Advances a damped spring by one time step and parses hex colours, with no state kept between
 * calls: the spring's speed lives in the caller's `velocity`.
 */
#include "platform/math.h"

#include <cstring>

namespace eng {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step has passed the target, or when it lands exactly on it from above.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

bool Color::FromHex(const char* text, Color& out) {
  if (text == nullptr || text[0] != '#') return false;
  const size_t digits = std::strlen(text + 1);
  if (digits != 6 && digits != 8) return false;
  // Alpha starts at 1 for the six-digit form: "#FF8000" gives 1, 128 / 255 (about 0.502), 0 and 1.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < digits / 2; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]);
    const int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace eng
