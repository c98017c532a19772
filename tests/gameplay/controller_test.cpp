// On a stepped clock: set-up, the count-down, pause, time-out, continue, the win with
// its stored statuses, replays, and the decided win/loss race.
#include <gtest/gtest.h>

#include "core/use_profile.h"
#include "gameplay/gameplay_fixture.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/template.h"
#include "support/overlay_assets.h"

namespace {

using namespace gptest;
using plv::LevelStatus;
using plv::StateGame;
using plv::UseProfile;

// Places every piece still in the strip at once (the debug placement), one a frame.
void PlaceAll(GameplayWorld& w) {
  while (w.strip() && w.strip()->GetOnePieceNotDone()) {
    w.strip()->CompleteOnePiece();
    w.StepFrames(1);
  }
}

TEST(GameplayController, SetUpCountsDownOncePerSecond) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  ASSERT_TRUE(w.gc());
  int playTime = w.config->currentLevelData->playTime;
  EXPECT_EQ(w.gc()->timeRemain, playTime);
  EXPECT_EQ(w.bridges.analytics->starts, (std::vector<int>{2}));
  EXPECT_TRUE(UseProfile::GetLogStartLevel(2));
  w.StepSeconds(1.0);
  EXPECT_EQ(w.gc()->timeRemain, playTime - 1);
  w.StepSeconds(10.0);
  EXPECT_EQ(w.gc()->timeRemain, playTime - 11);
  // A restart of the count-down cancels the running one: never two ticks a second.
  w.gc()->ContinueGame();
  w.gc()->ContinueGame();
  int after = w.gc()->timeRemain;
  EXPECT_EQ(after, playTime - 11 + 120);
  w.StepSeconds(3.0);
  EXPECT_EQ(w.gc()->timeRemain, after - 3);
}

TEST(GameplayController, PauseHoldsTheClockAndThePrompt) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  w.StepSeconds(2);
  int before = w.gc()->timeRemain;
  w.gc()->PauseForPopUp();
  EXPECT_EQ(w.gc()->gameState, StateGame::Pause);
  float prompt = w.gc()->tutHintController->timer;
  w.StepSeconds(10);
  EXPECT_EQ(w.gc()->timeRemain, before);
  EXPECT_FLOAT_EQ(w.gc()->tutHintController->timer, prompt);
  w.gc()->ResumeFromPopUp();
  EXPECT_EQ(w.gc()->gameState, StateGame::Playing);
  // 15 s of play without a placement shows the idle prompt.
  w.StepSeconds(16);
  EXPECT_TRUE(w.gc()->tutHintController->hintObject->activeSelf());
}

TEST(GameplayController, TimeOutThenContinueThenWin) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  w.gc()->timeRemain = 3;
  w.StepSeconds(3.05);
  EXPECT_EQ(w.gc()->gameState, StateGame::Lose);
  EXPECT_EQ(w.gc()->timeRemain, 0);
  EXPECT_EQ(w.bridges.popups->timeOut, 1);
  EXPECT_EQ(w.bridges.popups->lastCount, 0);
  ASSERT_EQ(w.bridges.analytics->ends.size(), 1u);
  EXPECT_FALSE(std::get<2>(w.bridges.analytics->ends[0]));
  EXPECT_FALSE(UseProfile::GetLogEndLevel(2)) << "a loss does not set the once-only flag";
  EXPECT_EQ(w.hud()->timeRemainText->text, "00:00");
  // Lost: the ticks change nothing.
  w.StepSeconds(2);
  EXPECT_EQ(w.gc()->timeRemain, 0);
  // The time-out reward.
  w.gc()->ContinueGame();
  EXPECT_EQ(w.gc()->gameState, StateGame::Playing);
  EXPECT_EQ(w.gc()->timeRemain, 60);
  w.StepSeconds(1.02);
  EXPECT_EQ(w.gc()->timeRemain, 59);
  // A win after the continue.
  PlaceAll(w);
  w.StepSeconds(1.2);
  EXPECT_EQ(w.gc()->gameState, StateGame::Win);
  EXPECT_TRUE(w.gc()->won);
  ASSERT_EQ(w.bridges.analytics->ends.size(), 2u);
  EXPECT_TRUE(std::get<2>(w.bridges.analytics->ends[1]));
  EXPECT_GE(std::get<1>(w.bridges.analytics->ends[1]), 5)
      << "seconds count from StartGame, the loss included";
  EXPECT_TRUE(UseProfile::GetLogEndLevel(2));
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Completed);
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Unlock);
}

