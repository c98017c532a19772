// Tween semantics: timing, loops, kills, time bases, from-values, sequences, target life and
// callbacks that change the tween list while it is being walked.
//
// Callbacks capture fixture members only: a tween left over is killed in TearDown, while the
// fixture is still alive.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/test_world.h"

namespace eng {
namespace {

// A bare scene object: the test decides when it reads as destroyed.
class Thing : public Object {
 public:
  void MarkDestroyed() { destroyed = true; }
};

// The tween list and the default ease are static, so each test starts and ends with an empty list
// and OutQuad. TearDown clears the tweens before it restores the settings, while the members their
// callbacks refer to still exist.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear();
    Tweens::SetDefaultEase(Ease::OutQuad);
  }
  void TearDown() override {
    Clear();
    Time::SetTimeScale(1);
    Tweens::SetDefaultEase(Ease::OutQuad);
  }
  // KillAll runs without completing, so leftover tweens write no end values here. The update that
  // follows passes zero on both clocks: it walks the list once after the kill without moving time.
  static void Clear() {
    Tweens::KillAll();
    Tweens::Update(0, 0);
  }
  // Frames of `dt` seconds, scaled and real alike.
  static void Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Tweens::Update(dt, dt);
  }
  // Tweens made here share the one member x. The ease is fixed to linear, so an expected value is
  // start + (end - start) * elapsed / duration, whatever the default ease is at that moment.
  TweenPtr Linear(float end, float duration) {
    return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration)->SetEase(Ease::Linear);
  }
  void Note(const std::string& what) { log.push_back(what); }

  float x = 0;
  int starts = 0, updates = 0, completes = 0, kills = 0;
  std::vector<std::string> log;
};

TEST_F(TweenTest, StartsOnTheFirstUpdateAndReadsItsStartValueThen) {
  auto t = Linear(10, 1);
  t->OnStart([this] { ++starts; });
  x = 4;  // changed after creation, before the first update: the tween starts from here
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(x, 4);
  Step(1, 0.5f);
  EXPECT_EQ(starts, 1);
  // The start value is the late 4, not the 0 seen at creation: 4 + (10 - 4) * 0.5 = 7.
  EXPECT_FLOAT_EQ(x, 7);
  Step(1, 0.5f);
  EXPECT_EQ(x, 10);
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, UnnamedEaseIsTheDefaultSetting) {
  Tweens::To([this] { return x; }, [this](float v) { x = v; }, 1, 1);
  Step(1, 0.5f);
  // Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where linear would give 0.5.
  EXPECT_FLOAT_EQ(x, 0.75f);  // OutQuad
  Clear();
  Tweens::SetDefaultEase(Ease::InCubic);
  x = 0;
  Tweens::To([this] { return x; }, [this](float v) { x = v; }, 1, 1);
  Step(1, 0.5f);
  // InCubic at the halfway point is 0.5 * 0.5 * 0.5 = 0.125, so the changed default has reached
  // the new tween.
  EXPECT_FLOAT_EQ(x, 0.125f);
}

TEST_F(TweenTest, ValuesAtChosenTimesFollowTheEase) {
  const Ease eases[] = {Ease::Linear, Ease::InQuad, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce};
  for (Ease e : eases) {
    x = 2;
    Tweens::To([this] { return x; }, [this](float v) { x = v; }, 6, 2)->SetEase(e);
    // The tween lasts 2 s, so `at / 2` is its progress from 0 to 1. Each pass ends by running the
    // tween to completion, which leaves nothing writing x when the next ease starts.
    for (float at : {0.5f, 1.0f, 1.5f}) {
      Step(1, 0.5f);
      EXPECT_NEAR(x, 2 + 4 * Evaluate(e, at / 2), 1e-5f) << static_cast<int>(e) << " at " << at;
    }
    Step(1, 0.5f);
    // The last value is compared exactly, also for the elastic and bounce curves: the final update
    // has to land on the end value itself, with no rounding left over.
    EXPECT_EQ(x, 6);
  }
}

TEST_F(TweenTest, DelayWaitsBeforeTheStartValueIsRead) {
  auto t = Linear(10, 1);
  t->SetDelay(0.5f)->OnStart([this] { ++starts; });
  Step(1, 0.25f);
  x = 2;  // still in the delay
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(t->IsPlaying());
  // This frame uses up the delay with nothing to spare, so the tween starts at progress 0: the
  // start callback runs and x still reads 2. Half a second later it is 2 + 8 * 0.5 = 6.
  Step(1, 0.25f);  // delay over: starts from 2
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(x, 2);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 6);
  // A frame that crosses the end of the delay runs the remainder.
  Clear();
  x = 0;
  auto u = Linear(10, 1);
  u->SetDelay(0.2f);
  // Of the 0.7 s, 0.2 s go to the delay and the other 0.5 s to the tween, which puts x at 5 in the
  // same frame.
  Step(1, 0.7f);
  EXPECT_FLOAT_EQ(x, 5);
}

