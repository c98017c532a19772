// The one clock: scaled and real time, a fixed step, a target frame rate. The engine loop
// advances it once a frame; headless runs and tests step it by a fixed amount.
#pragma once
#include <cstdint>

namespace eng {

namespace Time {
float deltaTime();          // scaled seconds of this frame
float unscaledDeltaTime();  // real seconds of this frame
double time();              // scaled seconds since start
double realtimeSinceStartup();
double unscaledTime();      // same as realtimeSinceStartup, advanced once per frame
float timeScale();
void SetTimeScale(float scale);
constexpr float fixedDeltaTime = 0.02f;
uint64_t frameCount();
uint64_t fixedStepCount();

int targetFrameRate();  // -1: unlimited
void SetTargetFrameRate(int fps);

// Engine side: advance the clock by a real-time step (clamped to 0.1 s so a hitch or a
// debugger pause does not fast-forward the game). Returns the number of fixed steps due.
int Advance(double realSeconds);
void Reset();  // tests: back to zero, scale 1
}  // namespace Time

}  // namespace eng
