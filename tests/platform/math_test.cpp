#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eng::Mathf::SmoothDamp;

// The spring the scroll views settle with: it gets there, never passes the target, stops at
// rest there, and a frame of no time changes nothing (an earlier copy divided by it).
TEST(SmoothDamp, SettlesOnTheTargetWithoutPassingIt) {
  struct Case {
    const char* what;
    float from, to;
  };
  for (const Case& c : {Case{"upwards", 0, 100}, Case{"downwards", 50, -20}}) {
    SCOPED_TRACE(c.what);
    float value = c.from, velocity = 0;
    bool passed = false;
    for (int frame = 0; frame < 120; ++frame) {
      value = SmoothDamp(value, c.to, velocity, 0.1f, 1.f / 60);
      if ((c.to - c.from) * (value - c.to) > 0) passed = true;
    }
    EXPECT_FALSE(passed);
    EXPECT_NEAR(value, c.to, 1e-3f);
    EXPECT_NEAR(velocity, 0, 1e-2f);
  }
  float velocity = 3;
  EXPECT_EQ(SmoothDamp(10, 20, velocity, 0.1f, 0), 10);
  EXPECT_FALSE(std::isnan(velocity));
}

TEST(BoundingRect, CoversTurnedCorners) {
  eng::Vec2 diamond[4] = {{0, -2}, {3, 0}, {0, 2}, {-3, 0}};
  EXPECT_EQ(eng::BoundingRect(diamond), (eng::Rect{-3, -2, 6, 4}));
  eng::Vec3 one[1] = {{5, 6, 7}};
  EXPECT_EQ(eng::BoundingRect(one), (eng::Rect{5, 6, 0, 0}));
}

}  // namespace