// One row of the loop table. The samples must be in rising order of time, because the test only
// steps forward, and their times should be multiples of its 0.125 s step so that a sample falls on
// a frame.
struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<std::pair<float, float>> samples;  // (time, value) for 0 -> 10 over 1 s, linear
  float completesAt;                             // < 0: never
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValuesAndCompletion) {
  const LoopCase& c = GetParam();
  auto t = Linear(10, 1);
  t->SetLoops(c.loops, c.type)->OnComplete([this] { ++completes; });
  float now = 0;
  const float dt = 0.125f;
  for (auto [at, value] : c.samples) {
    // The step of 0.125 s is exact in binary, so `now` gathers no rounding error; the small margin
    // only keeps a sample time that is already reached from costing one more frame.
    while (now < at - 1e-4f) {
      Step(1, dt);
      now += dt;
    }
    EXPECT_NEAR(x, value, 1e-4f) << "at " << at;
    bool shouldBeDone = c.completesAt >= 0 && at >= c.completesAt - 1e-4f;
    // Completion is counted as well as tested: samples after the end, such as 1.5 s in "Once",
    // show that the callback does not run again on later frames.
    EXPECT_EQ(completes, shouldBeDone ? 1 : 0) << "at " << at;
    EXPECT_EQ(t->IsActive(), !shouldBeDone) << "at " << at;
  }
}

// A yoyo runs its even passes backwards: 1.25 s is a quarter into the second pass, so the value is
// 10 - 2.5 = 7.5, and two passes finish at 0. An incremental loop begins each pass where the last
// one ended, so 1.5 s gives 10 + 5 = 15. The infinite rows use -1 for the loop count and for a
// completion that never comes.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoops,
    ::testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {{0.5f, 5}, {0.875f, 8.75f}, {1, 10}, {1.5f, 10}}, 1},
        LoopCase{
            "RestartTwice", 2, LoopType::Restart, {{0.5f, 5}, {1.25f, 2.5f}, {1.875f, 8.75f}, {2, 10}}, 2},
        LoopCase{
            "YoyoTwiceEndsAtStart", 2, LoopType::Yoyo, {{0.5f, 5}, {1.25f, 7.5f}, {1.75f, 2.5f}, {2, 0}}, 2},
        LoopCase{"YoyoThriceEndsAtEnd", 3, LoopType::Yoyo, {{1.5f, 5}, {2.25f, 2.5f}, {3, 10}}, 3},
        LoopCase{"IncrementalTwice", 2, LoopType::Incremental, {{0.5f, 5}, {1.5f, 15}, {2, 20}, {3, 20}}, 2},
        LoopCase{"InfiniteRestart", -1, LoopType::Restart, {{0.5f, 5}, {3.25f, 2.5f}, {10.5f, 5}}, -1},
        LoopCase{"InfiniteYoyo", -1, LoopType::Yoyo, {{1.25f, 7.5f}, {2.25f, 2.5f}, {7.5f, 5}}, -1}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  auto t = Linear(3, 0);
  t->OnComplete([this] { ++completes; });
  // Creating the tween writes nothing, even with no duration to wait for; the end value arrives
  // with the first update.
  EXPECT_EQ(x, 0);
  Step(1, 0);  // even a frame of no time
  EXPECT_EQ(x, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t->IsActive());
}

