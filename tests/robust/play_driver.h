// Plays the real game the way a player's finger would, one frame at a time through a stepping
// function of the caller's (the monkey times every frame it steps): taps, drags, pinches, long
// presses, and placing a strip piece on its own target.
#pragma once
#include <functional>
#include <string>

#include "platform/math.h"

namespace eng {
class Button;
}
namespace plv {
class Piece;
}
namespace test {
class TestWorld;
}

namespace robust {

class PlayDriver {
 public:
  // `stepFrame` empty: the world's own one-frame step.
  explicit PlayDriver(test::TestWorld& world, std::function<void()> stepFrame = {});

  void Frames(int frames);
  void Tap(eng::Vec2 at, int finger = 0);
  void LongPress(eng::Vec2 at, int frames, int finger = 0);
  void Drag(eng::Vec2 from, eng::Vec2 to, int moves, int finger = 0);
  void Pinch(eng::Vec2 centre, float fromDistance, float toDistance, int moves);
  // Steps until the condition holds or maxFrames have passed; answers whether it held.
  bool WaitFor(const std::function<bool()>& condition, int maxFrames);
  // Taps the button at its place on screen; answers false for a missing or inactive one.
  bool TapButton(eng::Button* button);
  // Waits until `find` answers an active, interactable button, lets its appearance settle for
  // half a second, and taps it; answers whether it was tapped.
  bool TapWhenReady(const std::function<eng::Button*()>& find, int maxFrames);
  // After a win: the HUD's next button, then the win pop-up's next button once it fades in.
  bool NextAfterWin(int maxFrames = 60 * 20);

  // The name of the active scene, or "".
  static std::string SceneName();
  // The first piece of the strip, in strip order, whose target is showing; null when none.
  static plv::Piece* NextPiece();
  // Lifts the piece out of the strip with an upward drag and drops it so that it lands on its
  // target; answers whether the target took it.
  bool PlacePiece(plv::Piece* piece);
  // Places every piece of the running level; answers whether the level was won.
  bool WinLevel(int maxFrames = 60 * 600);

 private:
  void BringIntoView(plv::Piece* piece);
  test::TestWorld& world;
  std::function<void()> step;
};

}  // namespace robust