struct StatusCase {
  LevelStatus before, next, nextAfter;
};

TEST(GameplayController, WinStoresCompletedAndUnlocksOnlyALockedNext) {
  const StatusCase cases[] = {
      {LevelStatus::Unlock, LevelStatus::Lock, LevelStatus::Unlock},
      {LevelStatus::Unlock, LevelStatus::Unlock, LevelStatus::Unlock},
      {LevelStatus::Completed, LevelStatus::Completed, LevelStatus::Completed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.next));
    SceneOptions o;
    o.levelId = 3;
    // The statuses are in place before the scene's set-up reads them.
    o.beforeScene = [&] {
      UseProfile::SetLevelUnlockStatus(3, c.before);
      UseProfile::SetLevelUnlockStatus(4, c.next);
    };
    GameplayWorld w(o);
    // A replayed completed level counts as not completed until won again.
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3),
              c.before == LevelStatus::Completed ? LevelStatus::Unlock : c.before);
    PlaceAll(w);
    w.StepSeconds(1.2);
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Completed);
    EXPECT_EQ(UseProfile::GetLevelUnlockStatus(4), c.nextAfter);
  }
}

TEST(GameplayController, ThePlayerWhoPlacedEverythingCannotLose) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  w.gc()->timeRemain = 2;
  PlaceAll(w);
  EXPECT_TRUE(w.gc()->winPending);
  // The count-down would reach 0 inside the last effect: it changes nothing now.
  w.StepSeconds(0.5);
  EXPECT_EQ(w.gc()->timeRemain, 2);
  EXPECT_NE(w.gc()->gameState, StateGame::Lose);
  w.StepSeconds(3);
  EXPECT_EQ(w.gc()->gameState, StateGame::Win);
  EXPECT_EQ(w.bridges.popups->timeOut, 0);
  EXPECT_TRUE(std::get<2>(w.bridges.analytics->ends.back()));
  // A pop-up closing after the win does not set Playing again.
  w.gc()->ResumeFromPopUp();
  EXPECT_EQ(w.gc()->gameState, StateGame::Win);
  w.gc()->gameState = StateGame::Playing;  // even one that writes the state itself
  w.StepFrames(1);
  EXPECT_EQ(w.gc()->gameState, StateGame::Win);
}

TEST(GameplayController, WinSequenceTimeline) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  PlaceAll(w);
  w.WaitUntil([&] { return w.gc()->won; }, 120, "the win");
  EXPECT_FALSE(w.gc()->fireWorkParticle->activeSelf());
  w.StepSeconds(0.55);
  EXPECT_TRUE(w.gc()->fireWorkParticle->activeSelf());
  EXPECT_FALSE(w.gc()->starParticle->activeSelf());
  w.StepSeconds(1.0);
  EXPECT_TRUE(w.gc()->starParticle->activeSelf());
  EXPECT_FALSE(w.hud()->nextOnWinButton->gameObject()->activeSelf());
  EXPECT_FALSE(w.camera()->canDrag);
  w.StepSeconds(2.0);
  EXPECT_TRUE(w.gc()->blinkStarParticle->activeSelf());
  EXPECT_TRUE(w.hud()->nextOnWinButton->gameObject()->activeSelf());
  EXPECT_TRUE(w.camera()->canDrag);
  EXPECT_NEAR(w.hud()->contentCanvasGroup->alpha, 0, 1e-4);
  // The next button leads to the win pop-up, once.
  w.StepSeconds(0.5);
  w.hud()->OnNextOnWinButtonClicked();
  w.hud()->OnNextOnWinButtonClicked();
  w.StepSeconds(0.5);
  EXPECT_EQ(w.bridges.popups->win, 1);
  EXPECT_FALSE(w.camera()->canDrag);
}

TEST(GameplayController, LeavingDuringTheWinSequenceTouchesNothing) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  PlaceAll(w);
  w.WaitUntil([&] { return w.gc()->won; }, 120, "the win");
  w.StepSeconds(0.7);
  eng::SceneManager::RegisterScene("EmptyForTest", [] { eng::GameObject::Create("Nothing"); });
  eng::SceneManager::LoadScene("EmptyForTest");
  w.StepSeconds(4);  // the sequence's later waits would have touched the HUD and camera
  EXPECT_EQ(plv::GamePlayController::Instance(), nullptr);
}

