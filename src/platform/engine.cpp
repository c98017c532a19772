// The engine: back ends and the frame loop.
//
// One frame, in this order (Step):
//   posted main-thread calls and asset-store answers; window events; input;
//   hooks BeforeUpdate (the UI event system); fixed steps (FixedUpdate, then fixed-step waits);
//   Start for new components; Update; routines; invokes; hooks AfterUpdate;
//   tweens, hooks Tweens; LateUpdate; hooks AfterLateUpdate (UI layout);
//   end-of-frame waits; end-of-frame destruction; scene switches;
//   hooks BeforeRender; drawing; hooks AfterRender; audio.
#include "platform/engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <thread>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object_internal.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/time_internal.h"
#include "platform/tween.h"
#include "platform/window.h"

namespace eng::Engine {

namespace {

struct Hook {
  HookToken token;
  Phase phase;
  int order;
  std::function<void()> call;
  bool runsWhileHeld = false;
};

struct EngineState {
  bool initialised = false;
  bool headless = true;
  bool windowOpen = false;
  bool quit = false;
  bool renderingEnabled = true;
  bool paused = false;
  int holds = 0;
  bool drew = false;  // the last frame was drawn (not skipped as unchanged, nor hidden)
  EngineOptions options;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<AudioDevice> audio;
  std::vector<Hook> hooks;  // kept sorted by phase, order, then token
  HookToken nextToken = 1;
  bool screenSet = false, safeSet = false;
  Vec2 screen{540, 960};
  Rect safeArea;
  std::vector<std::function<void(bool)>> pauseListeners;
};

EngineState& S() {
  static EngineState s;
  return s;
}

bool Held() { return S().holds > 0; }

bool RunsWhileHeld(const Hook& h) {
  return h.runsWhileHeld || h.phase == Phase::AfterLateUpdate || h.phase == Phase::BeforeRender ||
         h.phase == Phase::AfterRender;
}

void RunHooks(Phase phase) {
  auto& s = S();
  // A snapshot of the tokens: hooks may add or remove hooks.
  std::vector<HookToken> tokens;
  for (auto& h : s.hooks)
    if (h.phase == phase) tokens.push_back(h.token);
  for (HookToken token : tokens) {
    auto it =
        std::find_if(s.hooks.begin(), s.hooks.end(), [token](const Hook& h) { return h.token == token; });
    if (it == s.hooks.end()) continue;
    if (Held() && !RunsWhileHeld(*it)) continue;  // an earlier hook may have held the game
    auto call = it->call;                         // the hook may remove itself
    try {
      if (call) call();
    } catch (const std::exception& e) {
      Log::Error(std::string("engine hook threw: ") + e.what());
    }
  }
}

constexpr double kHeadlessStep = 1.0 / 60.0;

}  // namespace

bool Init(const EngineOptions& options) {
  auto& s = S();
  if (s.initialised) Shutdown();
  s.options = options;
  s.quit = false;
  s.paused = false;
  s.holds = 0;
  Time::Reset();
  Input::Reset();
  Resources::SetRoot(options.assetsRoot);
  s.screenSet = s.safeSet = false;
  s.screen = {static_cast<float>(options.width), static_cast<float>(options.height)};
  RequestRedraw();

  s.headless = options.headless;
  s.windowOpen = false;
  if (!s.headless) {
    s.renderer = Window::Open(options.title, options.width, options.height);
    if (s.renderer) {
      s.windowOpen = true;
      Window::SetPauseHandler([](bool paused) { NotifyPause(paused); });
    } else {
      Log::Warning("no display: running headless");
      s.headless = true;
    }
  }
  if (s.headless) s.renderer = CreateHeadlessRenderer(options.width, options.height);
  if (!s.renderer) Log::Warning("no renderer: frames are not drawn");

  if (!s.headless) s.audio = CreateMixerAudioDevice();
  if (!s.audio) s.audio = CreateSilentAudioDevice();

  SceneManager::ActiveScene();
  SceneManager::PersistentScene();
  s.initialised = true;
  return true;
}

void Shutdown() {
  auto& s = S();
  SceneManager::UnloadAll();
  Tweens::KillAll(false);
  MainThread::RunPending();  // drops nothing a worker handed over; answers go to live callers
  Input::Reset();
  s.audio.reset();
  s.renderer.reset();
  RequestRedraw();
  if (s.windowOpen) Window::Close();
  s.windowOpen = false;
  s.initialised = false;
  // Hooks and pause listeners stay: subsystems register them once per process (see AddHook).
}

bool IsHeadless() { return S().headless; }

void Step(double realSeconds) {
  auto& s = S();
  // Headless frames are always 1/60 s, so every headless run is the same.
  int fixedSteps = Time::Advance(s.headless ? kHeadlessStep : realSeconds, Held());
  ObjectSystem::SetInFrame(true);

  MainThread::RunPending();
  if (s.windowOpen && !Window::PumpEvents()) s.quit = true;
  Input::BeginFrame();
  RunHooks(Phase::BeforeUpdate);

  // A hold that starts during the frame (a button opened an advertisement) stops the rest of
  // the game's work at once; one that ends lets it go on, with this frame's held clock.
  for (int i = 0; i < fixedSteps && !Held(); ++i) {
    ObjectSystem::RunFixedUpdate();
    Time::detail::CountFixedStep();
    ObjectSystem::RunFixedRoutines();
  }
  if (!Held()) ObjectSystem::RunStart();
  if (!Held()) ObjectSystem::RunUpdate();
  if (!Held()) ObjectSystem::RunRoutines();
  if (!Held()) ObjectSystem::RunInvokes();
  RunHooks(Phase::AfterUpdate);
  if (!Held()) Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  RunHooks(Phase::Tweens);
  if (!Held()) ObjectSystem::RunLateUpdate();
  RunHooks(Phase::AfterLateUpdate);
  if (!Held()) ObjectSystem::RunEndOfFrameRoutines();
  ObjectSystem::ProcessDestroyed();
  if (!Held()) SceneManager::ProcessPendingLoads();
  ObjectSystem::ProcessDestroyed();  // what the scene switch's hooks destroyed

  RunHooks(Phase::BeforeRender);
  const bool visible = !s.windowOpen || Window::IsVisible();
  // A window that comes back may have lost its picture: draw it anew then.
  if (!visible) RequestRedraw();
  // A frame equal to the one on screen is neither rasterised nor presented.
  const bool drew =
      s.renderer && s.renderingEnabled && visible && RenderSystem::RenderFrameIfChanged(*s.renderer);
  s.drew = drew;
  RunHooks(Phase::AfterRender);  // screenshots read the frame here, before it is shown
  if (drew && s.windowOpen) s.renderer->Present();
  if (s.audio) s.audio->Update();

  ObjectSystem::SetInFrame(false);
  ObjectSystem::FreeGraveyard();
  Resources::ProcessPictureReleases();
}

void Run(int frameLimit) {
  auto& s = S();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int frame = 0; !s.quit && (frameLimit <= 0 || frame < frameLimit); ++frame) {
    if (s.headless) {
      Step(kHeadlessStep);
      continue;
    }
    auto frameStart = Clock::now();
    double elapsed = std::chrono::duration<double>(frameStart - last).count();
    last = frameStart;
    Step(elapsed);
    // Hold the target frame rate by sleeping (60 unless set), never spinning, vsync or not: a
    // frame that presents nothing (unchanged, or the window hidden) does not wait for the
    // display, and some displays never make a present wait. After a present that did wait,
    // the frame's time is mostly gone and the sleep is short.
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    auto next =
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = Clock::now();
    if (next > now) std::this_thread::sleep_until(next);
  }
}

