// STUB: filled in shortly.
#include "platform/input.h"

namespace eng::Input {
static std::vector<Touch> g_touches;
int touchCount() { return 0; }
Touch GetTouch(int) { return {}; }
const std::vector<Touch>& Touches() { return g_touches; }
bool GetPointerDown() { return false; }
bool GetPointer() { return false; }
bool GetPointerUp() { return false; }
Vec2 pointerPosition() { return {}; }
float scrollDelta() { return 0; }
void FeedDown(int, Vec2) {}
void FeedMove(int, Vec2) {}
void FeedUp(int, Vec2) {}
void FeedCancel(int) {}
void FeedScroll(float) {}
void BeginFrame() {}
void Reset() {}
}  // namespace eng::Input
