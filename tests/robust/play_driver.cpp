/*
 * Drives the game by feeding finger events to the engine's input and calling a step function
 * between them, so that each gesture spreads over frames as a real touch does. The gestures are
 * built on that step, and the button helpers and level playing are built on the gestures. Game
 * objects can vanish during any step, so code that steps looks them up again or rechecks a
 * reference before using them. WinLevel ties it together: it picks a piece, has it placed, and
 * repeats until the controller reports a win or the frame budget runs out.
 */
#include "robust/play_driver.h"

#include <algorithm>

#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/ui_game_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/level_end_popups.h"
#include "support/test_world.h"

namespace robust {

using eng::Vec2;

PlayDriver::PlayDriver(test::TestWorld& w, std::function<void()> stepFrame)
    : world(w), step(std::move(stepFrame)) {
  // The fallback captures this and reaches the world through it, so the driver has to stay alive
  // and in place while its step is in use.
  if (!step) step = [this] { world.StepFrames(1); };
}

bool PlayDriver::TapButton(eng::Button* button) {
  if (!button || !button->gameObject()->activeInHierarchy()) return false;
  Tap(world.ScreenPosition(button->gameObject()));
  return true;
}

// The button is looked up afresh on each check instead of being kept, because the settling frames
// may replace or disable it; readiness is therefore tested again right before the tap.
bool PlayDriver::TapWhenReady(const std::function<eng::Button*()>& find, int maxFrames) {
  auto ready = [&] {
    auto* b = find();
    return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
  };
  if (!WaitFor(ready, maxFrames)) return false;
  Frames(30);
  return ready() && TapButton(find());
}

// Each of the two waits gets the full maxFrames, so the call can take about twice that plus the
// settling frames.
bool PlayDriver::NextAfterWin(int maxFrames) {
  auto hudNext = []() -> eng::Button* {
    auto* gc = plv::GamePlayController::Instance();
    auto* hud = gc ? gc->uiGameController.get() : nullptr;
    return hud ? hud->nextOnWinButton.get() : nullptr;
  };
  auto popupNext = []() -> eng::Button* {
    auto* popup = plv::WinPopUp::Instance();
    if (!popup || !popup->IsOpen() || !popup->panel.get() || !popup->panel->interactable) return nullptr;
    return popup->nextButton.get();
  };
  return TapWhenReady(hudNext, maxFrames) && TapWhenReady(popupNext, maxFrames);
}

void PlayDriver::Frames(int frames) {
  for (int i = 0; i < frames; ++i) step();
}

void PlayDriver::Tap(Vec2 at, int finger) {
  eng::Input::FeedDown(finger, at);
  // A step between down and up gives the game a frame in which the finger is held.
  step();
  eng::Input::FeedUp(finger, at);
  step();
}

void PlayDriver::LongPress(Vec2 at, int frames, int finger) {
  eng::Input::FeedDown(finger, at);
  Frames(std::max(1, frames));
  eng::Input::FeedUp(finger, at);
  step();
}

void PlayDriver::Drag(Vec2 from, Vec2 to, int moves, int finger) {
  // At least one move, since the count is a divisor below.
  moves = std::max(1, moves);
  eng::Input::FeedDown(finger, from);
  step();
  for (int i = 1; i <= moves; ++i) {
    // Counting from 1 makes the last move land exactly on the end point: 4 moves go to 0.25, 0.5,
    // 0.75 and 1 of the way.
    eng::Input::FeedMove(finger, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
    step();
  }
  eng::Input::FeedUp(finger, to);
  step();
}

void PlayDriver::Pinch(Vec2 centre, float fromDistance, float toDistance, int moves) {
  moves = std::max(1, moves);
  // Finger 0 sits left of the centre and finger 1 right of it: a distance of 200 around x = 500
  // gives 400 and 600.
  auto place = [centre](float distance, int finger) {
    float half = distance * 0.5f * (finger == 0 ? -1.f : 1.f);
    return Vec2{centre.x + half, centre.y};
  };
  eng::Input::FeedDown(0, place(fromDistance, 0));
  eng::Input::FeedDown(1, place(fromDistance, 1));
  step();
  for (int i = 1; i <= moves; ++i) {
    float d = fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / static_cast<float>(moves);
    eng::Input::FeedMove(0, place(d, 0));
    eng::Input::FeedMove(1, place(d, 1));
    step();
  }
  eng::Input::FeedUp(0, place(toDistance, 0));
  eng::Input::FeedUp(1, place(toDistance, 1));
  step();
}

bool PlayDriver::WaitFor(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    step();
  }
  // One last check covers the final step; with maxFrames of 0 the condition is still tested once,
  // without stepping.
  return condition();
}

std::string PlayDriver::SceneName() {
  auto* scene = eng::SceneManager::ActiveScene();
  return scene ? scene->name() : std::string();
}

plv::Piece* PlayDriver::NextPiece() {
  auto* strip = plv::HScrollController::Current();
  if (!strip) return nullptr;
  for (auto& ref : strip->currentPieces) {
    auto* piece = ref.get();
    if (!piece || piece->isDone) continue;
    auto* target = piece->objectTarget.get();
    if (target && !target->isDone && target->gameObject()->activeInHierarchy()) return piece;
  }
  return nullptr;
}

// On a screen 1080 wide the piece must lie between about 151 and 929. Each swipe runs about 400
// from the middle, and after 12 tries the method gives up silently.
void PlayDriver::BringIntoView(plv::Piece* piece) {
  Vec2 screen = eng::Engine::ScreenSize();
  float margin = screen.x * 0.14f;
  eng::Ref<plv::Piece> ref(piece);
  for (int attempt = 0; attempt < 12 && ref.get(); ++attempt) {
    float x = ref.get()->transform()->position().x;
    if (x > margin && x < screen.x - margin) return;
    // A sideways swipe on the strip, away from the piece's side.
    float y = ref.get()->transform()->position().y;
    Vec2 from{screen.x * 0.5f, y};
    Drag(from, from + Vec2{(x < margin ? 0.37f : -0.37f) * screen.x, 0}, 12, 3);
    Frames(30);
  }
}

bool PlayDriver::PlacePiece(plv::Piece* piece) {
  if (!piece || !piece->objectTarget.get()) return false;
  eng::Ref<plv::Piece> ref(piece);
  eng::Ref<plv::ObjectTarget> target = piece->objectTarget;
  // A hint's camera move would shift the drop point under the finger: wait for the camera.
  if (auto* gc = plv::GamePlayController::Instance())
    if (auto* camera = gc->cameraController.get())
      WaitFor(
          [&] {
            return camera == plv::GamePlayController::Instance()->cameraController.get() && camera->canDrag;
          },
          120);
  BringIntoView(ref.get());
  if (!ref.get() || !target.get()) return false;
  Vec2 screen = eng::Engine::ScreenSize();
  // The smaller ratio scales reference pixels: 540 x 1920 gives 0.5.
  float px = std::min(screen.x / 1080.f, screen.y / 1920.f);
  Vec2 start = ref.get()->transform()->position().xy();
  eng::Input::FeedDown(0, start);
  step();
  // Straight up out of the strip: past the drag threshold and within the strip's lift angle.
  for (int i = 1; i <= 6; ++i) {
    eng::Input::FeedMove(0, start + Vec2{0, 12.f * static_cast<float>(i) * px});
    step();
  }
  // Anything may have ended meanwhile (a pop-up's home button, a scene change).
  auto* cam = eng::Camera::main();
  if (!target.get() || !cam) {
    // Release the finger before leaving, or it would stay down into the next gesture.
    eng::Input::FeedUp(0, start);
    step();
    return false;
  }
  // The lifted piece floats 300 reference pixels above the finger.
  Vec2 goal = cam->WorldToScreenPoint(target.get()->transform()->position()) - Vec2{0, 300 * px};
  // The lift ended here (6 moves of 12), so the path to the goal continues without a jump.
  Vec2 from = start + Vec2{0, 72 * px};
  for (int i = 1; i <= 20; ++i) {
    eng::Input::FeedMove(0, Vec2::Lerp(from, goal, static_cast<float>(i) / 20.f));
    step();
  }
  Frames(45);  // the piece settles above the finger
  eng::Input::FeedUp(0, goal);
  Frames(2);
  return target.get() && (target.get()->isDone || (ref.get() && ref.get()->isDone));
}

bool PlayDriver::WinLevel(int maxFrames) {
  auto won = [] {
    auto* gc = plv::GamePlayController::Instance();
    return gc && gc->won;
  };
  auto playing = [] {
    auto* gc = plv::GamePlayController::Instance();
    return gc && gc->gameState == plv::StateGame::Playing;
  };
  // The budget is an estimate: a placement is charged 90 frames however many it really steps, for
  // instance when the strip needs swiping.
  int budget = maxFrames;
  while (budget > 0 && !won()) {
    if (SceneName() != "GameplayScene") return false;
    auto* piece = playing() ? NextPiece() : nullptr;
    if (!piece) {
      // The next layer fades in after the last arrival; a pop-up or the win holds play.
      Frames(10);
      budget -= 10;
      if (auto* gc = plv::GamePlayController::Instance();
          gc && (gc->gameState == plv::StateGame::Lose || gc->gameState == plv::StateGame::Pause))
        return false;
      continue;
    }
    // The result can be ignored: a piece that missed is not done, so NextPiece can offer it again.
    PlacePiece(piece);
    budget -= 90;
  }
  return won();
}

}  // namespace robust
