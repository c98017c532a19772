// Rect transforms: anchors, offsets and world corners.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/object_internal.h"
#include "platform/scene.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// RectTransform. The parent rect is in the parent's local space (around its pivot); the anchor
// rectangle is its anchorMin..anchorMax part; the reference point is the pivot's place in it.

namespace {
// Derives a rect's size and place from its parent's rect, its anchors, sizeDelta and
// anchoredPosition. Nothing is cached: rect and localPosition work out the anchor frame anew, and
// asking for the parent's rect climbs the chain up to a root rect or a parent that is no
// RectTransform. The setters solve the same equations backwards for the stored fields.
struct AnchorFrame {
  Vec2 min, max;  // anchor corners in the parent's local space
};
AnchorFrame Anchors(const RectTransform& t) {
  Rect p = t.ParentRect();
  return {{p.x + t.anchorMin.x * p.w, p.y + t.anchorMin.y * p.h},
          {p.x + t.anchorMax.x * p.w, p.y + t.anchorMax.y * p.h}};
}
}  // namespace

// A root rect set on this transform takes precedence over any parent.
Rect RectTransform::ParentRect() const {
  if (hasRootRect) return rootRect;
  if (auto* parentRect = dynamic_cast<const RectTransform*>(parent())) return parentRect->rect();
  return {};
}

// With anchors 300 apart and sizeDelta -20 the width is 280; a pivot of 0.5 then puts x at -140.
Rect RectTransform::rect() const {
  AnchorFrame a = Anchors(*this);
  Vec2 size = a.max - a.min + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec3 RectTransform::localPosition() const {
  AnchorFrame a = Anchors(*this);
  Vec2 reference{a.min.x + (a.max.x - a.min.x) * pivot.x, a.min.y + (a.max.y - a.min.y) * pivot.y};
  return {reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, localPos.z};
}

// Stores the distance from the reference point, so a later change of parent size or anchors moves
// the result; only z is read back from localPos.
void RectTransform::SetLocalPosition(Vec3 value) {
  AnchorFrame a = Anchors(*this);
  Vec2 reference{a.min.x + (a.max.x - a.min.x) * pivot.x, a.min.y + (a.max.y - a.min.y) * pivot.y};
  anchoredPosition = {value.x - reference.x, value.y - reference.y};
  localPos = value;
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  AnchorFrame a = Anchors(*this);
  sizeDelta = size - (a.max - a.min);
}

// With sizeDelta 100, pivot 0.5 and anchoredPosition 10, the offsets are -40 and 60.
Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// sizeDelta must be set first, since the position is computed from it.
void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta = max - min;
  anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

// Order is bottom-left, top-left, top-right, bottom-right.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  Affine m = WorldMatrix();
  out[0] = m.Apply({r.x, r.y, 0});
  out[1] = m.Apply({r.x, r.yMax(), 0});
  out[2] = m.Apply({r.xMax(), r.yMax(), 0});
  out[3] = m.Apply({r.xMax(), r.y, 0});
}

Rect RectTransform::WorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  return BoundingRect(c);
}

}  // namespace eng
