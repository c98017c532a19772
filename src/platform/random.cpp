#include "platform/random.h"

namespace eng::Random {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator;  // default-seeded until start-up or a test seeds it
  return generator;
}
}  // namespace

void Seed(uint64_t seed) { Generator().seed(seed); }

std::mt19937_64& Engine() { return Generator(); }

// The arithmetic is our own rather than std::uniform_*_distribution, whose algorithms differ
// between standard libraries: one seed must play the same level on every platform.
int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // 64 random bits over a span below 2^32: the modulo bias is under 2^-32.
  return static_cast<int>(minInclusive + static_cast<int64_t>(Generator()() % span));
}

float Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
  constexpr uint64_t kMax = (uint64_t{1} << 24) - 1;
  return static_cast<float>(Generator()() >> 40) / static_cast<float>(kMax);
}

float Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  const float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding must not step past the bounds the caller gave.
  const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
  const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace eng::Random
