// The one random source of the game. Seeded from --seed (or the clock) at start-up; tests seed it.
#pragma once
#include <cstdint>
#include <random>

namespace eng {

namespace Random {
void Seed(uint64_t seed);
// Integer in [minInclusive, maxExclusive); answers minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1]
std::mt19937_64& Engine();
}  // namespace Random

}  // namespace eng
