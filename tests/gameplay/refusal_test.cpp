// A level that cannot be loaded or fails validation is refused with a log line naming the file
// and the reason, and the player goes home with a message: never stuck, never a crash.
#include <gtest/gtest.h>

#include "gameplay/gameplay_fixture.h"
#include "platform/assets.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace {

using namespace gptest;

struct RefusalCase {
  const char* name;
  // Edits the catalogue entry before the scene reads it. The unreadable file case leaves the entry
  // alone and makes the asset store fail instead.
  std::function<void(plv::LevelData&)> spoil;
  const char* log;
};

TEST(GameplayRefusal, BadLevelsGoHomeWithAMessage) {
  const RefusalCase cases[] = {
      {"unreadable file",
       [](plv::LevelData&) {
         eng::AssetStore::SetTestFailure("Levels/Level_2.prefab", "bad JSON at line 3");
       },
       "level Levels/Level_2.prefab refused: bad JSON at line 3"},
      {"no such level", [](plv::LevelData& d) { d.id = 9999; }, "level Levels/Level_9999.prefab refused"},
      {"totalSticker mismatch", [](plv::LevelData& d) { d.totalSticker = 99; },
       "level Levels/Level_2.prefab refused: the catalogue's totalSticker is 99 but the level has"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened before the world, so lines logged while the world is being built are captured too.
    eng::LogCapture log;
    SceneOptions o;
    o.levelId = 2;
    // A refused level does not reach play, so the world must not wait for it.
    o.waitForPlay = false;
    GameplayWorld* world = nullptr;
    o.beforeScene = [&] {
      // Spoils a copy and puts it back as the current level, so an id of 9999 leads to
      // Levels/Level_9999.prefab being asked for.
      plv::LevelData d = *plv::GameConfig::Instance()->currentLevelData;
      c.spoil(d);
      plv::GameConfig::Instance()->currentLevelData = d;
    };
    GameplayWorld w(o);
    world = &w;
    (void)world;
    w.WaitUntil([] { return eng::SceneManager::ActiveScene()->name() == "HomeScene"; }, 240, "back home");
    EXPECT_TRUE(log.Contains(c.log)) << "log lines: " << (log.Lines().empty() ? "" : log.Lines().back());
    eng::GameObject* message = w.Find("ScreenMessage");
    ASSERT_TRUE(message) << "a visible message over the home screen";
    auto* text = message->GetComponentInChildren<eng::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, eng::Localization::Get("s_level_load_failed"));
    w.StepSeconds(4.5);
    EXPECT_FALSE(w.Find("ScreenMessage")) << "the message goes by itself";
    // The forced failure is held by the asset store and not by the world, so it is cleared here to
    // keep it out of the next row.
    eng::AssetStore::ClearTestSettings();
  }
}

}  // namespace
