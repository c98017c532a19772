// Routines: C++20 coroutines for timed sequences, owned by a component.
//
//   Routine Blink(SpriteRenderer* r) {
//     for (int i = 0; i < 3; ++i) { r->SetEnabled(!r->enabled()); co_await WaitSeconds(0.2f); }
//   }
//   StartRoutine(Blink(renderer));
//
// A routine runs synchronously until its first wait, inside StartRoutine. The engine resumes
// waiting routines once a frame, after every Update and before LateUpdate. A routine stops
// (its frame is destroyed, locals released) when its owner is disabled or destroyed, or on
// StopRoutine. A routine may co_await another Routine: it resumes when the inner one ends.
//
// Name a waitable that holds anything with a destructor (a WaitUntil, an inner Routine) before
// awaiting it: GCC 12 destroys such a temporary inside a co_await expression twice, which frees
// what its captures share. await_transform refuses such a temporary at compile time.
//   eng::WaitUntil loaded([answer] { return answer->done; });
//   co_await loaded;
#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

namespace eng {

class Routine;

namespace detail {
// What a suspended routine waits for. The scheduler polls Ready() once a frame.
struct WaitState {
  enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until, FixedStep, Inner, EndOfFrame };
  Kind kind = Kind::NextFrame;
  double until = 0;                            // time at which a seconds wait ends
  std::function<bool()> condition;             // Until: resumes when true
  std::shared_ptr<struct RoutineState> inner;  // Inner: resumes when that one is done
  unsigned long long frame = 0;                // frame of suspension (NextFrame resumes on a later frame)
  unsigned long long fixedStep = 0;            // FixedStep: fixed-step counter at suspension
};
struct RoutineState {
  std::coroutine_handle<> handle;
  WaitState wait;
  bool done = false;
  bool stopped = false;
  ~RoutineState();
};
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Any waitable below can be awaited. A temporary one must be trivially destructible (see
    // the note at the top of this file): name it first, then await the name.
    template <class W>
    auto await_transform(W&& w) {
      static_assert(std::is_lvalue_reference_v<W> || std::is_trivially_destructible_v<std::remove_cvref_t<W>>,
                    "name this waitable before awaiting it: GCC 12 destroys a temporary with a "
                    "destructor twice inside co_await");
      return std::forward<W>(w).MakeAwaiter(*state);
    }
  };

  Routine() = default;
  explicit Routine(std::shared_ptr<detail::RoutineState> s) : state(std::move(s)) {}
  Routine(Routine&&) noexcept = default;
  Routine& operator=(Routine&&) noexcept;
  // A routine that nobody started (or whose awaiting routine was stopped) frees its frame.
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Used when one routine awaits another.
  auto MakeAwaiter(detail::RoutineState& outer);
  std::shared_ptr<detail::RoutineState> state;
};

// Handle returned by StartRoutine; empty when the routine already finished.
struct RoutineHandle {
  std::weak_ptr<detail::RoutineState> state;
  bool Running() const {
    auto s = state.lock();
    return s && !s->done && !s->stopped;
  }
};

namespace detail {
struct SuspendAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};
unsigned long long CurrentFrame();
unsigned long long CurrentFixedStep();
double ScaledNow();
double RealNow();
}  // namespace detail

struct NextFrame {
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    s.wait = {};
    s.wait.kind = detail::WaitState::Kind::NextFrame;
    s.wait.frame = detail::CurrentFrame();
    return {};
  }
};
struct WaitForEndOfFrame {
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    s.wait = {};
    s.wait.kind = detail::WaitState::Kind::EndOfFrame;
    s.wait.frame = detail::CurrentFrame();
    return {};
  }
};
// Seconds of scaled game time.
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    s.wait = {};
    s.wait.kind = detail::WaitState::Kind::ScaledSeconds;
    s.wait.until = detail::ScaledNow() + seconds;
    s.wait.frame = detail::CurrentFrame();
    return {};
  }
};
// Seconds of real time, ignoring the time scale.
struct WaitRealtime {
  float seconds;
  explicit WaitRealtime(float s) : seconds(s) {}
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    s.wait = {};
    s.wait.kind = detail::WaitState::Kind::RealSeconds;
    s.wait.until = detail::RealNow() + seconds;
    s.wait.frame = detail::CurrentFrame();
    return {};
  }
};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    s.wait = {};
    s.wait.kind = detail::WaitState::Kind::Until;
    s.wait.condition = condition;
    s.wait.frame = detail::CurrentFrame();
    return {};
  }
};
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    auto c = condition;
    return WaitUntil([c] { return !c(); }).MakeAwaiter(s);
  }
};
struct WaitFixedStep {
  detail::SuspendAwaiter MakeAwaiter(detail::RoutineState& s) const {
    s.wait = {};
    s.wait.kind = detail::WaitState::Kind::FixedStep;
    s.wait.fixedStep = detail::CurrentFixedStep();
    s.wait.frame = detail::CurrentFrame();
    return {};
  }
};

inline auto Routine::MakeAwaiter(detail::RoutineState& outer) {
  outer.wait = {};
  outer.wait.kind = detail::WaitState::Kind::Inner;
  outer.wait.inner = state;
  outer.wait.frame = detail::CurrentFrame();
  // The inner routine starts now, inside the outer one's step.
  if (state && !state->done) state->handle.resume();
  struct Awaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  return Awaiter{!state || state->done};
}

}  // namespace eng
