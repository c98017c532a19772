// Touch input. Positions are screen pixels with the origin at the bottom left (y up).
// The window back end (mouse as one finger, emulated pinch, real fingers) and the scripted
// test source both feed the same queue; the engine turns it into this frame's touches.
#pragma once
#include <vector>

#include "platform/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0;
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
const std::vector<Touch>& Touches();
// The primary pointer: the first finger down (the mouse on a desktop).
bool GetPointerDown();  // began this frame
bool GetPointer();      // held
bool GetPointerUp();    // ended this frame
Vec2 pointerPosition();
float scrollDelta();    // wheel notches this frame (up: positive)
Vec2 scrollPosition();  // where the pointer was at the latest notch

// Raw events from a back end, applied at the start of the next frame.
void FeedDown(int fingerId, Vec2 position);
void FeedMove(int fingerId, Vec2 position);
void FeedUp(int fingerId, Vec2 position);
void FeedCancel(int fingerId);
void FeedScroll(float delta, Vec2 position = {});

// Engine side: builds this frame's touches from the fed events.
void BeginFrame();
void Reset();
}  // namespace Input

// Scripted input for tests: queues finger events frame by frame.
class ScriptedInput {
 public:
  void Down(int finger, Vec2 p) { Input::FeedDown(finger, p); }
  void Move(int finger, Vec2 p) { Input::FeedMove(finger, p); }
  void Up(int finger, Vec2 p) { Input::FeedUp(finger, p); }
};

}  // namespace eng