struct KillCase {
  const char* name;
  bool complete;
  float killAt;  // seconds into a 1 s tween 0 -> 10; < 0: before its first update
  float value;   // x afterwards
  int completes;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class TweenKill : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKill, WithAndWithoutCompleting) {
  const KillCase& c = GetParam();
  auto t = Linear(10, 1);
  t->OnComplete([this] { ++completes; })->OnKill([this] { ++kills; })->OnUpdate([this] { ++updates; });
  // A killAt of 0.5 makes two frames of 0.25 s and leaves x at 5. A negative one makes no frame,
  // so the kill meets a tween that has not yet read its start value.
  if (c.killAt > 0) Step(static_cast<int>(c.killAt / 0.25f), 0.25f);
  t->Kill(c.complete);
  EXPECT_FALSE(t->IsActive());
  EXPECT_FLOAT_EQ(x, c.value);
  EXPECT_EQ(completes, c.completes);
  // The kill callback runs whether or not the tween is completed; only a completing kill runs the
  // complete callback as well.
  EXPECT_EQ(kills, 1);
  // The baseline is taken after the kill, so the test leaves open whether a completing kill itself
  // runs the update callback. What it demands is that later frames add nothing.
  int updatesAtKill = updates;
  Step(4, 0.25f);  // a dead tween stays dead
  EXPECT_FLOAT_EQ(x, c.value);
  EXPECT_EQ(completes, c.completes);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(updates, updatesAtKill);
  t->Kill(true);  // killing twice changes nothing
  EXPECT_EQ(completes, c.completes);
  EXPECT_EQ(kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenKill,
                         ::testing::Values(KillCase{"MidwayKeepsTheValue", false, 0.5f, 5, 0},
                                           KillCase{"MidwayCompletingJumpsToTheEnd", true, 0.5f, 10, 1},
                                           KillCase{"UnstartedKeepsTheValue", false, -1, 0, 0},
                                           KillCase{"UnstartedCompletingJumpsToTheEnd", true, -1, 10, 1}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                           return std::string(info.param.name);
                         });

// The first and third tweens share the target a, the first and second the id "fly". Killing by
// target b removes the second, so the id then matches only the first, and KillAll finds just the
// third. Each count covers the tweens still active at that moment.
TEST_F(TweenTest, KillByIdTargetAndAllAnswerTheCount) {
  auto a = std::make_shared<Thing>();
  auto b = std::make_shared<Thing>();
  float y = 0;
  Linear(10, 1)->SetId("fly")->SetTarget(a.get());
  Tweens::To([&y] { return y; }, [&y](float v) { y = v; }, 10, 1)->SetId("fly")->SetTarget(b.get());
  Linear(10, 1)->SetTarget(a.get());
  EXPECT_EQ(Tweens::ActiveCount(), 3);
  EXPECT_TRUE(Tweens::IsTweening(a.get()));
  EXPECT_EQ(Tweens::Kill(b.get()), 1);
  EXPECT_FALSE(Tweens::IsTweening(b.get()));
  EXPECT_EQ(Tweens::Kill(std::string("fly"), true), 1);  // the one on b is gone already
  EXPECT_EQ(x, 10);
  EXPECT_EQ(Tweens::Kill(std::string("nothing")), 0);
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_FALSE(Tweens::IsTweening(a.get()));
}

TEST_F(TweenTest, CompleteWithoutAutoKillStaysActive) {
  auto t = Linear(10, 1);
  // With auto-kill off, completion leaves the tween in the list, finished but active, which is
  // what lets Restart run it a second time.
  t->SetAutoKill(false)->OnComplete([this] { ++completes; });
  Step(1, 0.25f);
  t->Complete();
  EXPECT_EQ(x, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t->IsActive());
  EXPECT_TRUE(t->IsComplete());
  EXPECT_FALSE(t->IsPlaying());
  t->Restart();
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  // The first of these frames reaches the end and raises the count to 2; the second passes with
  // the tween already complete and must not raise it again.
  Step(2, 0.5f);
  EXPECT_EQ(completes, 2);
  EXPECT_TRUE(t->IsActive());
}

TEST_F(TweenTest, PausePlayAndRestart) {
  auto t = Linear(10, 1);
  t->OnComplete([this] { ++completes; });
  Step(1, 0.25f);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  // A whole second goes by while paused. Had it counted, the tween would have reached 10; x stays
  // at 2.5 and Play goes on from there.
  Step(4, 0.25f);
  EXPECT_FLOAT_EQ(x, 2.5f);
  t->Play();
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(x, 5);
  t->Restart();  // back to the start value at once, which it keeps
  EXPECT_EQ(x, 0);
  Step(1, 0.25f);
  EXPECT_FLOAT_EQ(x, 2.5f);
  // Elapsed time is counted from the restart, so the 0.5 s played before it are gone.
  EXPECT_FLOAT_EQ(t->Elapsed(), 0.25f);
  Step(3, 0.25f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RealTimeRunsWhileTheTimeScaleIsZero) {
  float real = 0;
  int calledScaled = 0, calledReal = 0;
  Time::SetTimeScale(0);
  Linear(10, 1);
  Tweens::To([&real] { return real; }, [&real](float v) { real = v; }, 10, 1)
      ->SetEase(Ease::Linear)
      ->SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&calledScaled] { ++calledScaled; });
  Tweens::DelayedCall(
      0.5f, [&calledReal] { ++calledReal; }, true);
  // The first argument is the scaled frame time and the second the real one. Tweens created with
  // the real-time flag follow the second, so two such frames take `real` to 5 and fire its delayed
  // call at 0.5 s, while the scaled pair stands still.
  Tweens::Update(0, 0.25f);
  Tweens::Update(0, 0.25f);
  EXPECT_EQ(x, 0);
  EXPECT_FLOAT_EQ(real, 5);
  EXPECT_EQ(calledScaled, 0);
  EXPECT_EQ(calledReal, 1);
  Tweens::Update(0, 0.5f);
  EXPECT_EQ(real, 10);
  EXPECT_EQ(x, 0);
  Time::SetTimeScale(1);
  // Scaled time moves for the first time here: 0.5 s is enough to bring x to 5 and fire the scaled
  // call, with the real one still at its single run.
  Tweens::Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(calledScaled, 1);
  EXPECT_EQ(calledReal, 1);
  Clear();  // before the counters go out of scope
}

TEST_F(TweenTest, DelayedCallRunsOnceAndCanBeKilled) {
  int calls = 0;
  // The three calls add 1, 10 and 100, so the sum shows which of them ran. The final 101 means the
  // first and the completed one ran once each, and the one killed without completing never did.
  Tweens::DelayedCall(0.25f, [&calls] { ++calls; });
  Tweens::DelayedCall(0.25f, [&calls] { calls += 10; })->SetId("later");
  Tweens::DelayedCall(5, [&calls] { calls += 100; })->SetId("now");
  Tweens::Kill(std::string("later"));
  Tweens::Kill(std::string("now"), true);  // completing runs the call at once
  EXPECT_EQ(calls, 100);
  Step(1, 0.125f);
  EXPECT_EQ(calls, 100);
  Step(1, 0.125f);
  EXPECT_EQ(calls, 101);
  Step(10, 0.125f);
  EXPECT_EQ(calls, 101);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, FromSetsTheGivenValueAtOnceAndReturnsToTheCurrentOne) {
  x = 3;
  auto t = Linear(10, 1);
  // From swaps the ends: the given 10 becomes the start and is written at once, and the current 3
  // becomes the end. Halfway that gives 10 + (3 - 10) * 0.5 = 6.5.
  t->From();
  EXPECT_EQ(x, 10);
  x = 99;  // the values are fixed; nothing is read at the start any more
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 6.5f);
  Step(1, 0.5f);
  EXPECT_EQ(x, 3);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
  x = 3;
  Linear(2, 1)->SetRelative();
  x = 4;  // read at the start
  // The offset is added to the start value read on the first update, so the end is 4 + 2 = 6, not
  // 3 + 2.
  Step(2, 0.5f);
  EXPECT_EQ(x, 6);
  // Relative and From: from (current + offset) back to the current value.
  x = 3;
  auto t = Linear(2, 1);
  // SetRelative has to come before From, because From writes its value at once: with the offset
  // already in force that is 3 + 2 = 5.
  t->SetRelative()->From();
  EXPECT_EQ(x, 5);
  Step(2, 0.5f);
  EXPECT_EQ(x, 3);
  // A fixed-start value tween.
  float v = 0;
  // The second argument is an offset here as well, so the run is from 1 to 1 + 2 = 3.
  Tweens::Value(1, 2, 1, [&v](float value) { v = value; })->SetRelative()->SetEase(Ease::Linear);
  Step(2, 0.5f);
  EXPECT_EQ(v, 3);
}