void Quit() { S().quit = true; }
bool QuitRequested() { return S().quit; }

HookToken AddHook(Phase phase, std::function<void()> hook, int order, bool runsWhileHeld) {
  auto& s = S();
  HookToken token = s.nextToken++;
  Hook h{token, phase, order, std::move(hook), runsWhileHeld};
  auto at = std::upper_bound(s.hooks.begin(), s.hooks.end(), h, [](const Hook& a, const Hook& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    if (a.order != b.order) return a.order < b.order;
    return a.token < b.token;
  });
  s.hooks.insert(at, std::move(h));
  return token;
}

void RemoveHook(HookToken token) {
  std::erase_if(S().hooks, [token](const Hook& h) { return h.token == token; });
}

Renderer* GetRenderer() { return S().renderer.get(); }
AudioDevice* GetAudio() { return S().audio.get(); }
void SetRenderer(std::unique_ptr<Renderer> renderer) {
  S().renderer = std::move(renderer);
  RequestRedraw();
}

void RequestRedraw() { RenderSystem::ForgetShownFrame(); }
void SetAudio(std::unique_ptr<AudioDevice> audio) { S().audio = std::move(audio); }

Vec2 ScreenSize() {
  auto& s = S();
  if (s.screenSet) return s.screen;
  if (s.renderer) return s.renderer->OutputSize();
  return s.screen;
}

Rect SafeArea() {
  auto& s = S();
  if (s.safeSet) return s.safeArea;
  Vec2 size = ScreenSize();
  return {0, 0, size.x, size.y};
}

void SetSafeArea(Rect area) {
  S().safeArea = area;
  S().safeSet = true;
}

void SetScreenSize(Vec2 size) {
  S().screen = size;
  S().screenSet = true;
}

void AddPauseListener(std::function<void(bool paused)> listener) {
  S().pauseListeners.push_back(std::move(listener));
}

void NotifyPause(bool paused) {
  auto& s = S();
  if (s.paused == paused) return;
  s.paused = paused;
  auto listeners = s.pauseListeners;
  for (auto& l : listeners) {
    try {
      if (l) l(paused);
    } catch (const std::exception& e) {
      Log::Error(std::string("pause listener threw: ") + e.what());
    }
  }
}

bool IsPaused() { return S().paused; }

void HoldGame(bool hold) {
  auto& s = S();
  bool was = s.holds > 0;
  s.holds = std::max(0, s.holds + (hold ? 1 : -1));
  bool now = s.holds > 0;
  if (was != now && s.audio) s.audio->PauseAll(now);
}

bool IsGameHeld() { return Held(); }

void SetRenderingEnabled(bool enabled) { S().renderingEnabled = enabled; }
bool RenderingEnabled() { return S().renderingEnabled; }
bool FrameDrawn() { return S().drew; }

}  // namespace eng::Engine
