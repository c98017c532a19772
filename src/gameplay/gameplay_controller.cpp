#include "gameplay/gameplay_controller.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/config.h"
#include "core/game_config.h"
#include "core/loading_panel.h"
#include "core/music_manager.h"
#include "core/use_profile.h"
#include "gameplay/camera_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/popups_bridge.h"
#include "gameplay/services_bridge.h"
#include "gameplay/ui_game_controller.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(GamePlayController);
REGISTER_COMPONENT(TutHintController);
REGISTER_COMPONENT(TutZoomController);

namespace {
const char* kCountDown = "CountDownTimeRemain";
const LevelData* CurrentLevelData() {
  auto* config = GameConfig::Instance();
  return config && config->currentLevelData ? &*config->currentLevelData : nullptr;
}
bool IsPreview() {
  auto* config = GameConfig::Instance();
  return config && config->isPreviewLevel;
}
void SetActive(const eng::Ref<eng::GameObject>& o, bool on) {
  if (auto* g = o.get()) g->SetActive(on);
}

// Main-thread time a frame may spend handing decoded pictures to the renderer.
constexpr double kUploadBudgetMs = 4.0;
}  // namespace

std::function<DateTime()>& GamePlayController::Now() {
  static std::function<DateTime()> now = [] { return DateTime::Now(); };
  return now;
}

std::string GamePlayController::LevelKey(int id) { return "Levels/Level_" + std::to_string(id) + ".prefab"; }

void GamePlayController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  Singleton<GamePlayController>::Deserialize(f, reader);
  reader.ReadRef(f, "cameraController", cameraController);
  reader.ReadRef(f, "uiGameController", uiGameController);
  reader.Read(f, "stickerEffect", stickerEffect);
  reader.Read(f, "timeRemain", timeRemain);
  reader.Read(f, "autoInit", autoInit);
  reader.ReadRef(f, "fireWorkParticle", fireWorkParticle);
  reader.ReadRef(f, "starParticle", starParticle);
  reader.ReadRef(f, "blinkStarParticle", blinkStarParticle);
  reader.ReadRef(f, "tutHintController", tutHintController);
  reader.ReadRef(f, "tutZoomController", tutZoomController);
}

void GamePlayController::Start() {
  if (autoInit) Init();
}

void GamePlayController::Init() { StartRoutine(InitRoutine()); }

void GamePlayController::OnDestroy() {
  // A level's pictures are tens of MB: one sitting through every level would otherwise keep
  // them all.
  eng::Resources::ReleaseWhenUnused(std::move(levelPictures));
  levelPictures.clear();
}

// The set-up's state between its waits.
struct GamePlayController::InitState {
  LevelData level;
  std::string key;
  bool loaded = false;
  eng::AssetResult result;
  std::shared_ptr<eng::Resources::PictureBatch> pictures;
  bool hudDone = false;
};

bool GamePlayController::BeginInit(const std::shared_ptr<InitState>& state) {
  const LevelData* data = CurrentLevelData();
  if (!data) {
    Refuse("(no level)", "no level was chosen in the run-time settings record");
    return false;
  }
  state->level = *data;
  state->key = LevelKey(data->id);
  // InitLevel: a replayed level counts as not completed until it is won again (kept so:
  // a replay must be won again).
  if (UseProfile::GetLevelUnlockStatus(data->showId) == LevelStatus::Completed && !IsPreview())
    UseProfile::SetLevelUnlockStatus(data->showId, LevelStatus::Unlock);
  eng::AssetStore::LoadAsync(state->key, [state](const eng::AssetResult& r) {
    state->result = r;
    state->loaded = true;
  });
  return true;
}

bool GamePlayController::PlaceLevel(const std::shared_ptr<InitState>& state) {
  if (!state->result.ok || !state->result.templ) {
    Refuse(state->key, state->result.error.empty() ? "it could not be read" : state->result.error);
    return false;
  }
  // Placed at the scene root, keeping the asset root's own transform.
  eng::GameObject* placed = eng::Instantiate(state->result.templ);
  if (!placed) {
    std::string why = eng::ValidateTemplate(state->result.templ);
    Refuse(state->key, why.empty() ? "its template was refused" : why);
    return false;
  }
  Level* levelComponent = placed->GetComponent<Level>();
  if (!levelComponent) {
    eng::Destroy(placed);
    Refuse(state->key, "its root has no Level");
    return false;
  }
  std::string why = levelComponent->Validate(&state->level);
  if (!why.empty()) {
    eng::Destroy(placed);
    Refuse(state->key, why);
    return false;
  }
  currentLevel.Reset(levelComponent);
  levelComponent->Init();
  // Then the HUD: the strip and the background.
  if (auto* hud = uiGameController.get())
    hud->Init([state] { state->hudDone = true; });
  else
    state->hudDone = true;
  return true;
}