TEST_F(TweenTest, AValueTweenRunsFromItsFixedStart) {
  std::vector<float> seen;
  Tweens::Value(10, 20, 0.5f, [&seen](float v) { seen.push_back(v); })->SetEase(Ease::Linear);
  Step(3, 0.25f);
  // The setter is not called with the start value 10 at creation, and the third frame adds no
  // entry because the tween ended on the second.
  EXPECT_EQ(seen, (std::vector<float>{15, 20}));
}

// ---- callbacks that change the list mid-update ----

TEST_F(TweenTest, ACallbackKillingALaterTweenStopsItAtOnce) {
  float b = 0, c = 0;
  TweenPtr second;
  // `second` is captured by reference because it is assigned only on the next line; a copy would
  // hold an empty pointer.
  Linear(10, 1)->OnUpdate([&second] { second->Kill(); });
  second = Tweens::To([&b] { return b; }, [&b](float v) { b = v; }, 10, 1)->SetEase(Ease::Linear);
  Tweens::To([&c] { return c; }, [&c](float v) { c = v; }, 10, 1)->SetEase(Ease::Linear);
  Step(1, 0.5f);
  EXPECT_EQ(b, 0);        // never advanced
  EXPECT_FLOAT_EQ(c, 5);  // the one after it was not skipped
  EXPECT_FLOAT_EQ(x, 5);
  Step(1, 0.5f);
  EXPECT_EQ(c, 10);
  // The tweens refer to locals of the test body, which are gone by the time TearDown runs, so the
  // list is cleared here.
  Clear();
}

