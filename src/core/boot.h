// Boots the real game: the data dir and its profile store, the engine, the start-up hook and
// the first scene. main() adds argument parsing and the frame loop; end-to-end tests call
// Boot() on a temporary data dir and step frames themselves.
#pragma once
#include <cstdint>
#include <string>

namespace plv {

struct BootOptions {
  bool headless = false;
  int width = 540;
  int height = 960;
  std::string dataDir;     // empty: $XDG_DATA_HOME/plivane, else ~/.local/share/plivane
  std::string assetsRoot;  // empty: the build's source assets
  bool hasSeed = false;
  uint64_t seed = 0;
  std::string language;  // the device language for a first start (empty: the system's)
  std::string firstScene = "BootScene";
  int startLevel = 0;              // > 0: the first start opens the level with this id (benchmarks, tests)
  bool installSignalSaves = true;  // tests leave the process's signals alone
};

// The default data dir for this user.
std::string DefaultDataDir();
// Everything main does before its loop. Answers false (logged) when the game cannot start.
bool Boot(const BootOptions& options);
// Saves the profile and shuts the engine down (the end of main, and between tests).
void ShutdownGame();

}  // namespace plv
