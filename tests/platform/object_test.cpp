/*
 * Pins down the object model's behaviour: hook order, activation, destruction, weak handles, bound
 * callbacks, transforms, lookups, timed calls and rect layout. Most hook tests attach a Recorder
 * that appends "name.Hook" to the fixture's log, step the world by frames or seconds, and compare
 * the whole list, clearing it between stages. Awake and OnEnable run inside the call that adds or
 * activates, while Start and the updates need a step. Destroy marks its target at once but leaves
 * the hooks and the freeing to the end of the frame, so raw pointers may be read after Destroy but
 * not after the next step.
 */
#include "platform/object.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "platform/lifecycle_recorder.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/case_names.h"
#include "support/test_world.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;
using test::Recorder;

// GoogleTest builds a new fixture for each test, so objects and log entries do not carry over from
// one to the next.
class ObjectTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // before the world: teardown hooks still write to it
  test::TestWorld world{test::Quiet()};
};

TEST_F(ObjectTest, HooksRunInLifecycleOrder) {
  auto* o = GameObject::Create("A");
  o->AddComponent<Recorder>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  log.clear();
  // Start is held back until the first step and runs just before the first Update. The second step
  // below shows that it does not run again.
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
  log.clear();
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "A.LateUpdate"}));
  log.clear();
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
  log.clear();
  eng::Destroy(o);
  // The object can still be read here because its memory is kept until the step below.
  EXPECT_TRUE(o->IsDestroyed());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_TRUE(log.empty()) << "hooks of Destroy wait for the end of the frame";
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectWakesOnFirstActivation) {
  auto* o = GameObject::Create("A");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>(&log);
  EXPECT_TRUE(log.empty());
  world.StepFrames(1);
  EXPECT_TRUE(log.empty());
  // Awake was postponed, not lost: the first activation runs it before OnEnable. Toggling the
  // component afterwards gives only OnDisable and OnEnable, since Awake runs once.
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  log.clear();
  r->SetEnabled(false);
  r->SetEnabled(true);
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
}

// OnDisable and OnDestroy are paired with an earlier Awake, so a component that never woke gets
// neither of them.
TEST_F(ObjectTest, DestroyingANeverWokenObjectRunsNoHooks) {
  auto* o = GameObject::Create("A");
  o->SetActive(false);
  o->AddComponent<Recorder>(&log);
  eng::Destroy(o);
  world.StepFrames(1);
  EXPECT_TRUE(log.empty());
}

TEST_F(ObjectTest, ActivationCascadesInTreeOrderAndSkipsInactiveBranches) {
  auto* root = GameObject::Create("Root");
  root->SetActive(false);
  auto* a = GameObject::Create("A", root->transform());
  auto* a1 = GameObject::Create("A1", a->transform());
  auto* b = GameObject::Create("B", root->transform());
  b->SetActive(false);
  auto* b1 = GameObject::Create("B1", b->transform());
  // The recorders are added while the root is off, so none of them wakes yet and the log stays
  // empty until the root is switched on.
  for (auto* o : {root, a, a1, b, b1}) o->AddComponent<Recorder>(&log);
  // Each object finishes Awake and OnEnable before its children begin. B is off by its own flag,
  // which stops the walk there: B1 stays asleep although its own flag is on.
  root->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Root.Awake", "Root.OnEnable", "A.Awake", "A.OnEnable", "A1.Awake",
                                           "A1.OnEnable"}));
  EXPECT_FALSE(b1->activeInHierarchy());
  EXPECT_TRUE(b1->activeSelf());
  log.clear();
  root->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"Root.OnDisable", "A.OnDisable", "A1.OnDisable"}));
}

