// Ten levels played in one process through the real game: each is won by placing its pieces,
// its win pop-up's next button opens the one after it, and a relaunch lands on the home screen
// with all ten remembered. scripts/leak-check runs this under LeakSanitizer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/game_config.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_controller.h"
#include "platform/log.h"
#include "robust/play_driver.h"
#include "screens/home.h"
#include "support/game_driver.h"

namespace {

using plv::LevelStatus;
using plv::UseProfile;

int ShownLevel() {
  auto* config = plv::GameConfig::Instance();
  return config && config->currentLevelData ? config->currentLevelData->showId : 0;
}

bool Playing(int level) {
  auto* gc = plv::GamePlayController::Instance();
  return robust::PlayDriver::SceneName() == "GameplayScene" && gc &&
         gc->gameState == plv::StateGame::Playing && ShownLevel() == level &&
         robust::PlayDriver::NextPiece() != nullptr;
}

TEST(TenLevels, WonInARowEachOpensTheNextAndAllAreRememberedAfterARelaunch) {
  int levels = 10;
  if (const char* env = std::getenv("PLIVANE_TEN_LEVELS"); env && std::atoi(env) > 0) levels = std::atoi(env);
  eng::Log::SetEnabled(false);  // ten levels of log lines tell nothing here
  test::GameDriver game;
  ASSERT_TRUE(game.Booted());
  robust::PlayDriver play(game);
  for (int level = 1; level <= levels; ++level) {
    ASSERT_TRUE(play.WaitFor([level] { return Playing(level); }, 60 * 30))
        << "level " << level << " does not start";
    ASSERT_TRUE(play.WinLevel()) << "level " << level << " was not won";
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(level), LevelStatus::Completed) << level;
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(level + 1), LevelStatus::Unlock) << level + 1;
    ASSERT_TRUE(play.NextAfterWin()) << "no next button after the win of level " << level;
  }
  ASSERT_TRUE(play.WaitFor([&] { return Playing(levels + 1); }, 60 * 30));

  ASSERT_TRUE(game.Relaunch());
  ASSERT_TRUE(play.WaitFor([] { return robust::PlayDriver::SceneName() == "HomeScene"; }, 60 * 20));
  game.StepSeconds(1);
  for (int level = 1; level <= levels; ++level)
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(level), LevelStatus::Completed) << level;
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(levels + 1), LevelStatus::Unlock);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(levels + 2), LevelStatus::Lock);
  // The list's first cell shows level 1 as completed.
  bool sawFirst = false;
  for (auto* cell : eng::FindObjectsOfType<plv::LevelButtonCellView>())
    if (cell->levelData && cell->levelData->showId == 1) {
      sawFirst = true;
      EXPECT_EQ(cell->levelStatus, LevelStatus::Completed);
    }
  EXPECT_TRUE(sawFirst);
  eng::Log::SetEnabled(true);
}

}  // namespace
