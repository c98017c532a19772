#include "platform/port.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Hello() { return "stand-in"; }
};
struct Real : Greeter {
  std::string Hello() override { return "real"; }
};

// The rule every port follows: the stand-in until set, the setter answers what it replaced,
// and nullptr brings the stand-in back.
TEST(Port, StandInUntilSetThenTheRealOneThenTheStandInAgain) {
  eng::Port<Greeter> port;
  EXPECT_EQ(port.Get().Hello(), "stand-in");

  auto real = std::make_shared<Real>();
  std::shared_ptr<Greeter> replaced = port.Set(real);
  EXPECT_NE(replaced, real);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->Hello(), "stand-in");
  EXPECT_EQ(port.Get().Hello(), "real");
  EXPECT_EQ(port.Share(), real);

  EXPECT_EQ(port.Set(nullptr), real);
  EXPECT_EQ(port.Get().Hello(), "stand-in");
}

// A handle taken for a call keeps the implementation alive when a callback replaces it.
TEST(Port, ShareOutlivesAReplacement) {
  eng::Port<Greeter> port;
  port.Set(std::make_shared<Real>());
  auto held = port.Share();
  port.Set(nullptr);
  EXPECT_EQ(held->Hello(), "real");
}

}  // namespace