TEST_F(ObjectTest, StartComesBeforeTheFirstUpdateOfObjectsMadeDuringUpdate) {
  struct Spawner : Component {
    std::vector<std::string>* out = nullptr;
    bool spawned = false;
    void Update() override {
      // Without this guard the second step would spawn another child, whose hooks would mix into
      // the expected list.
      if (spawned) return;
      spawned = true;
      GameObject::Create("Child")->AddComponent<Recorder>(out);
    }
  };
  auto* s = GameObject::Create("S")->AddComponent<Spawner>();
  // Setting the list after AddComponent is early enough here, because Spawner first reads it in
  // Update, which needs a step.
  s->out = &log;
  world.StepFrames(1);
  // The child wakes inside the Create and AddComponent calls of the running Update, but gets no
  // Start, Update or LateUpdate until the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"Child.Awake", "Child.OnEnable"}));
  log.clear();
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Child.Start", "Child.Update", "Child.LateUpdate"}));
}

TEST_F(ObjectTest, ObjectDestroyedDuringUpdateGetsNoMoreUpdates) {
  struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
      if (victim) eng::Destroy(victim);
      // The victim is freed at the end of this frame, so the pointer is dropped to keep a later
      // Update from destroying it again.
      victim = nullptr;
    }
  };
  auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
  auto* victim = GameObject::Create("Victim");
  victim->AddComponent<Recorder>(&log);
  // This step gets the victim's Start and first updates out of the way, so what follows the clear
  // comes from the frame of the kill alone.
  world.StepFrames(1);
  log.clear();
  killer->victim = victim;
  // The killer was created first and marks the victim during Update. The victim then gets neither
  // Update nor LateUpdate in that frame, only its two closing hooks at the end.
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Victim.OnDisable", "Victim.OnDestroy"}));
}

TEST_F(ObjectTest, DestroyRunsDisableThenDestroyParentsFirst) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent->transform());
  parent->AddComponent<Recorder>(&log);
  child->AddComponent<Recorder>(&log);
  log.clear();
  // Destroying the parent marks the whole subtree at once. At the end of the frame OnDisable runs
  // over all of it, parent first, before the first OnDestroy, so no object is torn down while
  // another is still enabled.
  eng::Destroy(parent);
  EXPECT_TRUE(child->IsDestroyed());
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_TRUE(eng::SceneManager::ActiveScene()->RootObjects().empty());
}

TEST_F(ObjectTest, DestroyImmediateRunsHooksNowAndUnlinks) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>(&log);
  log.clear();
  // The weak handle is taken before the call because the raw child pointer must not be used after
  // DestroyImmediate, which needs no step to finish.
  Ref<GameObject> ref(child);
  eng::DestroyImmediate(child);
  EXPECT_EQ(log, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyComponentAloneKeepsTheObject) {
  auto* o = GameObject::Create("A");
  auto* r = o->AddComponent<Recorder>(&log);
  log.clear();
  Ref<Recorder> ref(r);
  // The component is hidden from handles and GetComponent straight away, although its hooks have
  // not run yet. They come with the next step, and the object itself lives on.
  eng::Destroy(r);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(o->Components().size(), 1u);  // its transform
  EXPECT_FALSE(o->IsDestroyed());
}

TEST_F(ObjectTest, DelayedDestroyWaitsScaledSeconds) {
  auto* o = GameObject::Create("A");
  Ref<GameObject> ref(o);
  eng::Destroy(o, 0.5f);
  // The two steps end at about 0.4 and 0.6 seconds, well to each side of the 0.5 second delay, so
  // the result does not hang on how time is cut into frames.
  world.StepSeconds(0.4);
  EXPECT_TRUE(ref);
  world.StepSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, WeakHandlesReadEmptyAfterDestroyAndAfterFreeing) {
  auto* o = GameObject::Create("A");
  auto* r = o->AddComponent<Recorder>(&log);
  Ref<GameObject> objectRef(o);
  Ref<Recorder> componentRef(r);
  // A handle to a derived component converts to one of its base type, and the copy must go empty
  // together with the original.
  Ref<Component> baseRef = componentRef;
  Ref<eng::Transform> transformRef(o->transform());
  EXPECT_TRUE(objectRef && componentRef && baseRef && transformRef);
  EXPECT_EQ(componentRef.get(), r);
  eng::Destroy(o);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_FALSE(baseRef);
  EXPECT_FALSE(transformRef);
  world.StepFrames(1);  // freed now
  // From here on o and r point to freed memory, so only the handles are asked.
  EXPECT_EQ(objectRef.get(), nullptr);
  EXPECT_EQ(componentRef.get(), nullptr);
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_FALSE(Ref<GameObject>(nullptr));
}

