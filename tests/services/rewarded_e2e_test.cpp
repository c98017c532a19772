// The real game, headless: the more-time pop-up's watch button shows the simulated network's
// overlay, its count-down ends, the close button returns to the level with 60 s more, and the
// analytics file holds the level and rewarded events.
#if __has_include("gameplay/gameplay_controller.h") && __has_include("screens/ingame_popups.h")
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game_config.h"
#include "e2e/tour_support.h"
#include "gameplay/gameplay_controller.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/sdk/sdks.h"
#include "platform/sdk/settings.h"
#include "platform/time.h"
#include "screens/ingame_popups.h"
#include "screens/level_end_popups.h"
#include "support/game_driver.h"

namespace {

TEST(RewardedEndToEnd, MoreTimeByWatchingTheOverlay) {
  auto dir = std::filesystem::temp_directory_path() / ("plivane-e2e-ads-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::sdk::Sdks::ResetAll();
  eng::sdk::ReloadSettings();
  test::GameDriverOptions options;
  options.dataDir = dir.string();
  {
    test::GameDriver game(options);
    ASSERT_TRUE(game.Booted());
    ASSERT_TRUE(game.WaitUntil(
        [] {
          auto* gp = plv::GamePlayController::Instance();
          return gp && gp->gameState == plv::StateGame::Playing;
        },
        60 * 20, "level 1 plays"));
    game.StepSeconds(2);  // the first rewarded video loads meanwhile
    plv::PopUp<plv::GetMoreTimePopUp>::Init();
    game.StepSeconds(1);
    int before = plv::GamePlayController::Instance()->timeRemain;
    game.TapObject("Watch");
    ASSERT_TRUE(
        game.WaitUntil([] { return eng::sdk::AdOverlay::Current() != nullptr; }, 60 * 3, "overlay shows"));
    ASSERT_TRUE(game.WaitUntil([] { return eng::sdk::AdOverlay::Current()->RewardEarned(); }, 60 * 8,
                               "count-down ends"));
    game.StepFrames(3);
    game.TapObject("AdOverlay/CloseButton");
    game.StepSeconds(1.5);
    EXPECT_EQ(eng::sdk::AdOverlay::Current(), nullptr);
    EXPECT_GE(plv::GamePlayController::Instance()->timeRemain, before + 58);
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* name :
       {"\"ads_reward_offer\"", "\"ads_reward_show\"", "\"watch_video_game\"", "\"get_more_time\""})
    EXPECT_NE(text.str().find(std::string("\"name\":") + name), std::string::npos) << name;
  eng::sdk::Sdks::ResetAll();
  std::filesystem::remove_all(dir);
}

// ---- the game stands still under the advertisement ----

using eng::sdk::AdOverlay;

// A fresh game on level 1, playing, with a rewarded video loaded.
class UnderTheAd : public ::testing::Test {
 protected:
  UnderTheAd() {
    eng::sdk::Sdks::ResetAll();
    eng::sdk::ReloadSettings();
  }
  ~UnderTheAd() override { eng::sdk::Sdks::ResetAll(); }
  void Start() {
    ASSERT_TRUE(game.Booted());
    ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 20, "level 1 plays"));
    game.StepSeconds(2);  // the first rewarded video loads meanwhile
  }
  // Runs the level's count-down out and waits for the time-out pop-up.
  void RunOutOfTime() {
    tour::Gameplay()->timeRemain = 2;
    ASSERT_TRUE(game.WaitUntil(
        [] { return plv::TimeOutPopUp::Instance() && plv::TimeOutPopUp::Instance()->IsOpen(); }, 60 * 5,
        "the time-out pop-up"));
  }
  // The video shows and counts down to its reward; the player then waits `slowClose` seconds
  // before the close button. Meanwhile nothing of the game moves.
  void WatchWithSlowClose(double slowClose) {
    ASSERT_TRUE(game.WaitUntil([] { return AdOverlay::Current() != nullptr; }, 60 * 3, "the video shows"));
    int timer = tour::Gameplay()->timeRemain;
    double gameTime = eng::Time::time(), realTime = eng::Time::realtimeSinceStartup();
    ASSERT_TRUE(game.WaitUntil([] { return AdOverlay::Current() && AdOverlay::Current()->RewardEarned(); },
                               60 * 10, "the count-down ends"));
    game.StepSeconds(slowClose);
    EXPECT_GT(eng::Time::realtimeSinceStartup(), realTime + slowClose) << "the ad's own clock runs";
    EXPECT_EQ(eng::Time::time(), gameTime) << "game time under the ad";
    EXPECT_EQ(tour::Gameplay()->timeRemain, timer) << "the level's count-down under the ad";
    game.TapObject("AdOverlay/CloseButton");
    ASSERT_TRUE(game.WaitUntil([] { return AdOverlay::Current() == nullptr; }, 60, "the video closes"));
  }
  test::GameDriver game;
  tour::Player player{game};
};

