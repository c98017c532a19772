// The scroll view: drag, inertia, elastic edges, clamping, and a writable position.
#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

namespace {

// Moves a content rect behind a viewport by drag, by written position and by its own motion after
// release. Geometry measures both rects in the space of the content's parent, and Offset tells how
// far the content must shift back to cover the view. OnBeginDrag records where pointer and content
// start and OnDrag places the content from there. LateUpdate samples the speed during the drag,
// runs the spring or inertia afterwards, and reports movement through onValueChanged.
struct Bounds {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
};

// A rect's corners in `space` (the content's parent), axis-aligned.
Bounds BoundsIn(const RectTransform* rect, const Transform* space) {
  // Without a space the corners stay in world coordinates. A rotated rect yields the upright box
  // around it.
  Vec3 c[4];
  rect->GetWorldCorners(c);
  if (space)
    for (auto& p : c) p = space->InverseTransformPoint(p);
  Rect r = BoundingRect(c);
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

// The result keeps the sign of the overshoot and stays below viewSize however far the finger goes:
// an overshoot of 200 in a view of 200 gives about 71. An empty view gives 0, which also avoids
// dividing by zero.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}

}  // namespace

// Filled by Geometry and usable only when that returned true; both bounds are in the coordinates
// of space.
struct ScrollGeometry {
  RectTransform* content = nullptr;
  Transform* space = nullptr;
  Bounds view, contentBounds;
};

static bool Geometry(const ScrollRect& s, ScrollGeometry& g) {
  g.content = s.content.get();
  if (!g.content) return false;
  RectTransform* view = s.viewport.get();
  // Without a viewport of its own the scroll view's rect is the window onto the content.
  if (!view) view = s.gameObject()->rectTransform();
  if (!view) return false;
  g.space = g.content->parent();
  g.view = BoundsIn(view, g.space);
  g.contentBounds = BoundsIn(g.content, g.space);
  // Content smaller than the view behaves as if it were the view's size, grown about its pivot.
  Vec2 cs = g.contentBounds.size(), vs = g.view.size();
  // Content 100 wide in a view of 300 with pivot 0.5 grows by 100 on each side; with pivot 0 all
  // 200 go to the right.
  Vec2 pivot = g.content->pivot;
  if (cs.x < vs.x) {
    float grow = vs.x - cs.x;
    g.contentBounds.min.x -= pivot.x * grow;
    g.contentBounds.max.x += (1 - pivot.x) * grow;
  }
  if (cs.y < vs.y) {
    float grow = vs.y - cs.y;
    g.contentBounds.min.y -= pivot.y * grow;
    g.contentBounds.max.y += (1 - pivot.y) * grow;
  }
  return true;
}

// How far the content (moved by delta) must shift back to sit inside the view.
static Vec2 Offset(const ScrollRect& s, const ScrollGeometry& g, Vec2 delta) {
  Vec2 offset;
  if (s.movementType == ScrollRect::MovementType::Unrestricted) return offset;
  Vec2 min = g.contentBounds.min + delta, max = g.contentBounds.max + delta;
  // Geometry made the content at least as large as the view, so only one edge per axis can have
  // come inside. With a view from 0 to 300 and content from 20 to 520, the answer is -20.
  if (s.horizontal) {
    if (min.x > g.view.min.x)
      offset.x = g.view.min.x - min.x;
    else if (max.x < g.view.max.x)
      offset.x = g.view.max.x - max.x;
  }
  if (s.vertical) {
    if (max.y < g.view.max.y)
      offset.y = g.view.max.y - max.y;
    else if (min.y > g.view.min.y)
      offset.y = g.view.min.y - min.y;
  }
  return offset;
}

// An axis that is switched off keeps the position it has, whatever the caller worked out for it.
static void SetContentPosition(ScrollRect& s, Vec2 position) {
  RectTransform* c = s.content.get();
  if (!c) return;
  Vec2 p = c->anchoredPosition;
  if (s.horizontal) p.x = position.x;
  if (s.vertical) p.y = position.y;
  c->anchoredPosition = p;
}

// Measured in the content's parent, whose units anchoredPosition uses. The content's own space
// would not do, since it moves with the drag.
static Vec2 PointerInSpace(const ScrollRect& s, Vec2 screen) {
  RectTransform* c = s.content.get();
  Transform* space = c ? c->parent() : nullptr;
  return space ? space->InverseTransformPoint({screen.x, screen.y, 0}).xy() : screen;
}

// 0 means the view sits at the content's left or bottom edge, 1 at the right or top. Content 1000
// wide starting at -300 under a view of 400 starting at 0 gives 300 / 600 = 0.5. Content no larger
// than the view has no range to divide by, so the answer is just 0 or 1.
Vec2 ScrollRect::normalizedPosition() const {
  ScrollGeometry g;
  if (!Geometry(*this, g)) return {};
  Vec2 out;
  Vec2 cs = g.contentBounds.size(), vs = g.view.size();
  out.x = cs.x > vs.x ? (g.view.min.x - g.contentBounds.min.x) / (cs.x - vs.x)
                      : (g.view.min.x > g.contentBounds.min.x ? 1.f : 0.f);
  out.y = cs.y > vs.y ? (g.view.min.y - g.contentBounds.min.y) / (cs.y - vs.y)
                      : (g.view.min.y > g.contentBounds.min.y ? 1.f : 0.f);
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  ScrollGeometry g;
  if (!Geometry(*this, g)) return;
  Vec2 cs = g.contentBounds.size(), vs = g.view.size();
  Vec2 p = g.content->anchoredPosition;
  // With vertical off, x is written even if horizontal is off too; SetHorizontalNormalizedPosition
  // relies on this when it clears vertical for the call.
  if (horizontal || !vertical) {
    // The reverse of normalizedPosition: 0.5 with 1000 of content in a view of 400 at 0 puts the
    // content's left edge at -300.
    float wantMin = g.view.min.x - value.x * (cs.x - vs.x);
    p.x += wantMin - g.contentBounds.min.x;
  }
  if (vertical) {
    float wantMin = g.view.min.y - value.y * (cs.y - vs.y);
    p.y += wantMin - g.contentBounds.min.y;
  }
  g.content->anchoredPosition = p;
  // Otherwise a fling still running would carry the content away from the written position.
  velocity = {};
  // A written position starts the drag over from here, so a finger still down does not jump.
  if (dragging) {
    dragStartContent = p;
  }
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  Vec2 n = normalizedPosition();
  n.x = x;
  bool v = vertical;
  vertical = false;  // only x moves
  SetNormalizedPosition(n);
  vertical = v;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  dragging = true;
  velocity = {};
  dragStartPointer = PointerInSpace(*this, e.position);
  dragStartContent = content->anchoredPosition;
  lastPosition = dragStartContent;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging || !isActiveAndEnabled() || !content) return;
  Vec2 pointer = PointerInSpace(*this, e.position);
  // Worked out from the start of the drag and not step by step, so neither rounding nor the rubber
  // band builds up over many moves.
  Vec2 position = dragStartContent + (pointer - dragStartPointer);
  ScrollGeometry g;
  if (!Geometry(*this, g)) return;
  Vec2 offset = Offset(*this, g, position - content->anchoredPosition);
  // First the content is put right at the edge; Elastic then gives part of the overshoot back.
  // Dragged 100 too far right in a view of 400, offset.x is -100 and the content ends about 48
  // past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Past the edge the content follows the finger less and less, like a rubber band.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, g.view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, g.view.size().y);
  }
  SetContentPosition(*this, position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  ScrollGeometry g;
  if (!Geometry(*this, g)) return;
  Vec2 offset = Offset(*this, g, {});
  // At rest inside the view nothing is written. During a drag OnDrag owns the position.
  if (!dragging && dt > 0 && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
    Vec2 position = c->anchoredPosition;
    float* pos[2] = {&position.x, &position.y};
    float* vel[2] = {&velocity.x, &velocity.y};
    float off[2] = {offset.x, offset.y};
    bool axis[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
      if (!axis[i]) {
        *vel[i] = 0;
        continue;
      }
      // The spring acts only on an axis that is out of bounds; an axis inside them falls through
      // to inertia.
      if (movementType == MovementType::Elastic && off[i] != 0) {
        float v = *vel[i];
        *pos[i] = Mathf::SmoothDamp(*pos[i], *pos[i] + off[i], v, elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
        *vel[i] = v;
      } else if (inertia) {
        *vel[i] *= std::pow(decelerationRate, dt);
        if (std::fabs(*vel[i]) < 1) *vel[i] = 0;
        *pos[i] += *vel[i] * dt;
      } else {
        *vel[i] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Inertia may have carried the content past an edge in this very step. The bounds in g are
      // from before the move, hence the delta.
      Vec2 o = Offset(*this, g, position - c->anchoredPosition);
      position += o;
    }
    SetContentPosition(*this, position);
  }
  // Must come before lastPosition is updated below, since the speed is the distance moved since
  // then.
  if (dragging && inertia && dt > 0) {
    Vec2 now = c->anchoredPosition;
    Vec2 v = (now - lastPosition) / dt;
    velocity = Vec2::Lerp(velocity, v, std::min(1.f, dt * 10));
  }
  Vec2 now = c->anchoredPosition;
  // The first pass only records the starting position; onValueChanged is called for changes after
  // that.
  if (now != lastPosition || !reported) {
    // Stored before the callback, so a position that the callback itself writes is noticed in the
    // next frame.
    lastPosition = now;
    if (reported && onValueChanged) onValueChanged(normalizedPosition());
    reported = true;
  }
}

void ScrollRect::OnDisable() {
  // Switched off mid-gesture: the drag ends here and the content stays where it is.
  dragging = false;
  velocity = {};
}

void ScrollRect::Deserialize(const Json& fields, TemplateReader& reader) {
  static const char* const types[] = {"Unrestricted", "Elastic", "Clamped"};
  ui::ReadRectRef(reader, fields, "content", content);
  ui::ReadRectRef(reader, fields, "viewport", viewport);
  reader.Read(fields, "horizontal", horizontal);
  reader.Read(fields, "vertical", vertical);
  ui::ReadEnum(reader, fields, "movementType", types, movementType);
  reader.Read(fields, "elasticity", elasticity);
  reader.Read(fields, "inertia", inertia);
  reader.Read(fields, "decelerationRate", decelerationRate);
  reader.Read(fields, "scrollSensitivity", scrollSensitivity);
}

REGISTER_COMPONENT(ScrollRect);

}  // namespace eng
