/*
 * Steps a test world frame by frame and checks how far coroutines have run in between. A component
 * starts a routine, whose body runs to its first co_await inside that call; the world then resumes
 * it at the point of the frame its wait stands for. The small routines report through pointers to
 * counters, flags and logs owned by the tests, so those must outlive the routine. Where stopping
 * is tested, a shared_ptr local to the coroutine is watched through a weak_ptr, which expires when
 * the coroutine frame is freed.
 */
#include "platform/routine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"
#include "support/case_names.h"
#include "support/test_world.h"

namespace {

using eng::Component;
using eng::GameObject;
using eng::Routine;

// Routines need an owner; this one also marks where in the frame it was resumed.
struct Owner : Component {
  // Null means nothing is noted down; most tests need only an owner, not the order of calls.
  std::vector<std::string>* log = nullptr;
  void Update() override {
    if (log) log->push_back("Update");
  }
  void LateUpdate() override {
    if (log) log->push_back("LateUpdate");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;
  // Declared after the log and so destroyed before it: the log still exists while the world is
  // taken down.
  test::TestWorld world{test::Quiet()};
  Owner* MakeOwner(const char* name = "Owner") { return GameObject::Create(name)->AddComponent<Owner>(); }
};

// Makes waits + 1 steps in all. With 3 waits, one step is made at the start and one in each of the
// next three frames, ending at 4.
Routine Count(int* steps, int waits) {
  for (int i = 0; i < waits; ++i) {
    ++*steps;
    co_await eng::NextFrame();
  }
  ++*steps;
}

TEST_F(RoutineTest, RunsToItsFirstWaitInsideStartAndThenOnceAFrame) {
  auto* owner = MakeOwner();
  int steps = 0;
  auto handle = owner->StartRoutine(Count(&steps, 3));
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(handle.Running());
  world.StepFrames(1);
  EXPECT_EQ(steps, 2);
  world.StepFrames(2);
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(handle.Running());
  // One frame more, to show that a finished routine is not resumed.
  world.StepFrames(1);
  EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsIsDoneAtOnce) {
  auto* owner = MakeOwner();
  int steps = 0;
  auto handle = owner->StartRoutine(Count(&steps, 0));
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(handle.Running());
}

// Each wait has its own type, so the kind is chosen by a switch. The coroutine keeps the pointer
// and not the text behind it, so callers pass string literals.
Routine WaitAndMark(std::vector<std::string>* log, const char* what, int kind) {
  switch (kind) {
    case 0: co_await eng::NextFrame(); break;
    case 1: co_await eng::WaitForEndOfFrame(); break;
    case 2: co_await eng::WaitFixedStep(); break;
  }
  log->push_back(what);
}

TEST_F(RoutineTest, WaitsEndAtTheirPlaceInTheFrame) {
  auto* owner = MakeOwner();
  owner->log = &log;
  world.StepFrames(1);  // started: Update and LateUpdate from now on
  // Drops what the first frame wrote, so that the comparison covers exactly one frame.
  log.clear();
  owner->StartRoutine(WaitAndMark(&log, "next frame", 0));
  owner->StartRoutine(WaitAndMark(&log, "end of frame", 1));
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Update", "next frame", "LateUpdate", "end of frame"}));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
  struct Starter : Component {
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      // Started in the middle of a frame whose end is still to come, so the wait ends in this
      // frame and not in the next.
      StartRoutine(WaitAndMark(log, "end", 1));
      log->push_back("started");
    }
    void LateUpdate() override { log->push_back("late"); }
  };
  auto* s = GameObject::Create("S")->AddComponent<Starter>();
  s->log = &log;
  world.StepFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "late", "end"}));
}

TEST_F(RoutineTest, FixedStepWaitEndsAfterTheNextFixedStep) {
  auto* owner = MakeOwner();
  owner->StartRoutine(WaitAndMark(&log, "fixed", 2));
  world.StepFrames(1);  // 1/60 s: no fixed step yet
  EXPECT_TRUE(log.empty());
  world.StepFrames(1);  // 2/60 s: one fixed step of 0.02 s
  EXPECT_EQ(log, (std::vector<std::string>{"fixed"}));
}

// Notes the end in unscaled time for both kinds of wait, so that all rows of the table are
// compared on one clock.
Routine Seconds(double* endedAt, float seconds, bool real) {
  if (real)
    co_await eng::WaitRealtime(seconds);
  else
    co_await eng::WaitSeconds(seconds);
  *endedAt = eng::Time::unscaledTime();
}

struct SecondsCase {
  const char* what;
  bool real;
  float scale;
  float seconds;
  double endsAtReal;  // -1: never within 3 s
};

void PrintTo(const SecondsCase& c, std::ostream* out) { *out << c.what; }

class SecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(SecondsTest, WaitsScaledOrRealTime) {
  const auto& c = GetParam();
  eng::Time::SetTimeScale(c.scale);
  auto* owner = MakeOwner();
  // Stays negative if the routine never gets past its wait, which is what the paused row expects.
  double endedAt = -1;
  owner->StartRoutine(Seconds(&endedAt, c.seconds, c.real));
  world.StepSeconds(3);
  // The scale is static and would otherwise carry over into later tests.
  eng::Time::SetTimeScale(1);
  if (c.endsAtReal < 0) {
    EXPECT_LT(endedAt, 0) << c.what;
  } else {
    // A wait can only end on a frame, so the result may be off by one frame of 1/60 s.
    EXPECT_NEAR(endedAt, c.endsAtReal, 1.0 / 60 + 1e-6) << c.what;
  }
}

// Scaled waits divide by the time scale: 0.5 s at half speed takes 1.0 real second, and at scale 0
// never ends. Real-time waits ignore the scale.
INSTANTIATE_TEST_SUITE_P(Cases, SecondsTest,
                         ::testing::Values(SecondsCase{"scaled", false, 1, 0.5f, 0.5},
                                           SecondsCase{"scaled, half speed", false, 0.5f, 0.5f, 1.0},
                                           SecondsCase{"scaled, paused", false, 0, 0.5f, -1},
                                           SecondsCase{"real, paused game", true, 0, 0.5f, 0.5},
                                           SecondsCase{"real, double speed", true, 2, 1.f, 1.0}),
                         test::CaseName());

Routine Until(bool* flag, int* after) {
  // The condition is a lambda that copies the pointer and reads the flag afresh at each poll, so
  // the test can change the flag between frames.
  eng::WaitUntil raised([flag] { return *flag; });
  co_await raised;
  ++*after;
  eng::WaitWhile lowered([flag] { return *flag; });
  co_await lowered;
  ++*after;
}

TEST_F(RoutineTest, WaitUntilAndWhilePollEachFrame) {
  auto* owner = MakeOwner();
  bool flag = false;
  int after = 0;
  owner->StartRoutine(Until(&flag, &after));
  world.StepFrames(3);
  EXPECT_EQ(after, 0);
  flag = true;
  // A raised flag is noticed in the next frame. The routine then waits for it to fall, so two more
  // frames with the flag up add nothing.
  world.StepFrames(1);
  EXPECT_EQ(after, 1);
  world.StepFrames(2);
  EXPECT_EQ(after, 1);
  flag = false;
  world.StepFrames(1);
  EXPECT_EQ(after, 2);
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_await eng::NextFrame();
  log->push_back("inner middle");
  co_await eng::NextFrame();
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  // Only creates the inner routine; its body does not run until the co_await on the next line.
  Routine inner = Inner(log);
  co_await inner;
  log->push_back("outer after inner");
  co_await eng::NextFrame();
  log->push_back("outer end");
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsToItsEndFirst) {
  auto* owner = MakeOwner();
  auto handle = owner->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  world.StepFrames(1);
  EXPECT_EQ(log.back(), "inner middle");
  world.StepFrames(1);
  // The inner routine's end and the outer one's next step fall in the same frame: returning from
  // an awaited routine costs no extra frame.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner middle", "inner end",
                                           "outer after inner"}));
  world.StepFrames(1);
  EXPECT_EQ(log.back(), "outer end");
  EXPECT_FALSE(handle.Running());
}

// Holds a token while it runs: the token expires when the frame (and its locals) is freed.
Routine Holder(std::weak_ptr<int>* probe, int* resumes) {
  // Lives in the coroutine frame. The loop has no end of its own, so the token goes only when
  // somebody stops the routine or destroys it.
  auto token = std::make_shared<int>(7);
  *probe = token;
  while (true) {
    co_await eng::NextFrame();
    ++*resumes;
  }
}

enum class StopBy { DisableComponent, DeactivateParent, Destroy, DestroyImmediate, StopRoutine, StopAll };

struct StopCase {
  const char* what;
  StopBy how;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.what; }

class StopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// All the ways of stopping share one demand: the coroutine frame is freed within the call itself,
// before another frame is stepped, and the routine never resumes, not even when its owner is
// switched on again.
TEST_P(StopTest, RoutinesStopAndFreeTheirFrames) {
  auto* parent = GameObject::Create("Parent");
  auto* object = GameObject::Create("Child", parent->transform());
  auto* owner = object->AddComponent<Owner>();
  std::weak_ptr<int> probe;
  int resumes = 0;
  auto handle = owner->StartRoutine(Holder(&probe, &resumes));
  world.StepFrames(2);
  EXPECT_EQ(resumes, 2);
  EXPECT_FALSE(probe.expired());
  switch (GetParam().how) {
    case StopBy::DisableComponent: owner->SetEnabled(false); break;
    case StopBy::DeactivateParent: parent->SetActive(false); break;
    case StopBy::Destroy: eng::Destroy(object); break;
    case StopBy::DestroyImmediate: eng::DestroyImmediate(object); break;
    case StopBy::StopRoutine: owner->StopRoutine(handle); break;
    case StopBy::StopAll: owner->StopAllRoutines(); break;
  }
  EXPECT_TRUE(probe.expired()) << "locals are released at once";
  EXPECT_FALSE(handle.Running());
  world.StepFrames(3);
  EXPECT_EQ(resumes, 2);
  // Enabled again, nothing comes back.
  if (GetParam().how == StopBy::DisableComponent) owner->SetEnabled(true);
  if (GetParam().how == StopBy::DeactivateParent) parent->SetActive(true);
  world.StepFrames(2);
  EXPECT_EQ(resumes, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopTest,
                         ::testing::Values(StopCase{"disable the component", StopBy::DisableComponent},
                                           StopCase{"deactivate the parent", StopBy::DeactivateParent},
                                           StopCase{"destroy the object", StopBy::Destroy},
                                           StopCase{"destroy the object at once", StopBy::DestroyImmediate},
                                           StopCase{"stop the routine", StopBy::StopRoutine},
                                           StopCase{"stop all routines", StopBy::StopAll}),
                         test::CaseName());

Routine DestroysItsOwner(GameObject* self, std::weak_ptr<int>* probe, bool* after) {
  auto token = std::make_shared<int>(1);
  *probe = token;
  co_await eng::NextFrame();
  // The routine is running while its owner is destroyed, so its frame cannot be freed on the spot;
  // that happens once it reaches its next wait.
  eng::Destroy(self);
  *after = true;  // the routine runs on to its next wait, then stops
  co_await eng::NextFrame();
  *after = false;
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnObject) {
  auto* object = GameObject::Create("Self");
  auto* owner = object->AddComponent<Owner>();
  std::weak_ptr<int> probe;
  bool after = false;
  owner->StartRoutine(DestroysItsOwner(object, &probe, &after));
  world.StepFrames(1);
  EXPECT_TRUE(after);
  EXPECT_TRUE(probe.expired());
  // If the routine were resumed past its second wait, it would set the flag back to false.
  world.StepFrames(2);
  EXPECT_TRUE(after);
}

Routine StopsItself(Component* owner, int* steps) {
  ++*steps;
  co_await eng::NextFrame();
  // Only takes effect at the next co_await, so the second step is still counted and the third is
  // not: the total stays 2.
  owner->StopAllRoutines();
  ++*steps;
  co_await eng::NextFrame();
  ++*steps;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  auto* owner = MakeOwner();
  int steps = 0;
  owner->StartRoutine(StopsItself(owner, &steps));
  world.StepFrames(3);
  EXPECT_EQ(steps, 2);
}

Routine Throws(int* steps) {
  ++*steps;
  co_await eng::NextFrame();
  throw std::runtime_error("piece lost");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndStopsTheRoutine) {
  eng::LogCapture capture;
  auto* owner = MakeOwner();
  int steps = 0;
  auto handle = owner->StartRoutine(Throws(&steps));
  // The first frame throws inside the routine; the second shows that the world carries on and does
  // not resume it.
  world.StepFrames(2);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(handle.Running());
  EXPECT_TRUE(capture.Contains("piece lost"));
}

TEST_F(RoutineTest, AnInactiveOwnerStartsNothing) {
  auto* object = GameObject::Create("Off");
  auto* owner = object->AddComponent<Owner>();
  object->SetActive(false);
  eng::LogCapture capture;
  int steps = 0;
  auto handle = owner->StartRoutine(Count(&steps, 2));
  // Count would have made its first step inside StartRoutine, so zero shows that the body was not
  // entered at all.
  EXPECT_EQ(steps, 0);
  EXPECT_FALSE(handle.Running());
  EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(RoutineTest, ARoutineNobodyStartedFreesItsFrame) {
  std::weak_ptr<int> probe;
  int resumes = 0;
  {
    Routine r = Holder(&probe, &resumes);
    // An empty weak_ptr counts as expired, so this holds as long as the body has not set it.
    // Leaving the block then frees a coroutine frame that never ran.
    EXPECT_TRUE(probe.expired()) << "not started: the body has not run";
  }
  auto* owner = MakeOwner();
  {
    Routine a = Holder(&probe, &resumes);
    Routine b = Holder(&probe, &resumes);
    a = std::move(b);  // the frame a held is freed, b's moves over
    // A routine can only be moved into StartRoutine. From then on the owner keeps it, so it lives
    // on after the block.
    owner->StartRoutine(std::move(a));
  }
  EXPECT_FALSE(probe.expired());
  owner->StopAllRoutines();
  EXPECT_TRUE(probe.expired());
}

TEST_F(RoutineTest, StoppingAnOuterRoutineFreesTheInnerOne) {
  auto* owner = MakeOwner();
  std::weak_ptr<int> probe;
  int resumes = 0;
  // C++ allows no function definition inside a function, so the coroutine is a static member of a
  // local struct.
  struct Wrap {
    static Routine Outer(std::weak_ptr<int>* probe, int* resumes) {
      Routine inner = Holder(probe, resumes);
      co_await inner;
    }
  };
  auto handle = owner->StartRoutine(Wrap::Outer(&probe, &resumes));
  world.StepFrames(2);
  EXPECT_EQ(resumes, 2);
  // Freeing the outer frame destroys its local Routine, which in turn frees the inner frame and
  // its token.
  owner->StopRoutine(handle);
  EXPECT_TRUE(probe.expired());
}

}  // namespace
