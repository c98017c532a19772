// Window events into Input.
#include "platform/window.h"

namespace eng {
namespace Window {
bool PumpEvents() { return true; }
bool IsVisible() { return true; }
}  // namespace Window
}  // namespace eng
