// The engine: back ends, the frame loop and its order.
//
// One frame: posted main-thread calls; input; fixed steps; Start for new components; Update;
// routines; invokes; tweens; LateUpdate; UI layout and events; end-of-frame destruction and
// scene switches; drawing.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

namespace eng {

class Renderer;     // render.h
class AudioDevice;  // audio.h

struct EngineOptions {
  bool headless = false;
  int width = 540;  // window size in screen points
  int height = 960;
  std::string title = "Plivane";
  std::string assetsRoot;  // empty: the build's source assets
};

namespace Engine {
// Creates the back ends (window or headless), the clock and the object system.
bool Init(const EngineOptions& options);
void Shutdown();
bool IsHeadless();

// Runs one frame with the given real-time step (headless and tests pass 1/60).
void Step(double realSeconds);
// Runs frames until Quit() (window) or the frame limit (0: none). Headless frames step 1/60 s
// as fast as the machine allows; a window holds the target frame rate by sleeping.
void Run(int frameLimit = 0);
void Quit();
bool QuitRequested();

// Hooks run once per frame at fixed points (used by subsystems: tweens, UI, audio), by phase,
// then order, then the order they were added in. They stay across Shutdown and Init (a
// subsystem adds its hooks once per process); remove them by token.
// While the game is held (HoldGame), hooks of the update phases (BeforeUpdate, AfterUpdate,
// Tweens) are game work and wait, unless added with `runsWhileHeld`; layout and drawing
// (AfterLateUpdate, BeforeRender, AfterRender) always run.
enum class Phase { BeforeUpdate, AfterUpdate, Tweens, AfterLateUpdate, BeforeRender, AfterRender };
using HookToken = int;
HookToken AddHook(Phase phase, std::function<void()> hook, int order = 0, bool runsWhileHeld = false);
void RemoveHook(HookToken token);

Renderer* GetRenderer();
AudioDevice* GetAudio();
void SetRenderer(std::unique_ptr<Renderer> renderer);
// The next frame is drawn and presented even when it equals the one shown (frames that did not
// change are otherwise skipped): the window lost its picture, or someone reads the frame.
void RequestRedraw();
void SetAudio(std::unique_ptr<AudioDevice> audio);

// Screen size in pixels (the drawable) and the safe area within it (y up).
Vec2 ScreenSize();
Rect SafeArea();
void SetSafeArea(Rect area);    // headless and tests
void SetScreenSize(Vec2 size);  // headless and tests

// Called when the app goes to the background or comes back (window focus on a desktop).
// Like hooks, listeners stay across Shutdown and Init: subsystems add them once per process.
void AddPauseListener(std::function<void(bool paused)> listener);
// The back end reports going to the background (true) or coming back (false); repeated
// reports of the same state are ignored.
void NotifyPause(bool paused);
bool IsPaused();

// A full-screen advertisement covers the game as the phone's own screen would: while the game
// is held, its clocks (scaled and unscaled) stand still; no Start, Update, fixed step, routine,
// invoke, tween, LateUpdate, scene load or waiting hook runs; the game's sounds are paused.
// Real time, posted main-thread calls, input, the UI event system, layout and drawing go on,
// so the covering screen itself works. Holds nest; Init clears them.
void HoldGame(bool hold);
bool IsGameHeld();

// Drawing can be switched off for headless runs that never look at a frame.
void SetRenderingEnabled(bool enabled);
bool RenderingEnabled();
// Whether the last frame was drawn: false when drawing is off, the window hidden, or the frame
// the same as the one shown.
bool FrameDrawn();
}  // namespace Engine

}  // namespace eng
