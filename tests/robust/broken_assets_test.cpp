// Shared assets of a scene that are missing or broken: a log line names the file, the scene
// shows without a missing picture, a scene that cannot be read at all sends the player home
// with the message, and the loading panel never stays up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/loading_panel.h"
#include "core/services_bridge.h"
#include "gameplay/gameplay_controller.h"
#include "platform/assets.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;

std::string SceneName() {
  auto* s = eng::SceneManager::ActiveScene();
  return s ? s->name() : "";
}

// The shipped assets as a tree of links, so one file can go missing or be spoilt.
struct AssetCopy {
  std::string dir;
  AssetCopy() {
    char pattern[] = "/tmp/plivane-broken-XXXXXX";
    dir = mkdtemp(pattern);
    const fs::path source = fs::absolute(PLIVANE_SOURCE_ASSETS);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      fs::path to = fs::path(dir) / fs::relative(entry.path(), source);
      if (entry.is_directory())
        fs::create_directories(to);
      else
        fs::create_symlink(entry.path(), to);
    }
  }
  ~AssetCopy() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

struct BrokenCase {
  const char* name;
  const char* file;      // relative to the assets root
  bool removeIt;         // else: replaced by bytes that are not what it should be
  bool returningPlayer;  // starts on the home screen, else in level 1
  const char* endScene;  // where the player ends up
  const char* logged;    // part of a log line
  bool message;          // the visible message over the home screen
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Consent that is never answered: the game keeps its log on (it switches it off once the
// online services start), so the test sees what a developer build would print.
struct UnansweredConsent : plv::IConsentService {
  void ShowConsentForm(std::function<void(bool)>) override {}
};

class BrokenAssets : public ::testing::TestWithParam<BrokenCase> {
 protected:
  void SetUp() override { previous = plv::ServicesBridge::SetConsent(std::make_shared<UnansweredConsent>()); }
  void TearDown() override { plv::ServicesBridge::SetConsent(previous); }
  std::shared_ptr<plv::IConsentService> previous;
};

TEST_P(BrokenAssets, NeverStuckAlwaysTold) {
  const BrokenCase& c = GetParam();
  char pattern[] = "/tmp/plivane-broken-data-XXXXXX";
  std::string data = mkdtemp(pattern);
  if (c.returningPlayer) {
    test::GameDriverOptions first;
    first.dataDir = data;
    test::GameDriver game(first);
    ASSERT_TRUE(game.Booted());
    game.StepSeconds(1);
  }
  AssetCopy assets;
  fs::path target = fs::path(assets.dir) / c.file;
  fs::remove(target);
  if (!c.removeIt) std::ofstream(target) << "{ not what it should be";

  eng::LogCapture log;
  test::GameDriverOptions options;
  options.dataDir = data;
  options.assetsRoot = assets.dir;
  {
    test::GameDriver game(options);
    ASSERT_TRUE(game.Booted());
    game.StepFrames(1);
    auto* panel = plv::LoadingPanel::Instance();
    ASSERT_NE(panel, nullptr);
    game.WaitUntil([&] { return !panel->canvas->gameObject()->activeSelf() && panel->isLoad; }, 60 * 15,
                   "the loading panel goes away");
    EXPECT_EQ(SceneName(), c.endScene);
    EXPECT_TRUE(log.Contains(c.logged)) << "no log line with \"" << c.logged << "\"";
    EXPECT_TRUE(log.Contains(c.file)) << "no log line names " << c.file;
    eng::GameObject* message = game.Find("ScreenMessage");
    EXPECT_EQ(message != nullptr, c.message);
    if (message && c.message) {
      auto* text = message->GetComponentInChildren<eng::Text>();
      ASSERT_TRUE(text);
      EXPECT_EQ(text->text, eng::Localization::Get("s_level_load_failed"));
    }
    if (std::string(c.endScene) == "GameplayScene") {
      auto* gc = plv::GamePlayController::Instance();
      ASSERT_NE(gc, nullptr);
      EXPECT_TRUE(gc->currentLevel.get()) << "the level is in place";
    }
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAssets,
    ::testing::Values(BrokenCase{"LevelBackgroundMissing", "Background/background_1.png", true, false,
                                 "GameplayScene", "cannot be loaded", false},
                      BrokenCase{"HomePictureMissing", "UI/Home/home_header.png", true, true, "HomeScene",
                                 "cannot be loaded", false},
                      BrokenCase{"GameplaySceneUnreadable", "Scenes/GameplayScene.scene", false, false,
                                 "HomeScene", "could not be loaded", true},
                      BrokenCase{"HomeSceneUnreadable", "Scenes/HomeScene.scene", false, true, "BootScene",
                                 "could not be loaded", false}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
