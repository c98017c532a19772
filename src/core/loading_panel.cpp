#include "core/loading_panel.h"

#include <cmath>

#include "core/config.h"
#include "core/music_manager.h"
#include "core/screen_message.h"
#include "core/services_bridge.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(LoadingPanel);

namespace {
eng::Ref<LoadingPanel> s_instance;
constexpr float kFadeSeconds = 0.4f;
}  // namespace

LoadingPanel* LoadingPanel::Instance() { return s_instance.get(); }

void LoadingPanel::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "canvas", canvas);
  reader.ReadRef(f, "slider", slider);
  reader.ReadRef(f, "loadingText", loadingText);
}

void LoadingPanel::Awake() {
  s_instance.Reset(this);
  // Templates cannot name an image's kind (their "type" key names the component), so the bar
  // is made a left-to-right fill here.
  if (auto* bar = slider.get()) {
    bar->type = eng::Image::Type::Filled;
    bar->fillMethod = eng::Image::FillMethod::Horizontal;
    bar->fillOrigin = 0;
  }
  eng::DontDestroyOnLoad(transform()->root()->gameObject());
}

void LoadingPanel::Start() {
  eng::Time::SetTargetFrameRate(60);
  isShowOpen = false;
}

std::string LoadingPanel::PercentText(float value) {
  // nearbyint rounds halves to the even neighbour under the default rounding mode.
  double scaled = static_cast<double>(value * 100.0f);
  return std::to_string(static_cast<long long>(std::nearbyint(scaled))) + "%";
}

float LoadingPanel::Fill() const { return fill; }

void LoadingPanel::SetFill(float value) {
  fill = eng::Mathf::Clamp01(value);  // the bar image clamps its fill to 0..1
  if (auto* s = slider.get()) s->fillAmount = fill;
  if (auto* t = loadingText.get()) t->SetText(PercentText(fill));
}

bool LoadingPanel::IsBlockingInput() const {
  auto* cg = canvas.get();
  return cg && cg->gameObject()->activeInHierarchy() && cg->blocksRaycasts;
}

void LoadingPanel::SetCanvasActive(bool on) {
  if (auto* cg = canvas.get()) cg->gameObject()->SetActive(on);
}

void LoadingPanel::GotoScene(const std::string& scene, std::function<void()> action) {
  if (changing) {
    eng::Log::Info("LoadingPanel: a scene change is already running; the change to \"" + scene +
                   "\" is ignored");
    return;
  }
  isLoad = false;
  FadeOutScene(scene, std::move(action));
}

void LoadingPanel::FadeOutScene(const std::string& scene, std::function<void()> action) {
  if (changing) {
    eng::Log::Info("LoadingPanel: a scene change is already running; the change to \"" + scene +
                   "\" is ignored");
    return;
  }
  changing = true;
  ++generation;
  // A fade-out still running from the previous hand-off must not switch the panel off in the
  // middle of this change.
  if (auto* cg = canvas.get()) eng::Tweens::Kill(cg);
  StartRoutine(ChangeSequence(scene, std::move(action), generation));
}

eng::Routine LoadingPanel::ChangeSequence(std::string scene, std::function<void()> action, int gen) {
  (void)gen;
  ServicesBridge::Ads().ShowMRec();
  SetFill(0);
  if (auto* cg = canvas.get()) {
    // The very first change shows the panel at once; later ones fade in over the old scene.
    cg->alpha = isShowOpen ? 0.0f : 1.0f;
    eng::Tweens::Fade(cg, 1.0f, kFadeSeconds);
  }
  if (isShowOpen)
    if (auto* music = MusicManager::Current())
      music->PlaySingle(music->changeSceneAudioClip, MusicManager::SourceAudio::Effect);
  SetCanvasActive(true);

  const float dt = eng::Time::fixedDeltaTime;
  // Phase 1: simulated progress, about half the bar over 3 s.
  float remaining = 3.0f;
  do {
    remaining -= dt;
    SetFill(fill + dt / 6.0f);
    co_await eng::WaitFixedStep();
  } while (remaining > 0);

  // Phase 2: the real load, activation held until it reaches 0.9.
  float base = fill;
  std::string target = scene;
  bool loaded = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto op = eng::SceneManager::LoadSceneAsync(target);
    if (op) {
      op->allowSceneActivation = false;
      while (!op->isDone && !op->failed) {
        SetFill(base + 0.25f * op->progress);
        co_await eng::NextFrame();
        if (op->progress >= 0.9f) op->allowSceneActivation = true;
      }
    }
    if (op && !op->failed) {
      loaded = true;
      break;
    }
    // A scene that cannot be read must not leave the player on a full bar forever: fall back
    // to the home screen once, and say so there.
    eng::Log::Error("LoadingPanel: scene \"" + target + "\" could not be loaded");
    if (target == SceneName::HOME_SCENE) break;
    target = SceneName::HOME_SCENE;
    ScreenMessage::Show(eng::Localization::Get("s_level_load_failed"));
  }

  // Phase 3: simulated finish; the bar reaches 100% here.
  remaining = 1.0f;
  do {
    remaining -= dt;
    SetFill(fill + 0.5f * dt);
    co_await eng::WaitFixedStep();
  } while (remaining > 0);

  SetFill(1.0f);
  co_await eng::WaitSeconds(0.2f);

  co_await eng::WaitFixedStep();
  if (action) action();
  isLoad = true;
  changing = false;
  // No scene came up, so no controller will take the panel down: do it here (the scene left
  // on screen is the one before).
  if (!loaded) ActiveScene(nullptr);
}

void LoadingPanel::ActiveScene(std::function<void()> action) {
  StartRoutine(HandOff(std::move(action), generation));
}

eng::Routine LoadingPanel::HandOff(std::function<void()> action, int gen) {
  if (!isLoad) {
    eng::WaitUntil loaded([this] { return isLoad; });  // named: see routine.h
    co_await loaded;
  }
  ServicesBridge::Ads().HideMRec();
  bool first = !isShowOpen;
  auto continuation = eng::Bind(this, [action, first, gen](LoadingPanel& panel) {
    if (first) panel.isShowOpen = true;
    if (action) action();
    // A newer change owns the panel now: leave it on.
    if (panel.generation != gen || panel.changing) return;
    if (auto* cg = panel.canvas.get()) {
      eng::Tweens::Fade(cg, 0.0f, kFadeSeconds)->OnComplete(eng::Bind(&panel, [gen](LoadingPanel& p) {
        if (p.generation == gen && !p.changing) p.SetCanvasActive(false);
      }));
    }
  });
  if (!first) {
    ServicesBridge::Ads().ShowInterstitialClick("other", continuation);
  } else {
    if (ServicesBridge::RemoteConfig().GetBool(FirebaseConfig::ENABLE_INTER_START, true))
      ServicesBridge::Ads().CheckCanShowShortInter();
    ServicesBridge::Ads().ShowAppOpenIfAvailable(continuation);
  }
}

}  // namespace plv
