// Window events: pointer and touches into Input, resize, focus and quit.
#include "platform/window.h"

#include <SDL.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/window_input.h"

namespace eng {
namespace detail {

// Pumps SDL's events once per frame and turns them into finger input, screen size, redraw
// requests, pause and quit. PumpEvents presents the pending frame, ticks the wheel pinch, then
// handles window events itself and gives the others to WindowInput::Handle. There the mouse acts
// as one finger, while a right-button drag or Ctrl with the wheel adds an emulated second one;
// touches get small ids of their own. Finger positions are sent in drawable pixels with y counted
// up from the bottom. One static PumpState keeps the input, pause and quit state between frames.
SDL_Window* CurrentWindow();  // render_sdl.cpp
void PresentWindowFrame();    // render_sdl.cpp

// The functions are matched by position, so their order must follow PointerSink's.
PointerSink InputSink() {
  return {Input::FeedDown, Input::FeedMove, Input::FeedUp, Input::FeedCancel, Input::FeedScroll};
}

// A size that is not positive is ignored and the last good one kept, so ToPixels gets no zero
// divisor from here.
void WindowInput::SetGeometry(Vec2 windowPoints, Vec2 drawablePixels) {
  if (windowPoints.x > 0 && windowPoints.y > 0) window = windowPoints;
  if (drawablePixels.x > 0 && drawablePixels.y > 0) drawable = drawablePixels;
}

// In a window of 800 by 600 points with 1600 by 1200 pixels, the point (100, 50) becomes (200,
// 1100).
Vec2 WindowInput::ToPixels(float x, float y) const {
  return {x * drawable.x / window.x, drawable.y - y * drawable.y / window.y};
}

// Either source is enough: the key events seen by Handle or SDL's own modifier state.
bool WindowInput::CtrlDown() const { return ctrlHeld || (SDL_GetModState() & KMOD_CTRL) != 0; }

void WindowInput::EndWheelPinch(bool cancelled) {
  if (!wheelPinch) return;
  wheelPinch = false;
  // The fingers lift at wheelDistance, where the sink last saw them, and not at a wheelTarget that
  // was never sent.
  Vec2 c = Centre();
  if (cancelled) {
    sink.cancel(kMouseFinger);
    sink.cancel(kEmulatedFinger);
  } else {
    sink.up(kMouseFinger, c - Vec2{wheelDistance, 0});
    sink.up(kEmulatedFinger, c + Vec2{wheelDistance, 0});
  }
}

void WindowInput::Tick(uint32_t nowMs) {
  if (!wheelPinch) return;
  if (wheelTarget != wheelDistance) {
    // Moves land a frame after the fingers went down, so the pinch sees them begin first.
    wheelDistance = wheelTarget;
    Vec2 c = Centre();
    sink.move(kMouseFinger, c - Vec2{wheelDistance, 0});
    sink.move(kEmulatedFinger, c + Vec2{wheelDistance, 0});
    return;
  }
  // Reached only when no move is waiting, so Tick sends the last spread before it lifts the
  // fingers. Releasing Ctrl or a pause in the wheel ends the pinch.
  if (!CtrlDown() || nowMs - lastWheelMs >= kWheelPinchEndMs) EndWheelPinch(false);
}

// Gives -1 for an unknown finger unless allocate is set.
int WindowInput::TouchId(SDL_FingerID finger, bool allocate) {
  auto it = touches.find(finger);
  if (it != touches.end()) return it->second;
  if (!allocate) return -1;
  // The smallest free id from 10 up, so ids stay small and reused like a phone's.
  int id = kFirstTouchFinger;
  // With 10, 11 and 12 held, lifting 11 makes the next new finger 11 again.
  for (;;) {
    bool taken = false;
    for (auto& [f, used] : touches)
      if (used == id) taken = true;
    if (!taken) break;
    ++id;
  }
  touches[finger] = id;
  return id;
}

// Each finger that is down gets a cancel instead of an up. With the flags and touches cleared, a
// release that arrives later finds nothing to lift and is dropped.
void WindowInput::CancelAll() {
  EndWheelPinch(true);
  if (leftDown) sink.cancel(kMouseFinger);
  if (rightDrag) {
    sink.cancel(kMouseFinger);
    sink.cancel(kEmulatedFinger);
  }
  leftDown = rightDrag = false;
  for (auto& [finger, id] : touches) sink.cancel(id);
  touches.clear();
}

// Returns false for a quit event only.
bool WindowInput::Handle(const SDL_Event& e, uint32_t nowMs) {
  switch (e.type) {
    case SDL_QUIT: return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL) ctrlHeld = e.type == SDL_KEYDOWN;
      break;
    case SDL_MOUSEBUTTONDOWN: {
      // SDL also makes mouse events out of touches; taking them here would count the finger twice.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      lastPointer = p;
      // One button gesture at a time: a second button pressed during a drag starts nothing.
      if (e.button.button == SDL_BUTTON_LEFT && !leftDown && !rightDrag) {
        // The pinch uses the same finger ids, so it must be lifted before the button puts them
        // down again.
        EndWheelPinch(false);
        leftDown = true;
        sink.down(kMouseFinger, p);
      } else if (e.button.button == SDL_BUTTON_RIGHT && !leftDown && !rightDrag) {
        EndWheelPinch(false);
        rightDrag = true;
        sink.down(kMouseFinger, p);
        sink.down(kEmulatedFinger, Mirror(p));
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Kept up to date without a button too, since a scroll is sent with this position.
      lastPointer = p;
      if (leftDown) sink.move(kMouseFinger, p);
      if (rightDrag) {
        sink.move(kMouseFinger, p);
        sink.move(kEmulatedFinger, Mirror(p));
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Only the button that started the gesture ends it.
      if (e.button.button == SDL_BUTTON_LEFT && leftDown) {
        leftDown = false;
        sink.up(kMouseFinger, p);
      } else if (e.button.button == SDL_BUTTON_RIGHT && rightDrag) {
        rightDrag = false;
        sink.up(kMouseFinger, p);
        sink.up(kEmulatedFinger, Mirror(p));
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // The precise value carries fractions of a notch from smooth wheels; the whole number is
      // used when it is zero.
      float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
      // A flipped device reports the opposite sign, so both kinds end up with the same direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;
      // With a button held, the mouse finger is already in use, so the wheel scrolls even with
      // Ctrl down.
      if (!CtrlDown() || leftDown || rightDrag) {
        sink.scroll(notches, lastPointer);
        break;
      }
      lastWheelMs = nowMs;
      if (!wheelPinch) {
        wheelPinch = true;
        // The fingers go down at the starting spread; the target changed below is sent by a later
        // Tick.
        wheelDistance = wheelTarget = kWheelPinchStart;
        Vec2 c = Centre();
        sink.down(kMouseFinger, c - Vec2{wheelDistance, 0});
        sink.down(kEmulatedFinger, c + Vec2{wheelDistance, 0});
      }
      // Wheel up spreads the fingers (zoom in), down closes them; never through each other.
      wheelTarget = std::max(8.f, wheelTarget * std::pow(kWheelPinchStep, notches));
      // Each notch multiplies the spread, so one up and one down cancel out, as long as neither
      // limit is reached.
      wheelTarget = std::min(wheelTarget, std::max(drawable.x, drawable.y));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // (SDL answers only about devices it knows: asking without video running would crash.)
      SDL_TouchDeviceType type =
          SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetTouchDeviceType(e.tfinger.touchId) : SDL_TOUCH_DEVICE_DIRECT;
      // Touchpads report fingers too, in pad coordinates; only screens are touches here.
      if (type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE) break;
      // SDL gives touches as fractions from the top left: (0.25, 0.25) on 1600 by 1200 pixels
      // becomes (400, 900).
      Vec2 p{e.tfinger.x * drawable.x, (1.f - e.tfinger.y) * drawable.y};
      if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already known is ignored, so the sink sees one down per
        // touch.
        if (TouchId(e.tfinger.fingerId, false) >= 0) break;
        sink.down(TouchId(e.tfinger.fingerId, true), p);
      } else if (e.type == SDL_FINGERMOTION) {
        int id = TouchId(e.tfinger.fingerId, false);
        // After CancelAll a finger still on the screen has no id, and its moves are dropped until
        // it touches down anew.
        if (id >= 0) sink.move(id, p);
      } else {
        int id = TouchId(e.tfinger.fingerId, false);
        if (id < 0) break;
        sink.up(id, p);
        // Forgotten after the up is sent, which frees the id for the next finger.
        touches.erase(e.tfinger.fingerId);
      }
      break;
    }
    default: break;
  }
  return true;
}

namespace {
struct PumpState {
  WindowInput input{InputSink()};
  std::function<void(bool)> pauseHandler;
  bool paused = false;
  bool quit = false;
};
PumpState& State() {
  static PumpState state;
  return state;
}

void SetPaused(bool paused) {
  auto& s = State();
  // Minimizing can bring both a focus loss and a minimize event; only a real change gets past
  // here.
  if (s.paused == paused) return;
  s.paused = paused;
  // Gestures end before the engine and the handler hear of the pause.
  if (paused) s.input.CancelAll();
  Engine::NotifyPause(paused);
  if (s.pauseHandler) s.pauseHandler(paused);
}
}  // namespace

void UpdateScreenFromWindow() {
  SDL_Window* w = CurrentWindow();
  if (!w) return;
  int pw = 0, ph = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &pw, &ph);
  SDL_Renderer* r = SDL_GetRenderer(w);
  if (r) SDL_GetRendererOutputSize(r, &dw, &dh);
  // Falls back to the window's pixel size when there is no renderer or it gives no usable size.
  if (dw <= 0 || dh <= 0) SDL_GetWindowSizeInPixels(w, &dw, &dh);
  Vec2 pixels{static_cast<float>(dw), static_cast<float>(dh)};
  // Both sizes are needed, since mouse events come in window points and the engine works in
  // pixels.
  State().input.SetGeometry({static_cast<float>(pw), static_cast<float>(ph)}, pixels);
  Engine::SetScreenSize(pixels);
  // A desktop window has no notch: the whole drawable is safe.
  Engine::SetSafeArea({0, 0, pixels.x, pixels.y});
}

}  // namespace detail

namespace Window {

void SetPauseHandler(std::function<void(bool paused)> handler) {
  // Replaces any earlier handler. It hears of later changes only, not of the current state.
  detail::State().pauseHandler = std::move(handler);
}

bool PumpEvents() {
  auto& s = detail::State();
  if (!detail::CurrentWindow()) return !s.quit;
  // Last frame, if the loop has not shown it yet: it is complete (and any screenshot of it
  // taken) by the time the next frame's events are read.
  detail::PresentWindowFrame();
  // Before the new events, so the pinch move left by an earlier frame goes out first and fingers
  // put down below move in the next frame at the earliest.
  s.input.Tick(SDL_GetTicks());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          detail::UpdateScreenFromWindow();
          Engine::RequestRedraw();
          break;
        // The window's picture may be gone: the next frame is drawn even if unchanged.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN: Engine::RequestRedraw(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: detail::SetPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: detail::SetPaused(false); break;
        case SDL_WINDOWEVENT_RESTORED:
          Engine::RequestRedraw();
          detail::SetPaused(false);
          break;
        default: break;
      }
      continue;
    }
    if (e.type == SDL_APP_WILLENTERBACKGROUND) detail::SetPaused(true);
    if (e.type == SDL_APP_DIDENTERFOREGROUND) detail::SetPaused(false);
    // The remaining events are still read after a quit, and the flag is not cleared, so later
    // calls return false as well.
    if (!s.input.Handle(e, SDL_GetTicks())) s.quit = true;
  }
  return !s.quit;
}

}  // namespace Window
}  // namespace eng
