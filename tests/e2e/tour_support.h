// The player's hands for the tour of the real game: taps on buttons once they can be used,
// scene changes awaited through the loading panel, strip pieces dragged onto their targets,
// simulated rewarded videos watched to their end, and screenshots in the tour's folder.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/loading_panel.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/ui_game_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/ui.h"
#include "support/game_driver.h"

namespace tour {

inline std::string SceneName() {
  auto* scene = eng::SceneManager::ActiveScene();
  return scene ? scene->name() : std::string();
}

inline plv::GamePlayController* Gameplay() { return plv::GamePlayController::Instance(); }
inline plv::UIGameController* Hud() { return Gameplay() ? Gameplay()->uiGameController.get() : nullptr; }

inline bool Playing() {
  auto* gc = Gameplay();
  auto* panel = plv::LoadingPanel::Instance();
  return SceneName() == "GameplayScene" && gc && gc->gameState == plv::StateGame::Playing &&
         (!panel || !panel->IsBlockingInput());
}

// Points the driver's screenshots at $PLIVANE_SHOTS (default /tmp/plivane-shots/tour) for the
// scope's life, numbering them in the order they are taken.
class Shots {
 public:
  Shots() {
    if (const char* old = std::getenv("PLIVANE_SCREENSHOTS")) previous = old;
    const char* wanted = std::getenv("PLIVANE_SHOTS");
    dir = wanted && *wanted ? wanted : "/tmp/plivane-shots/tour";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    setenv("PLIVANE_SCREENSHOTS", dir.c_str(), 1);
  }
  ~Shots() {
    if (previous)
      setenv("PLIVANE_SCREENSHOTS", previous->c_str(), 1);
    else
      unsetenv("PLIVANE_SCREENSHOTS");
  }
  Shots(const Shots&) = delete;
  Shots& operator=(const Shots&) = delete;

  void Take(test::GameDriver& game, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d_", ++count);
    game.SaveScreenshot(number + name);
  }
  const std::string& Dir() const { return dir; }

 private:
  std::optional<std::string> previous;
  std::string dir;
  int count = 0;
};

class Player {
 public:
  explicit Player(test::GameDriver& g) : game(g) {}

  // The scene is the active one and the loading panel neither changes nor blocks touches.
  static bool Settled(const std::string& scene) {
    auto* panel = plv::LoadingPanel::Instance();
    return SceneName() == scene && panel && !panel->IsChanging() && !panel->IsBlockingInput();
  }
  bool WaitScene(const std::string& scene, int frames = 60 * 20) {
    return game.WaitUntil([&] { return Settled(scene); }, frames, "the scene " + scene + " settles");
  }
  // A change that a tap has just asked for: it starts, then the new scene settles.
  bool WaitChange(const std::string& scene) {
    if (!game.WaitUntil(
            [] {
              auto* p = plv::LoadingPanel::Instance();
              return p && p->IsChanging();
            },
            60 * 3, "a scene change towards " + scene + " starts"))
      return false;
    return WaitScene(scene);
  }

  // An active button at `path` that takes touches now (its canvas groups included).
  eng::Button* ReadyButton(const std::string& path) const {
    auto* object = game.Find(path);
    auto* button = object ? object->GetComponent<eng::Button>() : nullptr;
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable() ? button : nullptr;
  }
  // Waits until the button can be used and lets a pop-up's opening tween settle.
  bool WaitReady(const std::string& path, int maxFrames = 60 * 10) {
    if (!game.WaitUntil([&] { return ReadyButton(path) != nullptr; }, maxFrames, "the button " + path))
      return false;
    game.StepSeconds(0.5);
    return true;
  }
  // Waits until the button can be used, lets a pop-up's opening tween settle, and taps it on
  // screen through the input path.
  bool TapWhenReady(const std::string& path, int maxFrames = 60 * 10) {
    if (!game.WaitUntil([&] { return ReadyButton(path) != nullptr; }, maxFrames, "the button " + path))
      return false;
    game.StepSeconds(0.5);
    if (!ReadyButton(path)) {
      ADD_FAILURE() << "the button " << path << " went away before the tap";
      return false;
    }
    game.TapObject(path);
    return true;
  }

  // The simulated network's rewarded video: it shows, its count-down runs to the end (the
  // reward), and its close button takes it away; the game has heard of both when this answers.
  // `whilePlaying` runs once half-way through.
  bool WatchRewardedVideo(const std::function<void()>& whilePlaying = {}) {
    using eng::sdk::AdOverlay;
    if (!game.WaitUntil([] { return AdOverlay::Current() != nullptr; }, 60 * 3, "the rewarded video shows"))
      return false;
    game.StepSeconds(2);
    if (whilePlaying) whilePlaying();
    if (!game.WaitUntil([] { return AdOverlay::Current() && AdOverlay::Current()->RewardEarned(); }, 60 * 10,
                        "the video's count-down ends"))
      return false;
    game.StepFrames(3);
    game.TapObject("AdOverlay/CloseButton");
    if (!game.WaitUntil([] { return AdOverlay::Current() == nullptr; }, 60, "the video closes")) return false;
    // The game runs again and hears of the reward and the close in its next frame.
    game.StepFrames(1);
    return true;
  }

