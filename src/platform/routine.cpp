// Routines: the scheduler's side of the coroutine types in routine.h.
//
// A routine's frame owns its RoutineState (through the promise), so the state lives as long as
// the frame. Frames are freed by us alone, and only while no routine is executing: a routine
// that stops itself, destroys its own object or simply ends is freed once the outermost resume
// has returned, so no frame is ever destroyed from inside itself.
#include "platform/routine.h"

#include <exception>
#include <string>

#include "platform/log.h"
#include "platform/routine_internal.h"
#include "platform/time.h"

namespace eng {

namespace {
int g_resumeDepth = 0;
std::vector<std::shared_ptr<detail::RoutineState>> g_doomed;  // frames to free when none runs

void FreeFrame(const std::shared_ptr<detail::RoutineState>& state) {
  if (!state || !state->handle) return;
  if (g_resumeDepth > 0) {
    g_doomed.push_back(state);
    return;
  }
  auto handle = state->handle;
  state->handle = {};
  handle.destroy();  // may free inner routines' frames in turn (their Routine objects die)
}

void FreeDoomed() {
  while (!g_doomed.empty() && g_resumeDepth == 0) {
    auto state = std::move(g_doomed.back());
    g_doomed.pop_back();
    FreeFrame(state);
  }
}
}  // namespace

namespace detail {

RoutineState::~RoutineState() = default;  // the frame is freed by the scheduler, never here

unsigned long long CurrentFrame() { return Time::frameCount(); }
unsigned long long CurrentFixedStep() { return Time::fixedStepCount(); }
double ScaledNow() { return Time::time(); }
double RealNow() { return Time::unscaledTime(); }

namespace Routines {

bool Running() { return g_resumeDepth > 0; }

void Resume(const std::shared_ptr<RoutineState>& state) {
  if (!state || !state->handle || state->done || state->stopped) return;
  auto keep = state;  // the frame may drop its owner's reference while it runs
  ++g_resumeDepth;
  keep->handle.resume();
  --g_resumeDepth;
  if (keep->stopped && !keep->done) FreeFrame(keep);
  if (g_resumeDepth == 0) FreeDoomed();
}

void Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state) return;
  if (!state->done) state->stopped = true;
  FreeFrame(state);
  if (g_resumeDepth == 0) FreeDoomed();
}

namespace {
constexpr double kTimeEpsilon = 1e-6;  // 0.2 s of 1/60 steps must not wait a frame more

bool WaitOver(RoutineState& s, Pass pass) {
  using Kind = WaitState::Kind;
  switch (s.wait.kind) {
    case Kind::NextFrame: return pass == Pass::Frame && CurrentFrame() > s.wait.frame;
    case Kind::ScaledSeconds: return pass == Pass::Frame && ScaledNow() + kTimeEpsilon >= s.wait.until;
    case Kind::RealSeconds: return pass == Pass::Frame && RealNow() + kTimeEpsilon >= s.wait.until;
    case Kind::Until:
      if (pass != Pass::Frame) return false;
      try {
        return !s.wait.condition || s.wait.condition();
      } catch (const std::exception& e) {
        Log::Error(std::string("routine: wait condition threw: ") + e.what());
        s.stopped = true;
        return false;
      }
    case Kind::FixedStep: return pass == Pass::FixedStep && CurrentFixedStep() > s.wait.fixedStep;
    case Kind::EndOfFrame: return pass == Pass::EndOfFrame;
    case Kind::Inner: {
      auto inner = s.wait.inner;
      if (!inner) return true;
      if (!inner->done && !inner->stopped) Tick(inner, pass);
      if (inner->stopped && !inner->done) {
        s.stopped = true;  // the inner one failed: its caller does not go on as if it ended
        return false;
      }
      return inner->done || inner->stopped;
    }
  }
  return false;
}
}  // namespace

bool Tick(const std::shared_ptr<RoutineState>& state, Pass pass) {
  if (!state || state->done || state->stopped) return true;
  if (WaitOver(*state, pass)) Resume(state);
  if (state->stopped && !state->done) {
    Stop(state);
    return true;
  }
  return state->done;
}

void TickList(std::vector<std::shared_ptr<RoutineState>>& list, Pass pass) {
  if (list.empty()) return;
  // A snapshot: routines started during this pass wait for the next one, and the list may
  // change under us (StopAllRoutines, new routines) while one of them runs.
  auto snapshot = list;
  for (auto& state : snapshot) Tick(state, pass);
  std::erase_if(list, [](const std::shared_ptr<RoutineState>& s) { return !s || s->done || s->stopped; });
}

}  // namespace Routines
}  // namespace detail

Routine Routine::promise_type::get_return_object() {
  state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  return Routine(state);
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  auto& state = h.promise().state;
  state->done = true;
  state->wait = {};  // drop the inner routine and the condition now
  // Freed by Resume once the outermost resume returns (never from inside the frame).
  if (g_resumeDepth > 0) {
    g_doomed.push_back(state);
  }
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an exception");
  }
  state->stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    Routine old(std::move(*this));
    state = std::move(other.state);
  }
  return *this;
}

Routine::~Routine() {
  // Still holding an unfinished frame: either nobody started it, or it was awaited by a routine
  // whose frame is being freed now. Either way nobody else will run it.
  if (state && state->handle && !state->done) detail::Routines::Stop(state);
}

}  // namespace eng