// A bound callback reaches its component while it lives, with the callback's own arguments,
// and does nothing from the moment it is destroyed (before it is freed) on.
struct Counter : Component {
  // Both fields are written only by the callbacks, so they show which calls got through and with
  // which arguments.
  int calls = 0;
  std::string last;
  void Hit() { ++calls; }
  void Named(const std::string& name, int times) {
    calls += times;
    last = name;
  }
};

TEST_F(ObjectTest, BoundCallbacksCallTheLiveComponentOnly) {
  auto* o = GameObject::Create("A");
  auto* c = o->AddComponent<Counter>();
  std::function<void()> member = eng::Bind(c, &Counter::Hit);
  std::function<void(const std::string&, int)> withArgs = eng::Bind(c, &Counter::Named);
  // Bind also takes a callable, which receives the component as its first parameter, followed by
  // the arguments of the call.
  std::function<void(int)> callable = eng::Bind(c, [](Counter& self, int n) { self.calls += n; });
  member();
  withArgs("two", 2);
  callable(10);
  // One from Hit, two from Named and ten from the lambda make 13. The calls after Destroy would
  // raise this number if they still reached the component.
  EXPECT_EQ(c->calls, 13);
  EXPECT_EQ(c->last, "two");
  eng::Destroy(o);
  member();
  withArgs("late", 5);
  callable(100);
  EXPECT_EQ(c->calls, 13) << "destroyed, not yet freed: nothing reaches it";
  world.StepFrames(1);
  member();  // freed now: still nothing, and no use of freed memory
  callable(1);
}

TEST_F(ObjectTest, AddComponentDuringAwakeIsWokenToo) {
  struct Adder : Component {
    std::vector<std::string>* out = nullptr;
    // The list has to come through the constructor because Awake already runs inside AddComponent;
    // a field set afterwards would be too late.
    explicit Adder(std::vector<std::string>* o) : out(o) {}
    // The label tells this recorder apart, since both components sit on the same object "A" and
    // would otherwise share its name.
    void Awake() override { gameObject()->AddComponent<Recorder>(out, "Added"); }
  };
  auto* o = GameObject::Create("A");
  o->AddComponent<Adder>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"Added.Awake", "Added.OnEnable"}));
}

TEST_F(ObjectTest, AHookThatThrowsIsLoggedAndOthersGoOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("bad update"); }
  };
  eng::LogCapture capture;
  // The throwing object is made before the recording one, and both update in the same step. The
  // recorder's Update must still arrive, and the exception's text must reach the log.
  GameObject::Create("T")->AddComponent<Thrower>();
  GameObject::Create("R")->AddComponent<Recorder>(&log);
  world.StepFrames(1);
  EXPECT_TRUE(capture.Contains("bad update"));
  EXPECT_NE(std::find(log.begin(), log.end(), "R.Update"), log.end());
}

TEST_F(ObjectTest, TransformsComposeParentChains) {
  auto* parent = GameObject::Create("P");
  parent->transform()->SetLocalPosition({10, 0, 1});
  parent->transform()->SetLocalRotation(90);
  parent->transform()->SetLocalScale(2);
  auto* child = GameObject::Create("C", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 2});
  // The child's offset (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2) and added to
  // the parent's (10, 0), giving (10, 2). Depth is only added, 1 + 2 = 3, and is not scaled.
  Vec3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  EXPECT_NEAR(child->transform()->rotation(), 90, 1e-4);
  EXPECT_NEAR(child->transform()->lossyScale().x, 2, 1e-4);
  // The way back undoes the chain in reverse: (10, 4) minus (10, 0) is (0, 4), turned back by 90
  // degrees it is (4, 0), and halved it is (2, 0).
  child->transform()->SetPosition({10, 4, 0});
  EXPECT_NEAR(child->transform()->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(child->transform()->localPosition().y, 0, 1e-4);
  Vec3 back = child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, 4, 0}));
  EXPECT_NEAR(back.x, 3, 1e-4);
  EXPECT_NEAR(back.y, 4, 1e-4);
}

