// Inputs and situations the fuzz harnesses (fuzz/) found faults with, each kept as the smallest
// case that showed the fault. Most only fail loudly in the sanitizer build (scripts/test-sanitize),
// where a bad read stops the process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine.h"
#include "platform/store.h"

namespace {

// A process that leaves the engine running when it exits (a tool, a harness, a crash path that
// calls exit) tears the renderer down from a static destructor; that must not touch other
// statics already gone.
TEST(FuzzRegressions, EngineLeftRunningAtExitTearsDownCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        eng::Store::Install(eng::CreateMemoryStore());
        eng::EngineOptions options;
        options.headless = true;
        eng::Engine::Init(options);
        eng::Engine::Step(1.0 / 60.0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
