// The end-to-end driver itself: the real game boots headless on a fresh data dir, runs, and
// boots again on the same dir.
#include "support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace {

TEST(GameDriver, BootsTheGameHeadlessOnATemporaryDataDir) {
  std::string dir;
  {
    test::GameDriver game;
    ASSERT_TRUE(game.Booted());
    dir = game.DataDir();
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(eng::Engine::IsHeadless());
    game.StepFrames(60);
    EXPECT_NEAR(eng::Time::time(), 1.0, 1e-6) << "headless frames are 1/60 s";
    EXPECT_FALSE(eng::SceneManager::ActiveScene()->name().empty()) << "the first scene is loaded";
    EXPECT_TRUE(game.Relaunch());
    EXPECT_EQ(eng::Time::frameCount(), 0u);
    game.StepFrames(2);
  }
  EXPECT_FALSE(std::filesystem::exists(dir)) << "the temporary data dir is removed";
}

}  // namespace
