/*
 * Boots the game: Awake loads the level catalogue, Start picks the first scene, hands it to the
 * loading panel and asks for consent, and the consent answer runs Init, which starts the ads. The
 * scene choice is layered, with later rules winning: home, then gameplay for a new user, then a
 * requested start level. SetStartLevel therefore has to be called before Start.
 */
#include "core/game_controller.h"

#include "core/config.h"
#include "core/game_config.h"
#include "core/loading_panel.h"
#include "core/music_manager.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_fade.h"
#include "platform/time.h"
#include "screens/money_effect.h"
#include "services/ads_controller.h"
#include "services/analytics_controller.h"

namespace plv {

REGISTER_COMPONENT(GameController);

namespace {
eng::Ref<GameController> s_instance;
// Zero or below means that no level was requested.
int s_startLevel = 0;
}  // namespace

void GameController::SetStartLevel(int id) { s_startLevel = id; }

GameController* GameController::Instance() { return s_instance.get(); }

void GameController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "musicManager", musicManager);
  reader.ReadRef(f, "moneyEffectController", moneyEffectController);
  reader.ReadRef(f, "admobAds", admobAds);
  reader.ReadRef(f, "AnalyticsController", analyticsController);
  reader.Read(f, "levelDatabase", levelDatabasePath);
  reader.Read(f, "isTest", isTest);
  reader.Read(f, "canShowAppOpen", canShowAppOpen);
  reader.Read(f, "firstGame", firstGame);
  reader.ReadRef(f, "progressBar", progressBar);
  reader.ReadRef(f, "txtProgress", txtProgress);
}

void GameController::Awake() {
  if (!s_instance) s_instance.Reset(this);
  // Every controller keeps itself across scenes; a second one does not replace the first.
  eng::DontDestroyOnLoad(transform()->root()->gameObject());
  // Start dereferences levelDatabase, so it has to be loaded by then.
  levelDatabase = LevelDatabase::Load(levelDatabasePath);
  if (!musicManager) musicManager.Reset(GetComponentInChildren<MusicManager>(true));
}

void GameController::Start() {
  eng::Time::SetTargetFrameRate(60);
  if (auto* music = musicManager.get()) music->Init();

  std::string scene = SceneName::HOME_SCENE;
  if (UseProfile::NewUser()) {
    UseProfile::SetLevelUnlockStatus(1, LevelStatus::Unlock);
    UseProfile::SetNewUser(false);  // saves, so the unlock above is kept too
    if (auto* config = GameConfig::Instance()) config->currentLevelData = levelDatabase->At(0);
    if (levelDatabase->listLevelData.empty())
      eng::Log::Error("GameController: the level catalogue is empty; level 1 cannot be opened");
    scene = SceneName::GAME_PLAY;
  }
  // An unknown id keeps the scene chosen above. A new user with a valid start level still gets
  // level 1 unlocked, but opens the requested one.
  if (s_startLevel > 0) {
    auto level = levelDatabase->FindById(s_startLevel);
    if (!level) {
      eng::Log::Error("GameController: there is no level with id " + std::to_string(s_startLevel) +
                      "; starting as usual");
    } else {
      if (auto* config = GameConfig::Instance()) config->currentLevelData = level;
      scene = SceneName::GAME_PLAY;
    }
  }
  firstScene = scene;

  if (auto* panel = LoadingPanel::Instance()) {
    panel->isLoad = false;
    // Captured as a Ref because the manager may be gone when the panel calls back.
    eng::Ref<MusicManager> music = musicManager;
    panel->FadeOutScene(scene, [music] {
      if (auto* m = music.get()) m->PlayGameplaySceneBackgroundMusic();
    });
  } else {
    eng::Log::Error("GameController: the first scene has no loading panel");
  }

  // Consent runs beside the first change; neither waits for the other.
  eng::Ref<GameController> self(this);
  ServicesBridge::Consent().ShowConsentForm([self](bool flag) {
    // The answer is stored even if this controller is gone by then, and Init runs after a refusal
    // as well as after consent.
    UseProfile::SetIsTrackedPremission(flag);
    if (auto* gc = self.get()) gc->Init();
  });
}

void GameController::LoadScene(const std::string& sceneName) {
  eng::SceneFade::Start(sceneName, eng::Color{0, 0, 0, 1}, 1.2f);
}

void GameController::LoadFirstGame() { StartRoutine(LoadLevelAsync(SceneName::HOME_SCENE)); }

// scene is taken by value because the coroutine outlives the call; a reference could dangle after
// the first co_await.
eng::Routine GameController::LoadLevelAsync(std::string scene) {
  co_await eng::WaitSeconds(1);
  StopRoutine(coroutineStartGame);
  eng::SceneManager::LoadSceneAsync(scene);
  // The load is started above but not awaited, so the full bar and 100% are fixed values, not
  // measured progress.
  if (auto* bar = progressBar.get()) bar->fillAmount = 1;
  if (auto* text = txtProgress.get()) text->SetText(std::to_string(100) + "%");
}

void GameController::Init() {
  ServicesBridge::Ads().Init();
  // Comes after the ads call, so messages logged during that call can still appear.
  eng::Log::SetEnabled(false);
}

}  // namespace plv