TEST_F(TweenTest, CallbacksMayKillAndCompleteThemselvesAndOthers) {
  float b = 0;
  TweenPtr self, other;
  self = Linear(10, 1);
  other =
      Tweens::To([&b] { return b; }, [&b](float v) { b = v; }, 10, 1)->OnComplete([this] { ++completes; });
  // Runs in the middle of the update walk. Completing `other` takes b to 10 and counts one
  // completion. `self` then dies inside its own callback, and the KillAll after it must not
  // complete either of them again.
  self->OnUpdate([&] {
    other->Kill(true);
    self->Kill();
    Tweens::KillAll(true);  // nothing left to kill but must not trip over the dead ones
  });
  Step(1, 0.25f);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(self->IsActive());
  Step(1, 0.25f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  self.reset();  // it captured itself
  Clear();
}

// Kills from game code between frames: their callbacks may kill more (the list must not
// shrink under the outer kill) and may make new tweens.
TEST_F(TweenTest, KillCallbacksMayKillAndCreateOutsideTheUpdate) {
  for (int i = 0; i < 5; ++i) Linear(10, 1)->SetId("other")->OnKill([this] { ++kills; });
  Linear(10, 1)->SetId("first")->OnComplete([this] {
    Tweens::Kill(std::string("other"));
    Linear(3, 1)->SetId("made");
  });
  // Completing "first" runs its callback, which kills the five "other" tweens and adds "made"
  // while the outer kill is still at work. The answer is 1, since it counts only the tweens this
  // call matched; the nested kills show up in `kills`.
  EXPECT_EQ(Tweens::Kill(std::string("first"), true), 1);
  EXPECT_EQ(kills, 5);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ATweenMadeInACallbackStartsOnTheNextFrame) {
  float b = 0;
  Linear(10, 0.5f)->OnComplete(
      [&b] { Tweens::To([&b] { return b; }, [&b](float v) { b = v; }, 10, 0.5f)->SetEase(Ease::Linear); });
  // The first tween finishes on the second frame and its callback creates the next. That one gets
  // no share of the same frame, so b is still 0; one more frame of 0.25 s out of 0.5 s takes it to
  // 5.
  Step(2, 0.25f);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(b, 0);
  Step(1, 0.25f);
  EXPECT_EQ(b, 5);
  Clear();
}

// ---- targets ----

TEST_F(TweenTest, ADestroyedTargetKillsItsTweenSilently) {
  // Targets can go in two ways. `marked` stays in memory and merely reads as destroyed, while
  // `dropped` loses the reference the test holds, so noticing it must not depend on the object
  // still being there to read.
  auto marked = std::make_shared<Thing>();
  auto dropped = std::make_shared<Thing>();
  float y = 0;
  Linear(10, 1)
      ->SetTarget(marked.get())
      ->OnComplete([this] { ++completes; })
      ->OnKill([this] { ++kills; })
      ->OnUpdate([this] { ++updates; });
  Tweens::To([&y] { return y; }, [&y](float v) { y = v; }, 10, 1)->SetTarget(dropped.get())->OnKill([this] {
    ++kills;
  });
  Step(1, 0.25f);
  EXPECT_EQ(updates, 1);
  float xBefore = x, yBefore = y;
  marked->MarkDestroyed();
  dropped.reset();
  EXPECT_EQ(Tweens::ActiveCount(), 2);  // noticed at their next update
  Step(1, 0.25f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(x, xBefore);
  EXPECT_EQ(y, yBefore);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completes, 0);
  // A tween that ends because its target is gone runs neither its complete nor its kill callback,
  // unlike one ended by Kill.
  EXPECT_EQ(kills, 0);
  // Completing a kill on a dead target writes nothing either.
  Linear(10, 1)->SetTarget(marked.get())->OnComplete([this] { ++completes; });
  // The tween is still found and counted by its target's address although that target reads as
  // destroyed.
  EXPECT_EQ(Tweens::Kill(marked.get(), true), 1);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(x, xBefore);
}

TEST_F(TweenTest, HelpersBindTheirTarget) {
  auto group = std::make_shared<CanvasGroup>();
  group->alpha = 0;
  auto t = Tweens::Fade(group.get(), 1, 1);
  EXPECT_TRUE(Tweens::IsTweening(group.get()));
  EXPECT_TRUE(t->IsBound());
  Step(1, 0.5f);
  // Fade was given no ease, so the default OutQuad applies: 0.75 at half time.
  EXPECT_FLOAT_EQ(group->alpha, 0.75f);
  EXPECT_EQ(Tweens::Kill(group.get(), true), 1);
  EXPECT_EQ(group->alpha, 1);
}

// Through the engine's own frame loop, on real scene objects.
TEST(TweenWorld, TweensRunOnInactiveObjectsAndDieWithThem) {
  test::TestWorldOptions options;
  options.render = false;
  test::TestWorld world(options);
  GameObject* object = GameObject::Create("Tweened");
  ASSERT_NE(object, nullptr);
  object->SetActive(false);
  int completes = 0;
  Tweens::Move(object->transform(), {4, 0, 0}, 0.5f)->SetEase(Ease::Linear);
  Tweens::Scale(object->transform(), 2.f, 1)->OnComplete([&completes] { ++completes; });
  EXPECT_TRUE(Tweens::IsTweening(object->transform()));
  world.StepFrames(15);  // a quarter of a second
  // Four units in half a second are 30 frames, or about 0.133 a frame; the tolerance of 0.15
  // allows for one frame more or less.
  EXPECT_NEAR(object->transform()->position().x, 2, 0.15f);
  world.StepFrames(30);
  EXPECT_EQ(object->transform()->position().x, 4);
  // After 45 frames, 0.75 s, the move has finished and only the one-second scale is left.
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Destroy(object);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // noticed at its next update
  world.StepFrames(1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(completes, 0);
}

// Both fields are functions, not values, because the table is built before any fixture exists.
// They look up `targets` only when the test body calls them.
struct HelperCase {
  const char* name;
  std::function<TweenPtr()> start;  // tweens something to its end over 1 s
  std::function<bool()> atEnd;
};

void PrintTo(const HelperCase& c, std::ostream* out) { *out << c.name; }

// The engine types the helpers write to; fresh for each case.
struct Targets {
  std::shared_ptr<Transform> transform = std::make_shared<Transform>();
  std::shared_ptr<RectTransform> rect = std::make_shared<RectTransform>();
  std::shared_ptr<SpriteRenderer> sprite = std::make_shared<SpriteRenderer>();
  std::shared_ptr<Image> image = std::make_shared<Image>();
  std::shared_ptr<CanvasGroup> group = std::make_shared<CanvasGroup>();
  std::shared_ptr<Camera> camera = std::make_shared<Camera>();
};
// The table's lambdas capture nothing and cannot reach the fixture, so the current objects are
// passed through this pointer. It is set only between SetUp and TearDown.
Targets* targets = nullptr;

class TweenHelpers : public TweenTest, public ::testing::WithParamInterface<HelperCase> {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    own = std::make_unique<Targets>();
    targets = own.get();
  }
  void TearDown() override {
    // The tweens are killed first, while the pointer is still set and the objects they write to
    // are alive; `own` frees those objects later, with the fixture.
    TweenTest::TearDown();
    targets = nullptr;
  }
  std::unique_ptr<Targets> own;
};

TEST_P(TweenHelpers, ReachTheirEndValue) {
  auto t = GetParam().start();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->IsBound());
  Step(1, 0.5f);
  // Checking at half time that the end is not yet reached catches a helper that jumps straight
  // there. It also means a case must have an end value that differs from the defaults in Targets.
  EXPECT_FALSE(GetParam().atEnd());
  Step(1, 0.5f);
  EXPECT_TRUE(GetParam().atEnd());
}

const Color kRed{1, 0, 0, 1};