TEST_F(ObjectTest, SetParentKeepsWorldPlacementOrLocalValues) {
  auto* a = GameObject::Create("A");
  a->transform()->SetLocalPosition({5, 5, 0});
  a->transform()->SetLocalScale(2);
  auto* b = GameObject::Create("B");
  b->transform()->SetLocalPosition({1, 1, 0});
  // By default the world placement is kept and the local values are recomputed: (1 - 5) / 2 = -2,
  // with the local scale halved so that the world scale stays 1.
  b->transform()->SetParent(a->transform());
  EXPECT_NEAR(b->transform()->position().x, 1, 1e-4);
  EXPECT_NEAR(b->transform()->localPosition().x, -2, 1e-4);
  EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-4);
  auto* c = GameObject::Create("C");
  c->transform()->SetLocalPosition({1, 1, 0});
  // With false the local values are kept and the world placement moves instead: 5 + 1 * 2 = 7.
  c->transform()->SetParent(a->transform(), false);
  EXPECT_NEAR(c->transform()->localPosition().x, 1, 1e-4);
  EXPECT_NEAR(c->transform()->position().x, 7, 1e-4);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->RootObjects().size(), 1u);
  // A null parent makes C a root again, still at world x 7. The scene then has two roots, A and C,
  // while B stays under A.
  c->transform()->SetParent(nullptr);
  EXPECT_NEAR(c->transform()->position().x, 7, 1e-4);
  EXPECT_EQ(eng::SceneManager::ActiveScene()->RootObjects().size(), 2u);
  // A parent cannot move under its own child.
  eng::LogCapture capture;
  // B is already a child of A, so this would close a loop. The call is refused with a log line and
  // leaves A a root.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_TRUE(capture.Contains("child"));
}

TEST_F(ObjectTest, ReparentingUnderAnInactiveParentDisables) {
  auto* inactive = GameObject::Create("Off");
  inactive->SetActive(false);
  auto* o = GameObject::Create("O");
  o->AddComponent<Recorder>(&log);
  log.clear();
  // The object's own flag does not change here; it goes inactive through its new parent, and that
  // alone is enough to run OnDisable.
  o->transform()->SetParent(inactive->transform());
  EXPECT_EQ(log, (std::vector<std::string>{"O.OnDisable"}));
  EXPECT_FALSE(o->activeInHierarchy());
}

