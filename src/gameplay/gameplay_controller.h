// The gameplay controller: loads the level chosen in the run-time settings record,
// waits for the HUD, runs the count-down and the play states, the hint, the win with its stored
// statuses and sequence, the loss, and the two tutorials.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/date_time.h"
#include "core/singleton.h"
#include "gameplay/state_game.h"
#include "platform/object.h"
#include "platform/template.h"

namespace plv {

class CameraController;
class Level;
class UIGameController;
class TutHintController;
class TutZoomController;

class GamePlayController : public Singleton<GamePlayController> {
 public:
  StateGame gameState = StateGame::Loading;
  eng::Ref<CameraController> cameraController;
  eng::Ref<Level> currentLevel;
  eng::Ref<UIGameController> uiGameController;
  eng::TemplatePtr stickerEffect;
  int timeRemain = 120;
  bool isShowingHint = false;
  eng::Ref<eng::GameObject> fireWorkParticle, starParticle, blinkStarParticle;
  DateTime startLevelDateTime;
  eng::Ref<TutHintController> tutHintController;
  eng::Ref<TutZoomController> tutZoomController;
  bool showZoomTut = false;

  // The last remaining piece has been accepted: the count-down changes nothing from here on
  // (a player who has placed everything cannot lose).
  bool winPending = false;
  bool won = false;  // WinGame has run
  // Set when the level could not be loaded or failed validation.
  std::string refusal;
  // Tests of the level model switch the set-up off before the first frame.
  bool autoInit = true;

  void Init();
  void StartGame();
  void CountDownTimeRemain();
  void AddTime();
  void ContinueGame();
  void ShowHint();
  void HideHint();
  void WinGame();
  void ShowWinEffect();
  void LoseGame();
  void CheckAndShowZoomTut();

  // For the in-level pop-ups: Pause while one is open, Playing again when it
  // closes, unless the level was won or is winning meanwhile.
  void PauseForPopUp();
  void ResumeFromPopUp();
  // The strip accepted its last piece.
  void OnLastPieceAccepted();
  // The arrival of the last piece of the last layer (Level.CheckCompletePiece).
  void OnLastArrival();

  // The wall clock of the level-end seconds (tests replace it).
  static std::function<DateTime()>& Now();
  // The asset key of a level id.
  static std::string LevelKey(int id);

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The level's own pictures: let go when the scene goes.
  std::vector<std::string> levelPictures;
  struct InitState;
  eng::Routine InitRoutine();
  bool BeginInit(const std::shared_ptr<InitState>& state);
  bool PlaceLevel(const std::shared_ptr<InitState>& state);
  void FinishInit(const std::shared_ptr<InitState>& state);
  eng::Routine WinSequence();
  void StartCountDown();
  void Refuse(const std::string& key, const std::string& reason);
  int SecondsSinceStart() const;
};

// Moves a tutorial bubble up or down so it covers no shadow still waiting for its sticker
// (nor the other bubble); a bubble that covers nothing stays where it is.
void KeepBubbleClear(eng::GameObject* bubble, eng::GameObject* other);

class TutHintController : public eng::Component {
 public:
  float timeToShowHint = 15;
  float timer = 0;
  eng::Ref<eng::GameObject> hintObject;
  void HideHint();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Update() override;
};

class TutZoomController : public eng::Component {
 public:
  float cameraOrthographicSize = 0;

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace plv