// Durations are 1 s throughout, because the test takes exactly two steps of 0.5 s. The end values
// are compared with ==, so the last update must write them exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenHelpers,
    ::testing::Values(
        HelperCase{"Move",
                   [] {
                     return Tweens::Move(targets->transform.get(), {1, 2, 3}, 1);
                   },
                   [] {
                     return targets->transform->position() == Vec3{1, 2, 3};
                   }},
        HelperCase{"MoveXKeepsY",
                   [] {
                     // Setting y to 5 first shows that the single-axis helper leaves the other
                     // axes as they were.
                     targets->transform->SetPosition({0, 5, 0});
                     return Tweens::MoveX(targets->transform.get(), 2, 1);
                   },
                   [] {
                     return targets->transform->position() == Vec3{2, 5, 0};
                   }},
        HelperCase{"LocalMoveY", [] { return Tweens::LocalMoveY(targets->transform.get(), -1, 1); },
                   [] {
                     return targets->transform->localPosition() == Vec3{0, -1, 0};
                   }},
        HelperCase{"AnchorPos",
                   [] {
                     return Tweens::AnchorPos(targets->rect.get(), {30, -40}, 1);
                   },
                   [] {
                     return targets->rect->anchoredPosition == Vec2{30, -40};
                   }},
        HelperCase{"AnchorPosX", [] { return Tweens::AnchorPosX(targets->rect.get(), 30, 1); },
                   [] {
                     return targets->rect->anchoredPosition == Vec2{30, 0};
                   }},
        HelperCase{"SizeDelta",
                   [] {
                     return Tweens::SizeDelta(targets->rect.get(), {200, 50}, 1);
                   },
                   [] {
                     return targets->rect->sizeDelta == Vec2{200, 50};
                   }},
        HelperCase{"ScaleUniform", [] { return Tweens::Scale(targets->transform.get(), 2.f, 1); },
                   [] {
                     return targets->transform->localScale() == Vec3{2, 2, 2};
                   }},
        HelperCase{"ScaleY", [] { return Tweens::ScaleY(targets->transform.get(), 0.f, 1); },
                   [] {
                     // Only y shrinks to 0; x and z keep the default scale of 1.
                     return targets->transform->localScale() == Vec3{1, 0, 1};
                   }},
        HelperCase{"Rotate", [] { return Tweens::Rotate(targets->transform.get(), 90, 1); },
                   [] { return targets->transform->rotation() == 90; }},
        HelperCase{"SpriteColor", [] { return Tweens::Color(targets->sprite.get(), kRed, 1); },
                   [] { return targets->sprite->color == kRed; }},
        HelperCase{"SpriteFade", [] { return Tweens::Fade(targets->sprite.get(), 0.f, 1); },
                   [] { return targets->sprite->color == Color(1, 1, 1, 0); }},
        HelperCase{"GraphicColor", [] { return Tweens::Color(targets->image.get(), kRed, 1); },
                   [] { return targets->image->color == kRed; }},
        HelperCase{"GraphicFade", [] { return Tweens::Fade(targets->image.get(), 0.5f, 1); },
                   [] { return targets->image->color.a == 0.5f; }},
        HelperCase{"CanvasGroupFade", [] { return Tweens::Fade(targets->group.get(), 0.f, 1); },
                   [] { return targets->group->alpha == 0; }},
        HelperCase{"FillAmount", [] { return Tweens::FillAmount(targets->image.get(), 0.25f, 1); },
                   [] { return targets->image->fillAmount == 0.25f; }},
        HelperCase{"OrthoSize", [] { return Tweens::OrthoSize(targets->camera.get(), 8, 1); },
                   [] { return targets->camera->orthographicSize == 8; }},
        HelperCase{"Jump",
                   [] {
                     return Tweens::Jump(targets->transform.get(), {4, 0, 0}, 2, 1, 1);
                   },
                   [] {
                     return targets->transform->position() == Vec3{4, 0, 0};
                   }}),
    [](const ::testing::TestParamInfo<HelperCase>& info) { return std::string(info.param.name); });

TEST_F(TweenTest, JumpRisesAboveTheStraightLine) {
  auto t = std::make_shared<Transform>();
  Tweens::Jump(t.get(), {4, 0, 0}, 2, 1, 1)->SetEase(Ease::Linear);
  Step(1, 0.5f);
  // The ground motion is a plain linear run, 4 * 0.5 = 2, and the height is added on top of it.
  EXPECT_FLOAT_EQ(t->position().x, 2);
  EXPECT_FLOAT_EQ(t->position().y, 2);  // the top of the one arc
}

// ---- shake and punch ----

