// Internal to the window back end (and its tests): SDL events turned into finger events.
//
//   left mouse button        finger 0
//   right-drag               finger 0 at the pointer and finger 1 mirrored about the window
//                            centre: a pinch (and twist) around the centre
//   Ctrl + wheel             fingers 0 and 1 either side of the centre, spreading or closing a
//                            step per wheel notch; they lift on releasing Ctrl or after a pause
//   plain wheel              a scroll at the pointer (a level zooms about it)
//   SDL finger events        touches with ids from 10 up (direct touch screens only)
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

#include "platform/math.h"

namespace eng::detail {

struct PointerSink {
  std::function<void(int, Vec2)> down, move, up;
  std::function<void(int)> cancel;
  std::function<void(float, Vec2)> scroll;  // notches, the pointer
};
PointerSink InputSink();  // the engine's Input::Feed* functions

class WindowInput {
 public:
  static constexpr int kMouseFinger = 0;
  static constexpr int kEmulatedFinger = 1;
  static constexpr int kFirstTouchFinger = 10;
  static constexpr float kWheelPinchStart = 200;  // half the finger distance, pixels
  static constexpr float kWheelPinchStep = 1.1f;  // distance factor per notch
  static constexpr uint32_t kWheelPinchEndMs = 400;

  explicit WindowInput(PointerSink sink) : sink(std::move(sink)) {}
  // Window size in screen points and the drawable in pixels (they differ on high-DPI screens).
  void SetGeometry(Vec2 windowPoints, Vec2 drawablePixels);
  // Once a frame before the frame's events: moves and lifts the wheel pinch.
  void Tick(uint32_t nowMs);
  // One event. Answers false for the quit request.
  bool Handle(const SDL_Event& event, uint32_t nowMs);
  // Lifts everything as cancelled (focus lost).
  void CancelAll();
  bool ctrlHeld = false;  // also read from SDL's modifier state

 private:
  Vec2 ToPixels(float xPoints, float yPoints) const;  // window points, y down -> pixels, y up
  Vec2 Centre() const { return drawable * 0.5f; }
  Vec2 Mirror(Vec2 p) const { return Centre() * 2.f - p; }
  bool CtrlDown() const;
  void EndWheelPinch(bool cancelled);
  int TouchId(SDL_FingerID finger, bool allocate);

  PointerSink sink;
  Vec2 window{1, 1}, drawable{1, 1};
  bool leftDown = false, rightDrag = false;
  Vec2 lastPointer;
  bool wheelPinch = false;
  float wheelDistance = 0, wheelTarget = 0;
  uint32_t lastWheelMs = 0;
  std::map<SDL_FingerID, int> touches;
};

}  // namespace eng::detail
