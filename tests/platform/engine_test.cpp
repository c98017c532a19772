#include "platform/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::Routine;
namespace Engine = eng::Engine;

std::vector<std::string>* g_log = nullptr;
void Note(const std::string& what) {
  if (g_log) g_log->push_back(what);
}

Routine Every(eng::WaitForEndOfFrame, const char* name) {
  while (true) {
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

struct Probe : Component {
  GameObject* victim = nullptr;
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (victim) {
      eng::Destroy(victim);
      victim = nullptr;
      eng::SceneManager::LoadScene("EngineOrderNext");
    }
  }
  void LateUpdate() override { Note("LateUpdate"); }
};

struct Victim : Component {
  void OnDestroy() override { Note("end-of-frame destruction"); }
};

test::TestWorldOptions Quiet() {
  test::TestWorldOptions o;
  o.render = false;
  return o;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { g_log = &log; }
  ~EngineTest() override {
    for (auto t : hooks) Engine::RemoveHook(t);
    for (auto t : sceneTokens) eng::SceneManager::RemoveHandler(t);
    g_log = nullptr;
  }
  std::vector<std::string> log;
  test::TestWorld world{Quiet()};
  std::vector<Engine::HookToken> hooks;
  std::vector<eng::SceneManager::Token> sceneTokens;
};

// The frame's order, as a table: the second frame has one fixed step (2/60 s > 0.02 s).
TEST_F(EngineTest, OneFrameRunsInTheDocumentedOrder) {
  eng::SceneManager::RegisterScene("EngineOrderNext", [] {});
  auto* host = GameObject::Create("Host");
  eng::DontDestroyOnLoad(host);
  auto* probe = host->AddComponent<Probe>();
  probe->StartRoutine(EveryFrame("routine"));
  probe->StartRoutine(EveryFixedStep("fixed-step routine"));
  probe->StartRoutine(Every(eng::WaitForEndOfFrame(), "end-of-frame routine"));
  probe->InvokeRepeating(
      "invoke", [] { Note("invoke"); }, 0, 0);
  for (auto phase :
       {Engine::Phase::BeforeUpdate, Engine::Phase::AfterUpdate, Engine::Phase::Tweens,
        Engine::Phase::AfterLateUpdate, Engine::Phase::BeforeRender, Engine::Phase::AfterRender}) {
    static const char* names[] = {"BeforeUpdate",    "AfterUpdate",  "Tweens",
                                  "AfterLateUpdate", "BeforeRender", "AfterRender"};
    std::string name = std::string("hook ") + names[static_cast<int>(phase)];
    hooks.push_back(Engine::AddHook(phase, [name] { Note(name); }));
  }
  sceneTokens.push_back(eng::SceneManager::OnSceneLoaded([](eng::Scene&) { Note("scene switch"); }));
  world.StepFrames(1);
  log.clear();
  // Frame 2: a newly made component starts, the victim dies, a scene switch is asked for.
  auto* victim = GameObject::Create("Victim");
  victim->AddComponent<Victim>();
  probe->victim = victim;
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

class HookOrderTest : public EngineTest, public ::testing::WithParamInterface<HookOrderCase> {};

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
                                           HookOrderCase{{1, 1, -1, 1}, "2013"}));

TEST_F(EngineTest, AHookMayRemoveItselfAndOthers) {
  int a = 0, b = 0;
  Engine::HookToken tokenA = 0, tokenB = 0;
  tokenA = Engine::AddHook(Engine::Phase::AfterUpdate, [&] {
    ++a;
    Engine::RemoveHook(tokenA);
    Engine::RemoveHook(tokenB);
  });
  tokenB = Engine::AddHook(Engine::Phase::AfterUpdate, [&] { ++b; });
  world.StepFrames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(EngineTest, HeadlessFramesAreAlwaysOneSixtieth) {
  EXPECT_TRUE(Engine::IsHeadless());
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
  Engine::Run(0);
  EXPECT_EQ(frames, 5);
  EXPECT_TRUE(Engine::QuitRequested());
}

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
  Engine::NotifyPause(true);
  Engine::NotifyPause(false);
  EXPECT_EQ(*heard, (std::vector<bool>{true, false}));
}

}  // namespace

namespace {

// Without a display the engine falls back to the headless back ends, with a log line.
TEST(EngineInit, FallsBackToHeadlessWithoutADisplay) {
  const char* saved = std::getenv("SDL_VIDEODRIVER");
  std::string savedValue = saved ? saved : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  eng::LogCapture capture;
  eng::EngineOptions options;
  options.headless = false;
  EXPECT_TRUE(Engine::Init(options));
  EXPECT_TRUE(Engine::IsHeadless());
  EXPECT_TRUE(capture.Contains("no display: running headless"));
  EXPECT_NE(Engine::GetAudio(), nullptr) << "a silent device stands in";
  Engine::Step(1.0 / 60);
  Engine::Shutdown();
  if (saved)
    setenv("SDL_VIDEODRIVER", savedValue.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
