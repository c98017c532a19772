// The clock's engine side.
#pragma once

namespace eng::Time::detail {
void CountFixedStep();  // the loop ran one fixed step
}  // namespace eng::Time::detail
