// The routine scheduler's engine side: resuming, stopping and freeing coroutine frames.
#pragma once
#include <memory>
#include <vector>

#include "platform/routine.h"

namespace eng::detail::Routines {

// The three points of a frame at which waits can end.
enum class Pass { Frame, FixedStep, EndOfFrame };

// Resumes a routine (never one that is done or stopped). Frames are never freed while any
// routine is running: a routine may stop itself, or its own owner, from inside.
void Resume(const std::shared_ptr<RoutineState>& state);
// Marks a routine stopped and frees its frame (later, if a routine is running now).
void Stop(const std::shared_ptr<RoutineState>& state);
// Resumes the routine when its wait ended at this pass (an awaited inner routine is driven
// first, at the same pass). Answers whether the routine is finished (done or stopped).
bool Tick(const std::shared_ptr<RoutineState>& state, Pass pass);
// Resumes every due routine of a list once and drops the finished ones.
void TickList(std::vector<std::shared_ptr<RoutineState>>& list, Pass pass);
bool Running();  // some routine is executing now

}  // namespace eng::detail::Routines
