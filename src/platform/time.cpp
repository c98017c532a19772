// The one clock. Everything reads it; only the engine loop (and tests through Reset) moves it.
#include "platform/time.h"

#include <algorithm>
#include <cmath>

#include "platform/time_internal.h"

namespace eng::Time {

namespace {
constexpr double kMaxStep = 0.1;
struct Clock {
  float delta = 0;
  float unscaledDelta = 0;
  double scaled = 0;
  double unscaled = 0;  // real time the game was running
  double real = 0;
  float realDelta = 0;
  float scale = 1;
  uint64_t frames = 0;
  uint64_t fixedSteps = 0;
  double fixedAccumulator = 0;
  int targetFps = -1;
};
Clock g_clock;
}  // namespace

float deltaTime() { return g_clock.delta; }
float unscaledDeltaTime() { return g_clock.unscaledDelta; }
double time() { return g_clock.scaled; }
double realtimeSinceStartup() { return g_clock.real; }
float realDeltaTime() { return g_clock.realDelta; }
double unscaledTime() { return g_clock.unscaled; }
float timeScale() { return g_clock.scale; }
void SetTimeScale(float scale) { g_clock.scale = std::isfinite(scale) ? std::max(0.f, scale) : 1.f; }
uint64_t frameCount() { return g_clock.frames; }
uint64_t fixedStepCount() { return g_clock.fixedSteps; }
int targetFrameRate() { return g_clock.targetFps; }
void SetTargetFrameRate(int fps) { g_clock.targetFps = fps > 0 ? fps : -1; }

int Advance(double realSeconds, bool held) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  double realStep = std::min(realSeconds, kMaxStep);
  g_clock.realDelta = static_cast<float>(realStep);
  g_clock.real += realStep;
  double step = held ? 0.0 : realStep;
  double scaledStep = step * g_clock.scale;
  g_clock.unscaledDelta = static_cast<float>(step);
  g_clock.delta = static_cast<float>(scaledStep);
  g_clock.unscaled += step;
  g_clock.scaled += scaledStep;
  ++g_clock.frames;
  // Fixed steps follow scaled time (none while paused by a time scale of 0). The small slack
  // keeps 0.02 s worth of 1/60 frames from losing a step to rounding.
  g_clock.fixedAccumulator += scaledStep;
  int due = static_cast<int>(std::floor((g_clock.fixedAccumulator + 1e-9) / fixedDeltaTime));
  due = std::max(due, 0);
  g_clock.fixedAccumulator -= due * static_cast<double>(fixedDeltaTime);
  if (g_clock.fixedAccumulator < 0) g_clock.fixedAccumulator = 0;
  return due;
}

void Reset() { g_clock = Clock{}; }

namespace detail {
void CountFixedStep() { ++g_clock.fixedSteps; }
}  // namespace detail

}  // namespace eng::Time
