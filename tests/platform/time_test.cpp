/*
 * Feeds hand-picked frame lengths to the engine clock through Advance and reads back its scaled,
 * unscaled and accumulated values. The clock is static state, so the fixture resets it before and
 * after each test; otherwise a changed time scale would leak into the next one. The parameterised
 * suite adds up the fixed steps that Advance returns and compares them with the scaled time that
 * passed.
 */
#include "platform/time.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/case_names.h"

namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Time::Reset(); }
  void TearDown() override { eng::Time::Reset(); }
};

TEST_F(TimeTest, AdvanceMovesScaledAndRealTime) {
  eng::Time::SetTimeScale(0.5f);
  eng::Time::Advance(0.05);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.025f);
  EXPECT_DOUBLE_EQ(eng::Time::realtimeSinceStartup(), 0.05);
  EXPECT_DOUBLE_EQ(eng::Time::time(), 0.025);
  EXPECT_EQ(eng::Time::frameCount(), 1u);
}

TEST_F(TimeTest, AHitchIsClampedToATenthOfASecond) {
  eng::Time::Advance(3.0);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.1f);
  EXPECT_DOUBLE_EQ(eng::Time::time(), 0.1);
  // A negative frame counts as no time at all, so the delta reads 0, not -1.
  eng::Time::Advance(-1);
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.f);
}

struct FixedCase {
  const char* what;
  float scale;
  int frames;
  int expectedSteps;
};

void PrintTo(const FixedCase& c, std::ostream* out) { *out << c.what; }

class FixedStepTest : public TimeTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledTimeAt50PerSecond) {
  const auto& c = GetParam();
  eng::Time::SetTimeScale(c.scale);
  int steps = 0;
  // A fixed step is 0.02 s. One frame of 0.0167 s falls short and returns 0; the second brings the
  // total to 0.0333 s and returns 1, so the remainder must carry over between calls.
  for (int i = 0; i < c.frames; ++i) steps += eng::Time::Advance(1.0 / 60);
  EXPECT_EQ(steps, c.expectedSteps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedStepTest,
                         ::testing::Values(FixedCase{"one second", 1, 60, 50},
                                           FixedCase{"ten seconds", 1, 600, 500},
                                           FixedCase{"paused", 0, 60, 0},
                                           FixedCase{"double speed", 2, 60, 100},
                                           FixedCase{"one frame", 1, 1, 0}, FixedCase{"two frames", 1, 2, 1}),
                         test::CaseName());

TEST_F(TimeTest, TargetFrameRateAndResetDefaults) {
  EXPECT_EQ(eng::Time::targetFrameRate(), -1);
  eng::Time::SetTargetFrameRate(30);
  EXPECT_EQ(eng::Time::targetFrameRate(), 30);
  // Zero is not stored: it reads back as -1, the default.
  eng::Time::SetTargetFrameRate(0);
  EXPECT_EQ(eng::Time::targetFrameRate(), -1);
  eng::Time::SetTimeScale(-3);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
  eng::Time::Reset();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_EQ(eng::Time::frameCount(), 0u);
}

}  // namespace