TEST_F(ObjectTest, SiblingOrderAndFindByPath) {
  auto* root = GameObject::Create("Canvas");
  auto* panel = GameObject::Create("Panel", root->transform());
  auto* a = GameObject::Create("A", panel->transform());
  auto* b = GameObject::Create("B", panel->transform());
  auto* c = GameObject::Create("C", panel->transform());
  auto names = [&] {
    std::string s;
    for (auto* t : panel->transform()->Children()) s += t->gameObject()->name;
    return s;
  };
  EXPECT_EQ(names(), "ABC");
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(names(), "CAB");
  // The index is the place the child has after the move: C leaves the front of "CAB" and ends up
  // second, giving "ACB".
  c->transform()->SetSiblingIndex(1);
  EXPECT_EQ(names(), "ACB");
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(names(), "CBA");
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
  EXPECT_EQ(panel->transform()->GetChild(0), c->transform());
  // An index past the last child gives null, so callers can probe without checking the count
  // first.
  EXPECT_EQ(panel->transform()->GetChild(3), nullptr);

  auto* deep = GameObject::Create("Deep", b->transform());
  EXPECT_EQ(root->transform()->Find("Panel/B/Deep"), deep->transform());
  EXPECT_EQ(root->transform()->Find("Panel/X"), nullptr);
  EXPECT_EQ(root->transform()->Find(""), root->transform());
  EXPECT_TRUE(deep->transform()->IsChildOf(root->transform()));
  EXPECT_EQ(deep->transform()->root(), root->transform());

  EXPECT_EQ(GameObject::Find("Canvas/Panel/B/Deep"), deep);
  EXPECT_EQ(GameObject::Find("B/Deep"), deep) << "a path also names a tail";
  EXPECT_EQ(GameObject::Find("/B/Deep"), nullptr) << "a leading slash starts at a root";
  EXPECT_EQ(GameObject::Find("Deep"), deep);
  // Only B is switched off, yet Deep vanishes from both searches because activity is judged
  // through the whole parent chain.
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("Deep"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(GameObject::Find("Canvas/Panel/B/Deep"), nullptr);
}

TEST_F(ObjectTest, ComponentLookupsCoverSelfChildrenParentsAndScenes) {
  struct Marker : Component {};
  auto* root = GameObject::Create("R");
  auto* a = GameObject::Create("A", root->transform());
  auto* a1 = GameObject::Create("A1", a->transform());
  auto* b = GameObject::Create("B", root->transform());
  auto* ma1 = a1->AddComponent<Marker>();
  auto* mb = b->AddComponent<Marker>();
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma1) << "depth first, in sibling order";
  EXPECT_EQ(a1->GetComponentInChildren<Marker>(), ma1) << "the object itself counts";
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  // The search upwards starts at the component's own object, so it finds A1's transform and not
  // that of its parent.
  EXPECT_EQ(ma1->GetComponentInParent<eng::Transform>(), a1->transform());
  // Turning A off hides the marker on A1 below it, so the search moves on to B. Passing true
  // brings inactive objects back in.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma1);
  EXPECT_EQ(eng::FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<Marker>(true).size(), 2u);
  // Now one marker is on an inactive object and the other is disabled, so the search finds
  // nothing: it wants components that are both active and enabled.
  mb->SetEnabled(false);
  EXPECT_EQ(eng::FindObjectOfType<Marker>(), nullptr);
}

TEST_F(ObjectTest, DontDestroyOnLoadMovesRootsToThePersistentScene) {
  auto* keep = GameObject::Create("Keep");
  auto* child = GameObject::Create("Child", keep->transform());
  // Only the root is handed over and its child goes along. Find still reaches both, so it also
  // looks in the persistent scene.
  eng::DontDestroyOnLoad(keep);
  EXPECT_EQ(keep->scene(), eng::SceneManager::PersistentScene());
  EXPECT_EQ(child->scene(), eng::SceneManager::PersistentScene());
  EXPECT_EQ(GameObject::Find("Keep/Child"), child);
  eng::LogCapture capture;
  // The child shares its root's scene and cannot be moved alone, so the call is answered with a
  // log line.
  eng::DontDestroyOnLoad(child);
  EXPECT_TRUE(capture.Contains("not a root"));
}

// ---- Delayed and repeating calls ----

TEST_F(ObjectTest, InvokeFiresOnceAfterItsDelay) {
  // A null list keeps the recorder silent; it serves only as a live component to hang timed calls
  // on.
  auto* c = GameObject::Create("A")->AddComponent<Recorder>(nullptr);
  int calls = 0;
  c->Invoke(
      "ping", [&] { ++calls; }, 0.5f);
  EXPECT_TRUE(c->IsInvoking("ping"));
  // The steps add up to 0.45 and then 0.55 seconds, either side of the delay. The further second
  // shows that the call does not repeat.
  world.StepSeconds(0.45);
  EXPECT_EQ(calls, 0);
  world.StepSeconds(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(c->IsInvoking("ping"));
  world.StepSeconds(1);
  EXPECT_EQ(calls, 1);
}

struct RepeatCase {
  const char* what;
  int restarts;       // cancel-and-restart before stepping
  bool fromInside;    // the call restarts its own name each time it fires
  int expectedTicks;  // over 3.05 s with delay 1 and rate 1
};
void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.what; }

