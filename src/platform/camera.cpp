/*
 * Picks the current camera and converts points between world units, screen pixels and viewport
 * fractions. Enabled cameras sit in one static list that main() scans. The conversions rest on one
 * affine matrix, built afresh at each call from the transform, orthographicSize and the screen
 * size; the way back to world units inverts it.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/render_internal.h"
#include "platform/template.h"

namespace eng {

using namespace detail;

REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
  auto& cameras = EnabledCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main() {
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  for (Camera* c : EnabledCameras()) {
    // Entries leave the list in OnDisable alone, so each one's state is checked again here.
    if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    if (!any) any = c;
    // Strict less-than: at equal depth the camera enabled earlier wins.
    if (c->gameObject()->tag == "MainCamera" && (!tagged || c->depth < tagged->depth)) tagged = c;
  }
  return tagged ? tagged : any;
}

float Camera::aspect() const {
  Vec2 s = Engine::ScreenSize();
  return s.y > 0 ? s.x / s.y : 1.f;
}

Vec2 Camera::ViewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }

Transform::Affine Camera::WorldToScreenMatrix() const { return WorldToScreenMatrix(Engine::ScreenSize()); }

Transform::Affine Camera::WorldToScreenMatrix(Vec2 screen) const {
  // Code can set this public field to 0 after Deserialize has checked it; the floor keeps the
  // division below finite.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  // Size 5 on a screen 960 pixels high gives 960 / 10 = 96.
  float k = screen.y / (2 * size);  // pixels per world unit
  Transform* t = transform();
  Vec3 pos = t ? t->position() : Vec3{};
  float rot = t ? t->rotation() * Mathf::Deg2Rad : 0.f;
  float cs = std::cos(-rot), sn = std::sin(-rot);
  // screen = centre + k * R(-rotation) * (world - position)
  Affine m;
  m.a = k * cs;
  m.b = k * sn;
  m.c = -k * sn;
  m.d = k * cs;
  // The offset puts the camera's position at the screen centre: unrotated at x = 2, with k = 96
  // and a width of 540, tx = 270 - 192 = 78.
  m.tx = screen.x * 0.5f - (m.a * pos.x + m.c * pos.y);
  m.ty = screen.y * 0.5f - (m.b * pos.x + m.d * pos.y);
  return m;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPixels) const {
  Affine inv;
  // A screen height of 0 makes k 0, and such a matrix has no inverse.
  if (!Invert(WorldToScreenMatrix(), inv)) return {};
  Vec2 w = Apply(inv, screenPixels.x, screenPixels.y);
  return {w.x, w.y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const { return Apply(WorldToScreenMatrix(), world.x, world.y); }

Vec2 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec2 s = Engine::ScreenSize();
  Vec2 p = WorldToScreenPoint(world);
  return {s.x > 0 ? p.x / s.x : 0.f, s.y > 0 ? p.y / s.y : 0.f};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 viewport) const {
  Vec2 s = Engine::ScreenSize();
  return ScreenToWorldPoint({viewport.x * s.x, viewport.y * s.y});
}

void Camera::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "orthographicSize", orthographicSize);
  reader.Read(f, "backgroundColor", backgroundColor);
  reader.Read(f, "depth", depth);
  reader.Read(f, "clearColor", clearColor);
  if (orthographicSize <= 0) {
    reader.Fail("orthographicSize must be positive");
    orthographicSize = 5;
  }
}

}  // namespace eng
