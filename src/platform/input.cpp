// Touch input: fed events become this frame's touches at the start of each frame.
//
// A touch that began this frame shows Began even if it also moved or lifted in the same frame:
// its lift is kept for the next frame, so every tap is seen down and then up.
#include "platform/input.h"

#include <algorithm>
#include <mutex>

#include "platform/time.h"

namespace eng::Input {

namespace {
enum class EventType { Down, Move, Up, Cancel };
struct Event {
  EventType type;
  int finger;
  Vec2 position;
};

struct TouchState {
  Touch touch;
  double lastChange = 0;
};

struct InputState {
  std::mutex mutex;
  std::vector<Event> queue;
  float scrollFed = 0;
  Vec2 scrollAtFed, scrollAt;
  std::vector<TouchState> live;
  std::vector<Touch> touches;
  float scroll = 0;
  int primary = -1;  // finger id of the primary pointer
  bool primaryDown = false, primaryUp = false, primaryHeld = false;
  Vec2 pointer;
};
InputState& S() {
  static InputState s;
  return s;
}

TouchState* FindLive(int finger) {
  for (auto& t : S().live)
    if (t.touch.fingerId == finger) return &t;
  return nullptr;
}
}  // namespace

int touchCount() { return static_cast<int>(S().touches.size()); }

Touch GetTouch(int index) {
  auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[index];
}

const std::vector<Touch>& Touches() { return S().touches; }
bool GetPointerDown() { return S().primaryDown; }
bool GetPointer() { return S().primaryHeld; }
bool GetPointerUp() { return S().primaryUp; }
Vec2 pointerPosition() { return S().pointer; }
float scrollDelta() { return S().scroll; }
Vec2 scrollPosition() { return S().scrollAt; }

namespace {
void Feed(EventType type, int finger, Vec2 p) {
  std::lock_guard lock(S().mutex);
  S().queue.push_back({type, finger, p});
}
}  // namespace

void FeedDown(int fingerId, Vec2 position) { Feed(EventType::Down, fingerId, position); }
void FeedMove(int fingerId, Vec2 position) { Feed(EventType::Move, fingerId, position); }
void FeedUp(int fingerId, Vec2 position) { Feed(EventType::Up, fingerId, position); }
void FeedCancel(int fingerId) { Feed(EventType::Cancel, fingerId, {}); }
void FeedScroll(float delta, Vec2 position) {
  std::lock_guard lock(S().mutex);
  S().scrollFed += delta;
  S().scrollAtFed = position;
}

void BeginFrame() {
  auto& s = S();
  std::vector<Event> events;
  {
    std::lock_guard lock(s.mutex);
    events.swap(s.queue);
    s.scroll = s.scrollFed;
    s.scrollFed = 0;
    s.scrollAt = s.scrollAtFed;
  }
  double now = Time::realtimeSinceStartup();  // touches go on while the game is held
  // Last frame's ended touches go; the rest stand still until an event says otherwise.
  std::erase_if(s.live, [](const TouchState& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.live) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
  }
  std::vector<Event> deferred;
  std::vector<int> blocked;  // fingers with an event deferred: later ones wait too, in order
  for (auto& e : events) {
    if (std::find(blocked.begin(), blocked.end(), e.finger) != blocked.end()) {
      deferred.push_back(e);
      continue;
    }
    TouchState* t = FindLive(e.finger);
    switch (e.type) {
      case EventType::Down:
        if (t) {
          if (t->touch.phase == TouchPhase::Began || t->touch.phase == TouchPhase::Ended ||
              t->touch.phase == TouchPhase::Canceled) {
            deferred.push_back(e);
            blocked.push_back(e.finger);
            break;
          }
          // A second down for a held finger: a lost up. Treat it as a move.
          t->touch.deltaPosition += e.position - t->touch.position;
          t->touch.position = e.position;
          t->touch.phase = TouchPhase::Moved;
          break;
        }
        {
          TouchState n;
          n.touch.fingerId = e.finger;
          n.touch.position = e.position;
          n.touch.phase = TouchPhase::Began;
          n.lastChange = now;
          s.live.push_back(n);
        }
        break;
      case EventType::Move:
        if (!t || t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) break;
        t->touch.deltaPosition += e.position - t->touch.position;
        t->touch.position = e.position;
        if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
        break;
      case EventType::Up:
      case EventType::Cancel:
        if (!t) break;
        if (t->touch.phase == TouchPhase::Began || t->touch.phase == TouchPhase::Ended ||
            t->touch.phase == TouchPhase::Canceled) {
          deferred.push_back(e);
          blocked.push_back(e.finger);
          break;
        }
        if (e.type == EventType::Up) {
          t->touch.deltaPosition += e.position - t->touch.position;
          t->touch.position = e.position;
          t->touch.phase = TouchPhase::Ended;
        } else {
          t->touch.phase = TouchPhase::Canceled;
        }
        break;
    }
  }
  if (!deferred.empty()) {
    std::lock_guard lock(s.mutex);
    s.queue.insert(s.queue.begin(), deferred.begin(), deferred.end());
  }
  s.touches.clear();
  for (auto& t : s.live) {
    if (t.touch.phase != TouchPhase::Stationary) {
      t.touch.deltaTime = static_cast<float>(now - t.lastChange);
      t.lastChange = now;
    }
    s.touches.push_back(t.touch);
  }
  // The primary pointer: the first finger down, until it lifts.
  s.primaryDown = s.primaryUp = false;
  if (s.primary >= 0 && !FindLive(s.primary)) s.primary = -1;
  if (s.primary < 0)
    for (auto& t : s.live)
      if (t.touch.phase == TouchPhase::Began) {
        s.primary = t.touch.fingerId;
        break;
      }
  s.primaryHeld = false;
  if (TouchState* p = s.primary >= 0 ? FindLive(s.primary) : nullptr) {
    s.pointer = p->touch.position;
    switch (p->touch.phase) {
      case TouchPhase::Began:
        s.primaryDown = true;
        s.primaryHeld = true;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: s.primaryUp = true; break;
      default: s.primaryHeld = true; break;
    }
  }
}

void Reset() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.queue.clear();
  s.scrollFed = s.scroll = 0;
  s.live.clear();
  s.touches.clear();
  s.primary = -1;
  s.primaryDown = s.primaryUp = s.primaryHeld = false;
  s.pointer = {};
}

}  // namespace eng::Input