TEST_F(TweenTest, ShakeAndPunchStayWithinTheirStrengthAndReturnToTheStart) {
  // A fixed seed repeats the same random swings on each run, which the lower bounds below depend
  // on.
  Random::Seed(7);
  auto rotated = std::make_shared<Transform>();
  auto scaled = std::make_shared<Transform>();
  auto moved = std::make_shared<Transform>();
  rotated->SetLocalRotation(5);
  moved->SetLocalPosition({1, 1, 0});
  Tweens::ShakeRotation(rotated.get(), 0.5f, 10, 10, 90, true)->SetEase(Ease::InOutSine);
  Tweens::PunchScale(scaled.get(), {0.2f, 0.2f, 0}, 0.5f, 1, 1)->SetEase(Ease::InOutSine);
  Tweens::ShakePosition(moved.get(), 1, {0.5f, 0.5f, 0}, 10, 90, false);
  float maxRotation = 0, maxScale = 0, maxMove = 0;
  // Fifteen steps of 1/16 s stop just short of 1 s. The rotation and scale tweens last 0.5 s and
  // finish on the eighth step, so the rest of the loop also covers the time after their end.
  for (int i = 0; i < 15; ++i) {
    Step(1, 1 / 16.f);
    maxRotation = std::max(maxRotation, std::fabs(rotated->localRotation() - 5));
    maxScale = std::max(maxScale, std::fabs(scaled->localScale().x - 1));
    maxMove = std::max(maxMove, (moved->localPosition() - Vec3{1, 1, 0}).Length());
  }
  // The lower bounds prove that something moved at all; a shake that did nothing would pass the
  // upper ones.
  EXPECT_GT(maxRotation, 1);
  EXPECT_LE(maxRotation, 10 + 1e-4f);
  EXPECT_GT(maxScale, 0.1f);
  EXPECT_LE(maxScale, 0.2f + 1e-4f);
  EXPECT_EQ(scaled->localScale().z, 1);
  EXPECT_GT(maxMove, 0.1f);
  // The strength of 0.5 holds for each axis by itself, so the combined offset can reach 0.5 *
  // sqrt(2), about 0.707.
  EXPECT_LE(maxMove, 0.5f * std::sqrt(2.f) + 1e-4f);
  Step(1, 1 / 16.f);
  // Compared exactly: the tweens must restore the value they started from, without drift from the
  // swings before.
  EXPECT_EQ(rotated->localRotation(), 5);
  EXPECT_EQ(scaled->localScale(), Vec3::One());
  EXPECT_EQ(moved->localPosition(), (Vec3{1, 1, 0}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AFadingShakeWeakensTowardsItsEnd) {
  Random::Seed(3);
  auto t = std::make_shared<Transform>();
  Tweens::ShakeRotation(t.get(), 2, 10, 10, 90, true)->SetEase(Ease::Linear);
  float early = 0, late = 0;  // the largest swing in the first and in the last quarter
  for (int i = 0; i < 40; ++i) {
    Step(1, 0.05f);
    float swing = std::fabs(t->localRotation());
    if (i < 10) early = std::max(early, swing);
    if (i >= 30) late = std::max(late, swing);
  }
  EXPECT_LT(late, early);
  // A strength that fades evenly is down to a quarter, 2.5, after 1.5 of the 2 s; the limit of 3
  // leaves a little room above that.
  EXPECT_LE(late, 10 * 0.3f + 1e-4f);
}

TEST_F(TweenTest, PunchSwingsBackPastTheStart) {
  auto t = std::make_shared<Transform>();
  Tweens::PunchPosition(t.get(), {0, 30, 0}, 1, 10, 1)->SetEase(Ease::Linear);
  float lowest = 0, highest = 0;
  // Fifty steps of 0.02 s cover the whole second, close enough together to catch both the first
  // peak near 30 and the swing to the other side.
  for (int i = 0; i < 50; ++i) {
    Step(1, 0.02f);
    lowest = std::min(lowest, t->localPosition().y);
    highest = std::max(highest, t->localPosition().y);
  }
  EXPECT_GT(highest, 20);
  EXPECT_LE(highest, 30);
  EXPECT_LT(lowest, -10);
  EXPECT_EQ(t->localPosition().y, 0);
}

// ---- sequences ----

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacks) {
  float a = 0, b = 0, c = 0, d = 0;
  auto make = [this](float& v, const char* name, float duration) {
    // The name is copied into a string that the callbacks capture by value, while `v` is captured
    // by reference and must outlive the tween.
    std::string n = name;
    return Tweens::To([&v] { return v; }, [&v](float value) { v = value; }, 1, duration)
        ->SetEase(Ease::Linear)
        ->OnStart([this, n] { Note(n + " start"); })
        ->OnComplete([this, n] { Note(n + " end"); });
  };
  auto seq = Tweens::Sequence();
  // Resulting timeline: A from 0 to 1, D from 0.25 to 0.5, B from 1 to 2, C alongside B from 1 to
  // 1.5, "after B" at 2 and "last" at 3. Join takes the start of the tween appended before it, and
  // Insert takes an absolute time without moving the end.
  seq->Append(make(a, "A", 1))
      ->Append(make(b, "B", 1))
      ->Join(make(c, "C", 0.5f))
      ->Insert(0.25f, make(d, "D", 0.25f))
      ->AppendCallback([this] { Note("after B"); })
      ->InsertCallback(0.5f, [this] { Note("at 0.5"); })
      ->AppendInterval(1)
      ->AppendCallback([this] { Note("last"); });
  seq->OnComplete([this] { Note("sequence end"); });
  EXPECT_FLOAT_EQ(seq->Duration(), 3);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the nested tweens belong to the sequence

  // Order matters where times coincide: at 0.5 D ends before the inserted callback runs, at 1 A
  // ends before B and C start, and at 2 B ends before "after B".
  std::vector<std::string> expected = {"A start", "D start", "D end", "at 0.5",  "A end", "B start",
                                       "C start", "C end",   "B end", "after B", "last",  "sequence end"};
  Step(6, 0.25f);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_FLOAT_EQ(c, 1);
  EXPECT_FLOAT_EQ(d, 1);
  Step(6, 0.25f);
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(seq->IsActive());

  // One long frame passes everything in the same order.
  log.clear();
  // Back to 0, since values left at 1 would already match the end value and the check of b would
  // prove nothing.
  a = b = c = d = 0;
  auto again = Tweens::Sequence();
  again->Append(make(a, "A", 1))
      ->Append(make(b, "B", 1))
      ->Join(make(c, "C", 0.5f))
      ->Insert(0.25f, make(d, "D", 0.25f))
      ->AppendCallback([this] { Note("after B"); })
      ->InsertCallback(0.5f, [this] { Note("at 0.5"); })
      ->AppendInterval(1)
      ->AppendCallback([this] { Note("last"); });
  again->OnComplete([this] { Note("sequence end"); });
  Step(1, 10);
  EXPECT_EQ(log, expected);
  EXPECT_EQ(b, 1);
}

TEST_F(TweenTest, SequenceIntervalsAndPrepend) {
  auto seq = Tweens::Sequence();
  // PrependInterval shifts what is already placed by 0.5 s. The tween therefore runs from 1 s to 2
  // s: x is still 0 at 1 s and 5 at 1.5 s.
  seq->AppendInterval(0.5f)->Append(Linear(10, 1))->PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(seq->Duration(), 2);
  Step(1, 1);
  EXPECT_EQ(x, 0);
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(TweenTest, SequenceEaseShapesTheWholeTimelineAndDefaultsToLinear) {
  Tweens::SetDefaultEase(Ease::InCubic);  // applies to the nested tween, not to the sequence
  auto seq = Tweens::Sequence();
  seq->Append(Linear(10, 1))->AppendInterval(1);
  Step(1, 0.5f);
  // A quarter of the 2 s timeline has passed and the nested tween is at 0.5 s. Had the sequence
  // taken the InCubic default, its position would be 0.25 cubed times 2 s, about 0.03 s.
  EXPECT_FLOAT_EQ(x, 5);
  Clear();
  x = 0;
  auto eased = Tweens::Sequence();
  eased->Append(Linear(10, 1));
  eased->SetEase(Ease::InQuad);
  Step(1, 0.5f);
  // The ease bends the sequence's clock: half time becomes 0.5 * 0.5 = 0.25 s, and the linear
  // tween inside is then at 2.5.
  EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, SequenceLoopsReplayTheirCallbacks) {
  auto seq = Tweens::Sequence();
  seq->AppendCallback([this] { Note("start"); })->Append(Linear(10, 1))->AppendCallback([this] {
    Note("end");
  });
  seq->SetLoops(2)->OnComplete([this] { Note("done"); });
  // At 1.25 s the second pass is a quarter done. Crossing the boundary plays the end of the first
  // pass and then the start of the second, in that order; "done" waits for the last pass.
  Step(5, 0.25f);
  EXPECT_FLOAT_EQ(x, 2.5f);  // rewound for the second pass
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "start"}));
  Step(3, 0.25f);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end", "start", "end", "done"}));

  log.clear();
  x = 0;
  auto yoyo = Tweens::Sequence();
  yoyo->Append(Linear(10, 1));
  yoyo->SetLoops(2, LoopType::Yoyo);
  Step(5, 0.25f);
  // A quarter into the backward pass: 10 - 2.5 = 7.5.
  EXPECT_FLOAT_EQ(x, 7.5f);
  Step(3, 0.25f);
  EXPECT_EQ(x, 0);
}

