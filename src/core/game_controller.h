// The persistent controller of the first scene: holds the shared services (run-time record,
// audio, level catalogue), picks the first screen and, side by side, asks for consent before
// the advertisement SDKs start.
#pragma once
#include <memory>
#include <string>

#include "core/level_data.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class MusicManager;
class GameConfig;
class MoneyEffectController;
class AdsController;
class AnalyticsController;
class GiftDatabase;

enum class SceneType : int { StartLoading = 0, MainHome = 1, GamePlay = 2 };

class GameController : public eng::Component {
 public:
  static GameController* Instance();  // the first one made

  eng::Ref<MoneyEffectController> moneyEffectController;
  eng::Ref<MusicManager> musicManager;
  eng::Ref<AdsController> admobAds;
  eng::Ref<AnalyticsController> analyticsController;
  std::shared_ptr<DataContain> dataContain = std::make_shared<DataContain>();
  std::shared_ptr<LevelDatabase> levelDatabase = std::make_shared<LevelDatabase>();
  std::string levelDatabasePath = "Data/LevelDatabase.json";
  SceneType currentScene = SceneType::StartLoading;
  bool isTest = false;
  std::string firstGame;             // text asset; nothing reads it
  eng::Ref<eng::Image> progressBar;  // LoadLevelAsync's bar (its fill is the bar's value)
  eng::Ref<eng::Text> txtProgress;   // LoadLevelAsync's percentage
  bool canShowAppOpen = true;
  eng::RoutineHandle coroutineStartGame;       // stopped by LoadLevelAsync
  std::shared_ptr<GiftDatabase> giftDatabase;  // item icons come through dataContain instead

  // Starts the advertisement controller, then switches the engine log off for the run.
  void Init();
  void SetUserProperties() {}  // the online-services starter calls it once analytics is ready
  void InitCheckInternet() {}
  void ShowPanelPermissionSetting(int) {}
  void ShowTotalPumpkin() {}

  // Fades the screen to black (1.2 a second), then loads the scene.
  void LoadScene(const std::string& sceneName);
  // Starts LoadLevelAsync("HomeScene").
  void LoadFirstGame();
  // After a second of game time: stops coroutineStartGame, starts loading the scene (its
  // activation not held) and shows the bar full with "100%".
  eng::Routine LoadLevelAsync(std::string scene);

  // The level id the first start opens instead of the usual first screen (0: none). Set before
  // the first scene loads; an id the catalogue does not hold is logged and ignored.
  static void SetStartLevel(int id);

  // Tests: the scene the first start chose ("" before Start).
  const std::string& FirstScene() const { return firstScene; }

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::string firstScene;
};

}  // namespace plv
