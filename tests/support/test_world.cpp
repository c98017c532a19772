/*
 * Runs the engine headless, one fixed frame at a time, and plays the part of a player's fingers.
 * Lookups turn a name or path into an object, its position becomes a screen point, and gestures
 * feed touches there with a frame stepped after each change. The engine, input and store are
 * process-wide. Missing objects and timed-out waits are recorded as non-fatal test failures, so
 * the test goes on unless the caller checks the result.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace test {

using eng::GameObject;
using eng::Vec2;

TestWorld::TestWorld(const TestWorldOptions& o) : options(o), ownsEngine(true) {
  // The memory store and the seed are in place before the engine starts, so its start already
  // works with them.
  eng::Store::Install(eng::CreateMemoryStore());
  eng::AssetStore::ClearTestSettings();
  eng::Resources::ClearCache();
  eng::Random::Seed(options.seed);
  eng::EngineOptions engine;
  engine.headless = true;
  engine.width = options.width;
  engine.height = options.height;
  engine.assetsRoot = options.assetsRoot;
  eng::Engine::Init(engine);
  eng::Engine::SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  eng::Engine::SetRenderingEnabled(options.render);
}

TestWorld::~TestWorld() {
  // When a derived driver started the engine, that driver also shuts it down and resets the shared
  // state.
  if (!ownsEngine) return;
  eng::Engine::Shutdown();
  eng::Engine::SetRenderingEnabled(true);
  eng::AssetStore::ClearTestSettings();
  eng::Resources::ClearCache();
}

void TestWorld::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) eng::Engine::Step(kFrame);
}

void TestWorld::StepSeconds(double seconds) {
  // Part frames round up. The small margin absorbs floating-point error: at 1/60 s a frame, 0.5 s
  // stays 30 frames even if the division gives 30.0000000001, while 0.51 s (30.6) gives 31.
  StepFrames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
}

bool TestWorld::WaitUntil(const std::function<bool()>& condition, int maxFrames, const std::string& message) {
  // The condition is checked before the first step and again after the last: a limit of 3 means up
  // to 4 checks and 3 steps, and 0 means one check with no step.
  for (int i = 0; i <= maxFrames; ++i) {
    if (condition()) return true;
    if (i < maxFrames) StepFrames(1);
  }
  ADD_FAILURE() << "waited " << maxFrames << " frames for: " << message;
  return false;
}

GameObject* TestWorld::Find(const std::string& nameOrPath) const { return GameObject::Find(nameOrPath); }

GameObject* TestWorld::FindAny(const std::string& nameOrPath) const {
  // The engine's own lookup wins; the scan below is only the fallback.
  if (auto* o = GameObject::Find(nameOrPath)) return o;
  std::vector<GameObject*> all;
  eng::detail::CollectObjects(all, true);
  bool isPath = nameOrPath.find('/') != std::string::npos;
  for (auto* o : all) {
    if (!isPath) {
      if (o->name == nameOrPath) return o;
      continue;
    }
    // Path: compare the object's own path from its root, or its tail.
    std::string path = o->name;
    for (auto* t = o->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    std::string wanted = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
    if (path == wanted) return o;
    // A tail must start at a whole name: "Canvas/PlayButton" matches "Root/Canvas/PlayButton" but
    // not "Root/MyCanvas/PlayButton", where the character before the tail is 'y'. A leading slash
    // asks for the full path from the root.
    if (nameOrPath.front() != '/' && path.size() > wanted.size() &&
        path.compare(path.size() - wanted.size(), wanted.size(), wanted) == 0 &&
        path[path.size() - wanted.size() - 1] == '/')
      return o;
  }
  return nullptr;
}

Vec2 TestWorld::ScreenPosition(const GameObject* object) const {
  if (!object) {
    ADD_FAILURE() << "ScreenPosition of a missing object";
    return {};
  }
  if (auto* rt = object->rectTransform()) {
    Vec2 centre = rt->WorldRect().Center();
    // Overlay canvases lay their world space out in screen pixels; a camera canvas sits in
    // the world and goes through its camera like everything else.
    auto* canvas = object->GetComponentInParent<eng::Canvas>();
    auto* root = canvas ? canvas->rootCanvas() : nullptr;
    // A rect outside a canvas is also taken to be in screen pixels.
    if (!root || root->renderMode == eng::Canvas::RenderMode::ScreenSpaceOverlay) return centre;
    if (auto* camera = eng::Camera::main()) return camera->WorldToScreenPoint({centre.x, centre.y, 0});
    return centre;
  }
  if (auto* camera = eng::Camera::main()) return camera->WorldToScreenPoint(object->transform()->position());
  ADD_FAILURE() << "ScreenPosition of " << object->name << ": no main camera";
  return {};
}

Vec2 TestWorld::ScreenPosition(const std::string& nameOrPath) const {
  auto* object = Find(nameOrPath);
  if (!object) {
    ADD_FAILURE() << "no active object \"" << nameOrPath << "\"";
    return {};
  }
  return ScreenPosition(object);
}

void TestWorld::Tap(Vec2 position, int finger) {
  eng::Input::FeedDown(finger, position);
  // Press and release fall in separate frames, so the game sees the finger held for one step.
  StepFrames(1);
  eng::Input::FeedUp(finger, position);
  StepFrames(1);
}

void TestWorld::TapObject(const std::string& nameOrPath) {
  auto* object = Find(nameOrPath);
  if (!object) {
    ADD_FAILURE() << "Tap: no active object \"" << nameOrPath << "\"";
    return;
  }
  Tap(ScreenPosition(object));
}

void TestWorld::Drag(Vec2 from, Vec2 to, int steps, int finger) {
  steps = std::max(1, steps);
  eng::Input::FeedDown(finger, from);
  StepFrames(1);
  for (int i = 1; i <= steps; ++i) {
    // Counting from 1 skips the point already pressed and ends exactly on the target: x from 0 to
    // 100 in 4 steps gives 25, 50, 75, 100. The whole drag takes steps + 2 frames.
    eng::Input::FeedMove(finger, Vec2::Lerp(from, to, static_cast<float>(i) / steps));
    StepFrames(1);
  }
  eng::Input::FeedUp(finger, to);
  StepFrames(1);
}

void TestWorld::Pinch(Vec2 center, float fromDistance, float toDistance, int steps) {
  steps = std::max(1, steps);
  // The fingers sit level on either side of the centre: with centre x 270 and distance 150 they
  // are at 195 and 345.
  auto place = [center](float distance, int finger) {
    float half = distance * 0.5f;
    return finger == 0 ? Vec2{center.x - half, center.y} : Vec2{center.x + half, center.y};
  };
  eng::Input::FeedDown(0, place(fromDistance, 0));
  eng::Input::FeedDown(1, place(fromDistance, 1));
  // Both fingers go down before this step, so the game meets them in the same frame; the moves and
  // releases are paired likewise.
  StepFrames(1);
  for (int i = 1; i <= steps; ++i) {
    float d = fromDistance + (toDistance - fromDistance) * static_cast<float>(i) / steps;
    eng::Input::FeedMove(0, place(d, 0));
    eng::Input::FeedMove(1, place(d, 1));
    StepFrames(1);
  }
  eng::Input::FeedUp(0, place(toDistance, 0));
  eng::Input::FeedUp(1, place(toDistance, 1));
  StepFrames(1);
}

}  // namespace test
