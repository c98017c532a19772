// The headless software renderer.
#include "platform/window.h"

namespace eng {
std::unique_ptr<Renderer> CreateHeadlessRenderer(int, int) { return nullptr; }
}  // namespace eng
