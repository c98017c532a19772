// The window with an SDL_Renderer.
#include "platform/window.h"

namespace eng {
namespace Window {
std::unique_ptr<Renderer> Open(const std::string&, int, int) { return nullptr; }
void Close() {}
}  // namespace Window
}  // namespace eng