TEST_F(TweenTest, ANestedSequenceReplaysWithItsParentsLoops) {
  auto inner = Tweens::Sequence();
  inner->AppendCallback([this] { Note("inner start"); })->Append(Linear(10, 0.5f));
  auto outer = Tweens::Sequence();
  outer->AppendCallback([this] { Note("outer start"); })->Append(inner)->AppendInterval(0.5f);
  outer->SetLoops(2);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  // The outer pass lasts 0.5 + 0.5 = 1 s, so 1.25 s is 0.25 s into the second one, halfway through
  // the inner tween. The inner sequence must be rewound with its parent for x to be 5 and its
  // callback to be logged again.
  Step(5, 0.25f);
  EXPECT_FLOAT_EQ(x, 5);
  Step(3, 0.25f);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "outer start", "inner start"}));
}

TEST_F(TweenTest, CompletingASequenceCompletesEveryTweenAndCallbackInOrder) {
  float b = 0;
  auto seq = Tweens::Sequence();
  seq->Append(Linear(10, 1)->OnComplete([this] { Note("A end"); }))
      ->AppendCallback([this] { Note("between"); })
      ->Append(Tweens::To([&b] { return b; }, [&b](float v) { b = v; }, 4, 1)->OnComplete([this] {
        Note("B end");
      }))
      ->AppendCallback([this] { Note("last"); });
  seq->OnComplete([this] { Note("sequence end"); })->OnKill([this] { Note("killed"); });
  Step(1, 0.5f);
  // The first tween is halfway and the second has not started. Completing plays the rest of the
  // timeline in order, then the sequence's own complete callback, and the kill callback last.
  seq->Kill(true);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"A end", "between", "B end", "last", "sequence end", "killed"}));
  log.clear();
  auto quiet = Tweens::Sequence();
  quiet->AppendCallback([this] { Note("never"); })->Append(Linear(3, 1));
  // Even a callback at time 0 waits for the first update, so a plain kill before it leaves the log
  // empty.
  quiet->Kill();
  Step(2, 1);
  EXPECT_TRUE(log.empty());
  Clear();
}

TEST_F(TweenTest, ACallbackInASequenceMayKillTheSequence) {
  auto seq = Tweens::Sequence();
  // The callback takes a raw pointer because a shared one, stored inside the sequence it points
  // to, would keep that sequence alive for good. `seq` holds the object while the callback can
  // run.
  Sequence* raw = seq.get();
  seq->AppendCallback([this, raw] {
       Note("first");
       raw->Kill();
     })
      ->AppendCallback([this] { Note("second"); });
  Step(2, 0.1f);
  // Both callbacks are due at time 0, within the same update; the kill in the first must stop the
  // walk before the second.
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, ANestedTweenWhoseTargetDiesIsSkipped) {
  auto thing = std::make_shared<Thing>();
  float b = 0;
  auto seq = Tweens::Sequence();
  seq->Append(Linear(10, 1)->SetTarget(thing.get()))
      ->Join(Tweens::To([&b] { return b; }, [&b](float v) { b = v; }, 10, 1)->SetEase(Ease::Linear));
  Step(1, 0.5f);
  thing->MarkDestroyed();
  Step(1, 0.5f);
  // x stays where it was when its target died, while the joined tween runs on to 10: the loss ends
  // one nested tween, not the sequence.
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(b, 10);
  Clear();
}

}  // namespace
}  // namespace eng
