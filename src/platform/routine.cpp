// STUB: filled in shortly.
#include "platform/routine.h"

namespace eng {
namespace detail {
RoutineState::~RoutineState() {}
unsigned long long CurrentFrame() { return 0; }
unsigned long long CurrentFixedStep() { return 0; }
double ScaledNow() { return 0; }
double RealNow() { return 0; }
}  // namespace detail
Routine Routine::promise_type::get_return_object() {
  state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  return Routine(state);
}
void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  h.promise().state->done = true;
}
void Routine::promise_type::unhandled_exception() { state->stopped = true; }
}  // namespace eng