void GamePlayController::FinishInit(const std::shared_ptr<InitState>& state) {
  // A play time of 0 or less would lose at the first tick.
  timeRemain = state->level.playTime > 0 ? state->level.playTime : 180;
  if (auto* hud = uiGameController.get()) hud->SetTimeRemainText(timeRemain);
  auto start = eng::Bind(this, [](GamePlayController& me) {
    if (!IsPreview()) me.StartGame();
  });
  if (auto* panel = LoadingPanel::Instance())
    panel->ActiveScene(start);
  else
    start();  // a scene opened without the panel (tools, tests)
}

eng::Routine GamePlayController::InitRoutine() {
  // Awaitables are named locals: GCC 12 destroys a non-trivial temporary of a co_await
  // expression twice.
  auto state = std::make_shared<InitState>();
  InitState* raw = state.get();
  if (!BeginInit(state)) co_return;
  eng::WaitUntil loaded([raw] { return raw->loaded; });
  co_await loaded;
  if (raw->result.ok && raw->result.templ) {
    // The pictures are decoded on the workers and handed to the renderer a few a frame, so
    // placing the level decodes nothing and the panel's bar keeps moving meanwhile.
    auto paths = eng::Resources::PicturesNamedIn(raw->result.templ->root);
    paths.push_back(UIGameController::BackgroundKey(raw->level.backgroundId));
    raw->pictures = eng::Resources::LoadPicturesAsync(paths);
    levelPictures = paths;
    eng::WaitUntil pictures([raw] { return raw->pictures->Upload(kUploadBudgetMs); });
    co_await pictures;
  }
  if (!PlaceLevel(state)) co_return;
  eng::WaitUntil hudReady([raw] { return raw->hudDone; });
  co_await hudReady;
  FinishInit(state);
}

void GamePlayController::Refuse(const std::string& key, const std::string& reason) {
  refusal = reason;
  eng::Log::Error("GamePlayController: level " + key + " refused: " + reason);
  // Never a stuck loading screen: hand the scene over, then leave for home with a message.
  ScreenMessage::Show(eng::Localization::Get("s_level_load_failed"));
  auto goHome = [] {
    if (auto* panel = LoadingPanel::Instance())
      panel->GotoScene(SceneName::HOME_SCENE, nullptr);
    else
      eng::SceneManager::LoadScene(SceneName::HOME_SCENE);
  };
  if (auto* panel = LoadingPanel::Instance())
    panel->ActiveScene(goHome);
  else
    goHome();
}

void GamePlayController::StartCountDown() {
  // Never two ticks a second: the running repeat is cancelled first.
  CancelInvoke(kCountDown);
  InvokeRepeating(kCountDown, eng::Bind(this, &GamePlayController::CountDownTimeRemain), 1.0f, 1.0f);
}

void GamePlayController::StartGame() {
  gameState = StateGame::Playing;
  StartCountDown();
  const LevelData* data = CurrentLevelData();
  if (data && data->showId == 1) ShowHint();
  startLevelDateTime = Now()();
  if (data && !UseProfile::GetLogStartLevel(data->id)) {
    GameplayServices::Analytics().LogStartLevel(data->id);
    UseProfile::SetLogStartLevel(data->id, true);
  }
}

void GamePlayController::CountDownTimeRemain() {
  if (gameState != StateGame::Playing || winPending) return;
  --timeRemain;
  if (auto* hud = uiGameController.get()) hud->SetTimeRemainText(timeRemain);
  if (timeRemain <= 0) LoseGame();
}

void GamePlayController::AddTime() {
  timeRemain += 60;
  if (auto* hud = uiGameController.get()) hud->SetTimeRemainText(timeRemain);
}

void GamePlayController::ContinueGame() {
  if (won || winPending) return;  // nothing to continue: the level is won or winning
  AddTime();
  StartCountDown();
  gameState = StateGame::Playing;
}

void GamePlayController::PauseForPopUp() {
  if (gameState == StateGame::Playing) gameState = StateGame::Pause;
}

void GamePlayController::ResumeFromPopUp() {
  // A pop-up that closes after a win does not set Playing again (a won level stays won).
  if (won || gameState == StateGame::Win) return;
  if (gameState == StateGame::Pause) gameState = StateGame::Playing;
}

void GamePlayController::OnLastPieceAccepted() {
  winPending = true;
  CancelInvoke(kCountDown);
}

void GamePlayController::OnLastArrival() {
  // Win only from play (or a win already on its way); a loss that came first stands.
  if (gameState == StateGame::Playing || winPending) gameState = StateGame::Win;
}

