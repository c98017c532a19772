/*
 * Steps the engine frame by frame without a display and checks what ran, in which order and on
 * which clock. Components, routines and hooks add short notes to one log through a global pointer,
 * which the fixture aims at its own vector for the length of a test; the order and hold tests step
 * the world and then compare that log. Hooks and scene handlers belong to the engine, not to the
 * test, so the tokens stored in the fixture are used to remove them in its destructor. The last
 * test uses no fixture: it starts and shuts down the engine itself, with a video driver that does
 * not exist.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "support/case_names.h"
#include "support/test_world.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::Routine;
namespace Engine = eng::Engine;

// Points into the running fixture and is null between tests, when Note does nothing. A late note
// from a routine or a destructor is then dropped, not written to a vector that is gone.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& what) {
  if (g_log) g_log->push_back(what);
}

Routine Every(eng::WaitForEndOfFrame, const char* name) {
  while (true) {
    // The note comes after the wait, so a name lands in the log at the point of the frame where
    // this kind of wait resumes. Starting the routine logs nothing.
    co_await eng::WaitForEndOfFrame();
    Note(name);
  }
}
Routine EveryFrame(const char* name) {
  while (true) {
    co_await eng::NextFrame();
    Note(name);
  }
}
Routine EveryFixedStep(const char* name) {
  while (true) {
    co_await eng::WaitFixedStep();
    Note(name);
  }
}

// Logs each callback as it runs. Once given a victim, its next Update asks for both a destruction
// and a scene switch, so the log can show how much later in the frame each takes effect.
struct Probe : Component {
  GameObject* victim = nullptr;
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (victim) {
      eng::Destroy(victim);
      // Cleared so that later frames do not ask again.
      victim = nullptr;
      eng::SceneManager::LoadScene("EngineOrderNext");
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
};

// Its note marks the moment the object is really destroyed, as opposed to the moment Destroy was
// called.
struct Victim : Component {
  void OnDestroy() override { Note("end-of-frame destruction"); }
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { g_log = &log; }
  ~EngineTest() override {
    // Hooks hold references to locals of the test body, so they must be gone before another frame
    // runs.
    for (auto t : hooks) Engine::RemoveHook(t);
    for (auto t : sceneTokens) eng::SceneManager::RemoveHandler(t);
    // Done before the members are destroyed, so whatever the world destroys on its way out logs
    // nothing.
    g_log = nullptr;
  }
  std::vector<std::string> log;
  // Declared after the log, so it is destroyed before it.
  test::TestWorld world{test::Quiet()};
  std::vector<Engine::HookToken> hooks;
  std::vector<eng::SceneManager::Token> sceneTokens;
};

// The frame's order, as a table: the second frame has one fixed step (2/60 s > 0.02 s).
TEST_F(EngineTest, OneFrameRunsInTheDocumentedOrder) {
  // The name has to be registered before Probe's Update loads it; the scene itself builds nothing.
  eng::SceneManager::RegisterScene("EngineOrderNext", [] {});
  auto* host = GameObject::Create("Host");
  // Keeps the host, and the routines on its probe, through the scene switch in the second frame.
  eng::DontDestroyOnLoad(host);
  auto* probe = host->AddComponent<Probe>();
  probe->StartRoutine(EveryFrame("routine"));
  probe->StartRoutine(EveryFixedStep("fixed-step routine"));
  probe->StartRoutine(Every(eng::WaitForEndOfFrame(), "end-of-frame routine"));
  // With no delay and an interval of 0 this runs once per frame; the expected log has a single
  // "invoke".
  probe->InvokeRepeating(
      "invoke", [] { Note("invoke"); }, 0, 0);
  for (auto phase :
       {Engine::Phase::BeforeUpdate, Engine::Phase::AfterUpdate, Engine::Phase::Tweens,
        Engine::Phase::AfterLateUpdate, Engine::Phase::BeforeRender, Engine::Phase::AfterRender}) {
    // Indexed by the numeric value of the phase, so the names must follow the order of the enum.
    static const char* names[] = {"BeforeUpdate",    "AfterUpdate",  "Tweens",
                                  "AfterLateUpdate", "BeforeRender", "AfterRender"};
    std::string name = std::string("hook ") + names[static_cast<int>(phase)];
    // The name is captured by value, as the local string ends with each turn of the loop while the
    // hook lives on.
    hooks.push_back(Engine::AddHook(phase, [name] { Note(name); }));
  }
  sceneTokens.push_back(eng::SceneManager::OnSceneLoaded([](eng::Scene&) { Note("scene switch"); }));
  // The first frame gets Probe's own Start out of the way. Its 1/60 s is shorter than the 0.02 s
  // step, so the fixed step falls into the second frame.
  world.StepFrames(1);
  log.clear();
  // Frame 2: a newly made component starts, the victim dies, a scene switch is asked for.
  auto* victim = GameObject::Create("Victim");
  victim->AddComponent<Victim>();
  probe->victim = victim;
  // Added after the logging hook of the same phase, so it runs second. The object it makes
  // mid-frame still gets its Start in that frame, after the fixed step and before Update.
  hooks.push_back(Engine::AddHook(Engine::Phase::BeforeUpdate, [&] {
    static bool once = false;
    if (once) return;
    once = true;
    struct Late : Component {
      void Start() override { Note("Start of a new component"); }
    };
    auto* o = GameObject::Create("Newcomer");
    eng::DontDestroyOnLoad(o);
    o->AddComponent<Late>();
  }));
  world.StepFrames(1);
  // Comparing whole vectors also fails on a missing, extra or repeated note. Both requests made in
  // Update take effect only after the end-of-frame routine: first the destruction, then the
  // switch.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "hook BeforeUpdate", "FixedUpdate", "fixed-step routine", "Start of a new component",
                     "Update", "routine", "invoke", "hook AfterUpdate", "hook Tweens", "LateUpdate",
                     "hook AfterLateUpdate", "end-of-frame routine", "end-of-frame destruction",
                     "scene switch", "hook BeforeRender", "hook AfterRender"}));
}

struct HookOrderCase {
  std::vector<int> orders;  // added in this order
  std::string expected;     // the run order, by index
};
// A negative order is spelled out, so {5, -5, 0} prints as "Orders 5 minus5 0".
void PrintTo(const HookOrderCase& c, std::ostream* out) {
  *out << "Orders";
  for (int o : c.orders) *out << " " << (o < 0 ? "minus" : "") << (o < 0 ? -o : o);
}

class HookOrderTest : public EngineTest, public ::testing::WithParamInterface<HookOrderCase> {};

// Each hook appends its index, so the string is the run order. Orders {1, 1, -1, 1} give "2013":
// index 2 has the lowest order, and the three equal ones keep the order they were added in.
TEST_P(HookOrderTest, HooksOfAPhaseRunByOrderThenInTheOrderAdded) {
  std::string ran;
  const auto& c = GetParam();
  for (size_t i = 0; i < c.orders.size(); ++i)
    hooks.push_back(Engine::AddHook(
        Engine::Phase::AfterUpdate, [&ran, i] { ran += std::to_string(i); }, c.orders[i]));
  world.StepFrames(1);
  EXPECT_EQ(ran, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HookOrderTest,
                         ::testing::Values(HookOrderCase{{0, 0, 0}, "012"}, HookOrderCase{{5, -5, 0}, "120"},
                                           HookOrderCase{{1, 1, -1, 1}, "2013"}),
                         test::CaseName());

TEST_F(EngineTest, AHookMayRemoveItselfAndOthers) {
  int a = 0, b = 0;
  Engine::HookToken tokenA = 0, tokenB = 0;
  // The tokens are captured by reference because neither is known yet when this lambda is made.
  tokenA = Engine::AddHook(Engine::Phase::AfterUpdate, [&] {
    ++a;
    Engine::RemoveHook(tokenA);
    // Removes the second hook in the middle of the phase, before its turn. It must not run even in
    // this first frame, so b stays 0.
    Engine::RemoveHook(tokenB);
  });
  tokenB = Engine::AddHook(Engine::Phase::AfterUpdate, [&] { ++b; });
  world.StepFrames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EngineTest, HeadlessFramesAreAlwaysOneSixtieth) {
  EXPECT_TRUE(Engine::IsHeadless());
  // Without a display the time passed in is ignored: half a second still counts as one frame of
  // 1/60 s. With the 59 frames below that makes 60 frames and exactly one second.
  Engine::Step(0.5);
  EXPECT_NEAR(eng::Time::unscaledDeltaTime(), 1.0 / 60, 1e-7);
  Engine::Run(59);
  EXPECT_EQ(eng::Time::frameCount(), 60u);
  EXPECT_NEAR(eng::Time::time(), 1.0, 1e-9);
}

TEST_F(EngineTest, QuitEndsRun) {
  int frames = 0;
  hooks.push_back(Engine::AddHook(Engine::Phase::AfterRender, [&] {
    if (++frames == 5) Engine::Quit();
  }));
  // Here 0 means no limit, so only the Quit in the fifth frame ends this call.
  Engine::Run(0);
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(Engine::QuitRequested());
}

// Until a safe area is set it is the whole screen.
TEST_F(EngineTest, ScreenSafeAreaAndPause) {
  Engine::SetScreenSize({720, 1280});
  EXPECT_EQ(Engine::ScreenSize(), (eng::Vec2{720, 1280}));
  EXPECT_EQ(Engine::SafeArea(), (eng::Rect{0, 0, 720, 1280}));
  Engine::SetSafeArea({0, 40, 720, 1200});
  EXPECT_EQ(Engine::SafeArea(), (eng::Rect{0, 40, 720, 1200}));
  // Listeners stay for the process: this one keeps what it heard alive itself.
  auto heard = std::make_shared<std::vector<bool>>();
  Engine::AddPauseListener([heard](bool paused) { heard->push_back(paused); });
  Engine::NotifyPause(true);
  // Repeats the state already told, so listeners must not hear it: three calls give two notices.
  Engine::NotifyPause(true);
  Engine::NotifyPause(false);
  EXPECT_EQ(*heard, (std::vector<bool>{true, false}));
}

Routine AfterRealSeconds(float seconds, const char* name) {
  co_await eng::WaitRealtime(seconds);
  Note(name);
}

struct Counter : Component {
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};

// What a full-screen advertisement does to the game under it: a second of held frames runs
// only input, layout and drawing (and hooks that ask to run), with the game's clocks still;
// afterwards the game goes on where it stood, a real-time wait counting none of the held time.
TEST_F(EngineTest, AHeldGameStandsStillUnderTheCoveringScreen) {
  // The engine owns the device from the next line on; this plain pointer is kept only to look at
  // what was recorded.
  auto* recorder = new eng::RecordingAudioDevice();
  Engine::SetAudio(std::unique_ptr<eng::AudioDevice>(recorder));
  eng::AudioClip music, pausedEffect;
  music.path = "music.ogg";
  music.length = 100;
  pausedEffect.path = "paused.wav";
  pausedEffect.length = 100;
  auto musicVoice = recorder->Play(music, 1, true);
  auto pausedVoice = recorder->Play(pausedEffect, 1, false);
  recorder->Pause(pausedVoice, true);  // paused by its own source before the ad

  auto* host = GameObject::Create("Host");
  eng::DontDestroyOnLoad(host);
  host->AddComponent<Counter>();
  world.StepFrames(1);
  // This wait and the tween below are both shorter than the held second. If held time counted,
  // both would be over in the first frame after the release.
  host->GetComponent<Counter>()->StartRoutine(AfterRealSeconds(0.5f, "real-time wait"));
  host->GetComponent<Counter>()->InvokeRepeating(
      "invoke", [] { Note("invoke"); }, 0, 0);
  eng::Tweens::DelayedCall(
      0.2f, [] { Note("unscaled tween"); }, true);
  hooks.push_back(Engine::AddHook(Engine::Phase::BeforeUpdate, [] { Note("game hook"); }));
  hooks.push_back(Engine::AddHook(Engine::Phase::Tweens, [] { Note("tween hook"); }));
  // The last argument asks for the hook to run during a hold. The game hook in the same phase goes
  // without it and must stay silent.
  hooks.push_back(Engine::AddHook(
      Engine::Phase::BeforeUpdate, [] { Note("ad hook"); }, 0, true));
  hooks.push_back(Engine::AddHook(Engine::Phase::AfterLateUpdate, [] { Note("layout"); }));
  hooks.push_back(Engine::AddHook(Engine::Phase::AfterRender, [] { Note("drawn"); }));

  // Read just before the hold: the first two clocks must not move at all, while the real one goes
  // on.
  double scaled = eng::Time::time(), unscaled = eng::Time::unscaledTime();
  double real = eng::Time::realtimeSinceStartup();
  Engine::HoldGame(true);
  EXPECT_TRUE(Engine::IsGameHeld());
  log.clear();
  world.StepFrames(60);
  std::vector<std::string> heldFrame{"ad hook", "layout", "drawn"};
  // An ASSERT, because the next line reads the first three entries and needs them to exist. Three
  // notes in each of 60 frames make 180.
  ASSERT_EQ(log.size(), 60 * heldFrame.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3), heldFrame);
  // Compared exactly: a held frame adds nothing to these clocks, not even a rounding error.
  EXPECT_EQ(eng::Time::time(), scaled);
  EXPECT_EQ(eng::Time::unscaledTime(), unscaled);
  EXPECT_EQ(eng::Time::deltaTime(), 0.f);
  EXPECT_EQ(eng::Time::unscaledDeltaTime(), 0.f);
  EXPECT_NEAR(eng::Time::realtimeSinceStartup(), real + 1.0, 1e-6);
  EXPECT_NEAR(eng::Time::realDeltaTime(), 1.0 / 60, 1e-6);

  Engine::HoldGame(false);
  EXPECT_FALSE(Engine::IsGameHeld());
  std::vector<eng::RecordingAudioDevice::Event> resumed;
  // Keeps only pauses and resumes, in the order they happened, and leaves out what else the device
  // recorded.
  for (auto& e : recorder->events)
    if (e.what == "pause" || e.what == "resume") resumed.push_back(e);
  // Own pause, the hold's pause of the music, its resume: the paused effect stays paused.
  ASSERT_EQ(resumed.size(), 3u);
  EXPECT_EQ(resumed[1].what + " " + resumed[1].clip, "pause music.ogg");
  EXPECT_EQ(resumed[2].what + " " + resumed[2].clip, "resume music.ogg");
  EXPECT_TRUE(recorder->IsPlaying(musicVoice));
  log.clear();
  // One frame is 1/60 s, well short of both waits, so neither may be over yet.
  world.StepFrames(1);
  for (const char* ran : {"game hook", "Update", "invoke", "tween hook", "LateUpdate"})
    EXPECT_NE(std::find(log.begin(), log.end(), ran), log.end()) << ran;
  EXPECT_EQ(std::count(log.begin(), log.end(), "real-time wait"), 0) << "held time counted as waited";
  EXPECT_EQ(std::count(log.begin(), log.end(), "unscaled tween"), 0) << "held time counted as waited";
  // Together with the frame above this passes both 0.2 s and 0.5 s of running time, so each must
  // have fired exactly once.
  world.StepSeconds(0.5);
  EXPECT_EQ(std::count(log.begin(), log.end(), "real-time wait"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "unscaled tween"), 1);
  // The tolerance is a little over one frame, leaving room for how half a second is cut into
  // frames.
  EXPECT_NEAR(eng::Time::unscaledTime(), unscaled + 0.5 + 1.0 / 60, 0.02);
}

// Holds nest (two covering screens), and a release with no hold is ignored.
TEST_F(EngineTest, HoldsNest) {
  // If this release took a counter to -1, the two holds below would bring it to 1 and the next
  // release to 0, and the game would run while one screen still covered it.
  Engine::HoldGame(false);
  EXPECT_FALSE(Engine::IsGameHeld());
  Engine::HoldGame(true);
  Engine::HoldGame(true);
  Engine::HoldGame(false);
  EXPECT_TRUE(Engine::IsGameHeld());
  double before = eng::Time::time();
  world.StepFrames(3);
  EXPECT_EQ(eng::Time::time(), before);
  Engine::HoldGame(false);
  EXPECT_FALSE(Engine::IsGameHeld());
  world.StepFrames(3);
  EXPECT_GT(eng::Time::time(), before);
}

}  // namespace

namespace {

// Without a display the engine falls back to the headless back ends, with a log line.
TEST(EngineInit, FallsBackToHeadlessWithoutADisplay) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
  // returned.
  std::string savedValue = saved ? saved : "";
  // A driver name that SDL does not know makes its video start fail even on a machine that has a
  // display.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  // Made before Init, so that it catches the line logged during the start.
  eng::LogCapture capture;
  eng::EngineOptions options;
  options.headless = false;
  // A missing display is not an error: Init still succeeds, though headless was not asked for.
  EXPECT_TRUE(Engine::Init(options));
  EXPECT_TRUE(Engine::IsHeadless());
  EXPECT_TRUE(capture.Contains("no display: running headless"));
  EXPECT_NE(Engine::GetAudio(), nullptr) << "a silent device stands in";
  Engine::Step(1.0 / 60);
  Engine::Shutdown();
  // The variable belongs to the whole process. If it was not set before, it is removed again, not
  // left as an empty string.
  if (saved)
    setenv("SDL_VIDEODRIVER", savedValue.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
