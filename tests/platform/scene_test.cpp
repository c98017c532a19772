/*
 * Drives the scene manager through loads, switches and failures in a headless world and checks the
 * exact order of component callbacks. Tests either write scene templates into temporary assets or
 * register a builder function under a scene name, then ask for a load and step frames until the
 * switch has happened. Recorders and scene handlers append to one log owned by the fixture, so
 * object callbacks and scene notices can be compared as a single sequence. A plain load switches
 * at the end of the next frame, while an asynchronous one needs a second frame.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/lifecycle_recorder.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/template.h"
#include "support/temp_assets.h"
#include "support/test_world.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::SceneManager;

// A manager that registers itself in Awake, and a client that looks it up: the client's Awake
// and Start must both find it when the scene's template lists the manager first.
std::vector<Component*>& Registry() {
  // The list is shared by the whole test process, and an entry leaves only when its component's
  // OnDestroy runs. The expected count of 1 therefore relies on no earlier manager being left
  // behind.
  static std::vector<Component*> registry;
  return registry;
}

struct SceneTestRegistry : Component {
  void Awake() override { Registry().push_back(this); }
  void OnDestroy() override { std::erase(Registry(), this); }
};
REGISTER_COMPONENT(SceneTestRegistry);

struct SceneTestChecker : Component {
  // -1 means the hook has not run, which a test can tell apart from 0, where it ran and found no
  // manager. The fields are static because the component is made from a template and the test has
  // no pointer to it.
  static inline int foundInAwake = -1, foundInStart = -1;
  void Awake() override { foundInAwake = static_cast<int>(Registry().size()); }
  void Start() override { foundInStart = static_cast<int>(Registry().size()); }
};
REGISTER_COMPONENT(SceneTestChecker);

struct SceneTestRecorder : test::Recorder {};
REGISTER_COMPONENT(SceneTestRecorder);

struct SceneTestLink : Component {
  eng::Ref<GameObject> target;
  void Deserialize(const eng::Json& j, eng::TemplateReader& r) override { r.ReadRef(j, "target", target); }
};
REGISTER_COMPONENT(SceneTestLink);

// Members are destroyed in reverse order, so log outlives world and the recorders that hold its
// address. Keep log declared before world.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    test::TemplateRecorderLog() = &log;
    assets.Use();
    SceneTestChecker::foundInAwake = SceneTestChecker::foundInStart = -1;
  }
  // The body runs before any member is destroyed, so handlers that captured this are gone before
  // log and world go away.
  ~SceneTest() override {
    for (auto token : tokens) SceneManager::RemoveHandler(token);
    test::TemplateRecorderLog() = nullptr;
  }
  // Called by a test only once its starting scene is up, so that the notices of that first load
  // stay out of the log. Tokens are kept for the destructor to remove.
  void Notices() {
    tokens.push_back(
        SceneManager::OnSceneLoaded([this](eng::Scene& s) { log.push_back("loaded " + s.name()); }));
    tokens.push_back(
        SceneManager::OnSceneUnloaded([this](eng::Scene& s) { log.push_back("unloaded " + s.name()); }));
  }
  std::vector<std::string> log;
  test::TestWorld world{test::Quiet()};
  test::TempAssets assets;
  std::vector<SceneManager::Token> tokens;
};

TEST_F(SceneTest, SwitchOrderFromTemplates) {
  assets.Write("Scenes/First.scene", R"({"objects": [
    {"name": "Old", "components": [{"type": "SceneTestRecorder"}]}]})");
  assets.Write("Scenes/Second.scene", R"({"objects": [
    {"name": "Manager", "components": [{"type": "SceneTestRegistry"}, {"type": "SceneTestRecorder"}]},
    {"name": "Client", "components": [{"type": "SceneTestChecker"}, {"type": "SceneTestRecorder"}]}]})");
  SceneManager::LoadScene("First");
  // The first frame ends with the switch to First, and the second lets Old run its Start. With one
  // frame only, Old.Start would turn up in the sequence compared below.
  world.StepFrames(2);
  ASSERT_EQ(SceneManager::ActiveScene()->name(), "First");
  Notices();
  log.clear();
  SceneManager::LoadScene("Second");
  world.StepFrames(1);
  // The old scene still has its frame; the switch comes at the end of it.
  EXPECT_EQ(log, (std::vector<std::string>{"Old.Update", "Old.LateUpdate", "Old.OnDisable", "Old.OnDestroy",
                                           "unloaded First", "Manager.Awake", "Manager.OnEnable",
                                           "Client.Awake", "Client.OnEnable", "loaded Second"}));
  EXPECT_EQ(SceneTestChecker::foundInAwake, 1) << "the manager registered in Awake before the client woke";
  log.clear();
  // Start belongs to the frame after the switch: Awake and OnEnable ran at the end of the previous
  // one. All Starts come before the first Update, and all Updates before the first LateUpdate.
  world.StepFrames(1);
  EXPECT_EQ(SceneTestChecker::foundInStart, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Manager.Start", "Client.Start", "Manager.Update", "Client.Update",
                                           "Manager.LateUpdate", "Client.LateUpdate"}));
  EXPECT_EQ(SceneManager::ActiveScene()->name(), "Second");
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  EXPECT_NE(GameObject::Find("Client"), nullptr);
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercent) {
  int built = 0;
  // The builder runs at activation and not when the load is requested, which is why built can tell
  // a held load from a finished one.
  SceneManager::RegisterScene("Held", [&] {
    ++built;
    GameObject::Create("HeldRoot");
  });
  auto op = SceneManager::LoadSceneAsync("Held");
  op->allowSceneActivation = false;
  int completed = 0;
  op->completed.push_back([&] { ++completed; });
  // An unheld load is done after two frames, so 30 frames show that the flag alone is holding it
  // at 0.9.
  world.StepFrames(30);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(built, 0);
  EXPECT_NE(SceneManager::ActiveScene()->name(), "Held");
  op->allowSceneActivation = true;
  // The load has already reached 0.9, so a single frame is enough to build the scene, finish the
  // operation and call the completed callback once.
  world.StepFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(SceneManager::ActiveScene()->name(), "Held");
  EXPECT_NE(GameObject::Find("HeldRoot"), nullptr);
}

TEST_F(SceneTest, AnAsynchronousLoadTakesMoreThanOneFrame) {
  SceneManager::RegisterScene("Quick", [] { GameObject::Create("QuickRoot"); });
  auto op = SceneManager::LoadSceneAsync("Quick");
  world.StepFrames(1);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  world.StepFrames(1);
  EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, ReloadingTheLoadedSceneBuildsItAgain) {
  int built = 0;
  SceneManager::RegisterScene("Replay", [&] {
    ++built;
    GameObject::Create("Board")->AddComponent<test::Recorder>(&log);
  });
  SceneManager::LoadScene("Replay");
  world.StepFrames(1);
  // Drops the first board's Awake, so a Board.Awake found later can only come from the rebuilt
  // scene.
  log.clear();
  auto op = SceneManager::LoadSceneAsync("Replay");
  world.StepFrames(2);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(SceneManager::ActiveScene()->RootObjects().size(), 1u);
  auto disabled = std::find(log.begin(), log.end(), "Board.OnDisable");
  ASSERT_NE(disabled, log.end());
  // The search starts at the OnDisable entry, not at the beginning of the log, so it proves order
  // as well as presence.
  EXPECT_NE(std::find(disabled, log.end(), "Board.Awake"), log.end())
      << "the old board goes, then a new one wakes";
}

TEST_F(SceneTest, KeptObjectsSurviveSwitches) {
  SceneManager::RegisterScene("Next", [] { GameObject::Create("NextRoot"); });
  auto* kept = GameObject::Create("Services");
  kept->AddComponent<test::Recorder>(&log);
  eng::DontDestroyOnLoad(kept);
  GameObject::Create("Loose")->AddComponent<test::Recorder>(&log);
  log.clear();
  SceneManager::LoadScene("Next");
  world.StepFrames(1);
  // The frame also logs Start and Update calls of both objects. Only teardown entries are kept, so
  // any Services entry left here would mean the kept object was touched by the switch.
  std::erase_if(log, [](const std::string& s) {
    return s.find("Destroy") == std::string::npos && s.find("Disable") == std::string::npos;
  });
  EXPECT_EQ(log, (std::vector<std::string>{"Loose.OnDisable", "Loose.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("Services"), kept);
  EXPECT_FALSE(kept->IsDestroyed());
}

TEST_F(SceneTest, ASceneThatCannotBeReadFailsAndTheCurrentOneStays) {
  SceneManager::RegisterScene("Here", [] { GameObject::Create("HereRoot"); });
  SceneManager::LoadScene("Here");
  world.StepFrames(1);
  assets.Write("Scenes/Broken.scene", R"({"objects": [{"name": "Root", "children": [
    {"name": "Child", "components": [{"type": "NoSuchComponent"}]}]}]})");
  // Fine is valid and listed before the object with the dangling reference. The empty log checked
  // below thus shows that a late error also keeps earlier objects from waking.
  assets.Write("Scenes/Unlinked.scene", R"({"objects": [
    {"name": "Fine", "components": [{"type": "SceneTestRecorder"}]},
    {"name": "Root", "components": [{"type": "SceneTestLink", "target": {"ref": "Gone"}}]}]})");
  assets.Write("Scenes/NotJson.scene", R"({"objects": [)");
  struct Case {
    const char* scene;
    std::vector<std::string> fragments;
  };
  for (const Case& c :
       {Case{"Missing", {"Scenes/Missing.scene", "no such scene"}},
        Case{"Broken", {"Scenes/Broken.scene: Root/Child: unknown component type \"NoSuchComponent\""}},
        Case{"Unlinked", {"Scenes/Unlinked.scene: Root: reference \"Gone\" does not resolve"}},
        Case{"NotJson", {"Scenes/NotJson.scene: : invalid JSON"}}}) {
    log.clear();
    // A new capture for each case, so a line logged for one broken scene cannot satisfy the check
    // for the next.
    eng::LogCapture capture;
    auto op = SceneManager::LoadSceneAsync(c.scene);
    world.StepFrames(2);
    // A failed load still becomes done, so code waiting on isDone has to look at failed as well.
    EXPECT_TRUE(op->isDone) << c.scene;
    EXPECT_TRUE(op->failed) << c.scene;
    EXPECT_EQ(SceneManager::ActiveScene()->name(), "Here") << c.scene;
    EXPECT_NE(GameObject::Find("HereRoot"), nullptr) << c.scene;
    for (auto& f : c.fragments) EXPECT_TRUE(capture.Contains(f)) << c.scene << ": no log line with " << f;
    EXPECT_TRUE(log.empty()) << c.scene << ": nothing of a refused scene wakes";
  }
}

TEST_F(SceneTest, APlainLoadGoesAheadOfAHeldOne) {
  SceneManager::RegisterScene("Later", [] {});
  SceneManager::RegisterScene("Now", [] {});
  auto held = SceneManager::LoadSceneAsync("Later");
  held->allowSceneActivation = false;
  // Two frames would complete an unheld load, so Later is now waiting on its flag alone when the
  // plain load is requested.
  world.StepFrames(2);
  SceneManager::LoadScene("Now");
  world.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveScene()->name(), "Now");
  EXPECT_FALSE(held->isDone);
  held->allowSceneActivation = true;
  // Being overtaken does not cancel the held load: once released, it replaces Now within one
  // frame.
  world.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveScene()->name(), "Later");
}

TEST_F(SceneTest, RemovedHandlersHearNothing) {
  SceneManager::RegisterScene("Quiet", [] {});
  int heard = 0;
  // This token is not put in tokens, and the handler refers to a local variable, so the test has
  // to remove it itself before returning. A handler still attached during the second load would
  // make heard 2.
  auto token = SceneManager::OnSceneLoaded([&](eng::Scene&) { ++heard; });
  SceneManager::LoadScene("Quiet");
  world.StepFrames(1);
  SceneManager::RemoveHandler(token);
  SceneManager::LoadScene("Quiet");
  world.StepFrames(1);
  EXPECT_EQ(heard, 1);
}

}  // namespace
