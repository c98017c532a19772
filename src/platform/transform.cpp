// Transforms: local and world matrices, parenting and sibling order.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/object_internal.h"
#include "platform/scene.h"

namespace eng {

// Undoes the mapping x' = a*x + c*y + tx, y' = b*x + d*y + ty. A near-zero determinant, as when a
// scale is 0, cannot be inverted, so then only the offset is taken off. z is shifted and never
// scaled.
Vec3 Transform::Affine::ApplyInverse(Vec3 p) const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {p.x - tx, p.y - ty, p.z - tz};
  float x = p.x - tx, y = p.y - ty;
  return {(d * x - c * y) / det, (-b * x + a * y) / det, p.z - tz};
}

// The product applies `o` first and this matrix second, so a parent stands on the left of its
// child.
Transform::Affine Transform::Affine::operator*(const Affine& o) const {
  Affine r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  r.tz = tz + o.tz;
  return r;
}

// Scales first, then rotates, then moves. With a rotation of 90 and a scale of (2, 1), a = 0, b =
// 2, c = -1, d = 0, so the point (1, 0) lands at (0, 2) before the move. The z scale is left out.
Transform::Affine Transform::LocalMatrix() const {
  float rad = localRot * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Vec3 p = localPosition();
  Affine m;
  m.a = cs * localScl.x;
  m.b = sn * localScl.x;
  m.c = -sn * localScl.y;
  m.d = cs * localScl.y;
  m.tx = p.x;
  m.ty = p.y;
  m.tz = p.z;
  return m;
}

// Nothing is cached: each call walks up to the root, so the cost grows with depth.
Transform::Affine Transform::WorldMatrix() const {
  Affine m = LocalMatrix();
  for (const Transform* p = parentTransform; p; p = p->parentTransform) m = p->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  return parentTransform ? parentTransform->WorldMatrix().Apply(localPosition()) : localPosition();
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parentTransform ? parentTransform->WorldMatrix().ApplyInverse(world) : world);
}

// Plain sum of the angles up the chain, not wrapped: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
  float r = localRot;
  for (const Transform* p = parentTransform; p; p = p->parentTransform) r += p->localRot;
  return r;
}

void Transform::SetRotation(float degrees) {
  localRot = degrees - (parentTransform ? parentTransform->rotation() : 0.f);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a turned child sits
// under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScl;
  for (const Transform* p = parentTransform; p; p = p->parentTransform) {
    s.x *= p->localScl.x;
    s.y *= p->localScl.y;
    s.z *= p->localScl.z;
  }
  return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return WorldMatrix().ApplyInverse(world); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* object = gameObject();
  if (!object || object->destroyed || newParent == parentTransform) return;
  // IsChildOf also answers true for the transform itself, so this one test stops both
  // self-parenting and cycles, which would make the walks up the chain endless.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("SetParent: " + object->name + " cannot become a child of itself or of its own child");
    return;
  }
  // World values, active state and scene are read before the unlink, while the old parent chain
  // still defines them.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = object->activeInHierarchy();
  Scene* scene = object->owningScene;
  auto self = ObjectSystem::Unlink(object);
  if (!self) {
    Log::Error("SetParent: " + object->name + " is not in a scene");
    return;
  }
  ObjectSystem::Attach(self, newParent, newParent ? nullptr : scene);
  // Runs after Attach because the conversions below read the new parentTransform. Without it the
  // local values stay and the object moves with its new parent.
  if (worldPositionStays) {
    if (parentTransform) {
      Vec3 ps = parentTransform->lossyScale();
      // A world scale of 3 under a parent scale of 2 gives 1.5; under a parent scale of 0 it stays
      // 3 rather than dividing by zero.
      auto divide = [](float v, float by) { return std::fabs(by) < 1e-12f ? v : v / by; };
      localScl = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)};
    } else {
      localScl = worldScale;
    }
    SetRotation(worldRot);
    SetPosition(worldPos);
  }
  // Only a real change is reported: moving between two active parents calls neither Activate nor
  // Deactivate.
  bool nowActive = object->activeInHierarchy();
  if (wasActive && !nowActive)
    ObjectSystem::Deactivate(object);
  else if (!wasActive && nowActive)
    ObjectSystem::Activate(object);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[index];
}

// 0 also stands for "not found" and "in no scene", so it does not prove that the object is first.
int Transform::GetSiblingIndex() const {
  if (parentTransform) {
    auto& list = parentTransform->children;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
  }
  if (gameObject() && gameObject()->owningScene) {
    auto& roots = gameObject()->owningScene->roots;
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == gameObject()) return static_cast<int>(i);
  }
  return 0;
}

namespace {
// `index` counts places after the item is taken out: moving A to 2 in A B C D gives B C A D.
// Out-of-range values clamp to the ends.
template <class T, class Match>
void MoveWithin(std::vector<T>& list, Match match, int index) {
  auto it = std::find_if(list.begin(), list.end(), match);
  if (it == list.end()) return;
  T item = std::move(*it);
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, std::move(item));
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parentTransform) {
    MoveWithin(
        parentTransform->children, [this](Transform* t) { return t == this; }, index);
  } else if (gameObject() && gameObject()->owningScene) {
    MoveWithin(
        gameObject()->owningScene->roots,
        [this](const std::shared_ptr<GameObject>& o) { return o.get() == gameObject(); }, index);
  }
}

// The huge index relies on the clamp in MoveWithin to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Empty and "." segments are skipped, so "a//b" equals "a/b" and an empty path answers this
// transform. The first living child with a matching name wins and there is no backtracking: if it
// lacks the next segment, a later sibling of the same name is not tried.
Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!segment.empty() && segment != ".") {
      const Transform* next = nullptr;
      for (Transform* child : current->children)
        if (!child->gameObject()->IsDestroyed() && child->gameObject()->name == segment) {
          next = child;
          break;
        }
      if (!next) return nullptr;
      current = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parentTransform) t = t->parentTransform;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parentTransform)
    if (t == other) return true;
  return false;
}

}  // namespace eng