class RepeatTest : public ObjectTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, ARestartedRepeatingCallTicksOncePerPeriod) {
  const auto& param = GetParam();
  auto* c = GameObject::Create("A")->AddComponent<Recorder>(nullptr);
  int ticks = 0;
  // The variable is declared before it is assigned because the lambda refers to it by reference in
  // order to schedule itself again.
  std::function<void()> tick;
  tick = [&] {
    ++ticks;
    if (param.fromInside) {
      // This cancels the name of the call that is running right now. The call must still finish,
      // and the entry added next must survive the cancel.
      c->CancelInvoke("tick");
      c->InvokeRepeating("tick", tick, 1.f, 1.f);
    }
  };
  c->InvokeRepeating("tick", tick, 1.f, 1.f);
  for (int i = 0; i < param.restarts; ++i) {
    c->CancelInvoke("tick");
    c->InvokeRepeating("tick", tick, 1.f, 1.f);
  }
  // Ticks fall at 1, 2 and 3 seconds, and the extra 0.05 leaves room for frame rounding. If
  // cancelling left old entries behind, two restarts would give three timers and 9 ticks instead
  // of 3.
  world.StepSeconds(3.05);
  EXPECT_EQ(ticks, param.expectedTicks) << param.what;
  EXPECT_TRUE(c->IsInvoking("tick"));
  c->CancelInvoke("tick");
  world.StepSeconds(2);
  EXPECT_EQ(ticks, param.expectedTicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatTest,
                         ::testing::Values(RepeatCase{"plain", 0, false, 3},
                                           RepeatCase{"restarted once", 1, false, 3},
                                           RepeatCase{"restarted twice", 2, false, 3},
                                           RepeatCase{"restarted from its own call", 0, true, 3},
                                           RepeatCase{"restarted twice, then from inside", 2, true, 3}),
                         test::CaseName());

TEST_F(ObjectTest, InvokesRunWhileDisabledAndStopWithTheComponent) {
  auto* o = GameObject::Create("A");
  auto* c = o->AddComponent<Recorder>(nullptr);
  int calls = 0;
  c->InvokeRepeating(
      "tick", [&] { ++calls; }, 0.f, 0.5f);
  // With a delay of zero the first call comes in the very next frame, and later ones follow every
  // 0.5 seconds.
  world.StepFrames(1);
  EXPECT_EQ(calls, 1);
  // Disabling the component does not pause its timed calls, so the count goes on to 2. Destroying
  // its object does end them.
  c->SetEnabled(false);
  world.StepSeconds(0.5);
  EXPECT_EQ(calls, 2);
  eng::Destroy(o);
  world.StepSeconds(1);
  EXPECT_EQ(calls, 2);
}

TEST_F(ObjectTest, InvokesFollowScaledTime) {
  auto* c = GameObject::Create("A")->AddComponent<Recorder>(nullptr);
  int calls = 0;
  c->Invoke(
      "later", [&] { ++calls; }, 1.f);
  // At scale 0 the two seconds add nothing to the delay. At scale 2 the 0.55 seconds count as 1.1,
  // which passes the 1 second wait.
  eng::Time::SetTimeScale(0);
  world.StepSeconds(2);
  EXPECT_EQ(calls, 0);
  eng::Time::SetTimeScale(2);
  world.StepSeconds(0.55);
  EXPECT_EQ(calls, 1);
  // The scale is shared state, so it is put back. The checks above are EXPECT and not ASSERT, so a
  // failed one does not skip this line.
  eng::Time::SetTimeScale(1);
}

// ---- Rect transforms ----

struct RectCase {
  const char* what;
  // Anchors are fractions of the parent's rect and the pivot a fraction of the rect's own size.
  // The size is the anchor span times the parent's size plus sizeDelta, so a negative sizeDelta on
  // stretched anchors acts as a margin.
  Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  eng::Rect expectedRect;      // local, around the pivot
  Vec2 expectedLocalPosition;  // in the parent's space (parent pivot at the origin)
};

void PrintTo(const RectCase& c, std::ostream* out) { *out << c.what; }

class RectTest : public ObjectTest, public ::testing::WithParamInterface<RectCase> {};

// The parent: 200 x 100, pivot at its centre, so its rect is (-100, -50, 200, 100).
TEST_P(RectTest, PlacesByAnchorsPivotAndSize) {
  const auto& c = GetParam();
  // The last argument asks for a rect transform, which the layout fields below need.
  auto* parent = GameObject::Create("Parent", nullptr, true);
  parent->rectTransform()->sizeDelta = {200, 100};
  auto* child = GameObject::Create("Child", parent->transform(), true);
  auto* rt = child->rectTransform();
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->sizeDelta = c.sizeDelta;
  rt->anchoredPosition = c.anchoredPosition;
  eng::Rect r = rt->rect();
  EXPECT_NEAR(r.x, c.expectedRect.x, 1e-3);
  EXPECT_NEAR(r.y, c.expectedRect.y, 1e-3);
  EXPECT_NEAR(r.w, c.expectedRect.w, 1e-3);
  EXPECT_NEAR(r.h, c.expectedRect.h, 1e-3);
  Vec3 lp = rt->localPosition();
  EXPECT_NEAR(lp.x, c.expectedLocalPosition.x, 1e-3);
  EXPECT_NEAR(lp.y, c.expectedLocalPosition.y, 1e-3);
  // Setting the local position back gives the same anchored position.
  Vec2 before = rt->anchoredPosition;
  rt->SetLocalPosition(lp);
  EXPECT_NEAR(rt->anchoredPosition.x, before.x, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition.y, before.y, 1e-3);
  // World corners: the parent sits at the origin unrotated, so they are the rect moved.
  Vec3 corners[4];
  rt->GetWorldCorners(corners);
  // Corner 0 is the minimum corner and corner 2 the opposite, maximum one.
  EXPECT_NEAR(corners[0].x, lp.x + r.x, 1e-3);
  EXPECT_NEAR(corners[0].y, lp.y + r.y, 1e-3);
  EXPECT_NEAR(corners[2].x, lp.x + r.xMax(), 1e-3);
  EXPECT_NEAR(corners[2].y, lp.y + r.yMax(), 1e-3);
  // Offsets describe the same rectangle: setting them back changes nothing.
  Vec2 omin = rt->offsetMin(), omax = rt->offsetMax();
  rt->SetOffsets(omin, omax);
  EXPECT_NEAR(rt->sizeDelta.x, c.sizeDelta.x, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition.y, c.anchoredPosition.y, 1e-3);
}

// The local position is the parent's minimum corner, plus the parent's size times the point
// between the anchors picked by the pivot, plus anchoredPosition. For "right half" the point is
// 0.75 across, so x is -100 + 0.75 * 200 = 50. For "bottom-left anchor and pivot" it is -100 + 5 =
// -95. With margins, the width is 200 - 20 = 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTest,
    ::testing::Values(
        RectCase{"centred",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {40, 20},
                 {0, 0},
                 {-20, -10, 40, 20},
                 {0, 0}},
        RectCase{"centred, moved",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {40, 20},
                 {10, -5},
                 {-20, -10, 40, 20},
                 {10, -5}},
        RectCase{"bottom-left anchor and pivot",
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {40, 20},
                 {5, 5},
                 {0, 0, 40, 20},
                 {-95, -45}},
        RectCase{"top-right anchor, centre pivot",
                 {1, 1},
                 {1, 1},
                 {0.5f, 0.5f},
                 {40, 20},
                 {0, 0},
                 {-20, -10, 40, 20},
                 {100, 50}},
        RectCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
        RectCase{"stretched with margins",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {-20, -10},
                 {0, 0},
                 {-90, -45, 180, 90},
                 {0, 0}},
        RectCase{"stretched, pivot at the bottom",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0},
                 {0, 0},
                 {0, 0},
                 {-100, 0, 200, 100},
                 {0, -50}},
        RectCase{"horizontal strip along the top",
                 {0, 1},
                 {1, 1},
                 {0.5f, 1},
                 {0, 30},
                 {0, 0},
                 {-100, -30, 200, 30},
                 {0, 50}},
        RectCase{
            "right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-50, -50, 100, 100}, {50, 0}}),
    test::CaseName());

TEST_F(ObjectTest, RectSizeOffsetsAndStretch) {
  auto* parent = GameObject::Create("Parent", nullptr, true);
  parent->rectTransform()->sizeDelta = {200, 100};
  auto* rt = GameObject::Create("Child", parent->transform(), true)->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  // The anchors already span the parent's full width of 200 but no height, so a width of 150 needs
  // a sizeDelta of -50, while the height of 30 is taken as it is.
  rt->SetSizeWithCurrentAnchors({150, 30});
  EXPECT_NEAR(rt->size().x, 150, 1e-3);
  EXPECT_NEAR(rt->size().y, 30, 1e-3);
  EXPECT_NEAR(rt->sizeDelta.x, -50, 1e-3);
  // Stretching comes first because offsets are measured from the anchors: the edges then move in
  // to a width of 200 - 10 - 10 = 180 and a height of 100 - 20 - 5 = 75, starting at (-90, -30).
  rt->Stretch();
  rt->SetOffsets({10, 20}, {-10, -5});
  EXPECT_NEAR(rt->size().x, 180, 1e-3);
  EXPECT_NEAR(rt->size().y, 75, 1e-3);
  eng::Rect world = rt->WorldRect();
  EXPECT_NEAR(world.x, -90, 1e-3);
  EXPECT_NEAR(world.y, -30, 1e-3);
  EXPECT_NEAR(world.w, 180, 1e-3);
  // A root rect (set by a root canvas) stands in for a parent.
  parent->rectTransform()->SetRootRect({0, 0, 1080, 1920});
  // The parent has nothing above it, so its anchors are resolved against the root rect: the full
  // width is 1080, and its centre lies at 540.
  parent->rectTransform()->Stretch();
  parent->rectTransform()->pivot = {0, 0};
  EXPECT_NEAR(parent->rectTransform()->rect().w, 1080, 1e-3);
  EXPECT_NEAR(parent->rectTransform()->WorldRect().Center().x, 540, 1e-3);
}

TEST_F(ObjectTest, RectWorldCornersFollowParentScaleAndRotation) {
  auto* parent = GameObject::Create("Parent", nullptr, true);
  parent->rectTransform()->sizeDelta = {200, 100};
  parent->transform()->SetLocalPosition({500, 300, 0});
  parent->transform()->SetLocalScale(2);
  auto* rt = GameObject::Create("Child", parent->transform(), true)->rectTransform();
  rt->sizeDelta = {10, 10};
  // The child sits on the parent's centre with its default anchors, and its width of 10 is doubled
  // by the parent's scale.
  eng::Rect r = rt->WorldRect();
  EXPECT_NEAR(r.Center().x, 500, 1e-3);
  EXPECT_NEAR(r.w, 20, 1e-3);
  parent->transform()->SetLocalRotation(90);
  // The anchored offset lives in the parent's space: (10, 0) is doubled to (20, 0), turned by 90
  // degrees to (0, 20) and added to (500, 300).
  rt->anchoredPosition = {10, 0};
  EXPECT_NEAR(rt->WorldRect().Center().x, 500, 1e-3);
  EXPECT_NEAR(rt->WorldRect().Center().y, 320, 1e-3);
}

}  // namespace
