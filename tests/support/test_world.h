// A headless engine for tests: a stepped clock (1/60 s a frame), an in-memory store, scripted
// touches, and lookups of objects and their screen positions.
//
//   test::TestWorld world;
//   auto* button = world.Find("Canvas/Panel/Play");
//   world.Tap(world.ScreenPosition(button));  // or world.TapObject("Canvas/Panel/Play")
//   world.WaitUntil([] { return eng::SceneManager::ActiveScene()->name() == "Game"; }, 120, "game starts");
#pragma once
#include <functional>
#include <string>

#include "platform/math.h"

namespace eng {
class GameObject;
}

namespace test {

struct TestWorldOptions {
  int width = 540;  // screen pixels
  int height = 960;
  std::string assetsRoot;  // empty: the source assets
  bool render = true;      // draw every frame (off: faster, for tests that never look)
  uint64_t seed = 1;
};

// Options for a world whose frames are never looked at: nothing is drawn, which keeps the
// engine-level tests fast.
inline TestWorldOptions Quiet() {
  TestWorldOptions o;
  o.render = false;
  return o;
}

class TestWorld {
 public:
  explicit TestWorld(const TestWorldOptions& options = {});
  // For subclasses that start the engine themselves (the game driver boots the real game).
  struct EngineStartedElsewhere {};
  explicit TestWorld(EngineStartedElsewhere) {}
  virtual ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  static constexpr double kFrame = 1.0 / 60.0;

  void StepFrames(int frames = 1);
  void StepSeconds(double seconds);  // whole frames, rounded up
  // Steps until the condition holds (checked before each frame); after maxFrames the test
  // fails with the message. Answers whether it held.
  bool WaitUntil(const std::function<bool()>& condition, int maxFrames, const std::string& message);

  // An active object by name or path in the loaded scenes; FindAny also finds inactive ones.
  eng::GameObject* Find(const std::string& nameOrPath) const;
  eng::GameObject* FindAny(const std::string& nameOrPath) const;

  // Where an object shows on screen, in pixels (y up): UI objects at their rect's centre,
  // world objects at their position through the main camera. Fails the test for null.
  eng::Vec2 ScreenPosition(const eng::GameObject* object) const;
  eng::Vec2 ScreenPosition(const std::string& nameOrPath) const;

  // Scripted touches. Each call steps frames: a tap is down, a frame, up, a frame.
  void Tap(eng::Vec2 position, int finger = 0);
  void TapObject(const std::string& nameOrPath);  // at its screen position
  // Down at `from`, `steps` moves (one a frame) to `to`, up there.
  void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 10, int finger = 0);
  // Two fingers around `center` on a horizontal line, from one distance to another.
  void Pinch(eng::Vec2 center, float fromDistance, float toDistance, int steps = 10);

 protected:
  TestWorldOptions options;
  bool ownsEngine = false;
};

}  // namespace test
