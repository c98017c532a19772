// The real game, headless: the more-time pop-up's watch button shows the simulated network's
// overlay, its count-down ends, the close button returns to the level with 60 s more, and the
// analytics file holds the level and rewarded events.
#if __has_include("gameplay/gameplay_controller.h") && __has_include("screens/ingame_popups.h")
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "gameplay/gameplay_controller.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/sdk/sdks.h"
#include "platform/sdk/settings.h"
#include "screens/ingame_popups.h"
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
    ASSERT_TRUE(game.WaitUntil([] {
      auto* gp = plv::GamePlayController::Instance();
      return gp && gp->gameState == plv::StateGame::Playing;
    }, 60 * 20, "level 1 plays"));
    game.StepSeconds(2);  // the first rewarded video loads meanwhile
    plv::PopUp<plv::GetMoreTimePopUp>::Init();
    game.StepSeconds(1);
    int before = plv::GamePlayController::Instance()->timeRemain;
    game.TapObject("Watch");
    ASSERT_TRUE(game.WaitUntil([] { return eng::sdk::AdOverlay::Current() != nullptr; }, 60 * 3, "overlay shows"));
    ASSERT_TRUE(game.WaitUntil([] { return eng::sdk::AdOverlay::Current()->RewardEarned(); }, 60 * 8, "count-down ends"));
    game.StepFrames(3);
    game.TapObject("AdOverlay/CloseButton");
    game.StepSeconds(1.5);
    EXPECT_EQ(eng::sdk::AdOverlay::Current(), nullptr);
    EXPECT_GE(plv::GamePlayController::Instance()->timeRemain, before + 58);
  }
  std::ifstream in(dir / "analytics.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* name : {"\"ads_reward_offer\"", "\"ads_reward_show\"", "\"watch_video_game\"",
                           "\"get_more_time\""})
    EXPECT_NE(text.str().find(std::string("\"name\":") + name), std::string::npos) << name;
  eng::sdk::Sdks::ResetAll();
  std::filesystem::remove_all(dir);
}

}  // namespace
#endif
