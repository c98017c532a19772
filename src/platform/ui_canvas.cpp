// Canvases: the scaler, the root rect that fills the screen, and screen/canvas conversions.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

namespace {
Canvas* EnabledCanvasOn(const GameObject* o) {
  for (auto* c : o->GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
  if (!gameObject()) return true;
  for (Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (EnabledCanvasOn(t->gameObject())) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  if (!gameObject()) return root;
  for (Transform* t = gameObject()->transform()->parent(); t; t = t->parent())
    if (Canvas* c = EnabledCanvasOn(t->gameObject())) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  Vec2 screen = Engine::ScreenSize();
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (scaleMode == ScaleMode::FitReference)
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // Blend in log space so that a screen twice as wide and half as tall as the reference
  // comes out at scale 1 with an even match, as players expect of phone shapes.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  float match = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * match);
}

void Canvas::UpdateRootRect() {
  if (!isRootCanvas()) return;
  RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  if (!rt) return;
  Vec2 screen = Engine::ScreenSize();
  float s = scaleFactor();
  rt->SetRootRect({0, 0, screen.x / s, screen.y / s});
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->SetLocalScale({s, s, 1});
  rt->SetLocalRotation(0);
  // The canvas pivot must sit at its share of the screen in pixels; whatever the root rect
  // contributes to the derived position, correct the anchored position by the difference.
  Vec2 wanted{screen.x * rt->pivot.x, screen.y * rt->pivot.y};
  for (int i = 0; i < 2; ++i) {
    Vec3 now = rt->position();
    Vec2 error{wanted.x - now.x, wanted.y - now.y};
    if (std::fabs(error.x) < 1e-3f && std::fabs(error.y) < 1e-3f) break;
    rt->anchoredPosition += error;
  }
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  const Canvas* root = rootCanvas();
  return root->transform()->InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
  const Canvas* root = rootCanvas();
  return root->transform()->TransformPoint({canvasPoint.x, canvasPoint.y, 0}).xy();
}

void Canvas::OnEnable() {
  ui::EnsureRegistered();
  UpdateRootRect();
}

void Canvas::Deserialize(const Json& fields, TemplateReader& reader) {
  static const char* const modes[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera"};
  ui::ReadEnum(reader, fields, "renderMode", modes, renderMode);
  reader.Read(fields, "sortingLayerName", sortingLayerName);
  reader.Read(fields, "sortingOrder", sortingOrder);
  reader.Read(fields, "overrideSorting", overrideSorting);
  reader.Read(fields, "referenceResolution", referenceResolution);
  static const char* const scaleModes[] = {"FitReference", "MatchWidthOrHeight"};
  ui::ReadEnum(reader, fields, "scaleMode", scaleModes, scaleMode);
  // A window that names a blend means it.
  if (fields.contains("matchWidthOrHeight") && !fields.contains("scaleMode"))
    scaleMode = ScaleMode::MatchWidthOrHeight;
  reader.Read(fields, "matchWidthOrHeight", matchWidthOrHeight);
}

REGISTER_COMPONENT(Canvas);

}  // namespace eng
