#include "core/start_loading.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/time.h"
#include "services/ads_controller.h"

namespace plv {

REGISTER_COMPONENT(StartLoading);

void StartLoading::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "progressBar", progressBar);
  reader.ReadRef(f, "txtLoading", txtLoading);
}

void StartLoading::Start() {
  eng::Time::SetTargetFrameRate(90);
  if (auto* bar = progressBar.get()) bar->fillAmount = 0;
  StartRoutine(ChangeScene());
  StartRoutine(LoadingText());
}

void StartLoading::Update() { timePassed += eng::Time::fixedDeltaTime; }

eng::Routine StartLoading::ChangeScene() {
  auto load = eng::SceneManager::LoadSceneAsync("GamePlay");
  load->allowSceneActivation = false;
  // The fill is written once more when the load reaches its held point, so the bar stands
  // full (not at the last frame's value) while the scene waits to come in.
  for (;;) {
    if (auto* bar = progressBar.get()) bar->fillAmount = std::clamp(load->progress / 0.9f, 0.0f, 1.0f);
    if (load->progress >= 0.9f || load->failed) break;
    co_await eng::NextFrame{};
  }
  eng::Ref<StartLoading> self(this);
  eng::WaitUntil ready([self] {
    auto* s = self.get();
    return !s || s->timePassed > 3 || AppOpenAdManager::IsShowFirstTime;
  });
  co_await ready;
  if (AppOpenAdManager::Instance().isShowingAd) co_await eng::NextFrame{};
  load->allowSceneActivation = true;
}

eng::Routine StartLoading::LoadingText() {
  static const char* const kTexts[] = {"LOADING .", "LOADING ..", "LOADING ..."};
  for (int i = 0;; i = (i + 1) % 3) {
    if (auto* text = txtLoading.get()) text->SetText(kTexts[i]);
    co_await eng::WaitSeconds(1);
  }
}

}  // namespace plv
