// STUB: filled in shortly.
#include "platform/time.h"

namespace eng::Time {
float deltaTime() { return 0; }
float unscaledDeltaTime() { return 0; }
double time() { return 0; }
double realtimeSinceStartup() { return 0; }
double unscaledTime() { return 0; }
float timeScale() { return 1; }
void SetTimeScale(float) {}
uint64_t frameCount() { return 0; }
uint64_t fixedStepCount() { return 0; }
int targetFrameRate() { return -1; }
void SetTargetFrameRate(int) {}
int Advance(double) { return 0; }
void Reset() {}
}  // namespace eng::Time