void GamePlayController::Update() {
  // Whatever a pop-up writes, a won level stays won.
  if (won && gameState != StateGame::Win) gameState = StateGame::Win;
}

void GamePlayController::ShowHint() {
  UIGameController* hud = uiGameController.get();
  HScrollController* strip = hud ? hud->scrollController.get() : nullptr;
  Piece* piece = strip ? strip->GetOnePieceNotDone() : nullptr;
  if (!piece) return;
  isShowingHint = true;
  eng::Ref<UIGameController> hudRef(hud);
  eng::Ref<Piece> pieceRef(piece);
  strip->MoveContentScr(piece->id, [hudRef, pieceRef] {
    if (auto* h = hudRef.get())
      if (auto* p = pieceRef.get()) h->ShowHint(p);
  });
  if (auto* cam = cameraController.get())
    if (ObjectTarget* target = piece->objectTarget.get()) {
      const LevelData* data = CurrentLevelData();
      Level* level = currentLevel.get();
      if (data && data->showId == 1 && level) {
        // The tutorial's hints keep every place of the picture clear of the HUD along with the
        // hinted one: a newcomer who has not learnt to pan yet would not find a later layer's
        // place (the sun) left behind the title plate.
        eng::Rect all;
        bool any = false;
        for (ObjectTarget* t : level->AllTargets()) {
          eng::SpriteRenderer* sticker = t ? t->sticker.get() : nullptr;
          if (!sticker) continue;
          eng::Rect b = sticker->bounds();
          if (!any) {
            all = b;
            any = true;
          } else {
            float x0 = std::min(all.x, b.x), y0 = std::min(all.y, b.y);
            all = {x0, y0, std::max(all.xMax(), b.xMax()) - x0, std::max(all.yMax(), b.yMax()) - y0};
          }
        }
        if (any) {
          cam->MoveTo(target->transform()->position(), all);
        } else {
          cam->MoveTo(target->transform()->position());
        }
      } else {
        cam->MoveTo(target->transform()->position());
      }
    }
  HideHint();
}

void GamePlayController::HideHint() {
  if (auto* tut = tutHintController.get()) tut->HideHint();
}

int GamePlayController::SecondsSinceStart() const {
  if (startLevelDateTime == DateTime::MinValue()) return 0;  // play never started
  double seconds = (Now()() - startLevelDateTime).TotalSeconds();
  return seconds <= 0 ? 0 : seconds >= 2e9 ? 2000000000 : static_cast<int>(seconds);
}

void GamePlayController::WinGame() {
  if (won) return;
  won = true;
  gameState = StateGame::Win;
  CancelInvoke(kCountDown);
  const LevelData* data = CurrentLevelData();
  if (data) {
    UseProfile::SetLevelUnlockStatus(data->showId, LevelStatus::Completed);
    if (UseProfile::GetLevelUnlockStatus(data->showId + 1) == LevelStatus::Lock)
      UseProfile::SetLevelUnlockStatus(data->showId + 1, LevelStatus::Unlock);
    // The level statuses are not saved by their setters: a crash after a win keeps it.
    eng::Store::Get().Save();
  }
  eng::Log::Info("Win!!!!");
  ShowWinEffect();
  if (data && !UseProfile::GetLogEndLevel(data->id)) {
    int seconds = SecondsSinceStart();
    eng::Log::Info("Check time level end:" + std::to_string(seconds));
    GameplayServices::Analytics().LogLevelEnd(data->id, seconds, true);
    UseProfile::SetLogEndLevel(data->id, true);
  }
  HideHint();
}

void GamePlayController::ShowWinEffect() { StartRoutine(WinSequence()); }

eng::Routine GamePlayController::WinSequence() {
  // Owned by this component: the waits end with the scene.
  if (auto* cam = cameraController.get()) cam->MoveToWin();
  if (auto* hud = uiGameController.get())
    if (auto* group = hud->contentCanvasGroup.get()) eng::Tweens::Fade(group, 0, 0.5f);
  co_await eng::WaitRealtime(0.5f);
  SetActive(fireWorkParticle, true);
  if (auto* music = MusicManager::Current()) music->PlayWinFireworkSound();
  co_await eng::WaitRealtime(1.0f);
  SetActive(starParticle, true);
  co_await eng::WaitRealtime(0.5f);
  if (auto* music = MusicManager::Current()) music->PlayWinFireworkSound();
  co_await eng::WaitRealtime(1.5f);
  SetActive(blinkStarParticle, true);
  if (auto* hud = uiGameController.get()) hud->ShowNextOnWinButton();
  if (auto* cam = cameraController.get()) cam->SetCanMove(true);
}