struct SlowCloseCase {
  std::string name;
  bool timeOut;  // the time-out pop-up's continue; else the more-time pop-up
};
void PrintTo(const SlowCloseCase& c, std::ostream* os) { *os << c.name; }

class SlowClose : public UnderTheAd, public ::testing::WithParamInterface<SlowCloseCase> {};

// "60 s more and play goes on" holds to the second however long the player looks at the
// "Reward earned" screen before closing it.
TEST_P(SlowClose, AddsExactlySixtySecondsAndResumes) {
  Start();
  int expected = 0;
  if (GetParam().timeOut) {
    RunOutOfTime();
    ASSERT_TRUE(player.TapWhenReady("TimeOutPopUp/Panel/Continue"));
    expected = 60;
  } else {
    plv::PopUp<plv::GetMoreTimePopUp>::Init();
    ASSERT_TRUE(player.WaitReady("Watch"));
    expected = tour::Gameplay()->timeRemain + 60;
    game.TapObject("Watch");
  }
  WatchWithSlowClose(4);
  ASSERT_TRUE(game.WaitUntil(tour::Playing, 60 * 3, "play resumes"));
  EXPECT_EQ(tour::Gameplay()->timeRemain, expected);
  EXPECT_EQ(tour::Hud()->timeRemainText->text, plv::UIGameController::TimeText(expected));
  game.StepSeconds(1.5);
  EXPECT_LT(tour::Gameplay()->timeRemain, expected) << "the count-down runs again";
  EXPECT_GE(tour::Gameplay()->timeRemain, expected - 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowClose,
                         ::testing::Values(SlowCloseCase{"MoreTime", false},
                                           SlowCloseCase{"TimeOutContinue", true}),
                         [](const auto& info) { return info.param.name; });

// The skip reward opens the next level only once the ad is gone.
TEST_F(UnderTheAd, SkipLevelWaitsForTheClose) {
  Start();
  RunOutOfTime();
  ASSERT_TRUE(player.TapWhenReady("TimeOutPopUp/Panel/GiveUp"));
  ASSERT_TRUE(player.TapWhenReady("LossGamePopUp/Panel/Skip"));
  ASSERT_TRUE(game.WaitUntil([] { return AdOverlay::Current() != nullptr; }, 60 * 3, "the video shows"));
  ASSERT_TRUE(game.WaitUntil([] { return AdOverlay::Current() && AdOverlay::Current()->RewardEarned(); },
                             60 * 10, "the count-down ends"));
  game.StepSeconds(3);
  auto* panel = plv::LoadingPanel::Instance();
  EXPECT_FALSE(panel && panel->IsChanging()) << "a scene change under the ad";
  EXPECT_EQ(plv::GameConfig::Instance()->currentLevelData->showId, 1);
  game.TapObject("AdOverlay/CloseButton");
  ASSERT_TRUE(player.WaitChange("GameplayScene"));
  EXPECT_EQ(plv::GameConfig::Instance()->currentLevelData->showId, 2);
}

}  // namespace
#endif