  // The strip's scroll position (its content's x).
  static float StripOffset() {
    auto* hud = Hud();
    auto* strip = hud ? hud->scrollController.get() : nullptr;
    auto* scroll = strip ? strip->scroll.get() : nullptr;
    auto* content = scroll ? scroll->content.get() : nullptr;
    return content ? content->anchoredPosition.x : 0.f;
  }

  // The first piece of the strip, in strip order (or the last, from its far end), whose target
  // shows.
  static plv::Piece* NextPiece(bool fromFarEnd = false) {
    auto* strip = plv::HScrollController::Current();
    if (!strip) return nullptr;
    plv::Piece* found = nullptr;
    for (auto& ref : strip->currentPieces) {
      auto* piece = ref.get();
      auto* target = piece ? piece->objectTarget.get() : nullptr;
      if (piece && !piece->isDone && target && !target->isDone && target->gameObject()->activeInHierarchy()) {
        found = piece;
        if (!fromFarEnd) break;
      }
    }
    return found;
  }

  struct Placement {
    bool lifted = false;  // the strip let the piece go, held by the tweezers
    bool placed = false;  // the target took it
    int swipes = 0;       // sideways swipes that brought it into view
    float scrolled = 0;   // how far those swipes moved the strip
  };

  // Swipes the strip until the piece is on screen, lifts it with an upward drag, carries it so
  // that it lands on its target (a lifted piece floats above the finger) and lets go.
  Placement PlaceByDrag(plv::Piece* piece) {
    Placement result;
    if (!piece || !piece->objectTarget.get()) return result;
    eng::Ref<plv::Piece> ref(piece);
    eng::Ref<plv::ObjectTarget> target = piece->objectTarget;
    // A camera move (the hint's, the zoom tutorial's) would shift the drop point.
    if (auto* camera = Gameplay() ? Gameplay()->cameraController.get() : nullptr) {
      eng::Ref<plv::CameraController> cam(camera);
      game.WaitUntil([&] { return !cam.get() || cam.get()->canDrag; }, 120, "the camera is free");
    }
    eng::Vec2 screen = eng::Engine::ScreenSize();
    float margin = screen.x * 0.14f;
    float before = StripOffset();
    for (int attempt = 0; attempt < 12 && ref.get(); ++attempt) {
      float x = ref.get()->transform()->position().x;
      if (x > margin && x < screen.x - margin) break;
      eng::Vec2 from{screen.x * 0.5f, ref.get()->transform()->position().y};
      game.Drag(from, from + eng::Vec2{(x < margin ? 0.37f : -0.37f) * screen.x, 0}, 12, 3);
      game.StepFrames(30);
      ++result.swipes;
    }
    result.scrolled = StripOffset() - before;
    if (!ref.get() || !target.get()) return result;

    float px = std::min(screen.x / 1080.f, screen.y / 1920.f);
    eng::Vec2 start = ref.get()->transform()->position().xy();
    eng::Input::FeedDown(0, start);
    game.StepFrames(1);
    for (int i = 1; i <= 6; ++i) {
      eng::Input::FeedMove(0, start + eng::Vec2{0, 12.f * static_cast<float>(i) * px});
      game.StepFrames(1);
    }
    auto* hud = Hud();
    auto* tweezers = hud ? hud->tweezersController.get() : nullptr;
    auto* grip = tweezers ? tweezers->front.get() : nullptr;
    result.lifted = ref.get() && ref.get()->isDragging && grip && grip->parent() == ref.get()->transform() &&
                    grip->gameObject()->activeInHierarchy();
    auto* cam = eng::Camera::main();
    if (!cam || !target.get()) {
      eng::Input::FeedUp(0, start);
      game.StepFrames(1);
      return result;
    }
    eng::Vec2 goal = cam->WorldToScreenPoint(target.get()->transform()->position()) - eng::Vec2{0, 300 * px};
    eng::Vec2 from = start + eng::Vec2{0, 72 * px};
    for (int i = 1; i <= 20; ++i) {
      eng::Input::FeedMove(0, eng::Vec2::Lerp(from, goal, static_cast<float>(i) / 20.f));
      game.StepFrames(1);
    }
    game.StepFrames(45);  // the piece settles above the finger
    eng::Input::FeedUp(0, goal);
    game.StepFrames(2);
    result.placed = target.get() && (target.get()->isDone || (ref.get() && ref.get()->isDone));
    return result;
  }

  // Steps until the level's count-down shows `seconds` or less.
  bool WaitTimeAtMost(int seconds, int maxFrames) {
    return game.WaitUntil([&] { return Gameplay() && Gameplay()->timeRemain <= seconds; }, maxFrames,
                          "the count-down reaches " + std::to_string(seconds) + " s");
  }

 private:
  test::GameDriver& game;
};

}  // namespace tour