TEST(GameplayController, LevelOneStartsItsHintAndZoomTutorial) {
  GameplayWorld w;
  EXPECT_TRUE(w.gc()->isShowingHint);
  w.StepSeconds(0.5);
  EXPECT_FALSE(w.camera()->canDrag) << "the hint moves the camera";
  w.StepSeconds(7);
  EXPECT_FALSE(w.gc()->isShowingHint);
  EXPECT_FALSE(w.gc()->tutZoomController->gameObject()->activeSelf());
  w.strip()->CompleteOnePiece();
  w.StepSeconds(1.1);
  EXPECT_TRUE(w.gc()->tutZoomController->gameObject()->activeSelf());
  // A zoom of more than one unit hides it.
  w.camera()->_camera->orthographicSize -= 1.5f;
  w.StepFrames(2);
  EXPECT_FALSE(w.gc()->tutZoomController->gameObject()->activeSelf());
  w.strip()->CompleteOnePiece();
  w.StepSeconds(1.1);
  EXPECT_FALSE(w.gc()->tutZoomController->gameObject()->activeSelf()) << "once only";
}

TEST(GameplayController, PreviewStaysLoading) {
  SceneOptions o;
  o.levelId = 4;
  o.preview = true;
  GameplayWorld w(o);
  w.StepSeconds(3);
  EXPECT_EQ(w.gc()->gameState, StateGame::Loading);
  EXPECT_EQ(w.gc()->timeRemain, w.config->currentLevelData->playTime);
  int before = w.gc()->timeRemain;
  w.StepSeconds(2);
  EXPECT_EQ(w.gc()->timeRemain, before);
  EXPECT_TRUE(w.bridges.analytics->starts.empty());
  EXPECT_EQ(w.level()->totalPieceDone, w.level()->TargetCount());
  EXPECT_TRUE(w.hud()->closePreviewLevelButton->gameObject()->activeSelf());
  EXPECT_EQ(w.hud()->contentCanvasGroup->alpha, 0);
  EXPECT_TRUE(w.gc()->starParticle->activeSelf());
  EXPECT_EQ(w.hud()->currentStar, 3);
  EXPECT_TRUE(w.camera()->canDrag);
}

}  // namespace

namespace {

// A catalogue whose level 2 is shown as number 4 (and level 4 as number 2): the status keys
// follow the shown number, the once-only report keys and the reports follow the id.
TEST(GameplayController, StatusKeysUseTheShownNumberReportKeysTheId) {
  test::OverlayAssets assets;
  {
    auto text = eng::Resources::LoadText("Data/LevelDatabase.json");
    ASSERT_TRUE(text);
    eng::Json catalogue = eng::Json::parse(*text);
    for (auto& entry : catalogue["listLevelData"]) {
      if (entry["id"] == 2)
        entry["showId"] = 4;
      else if (entry["id"] == 4)
        entry["showId"] = 2;
    }
    assets.Write("Data/LevelDatabase.json", catalogue.dump());
  }
  SceneOptions o;
  o.levelId = 2;
  o.assetsRoot = assets.dir;
  o.beforeScene = [] { UseProfile::SetLevelUnlockStatus(4, LevelStatus::Unlock); };
  GameplayWorld w(o);
  ASSERT_EQ(w.config->currentLevelData->showId, 4);
  auto& store = eng::Store::Get();
  EXPECT_EQ(w.bridges.analytics->starts, std::vector<int>{2});
  EXPECT_EQ(store.GetInt("LOG_START_LEVEL2", 0), 1);
  EXPECT_FALSE(store.HasKey("LOG_START_LEVEL4"));
  PlaceAll(w);
  w.StepSeconds(1.2);
  ASSERT_TRUE(w.gc()->won);
  ASSERT_EQ(w.bridges.analytics->ends.size(), 1u);
  EXPECT_EQ(std::get<0>(w.bridges.analytics->ends[0]), 2);
  EXPECT_EQ(store.GetInt("LOG_END_LEVEL2", 0), 1);
  EXPECT_FALSE(store.HasKey("LOG_END_LEVEL4"));
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(4), LevelStatus::Completed) << "the shown number's status";
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(5), LevelStatus::Unlock) << "the next shown number unlocks";
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(2), LevelStatus::Lock) << "the id's status is not touched";
  EXPECT_EQ(UseProfile::GetLevelUnlockStatus(3), LevelStatus::Lock);
}

}  // namespace
