#include "core/boot.h"

#include <cstdlib>
#include <filesystem>

#include "core/application_start.h"
#include "core/game_controller.h"
#include "core/localize_service.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sdk/remote_config.h"
#include "platform/sdk/sdks.h"
#include "platform/sdk/settings.h"
#include "platform/store.h"

namespace plv {

namespace {
eng::Engine::HookToken s_quitHook = 0;
bool s_booted = false;
}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/plivane";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/plivane";
  return "plivane-data";
}

bool Boot(const BootOptions& options) {
  std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    eng::Log::Error("plivane: cannot create the data dir " + dataDir + ": " + ec.message());
    return false;
  }
  eng::OS::SetDataDir(dataDir);
  // The stand-ins' settings may sit in this data dir (a relaunch in tests may change it).
  eng::sdk::ReloadSettings();
  eng::OS::SetDeviceLanguage(options.language);
  LocalizeService::SetRawDeviceLanguage(options.language);
  if (options.hasSeed) eng::Random::Seed(options.seed);
  GameController::SetStartLevel(options.startLevel);

  eng::Store::Install(eng::OpenSqliteStore(dataDir + "/profile.db"));
  if (options.installSignalSaves) eng::Store::InstallSignalSaves();

  eng::EngineOptions engineOptions;
  engineOptions.headless = options.headless;
  engineOptions.width = options.width;
  engineOptions.height = options.height;
  engineOptions.assetsRoot = options.assetsRoot;
  if (!eng::Engine::Init(engineOptions)) {
    eng::Log::Error("plivane: the engine could not start");
    return false;
  }
  if (!options.assetsRoot.empty()) eng::Resources::SetRoot(options.assetsRoot);

  if (!s_booted) {
    s_booted = true;
    // Phones kill apps in the background without a quit: save on the way there.
    eng::Engine::AddPauseListener([](bool paused) {
      if (paused) eng::Store::Get().Save();
    });
  }
  // A SIGINT/SIGTERM only sets a flag; quit through the normal path, which saves.
  if (s_quitHook) eng::Engine::RemoveHook(s_quitHook);
  s_quitHook = eng::Engine::AddHook(
      eng::Engine::Phase::BeforeUpdate,
      [] {
        if (eng::Store::QuitRequested()) eng::Engine::Quit();
      },
      0, true);  // also under an advertisement

  // The ports the start-up hook and the scenes call are already wired: src/services/services_wiring.cpp
  // installs them all from a static initialiser, before main runs.
  // A process boots once; tests boot again after ShutdownGame, which makes the hook due again.
  eng::Localization::Clear();
  ApplicationStart::OnStartBeforeSceneLoad();
  eng::SceneManager::LoadScene(options.firstScene);
  return true;
}

void ShutdownGame() {
  // The profile first: nothing the network does may delay or lose it.
  eng::Store::Get().Save();
  // Then a configuration fetch still in flight is stopped, not waited for (a server that never
  // answers would hold the quit for its whole time limit), and its worker joined, so it cannot
  // finish into a game (and, in tests, a data dir) that is already gone.
  if (auto* service = dynamic_cast<eng::sdk::RemoteConfigService*>(&eng::sdk::Sdks::RemoteConfig()))
    service->CancelAndJoin();
  if (s_quitHook) {
    eng::Engine::RemoveHook(s_quitHook);
    s_quitHook = 0;
  }
  eng::SceneManager::UnloadAll();
  ApplicationStart::ResetForTests();
  eng::Engine::Shutdown();
  // The run switched its log off once the ad SDKs started; a new boot starts with it on.
  eng::Log::SetEnabled(true);
}

}  // namespace plv
