// End-to-end driver: boots the real game headless on a temporary data dir and drives it like a
// player (everything of TestWorld: steps, waits, finds, taps, drags, pinches).
//
//   test::GameDriver game;
//   ASSERT_TRUE(game.Booted());
//   game.WaitUntil([] { return eng::SceneManager::ActiveScene()->name() == "HomeScene"; }, 600, "home
//   screen"); game.TapObject("Canvas/PlayButton");
//
// Frames are not drawn (as in `plivane --headless`), which keeps long runs fast; screenshots
// for people to look at draw the current frame on demand: SaveScreenshot("home") writes
// $PLIVANE_SCREENSHOTS (default: screenshots/ in the working folder, build/ under ctest).
#pragma once
#include <string>

#include "support/test_world.h"

namespace test {

struct GameDriverOptions {
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  std::string language = "English";  // the device language of a first start
  std::string firstScene;            // empty: the game's own first scene
  std::string dataDir;               // empty: a fresh temporary folder, removed afterwards
  bool drawEveryFrame = false;       // true: draw each frame, as a window would
  int startLevel = 0;                // > 0: open this level id at start (as --level)
  // false: the device is online through the reachability twin, whatever this machine's network
  // is; true: the game's own check of the network (or of the configured server).
  bool realReachability = false;
  std::string assetsRoot;  // empty: the build's source assets
};

class GameDriver : public TestWorld {
 public:
  explicit GameDriver(const GameDriverOptions& options = {});
  ~GameDriver() override;

  bool Booted() const { return booted; }
  const std::string& DataDir() const { return dataDir; }
  // Shuts the game down and boots it again on the same data dir (a relaunch).
  bool Relaunch();
  // The level id later relaunches open at start (0: the usual first screen).
  void SetStartLevel(int id) { driverOptions.startLevel = id; }
  // Draws the current frame and writes it as a PNG; answers the path, or "" (with a test
  // failure).
  std::string SaveScreenshot(const std::string& name);

 private:
  bool Boot();
  GameDriverOptions driverOptions;
  std::string dataDir;
  bool ownsDataDir = false;
  bool booted = false;
};

}  // namespace test
