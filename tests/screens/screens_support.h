// Shared pieces of the screens' tests: a light world for windows on their own, and the real
// game booted headless for the screens that need its controllers.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "core/loading_panel.h"
#include "core/localize_service.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_controller.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "screens/ads_bridge.h"
#include "support/game_driver.h"
#include "support/test_world.h"

namespace screenstest {

inline std::string ActiveSceneName() {
  auto* s = eng::SceneManager::ActiveScene();
  return s ? s->name() : "";
}

// A headless 1080x1920 world with the English texts and nothing else: windows are made from
// their templates in an empty scene.
class WindowWorld : public test::TestWorld {
 public:
  explicit WindowWorld(int width = 1080, int height = 1920, bool render = false)
      : test::TestWorld(Options(width, height, render)) {
    eng::Localization::Clear();
    eng::Localization::SetLoadFunction(&plv::LocalizeService::LoadFunction);
    eng::Localization::SetCurrentLanguage("English");
    eng::SceneManager::RegisterScene("ScreensTest", [] {});
    eng::SceneManager::LoadScene("ScreensTest");
    StepFrames(1);
  }
  ~WindowWorld() override {
    eng::SceneManager::UnloadAll();
    eng::Localization::Clear();
  }
  static test::TestWorldOptions Options(int w, int h, bool render) {
    test::TestWorldOptions o;
    o.width = w;
    o.height = h;
    o.render = render;
    return o;
  }
  // Taps the centre of an active object (fails the test when it is missing).
  void Press(const std::string& path) { TapObject(path); }
};

// A window world laid out as the game's screens are: a main camera, and the screen on a
// full-screen overlay canvas whose background takes taps (as the home screen's does). A window
// drawn beneath the screen cannot be tapped here: the background takes the tap instead.
class ScreenWorld : public WindowWorld {
 public:
  int screenTaps = 0;
  eng::Canvas* screenCanvas = nullptr;
  explicit ScreenWorld(int width = 1080, int height = 1920, bool render = false)
      : WindowWorld(width, height, render) {
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<eng::Camera>();
    auto* canvasObject = eng::GameObject::Create("Screen", nullptr, true);
    screenCanvas = canvasObject->AddComponent<eng::Canvas>();
    auto* background = eng::GameObject::Create("Background", canvasObject->transform(), true);
    auto* rt = background->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    background->AddComponent<eng::Image>();
    background->AddComponent<eng::Button>()->onClick.AddListener([this] { ++screenTaps; });
    StepFrames(1);
  }
  // Whether the topmost window at an object's centre is the object or one of its children:
  // what a player's tap there would reach.
  bool OnTop(const eng::GameObject* object) {
    StepFrames(1);  // layout settles
    eng::GameObject* hit = eng::EventSystem::RaycastUI(ScreenPosition(object));
    for (auto* t = hit ? hit->transform() : nullptr; t; t = t->parent())
      if (t->gameObject() == object) return true;
    return false;
  }
};

// Records rewarded requests and answers them as the test says.
class FakeRewarded : public plv::IRewardedVideo {
 public:
  enum class Answer { Reward, NotLoaded, ClosedEarly };
  Answer answer = Answer::Reward;
  std::vector<std::string> placements, levels;
  bool ShowVideoReward(std::function<void()> reward, std::function<void()> notLoaded,
                       std::function<void()> close, const std::string& placement,
                       const std::string& level) override {
    placements.push_back(placement);
    levels.push_back(level);
    switch (answer) {
      case Answer::Reward:
        if (reward) reward();
        if (close) close();
        return true;
      case Answer::NotLoaded:
        if (notLoaded) notLoaded();
        return false;
      case Answer::ClosedEarly:
        if (close) close();
        return true;
    }
    return false;
  }
};

// Installs a fake for the test's life and puts the previous one back.
struct RewardedScope {
  std::shared_ptr<FakeRewarded> fake = std::make_shared<FakeRewarded>();
  std::shared_ptr<plv::IRewardedVideo> previous;
  RewardedScope() { previous = plv::ScreensAds::Set(fake); }
  ~RewardedScope() { plv::ScreensAds::Set(previous); }
};

// The real game, headless, on a fresh data dir.
class Game : public test::GameDriver {
 public:
  explicit Game(int width = 540, int height = 960) : test::GameDriver(Options(width, height)) {}
  explicit Game(const test::GameDriverOptions& options) : test::GameDriver(options) {}
  static test::GameDriverOptions Options(int w, int h) {
    test::GameDriverOptions o;
    o.width = w;
    o.height = h;
    return o;
  }
  bool Settled(const std::string& scene) {
    auto* panel = plv::LoadingPanel::Instance();
    return ActiveSceneName() == scene && panel && !panel->IsChanging() && !panel->IsBlockingInput();
  }
  bool WaitScene(const std::string& scene, int frames = 1200) {
    return WaitUntil([&] { return Settled(scene); }, frames, "scene " + scene + " settled");
  }
  // A change that was just asked for: it starts, then the new scene settles.
  bool WaitChange(const std::string& scene) {
    if (!WaitUntil(
            [] {
              auto* p = plv::LoadingPanel::Instance();
              return p && p->IsChanging();
            },
            120, "a scene change starts"))
      return false;
    return WaitScene(scene);
  }
  // The first start of a fresh profile lands in level 1; from there to the home screen.
  bool GoHome() {
    if (!WaitUntil(
            [] {
              auto* p = plv::LoadingPanel::Instance();
              return p && !p->IsChanging();
            },
            1200, "first scene loaded"))
      return false;
    if (Settled("HomeScene")) return true;
    plv::LoadingPanel::Instance()->GotoScene("HomeScene", nullptr);
    return WaitScene("HomeScene");
  }
};

}  // namespace screenstest
