// End to end: the real game boots headless on a fresh data dir (a new player goes straight to
// level 1), plays it to a win by scripted touches, stores the statuses, and loses a level on
// time; screenshots of the key moments go to $PLIVANE_SCREENSHOTS (default /tmp/plivane-shots).
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game_config.h"
#include "core/loading_panel.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_fixture.h"
#include "platform/scene.h"
#include "support/game_driver.h"

namespace {

using namespace gptest;
using plv::LevelStatus;
using plv::StateGame;
using plv::UseProfile;

bool InScene(const char* name) { return eng::SceneManager::ActiveScene()->name() == name; }

bool Playing() {
  auto* gc = plv::GamePlayController::Instance();
  auto* panel = plv::LoadingPanel::Instance();
  return InScene("GameplayScene") && gc && gc->gameState == StateGame::Playing &&
         (!panel || !panel->IsBlockingInput());
}

struct Shots {
  Shots() {
    setenv("PLIVANE_SCREENSHOTS",
           std::getenv("PLIVANE_SCREENSHOTS") ? std::getenv("PLIVANE_SCREENSHOTS") : "/tmp/plivane-shots", 1);
  }
};

void OpenLevel(test::GameDriver& game, int id, bool preview) {
  auto* config = plv::GameConfig::Instance();
  ASSERT_TRUE(config);
  config->currentLevelData = CatalogueEntry(id);
  config->isPreviewLevel = preview;
  // A change still finishing (the bar's last second) would ignore this one.
  game.WaitUntil([] { return !plv::LoadingPanel::Instance()->IsChanging(); }, 600, "the panel is free");
  plv::LoadingPanel::Instance()->GotoScene("GameplayScene", nullptr);
  game.StepFrames(30);
}

TEST(GameplayEndToEnd, PlayLevelOneToAWinThenLoseOnTime) {
  Shots shots;
  test::GameDriverOptions options;
  options.width = 1080;
  options.height = 1920;
  test::GameDriver game(options);
  ASSERT_TRUE(game.Booted());
  ASSERT_TRUE(game.WaitUntil(Playing, 900, "level 1 plays"));
  EXPECT_EQ(plv::GameConfig::Instance()->currentLevelData->id, 1);
  game.StepFrames(40);
  game.SaveScreenshot("gameplay_01_level_start");

  // Level 1 starts its own hint: the hand glides from the piece to its place.
  auto* hud = plv::GamePlayController::Instance()->uiGameController.get();
  game.WaitUntil([&] { return hud->handTransform->gameObject()->activeSelf(); }, 240, "the hint hand");
  game.StepSeconds(1.2);
  game.SaveScreenshot("gameplay_02_hint_hand");

  bool heldShot = false, peelShot = false;
  int placed = PlayToTheEnd(game, [&](int n) {
    if (n == 1 && !peelShot) {
      // The flight is short from a good drop; half-way through the 1 s effect.
      game.StepSeconds(0.45);
      game.SaveScreenshot("gameplay_04_peel_midway");
      peelShot = true;
      // The first placement of level 1 brings the zoom tutorial.
      game.StepSeconds(1.0);
      game.SaveScreenshot("gameplay_07_zoom_tutorial");
    }
    if (n == 2) {
      // The second placement reaches the first star: flash, praise word and the star's flight.
      game.StepSeconds(1.15);
      game.SaveScreenshot("gameplay_08_praise_and_star");
    }
  });
  (void)heldShot;
  EXPECT_EQ(placed, 6);
  auto* gc = plv::GamePlayController::Instance();
  ASSERT_TRUE(game.WaitUntil([&] { return gc->won; }, 240, "the win"));
  game.StepSeconds(2.2);
  game.SaveScreenshot("gameplay_05_win_sequence");
  game.WaitUntil([&] { return hud->nextOnWinButton->gameObject()->activeSelf(); }, 240, "the next button");
  game.StepSeconds(0.5);
  game.SaveScreenshot("gameplay_09_next_button");
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), LevelStatus::Completed);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Unlock);

  // The win was saved at once: a relaunch keeps it.
  ASSERT_TRUE(game.Relaunch());
  game.WaitUntil([] { return InScene("HomeScene"); }, 900, "home after a relaunch");
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(1), LevelStatus::Completed);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Unlock);

  // Level 2, lost on time.
  OpenLevel(game, 2, false);
  ASSERT_TRUE(game.WaitUntil(Playing, 900, "level 2 plays"));
  gc = plv::GamePlayController::Instance();
  gc->timeRemain = 3;
  ASSERT_TRUE(game.WaitUntil([&] { return gc->gameState == StateGame::Lose; }, 400, "the time-out"));
  EXPECT_EQ(gc->timeRemain, 0);
  game.StepSeconds(1);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Unlock) << "a loss changes no status";
  EXPECT_FALSE(UseProfile::GetLogEndLevel(2));
  game.SaveScreenshot("gameplay_10_time_out");

  // A level that fails validation goes home through the loading panel, with a message.
  auto* config = plv::GameConfig::Instance();
  plv::LevelData broken = CatalogueEntry(3);
  broken.totalSticker += 1;
  game.WaitUntil([] { return !plv::LoadingPanel::Instance()->IsChanging(); }, 600, "the panel is free");
  config->currentLevelData = broken;
  plv::LoadingPanel::Instance()->GotoScene("GameplayScene", nullptr);
  ASSERT_TRUE(
      game.WaitUntil([] { return InScene("HomeScene") && !plv::LoadingPanel::Instance()->IsChanging(); },
                     1200, "back home"));
  EXPECT_TRUE(game.Find("ScreenMessage"));
  game.StepSeconds(0.5);
  game.SaveScreenshot("gameplay_11_level_refused");
}

TEST(GameplayEndToEnd, HeldPieceAndPreviewScreenshots) {
  Shots shots;
  test::GameDriverOptions options;
  options.width = 1080;
  options.height = 1920;
  test::GameDriver game(options);
  ASSERT_TRUE(game.Booted());
  ASSERT_TRUE(game.WaitUntil(Playing, 900, "level 1 plays"));
  auto* strip = plv::HScrollController::Current();
  ASSERT_TRUE(strip);
  plv::Piece* piece = nullptr;
  for (auto& p : strip->currentPieces)
    if (p->objectTarget->gameObject()->activeInHierarchy() && p->id != 0) piece = p.get();
  ASSERT_TRUE(piece);
  eng::Vec3 target = piece->objectTarget->transform()->position();
  DragPieceTo(game, piece, {target.x + 0.3f, target.y + 1.0f, 0}, 0,
              [&] { game.SaveScreenshot("gameplay_03_piece_held"); });
  game.StepSeconds(2);
  // 15 s of play without a placement: the idle prompt points at the hint button.
  game.StepSeconds(16);
  EXPECT_TRUE(plv::GamePlayController::Instance()->tutHintController->hintObject->activeSelf());
  game.SaveScreenshot("gameplay_12_idle_prompt");

  // The finished picture of a level as the preview shows it.
  OpenLevel(game, 4, true);
  game.WaitUntil(
      [] {
        return InScene("GameplayScene") && plv::GamePlayController::Instance() &&
               plv::GamePlayController::Instance()->currentLevel;
      },
      900, "the preview");
  game.StepSeconds(6);
  EXPECT_EQ(plv::GamePlayController::Instance()->gameState, StateGame::Loading);
  game.SaveScreenshot("gameplay_06_preview");
}

}  // namespace
