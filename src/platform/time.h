// The one clock: scaled and real time, a fixed step, a target frame rate. The engine loop
// advances it once a frame; headless runs and tests step it by a fixed amount.
#pragma once
#include <cstdint>

namespace eng {

namespace Time {
float deltaTime();          // scaled seconds of this frame
float unscaledDeltaTime();  // real seconds of this frame (0 while the game is held)
double time();              // scaled seconds since start
// Real time goes on while the game is held (a full-screen advertisement covers it, see
// Engine::HoldGame); the game's own clocks, scaled and unscaled, stand still meanwhile.
double realtimeSinceStartup();
float realDeltaTime();  // real seconds of this frame, held or not
double unscaledTime();  // the game's real-time clock: realtimeSinceStartup less held time
float timeScale();
void SetTimeScale(float scale);
constexpr float fixedDeltaTime = 0.02f;
uint64_t frameCount();
uint64_t fixedStepCount();

int targetFrameRate();  // -1: unlimited
void SetTargetFrameRate(int fps);

// Engine side: advance the clock by a real-time step (clamped to 0.1 s so a hitch or a
// debugger pause does not fast-forward the game). A held frame moves real time only.
// Returns the number of fixed steps due.
int Advance(double realSeconds, bool held = false);
void Reset();  // tests: back to zero, scale 1
}  // namespace Time

}  // namespace eng
