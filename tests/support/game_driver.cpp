/*
 * Boots the real game headless on a data folder, can relaunch it there, and puts back the
 * process-wide state it changed when it ends. Construction and relaunch share one boot step that
 * reads the stored options each time, so a start level changed in between counts from the next
 * launch. The base world is told that the engine starts elsewhere, so it leaves shutdown to this
 * class.
 */
#include "support/game_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/boot.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/sdk/sdks.h"

namespace test {

namespace {
std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/plivane-e2e-XXXXXX";
  // mkdtemp fills in the X's in place, so it needs a writable copy ending in a null character.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  return made ? std::string(made) : std::string();
}
}  // namespace

GameDriver::GameDriver(const GameDriverOptions& o) : TestWorld(EngineStartedElsewhere{}), driverOptions(o) {
  options.width = o.width;
  options.height = o.height;
  options.seed = o.seed;
  dataDir = o.dataDir;
  if (dataDir.empty()) {
    dataDir = MakeTempDir();
    // Only a folder made here is removed at the end; one named by the caller stays.
    ownsDataDir = !dataDir.empty();
  }
  booted = !dataDir.empty() && Boot();
  if (!booted) ADD_FAILURE() << "the game did not boot on " << dataDir;
}

bool GameDriver::Boot() {
  eng::AssetStore::ClearTestSettings();
  eng::Resources::ClearCache();
  eng::Input::Reset();
  plv::BootOptions boot;
  boot.headless = true;
  boot.width = driverOptions.width;
  boot.height = driverOptions.height;
  boot.dataDir = dataDir;
  boot.hasSeed = true;
  boot.seed = driverOptions.seed;
  boot.language = driverOptions.language;
  if (!driverOptions.firstScene.empty()) boot.firstScene = driverOptions.firstScene;
  boot.startLevel = driverOptions.startLevel;
  boot.assetsRoot = driverOptions.assetsRoot;
  boot.installSignalSaves = false;  // the test runner owns the process's signals
  // Set before the boot, so whatever asks during it already gets the chosen answer.
  eng::sdk::Sdks::SetReachability(
      driverOptions.realReachability ? nullptr : std::make_shared<eng::sdk::ScriptedReachability>());
  if (!plv::Boot(boot)) return false;
  eng::Engine::SetScreenSize(
      {static_cast<float>(driverOptions.width), static_cast<float>(driverOptions.height)});
  eng::Engine::SetRenderingEnabled(driverOptions.drawEveryFrame);
  return true;
}

GameDriver::~GameDriver() {
  // The game goes down first, while its data folder and assets root are still in place.
  if (booted) plv::ShutdownGame();
  if (!driverOptions.assetsRoot.empty()) eng::Resources::SetRoot("");
  eng::Engine::SetRenderingEnabled(true);
  eng::AssetStore::ClearTestSettings();
  eng::Resources::ClearCache();
  if (ownsDataDir) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
}

bool GameDriver::Relaunch() {
  if (booted) plv::ShutdownGame();
  // The data folder is left as it was, so the new run finds what the last one saved.
  booted = Boot();
  return booted;
}

std::string GameDriver::SaveScreenshot(const std::string& name) {
  const char* env = std::getenv("PLIVANE_SCREENSHOTS");
  std::filesystem::path dir = env && *env ? env : "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string path = (dir / (name + ".png")).string();
  auto* renderer = eng::Engine::GetRenderer();
  // Draws without stepping, so taking a picture does not advance the game.
  if (renderer) eng::RenderSystem::RenderFrame(*renderer);
  if (!renderer || !renderer->SaveScreenshot(path)) {
    ADD_FAILURE() << "screenshot " << path << " was not written";
    return "";
  }
  return path;
}

}  // namespace test