void GamePlayController::LoseGame() {
  if (winPending || won) return;  // everything is placed: the player cannot lose now
  gameState = StateGame::Lose;
  CancelInvoke(kCountDown);
  eng::Log::Info("Loss!!!");
  int placed = currentLevel ? currentLevel->totalPieceDone : 0;
  PopupsBridge::Get().OpenTimeOut(placed);
  const LevelData* data = CurrentLevelData();
  if (data && !UseProfile::GetLogEndLevel(data->id)) {
    int seconds = SecondsSinceStart();
    eng::Log::Info("Check time level end:" + std::to_string(seconds));
    GameplayServices::Analytics().LogLevelEnd(data->id, seconds, false);
  }
  HideHint();
}

void GamePlayController::CheckAndShowZoomTut() {
  const LevelData* data = CurrentLevelData();
  if (!data || data->showId != 1 || showZoomTut) return;
  showZoomTut = true;
  if (auto* tut = tutZoomController.get()) tut->gameObject()->SetActive(true);
}

// ---- tutorials ----

namespace {
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The shadows still waiting for their stickers, on screen (pixels, y up).
std::vector<eng::Rect> OpenTargetsOnScreen() {
  std::vector<eng::Rect> rects;
  auto* gc = GamePlayController::Instance();
  Level* level = gc ? gc->currentLevel.get() : nullptr;
  auto* cam = eng::Camera::main();
  if (!level || !cam) return rects;
  for (ObjectTarget* target : level->AllTargets()) {
    eng::SpriteRenderer* shadow = target ? target->shadow.get() : nullptr;
    if (!shadow || target->IsDone() || !shadow->gameObject()->activeInHierarchy()) continue;
    eng::Rect b = shadow->bounds();
    eng::Vec2 lo = cam->WorldToScreenPoint({b.x, b.y, 0}),
              hi = cam->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
    rects.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  }
  return rects;
}
}  // namespace

void KeepBubbleClear(eng::GameObject* bubble, eng::GameObject* other) {
  eng::RectTransform* rt = bubble ? bubble->rectTransform() : nullptr;
  auto* gc = GamePlayController::Instance();
  UIGameController* hud = gc ? gc->uiGameController.get() : nullptr;
  if (!rt || !hud || !bubble->activeInHierarchy()) return;
  std::vector<eng::Rect> avoid = OpenTargetsOnScreen();
  if (other && other->activeInHierarchy())
    if (eng::RectTransform* o = other->rectTransform()) avoid.push_back(o->WorldRect());
  auto clear = [&](const eng::Rect& r) {
    for (const eng::Rect& a : avoid)
      if (Overlap(r, a)) return false;
    return true;
  };
  eng::Rect here = rt->WorldRect();
  if (here.h <= 0 || clear(here)) return;
  // Up or down its column, within the band the HUD leaves, to the clear place nearest to it.
  float bottom = 0, top = 1;
  hud->ClearBand(bottom, top);
  float height = eng::Engine::ScreenSize().y;
  float best = 0;
  bool found = false;
  for (float y = bottom * height; y + here.h <= top * height; y += here.h / 8) {
    eng::Rect candidate = here;
    candidate.y = y;
    if (clear(candidate) && (!found || std::fabs(y - here.y) < std::fabs(best - here.y))) {
      best = y;
      found = true;
    }
  }
  if (!found) return;
  float unitsPerPixel = rt->rect().h / here.h;
  rt->anchoredPosition.y += (best - here.y) * unitsPerPixel;
}

void TutHintController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "timeToShowHint", timeToShowHint);
  reader.ReadRef(f, "hintObject", hintObject);
}

void TutHintController::Update() {
  auto* gc = GamePlayController::Instance();
  if (!gc || gc->gameState != StateGame::Playing) return;
  timer += eng::Time::deltaTime();
  if (timer >= timeToShowHint) {
    if (auto* o = hintObject.get()) o->SetActive(true);
    timer = 0;
  }
  eng::GameObject* zoom = gc->tutZoomController ? gc->tutZoomController->gameObject() : nullptr;
  KeepBubbleClear(hintObject.get(), zoom);
}

void TutHintController::HideHint() {
  if (auto* o = hintObject.get()) o->SetActive(false);
  timer = 0;
}

void TutZoomController::OnEnable() {
  if (auto* cam = eng::Camera::main()) cameraOrthographicSize = cam->orthographicSize;
}

void TutZoomController::Update() {
  auto* cam = eng::Camera::main();
  if (!cam) return;
  if (std::fabs(cam->orthographicSize - cameraOrthographicSize) > 1) {
    gameObject()->SetActive(false);
    return;
  }
  auto* gc = GamePlayController::Instance();
  eng::GameObject* hint = gc && gc->tutHintController ? gc->tutHintController->hintObject.get() : nullptr;
  KeepBubbleClear(gameObject(), hint);
}

}  // namespace plv
